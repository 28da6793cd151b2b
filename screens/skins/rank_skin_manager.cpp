/*
 * Finds the first award whose rank lies above a given rank and draws that progress on a bar.
 * UpdateNextSkinAnimation writes target and isOver, and the getters read them, so it has to run
 * before a getter is asked about a new rank. GaugeInit keeps that order itself and then fills in
 * the bar's parts, skipping references that are not set.
 */
#include "screens/skins/rank_skin_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "match/flow/setting_manager.h"
#include "match/progress/score_manager.h"
#include "progression/skins/user_skin_manager.h"
#include "screens/rank/rank_icons.h"
#include "screens/skins/skin_ui.h"

void RankSkinManager::UpdateNextSkin() {
    UpdateNextSkinAnimation(ScoreManager::IsInstantiated() ? ScoreManager::Instance().Rank() : 0);
}

void RankSkinManager::UpdateNextSkinAnimation(int rank) {
    target = 0;
    isOver = false;
    // The shorter table sets the limit, so a name without a rank, or a rank without a name, is
    // never targeted. With no pairs the reset values of target and isOver stand.
    const size_t count = std::min(SkinKeyList.size(), GetSkinRankList.size());
    if (count == 0) return;
    bool found = false;
    for (size_t i = 0; i < count; ++i) {
        if (GetSkinRankList[i] > rank) {
            target = static_cast<int>(i);
            found = true;
            break;
        }
    }
    // Past the last award the last one stays in view, reached.
    if (!found) target = static_cast<int>(count - 1);
    // With award ranks 1, 6 and 18, rank 18 finds nothing above it, so the target is index 2 and
    // isOver is true; rank 17 has the same target but isOver stays false.
    isOver = rank >= GetSkinRankList[count - 1];
}

int RankSkinManager::GetNextSkinRank() const {
    if (!HasAwards()) return 0;
    return GetSkinRankList[static_cast<size_t>(target)];
}

std::string RankSkinManager::GetNextSkinName() const {
    if (!HasAwards()) return {};
    return SkinKeyList[static_cast<size_t>(target)];
}

Model* RankSkinManager::GetNextSkinTemplate() {
    if (!HasAwards()) return nullptr;
    // The catalogue first, so that it has read its groups before the skin screen is asked.
    Corvane::User::SkinManager::Instance();
    if (!SkinUI::IsInstantiated()) return nullptr;
    SkinUIData* entry = SkinUI::Instance().GetSkinFromAchievement(GetNextSkinName());
    return entry ? entry->skinUiInstance.Get() : nullptr;
}

bool RankSkinManager::CheckRemoveSkin(const std::string& skinName) const {
    const bool secondMode = SettingManager::IsInstantiated() && SettingManager::Instance().EnableDailyMission();
    const std::vector<std::string>& list = secondMode ? removeSkinKeyList : removeSkinKeyListDaily;
    return std::find(list.begin(), list.end(), skinName) != list.end();
}

float NextSkinGauge::Fill(int rank, int next) {
    // A next rank of 0 or less would divide by zero or turn the share negative, so it counts as
    // reached.
    if (next <= 0) return 1;
    return std::min(static_cast<float>(rank) / static_cast<float>(next), 1.0f);
}

void NextSkinGauge::GaugeInit(RankSkinManager& awards) {
    GaugeInit(awards, ScoreManager::IsInstantiated() ? ScoreManager::Instance().Rank() : 0);
}

void NextSkinGauge::GaugeInit(RankSkinManager& awards, int rank) {
    if (!awards.HasAwards()) {
        gameObject().SetActive(false);
        return;
    }
    awards.UpdateNextSkinAnimation(rank);
    const int next = awards.GetNextSkinRank();
    beforeRank = rank;
    const float fill = Fill(rank, next);
    if (GaugeImage) GaugeImage->SetFillAmount(fill);
    // Maps the fill from 0..1 to -300..300: a fill of 0.25 puts the icon at 0.25 * 600 - 300 =
    // -150.
    if (NowRankIcon) NowRankIcon->transform().SetLocalPosition({fill * 2 * HalfTrack - HalfTrack, 0, 0});
    if (PerText) PerText->SetText(std::to_string(static_cast<int>(std::floor(fill * 100))) + "%");
    if (RankIcons::IsInstantiated()) {
        const RankIcons& icons = RankIcons::Instance();
        if (TargetRankIcon) TargetRankIcon->SetSprite(icons.GetImageFromIdx(next));
        if (NowRankIcon) NowRankIcon->SetSprite(icons.GetImageFromIdx(rank));
    }
    gameObject().SetActive(false);
}
