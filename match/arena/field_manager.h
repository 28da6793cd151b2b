#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/rx/disposable.h"
#include "framework/core/singleton_behaviour.h"
#include "match/arena/field.h"

// The arena: the stages of the scene, the one chosen for the next match, its shrinking or breaking while a match
// runs, and where a rescued character or an item may safely land.
class FieldManager : public SingletonBehaviour<FieldManager> {
  public:
    static constexpr const char* FieldLayerName = "FieldCollider";
    static constexpr const char* BreakingLayerName = "BreakingField";
    static constexpr const char* DeadAreaTag = "DeadArea";
    // The match length (seconds) until the first stage choice reads the tuning value.
    static constexpr float InitialTimeOfOnePlay = 40;
    // Stages from this index on are played only with the level layout or the second mission mode.
    static constexpr int LastNormalStage = 3;
    // Under those modes the first plays (play count up to this) take the stages from LastNormalStage on.
    static constexpr int NewModeFirstPlays = 2;
    // The safe-landing ray starts this far above a spawn point and is twice as long (metres).
    static constexpr float SafeAreaRayLift = 1;
    static constexpr float SafeAreaRayLength = 2;

    // Authored: every stage in a fixed order (0 is the beginners' stage) and the beginners' guard wall.
    std::vector<engine::Ref<Field>> stages;
    engine::Ref<engine::GameObject> GuardWallForBeginner;

    // The stage in use.
    engine::Ref<Field> currentField;
    uint32_t fieldLayerMask = 0;

    float TimeofOnePlay() const { return timeOfOnePlay; }

    // Chooses the stage of the next match, shows it intact and at full size.
    void Init();
    // One frame of the arena during a match.
    void UpdateStatus();
    // The intact spawn point of the current stage nearest to position; the zero vector when none is intact.
    engine::Vector3 GetSafeArea(const engine::Vector3& position) const;

    // The stage index for a play count among stageCount stages, before the beginners' guard wall.
    static int StageIndexFor(int playCount, int stageCount, bool newModes);

    void Start() override;
    void OnDestroy() override;

  private:
    bool GuardWallInForce() const;

    float timeOfOnePlay = InitialTimeOfOnePlay;
    engine::rx::CompositeDisposable subscriptions;
};
