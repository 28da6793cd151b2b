/*
 * Fills one row of the finishing order through small setters that skip widgets left unassigned.
 * Reset blanks the row, and the setters then add place, name, icon and experience as they become
 * known.
 */
#include "screens/result/order.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "match/progress/score_manager.h"
#include "screens/rank/rank_icons.h"
#include "screens/result/result_ui.h"

namespace {

// Places up to this one show the colour they are given.
constexpr int kColouredPlaces = 3;

}  // namespace

void Order::Reset() {
    if (Base) Base->SetSprite(BaseImageForEnemy);
    if (playerName) playerName->SetText("");
    if (expText) expText->SetText("");
    if (mythicRank) mythicRank->SetText("");
    if (rankIcon) rankIcon->SetColor(engine::Color{0, 0, 0, 0});
}

// Swaps the icon's sprite but not its colour, so an icon made transparent by Reset stays hidden
// until SetIcon whitens it. Call it after SetIcon, which would otherwise replace the human's
// sprite.
void Order::SetIsPlayer() {
    if (Base) Base->SetSprite(BaseImageForPlayer);
    if (rankIcon && RankIcons::IsInstantiated()) {
        rankIcon->SetSprite(RankIcons::Instance().GetImageFromIdx(ScoreManager::Instance().Rank()));
    }
}

void Order::SetOrder(int place, const engine::Color& color) {
    if (!orderText) return;
    orderText->SetText(ResultUI::NumToOrderText(place));
    // Place 3 keeps the given colour; place 4, or a place below 1, turns white.
    orderText->SetColor(place >= 1 && place <= kColouredPlaces ? color : engine::Color::White());
}

void Order::SetName(const std::string& name) {
    if (playerName) playerName->SetText(name);
}

void Order::SetIcon(int rank) {
    if (!RankIcons::IsInstantiated()) return;
    const RankIcons& icons = RankIcons::Instance();
    if (rankIcon) {
        rankIcon->SetSprite(icons.GetImageFromIdx(rank));
        rankIcon->SetColor(engine::Color::White());
    }
    if (mythicRank) {
        const bool mythic = icons.IsMythic(rank);
        // The label is hidden for other ranks, so an old number left in it does not show.
        mythicRank->gameObject().SetActive(mythic);
        if (mythic) mythicRank->SetText(std::to_string(icons.MythicRankFromRank(rank)));
    }
}

void Order::SetExp(int value) {
    if (expText) expText->SetText(std::to_string(value));
}

engine::Vector3 Order::StarPos() const {
    // Adding the two offsets assumes the text sits directly under an unscaled, unrotated row: text
    // (120, 0) in a row at (0, -80) gives (120, -80).
    const engine::Vector3 text = expText ? expText->transform().localPosition() : engine::Vector3(0);
    return text + transform().localPosition();
}
