#include "match/actors/companions/name_anchor.h"

#include <string>

#include "engine/core/game_object.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/companions/screen_edge.h"
#include "match/flow/state_manager.h"
#include "screens/rank/rank_icons.h"

void NameAnchor::SetPlayer(BallHolderController& player) {
    Player = &player;
    Target = &player.transform();
    if (engine::Text* name = text.Get()) {
        name->SetText(player.PlayerName);
    }
    RankIcons& icons = RankIcons::Instance();
    if (engine::Image* icon = rankIcon.Get()) {
        icon->SetSprite(icons.GetImageFromIdx(player.Rank));
    }
    if (engine::Text* tier = mythicRank.Get()) {
        const bool mythic = icons.IsMythic(player.Rank);
        tier->gameObject().SetActive(mythic);
        if (mythic) {
            tier->SetText(std::to_string(icons.MythicRankFromRank(player.Rank)));
        }
    }
}

void NameAnchor::Start() {
    using S = StateManager;
    for (S::State* state : {&S::CountDown, &S::Game, &S::LosePlayer, &S::Result}) {
        state->OnLateFrame().Subscribe([this] { Place(); }).AddTo(subscriptions);
    }
}

void NameAnchor::OnDestroy() {
    subscriptions.Dispose();
}

void NameAnchor::Place() {
    BallHolderController* player = Player.Get();
    engine::Transform* target = Target.Get();
    engine::Camera* view = Camera.Get();
    if (!player || player->isDead || !target) {
        transform().SetPosition(engine::Vector3(kParked));
        return;
    }
    const engine::Vector3 s = view ? view->WorldToScreenPoint(target->position()) : engine::Vector3(0);
    transform().SetPosition({s.x, s.y + kRise * target->localScale().y, 0});
    KeepUncut({s.x, s.y});
}

engine::Rect NameAnchor::ScreenBounds() const {
    const auto part = [](const engine::Component* c) {
        return c ? dynamic_cast<const engine::RectTransform*>(&c->transform()) : nullptr;
    };
    return screen_edge::Around({part(this), part(text.Get()), part(rankIcon.Get()), part(mythicRank.Get())});
}

void NameAnchor::KeepUncut(engine::Vector2 feet) {
    const engine::Rect safe = screen_edge::SafeRect();
    const engine::Rect bounds = ScreenBounds();
    if (!safe.Contains(feet) && !safe.Overlaps(bounds))
        return;
    const engine::Vector2 shift = screen_edge::ShiftInside(bounds, safe);
    transform().SetPosition(transform().position() + engine::Vector3(shift.x, shift.y, 0));
}
