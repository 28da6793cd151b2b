/*
 * Chooses a stage for each match and wears it down while the match runs. Start prepares every
 * stage, hides them all and lets Init show one; after that, the end of the Back state chooses
 * again, and updates of three states drive UpdateStatus. The current stage is shared by all of
 * this and may be null, in which case the per-frame work does nothing and the safe-area search
 * gives the zero vector.
 */
#include "match/arena/field_manager.h"

#include <limits>

#include "engine/core/layer_mask.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/random/random.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "screens/ingame/in_game_ui.h"
#include "screens/rank/rank_gauge.h"

namespace {

// Whether the rank gauge is on screen; asking never creates one.
bool RankGaugeIsShown() {
    return RankGauge::IsInstantiated() && RankGauge::Instance().gameObject().activeInHierarchy();
}

// Whether the in-game display is in the ten seconds before half-time; a scene without it has no half-time.
bool IsHalfTimeBefore10Second() {
    return InGameUI::IsInstantiated() && InGameUI::Instance().IsHalfTimeBefore10Second();
}

}  // namespace

// With 6 stages and the new modes, play count 1 gives 1 + 3 = 4, while play count 3 is past the
// first plays and gives 3. Without them, play count 9 gives 3 and play count 4 is drawn from 0 to
// 3. No stages gives 0, so the caller must check for an empty list.
int FieldManager::StageIndexFor(int playCount, int stageCount, bool newModes) {
    if (stageCount <= 0)
        return 0;
    int index = playCount % stageCount;
    if (newModes) {
        if (playCount <= NewModeFirstPlays)
            index += LastNormalStage;
        // Those modes are authored with enough stages; fewer wrap round rather than name a missing one.
        index %= stageCount;
    } else if (index > LastNormalStage) {
        index = engine::Random::Range(0, LastNormalStage + 1);
    }
    return index;
}

// The wall stands until the player's top count rises above zero.
bool FieldManager::GuardWallInForce() const {
    return SettingManager::Instance().GuardWallForBeginner() && ScoreManager::Instance().TopCount() <= 0;
}

void FieldManager::Init() {
    if (Field* current = currentField.Get())
        current->gameObject().SetActive(false);
    if (stages.empty()) {
        engine::Log::Warning("FieldManager: the scene has no stage");
        return;
    }
    const SettingManager& settings = SettingManager::Instance();
    const bool newModes = settings.EnableLevelSetting() || settings.EnableDailyMission();
    int index = StageIndexFor(ScoreManager::Instance().PlayCount(), static_cast<int>(stages.size()), newModes);
    // Must be set before Reset below, which divides it among the floor parts.
    timeOfOnePlay = static_cast<float>(settings.TimeOfOnePlayNew());
    const bool guarded = GuardWallInForce();
    // The guard wall overrides the play count and always takes the beginners' stage.
    if (guarded)
        index = 0;
    if (GuardWallForBeginner)
        GuardWallForBeginner->SetActive(guarded);
    Field* chosen = stages[static_cast<size_t>(index)].Get();
    // Stored even when null, so that a missing stage does not leave the previous, hidden one in
    // use.
    currentField = chosen;
    if (!chosen) {
        engine::Log::Warning(engine::Format("FieldManager: stage {0} is missing", index));
        return;
    }
    chosen->gameObject().SetActive(true);
    chosen->Reset();
    engine::Log::Info(engine::Format("FieldManager: stage {0} for the next match", index));
}

void FieldManager::UpdateStatus() {
    Field* field = currentField.Get();
    if (!field)
        return;
    const SettingManager& settings = SettingManager::Instance();
    if (settings.EnableDailyMission() && RankGaugeIsShown())
        return;
    if (settings.EnableHalftimeNew() && IsHalfTimeBefore10Second())
        return;
    // Breaking needs a stage that breaks, the setting switched on and no guard wall; in any other
    // case the stage shrinks.
    if (GuardWallInForce() || !field->IsBreak() || !settings.EnableBreakField()) {
        field->UpdateStatus();
    } else {
        field->UpdateStatusForBreak();
    }
}

engine::Vector3 FieldManager::GetSafeArea(const engine::Vector3& position) const {
    Field* field = currentField.Get();
    if (!field)
        return engine::Vector3(0);
    engine::Vector3 nearest(0);
    float best = std::numeric_limits<float>::infinity();
    for (const auto& pointRef : field->SpawnPoints()) {
        const engine::Transform* point = pointRef.Get();
        if (!point)
            continue;
        const engine::Vector3 at = point->position();
        // For a point at height 0 the ray runs from 1 down to -1. It sees only the field layer, so
        // a point above a breaking or fallen part is passed over. The mask is filled in Start.
        if (!engine::Physics::Raycast(at + engine::Vector3(0, SafeAreaRayLift, 0), engine::Vector3(0, -1, 0),
                                      SafeAreaRayLength, fieldLayerMask)) {
            continue;
        }
        const float distance = engine::math::Distance(at, position);
        if (distance < best) {
            best = distance;
            nearest = at;
        }
    }
    return nearest;
}

void FieldManager::Start() {
    fieldLayerMask = engine::LayerMask::GetMask({FieldLayerName});
    for (const auto& stage : stages) {
        if (Field* field = stage.Get()) {
            // Must run before the manager's own Init, whose Reset needs the collected parts.
            field->Init();
            field->gameObject().SetActive(false);
        }
    }
    Init();
    StateManager::Back.OnEnd().Subscribe([this] { Init(); }).AddTo(subscriptions);
    for (StateManager::State* state : {&StateManager::Game, &StateManager::Result, &StateManager::LosePlayer}) {
        state->OnUpdate().Subscribe([this] { UpdateStatus(); }).AddTo(subscriptions);
    }
}

// The handlers capture this, and the states are static, so they could otherwise call a destroyed
// manager.
void FieldManager::OnDestroy() {
    subscriptions.Dispose();
}
