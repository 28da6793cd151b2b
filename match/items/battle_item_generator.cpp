#include "match/items/battle_item_generator.h"

#include "engine/core/transform.h"
#include "engine/random/random.h"
#include "engine/time/time.h"
#include "engine/tween/transform_tweens.h"
#include "match/arena/field_manager.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "screens/ingame/count_down_ui.h"
#include "screens/ingame/in_game_ui.h"

namespace {

// Seconds left on the HUD's match clock; without a HUD, the whole match time.
int HudTimerSeconds() {
    return InGameUI::IsInstantiated() ? InGameUI::Instance().TimerSeconds()
                                      : SettingManager::Instance().TimeOfOnePlayNew();
}
// Whether a match is being played: from the end of the countdown until its result screen is left. Before that
// the title (or one of its screens) or the matching display is up, and no item may appear.
bool MatchRuns() {
    using S = StateManager;
    const S::State* now = S::Current();
    return now == &S::Game || now == &S::LosePlayer || now == &S::Success || now == &S::Result;
}
// Whether the countdown display is shown (its object active).
bool CountDownScreenShown() {
    return CountDownUI::IsInstantiated() && CountDownUI::Instance().gameObject().activeSelf();
}

}  // namespace

float BattleItemGenerator::GetTargetTime() const {
    const float played = static_cast<float>(SettingManager::Instance().TimeOfOnePlayNew() - HudTimerSeconds());
    return engine::Random::Range(GenerateTimeMin, GenerateTimeMax) + kWaitPerSecondPlayed * played;
}

void BattleItemGenerator::Start() {
    targetTime = GetTargetTime();
    StateManager::Matching.OnStart()
        .Subscribe([this] {
            targetTime = GetTargetTime();
            Clear();
        })
        .AddTo(subscriptions);
}

void BattleItemGenerator::OnDestroy() {
    subscriptions.Dispose();
}

void BattleItemGenerator::Update() {
    if (!SettingManager::Instance().EnableBattleItem() || !MatchRuns() || CountDownScreenShown()) {
        return;
    }
    timer += engine::Time::DeltaTime();
    if (timer > targetTime) {
        timer -= targetTime;
        targetTime = GetTargetTime();
        Spawn();
    }
}

void BattleItemGenerator::Spawn() {
    if (BattleItemList.empty()) {
        return;
    }
    const engine::Prefab& chosen =
        BattleItemList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(BattleItemList.size())))];
    if (!chosen) {
        return;
    }
    engine::GameObject& item = engine::Instantiate(chosen, &transform());
    const engine::Vector3 drawn{engine::Random::Range(-kSpotRange, kSpotRange), 0,
                                engine::Random::Range(-kSpotRange, kSpotRange)};
    engine::Vector3 spot = FieldManager::Instance().GetSafeArea(drawn);
    spot.y = 0;
    item.transform().SetPosition(spot);
    item.transform().SetLocalScale(engine::Vector3(0));
    engine::tween::Scale(item.transform(), kItemScale, kGrowSeconds);
}

void BattleItemGenerator::Clear() {
    for (engine::Transform* child : transform().Children()) {
        engine::Destroy(&child->gameObject());
    }
}
