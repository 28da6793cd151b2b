#pragma once

#include <vector>

#include "engine/core/scene.h"
#include "engine/rx/disposable.h"
#include "framework/core/singleton_behaviour.h"

// Puts pick-up items on the arena at random safe spots while a match runs, when the remote switch for them is on,
// waiting longer between them the later it is in the match; the items of a match go when the next one is matched.
class BattleItemGenerator : public SingletonBehaviour<BattleItemGenerator> {
  public:
    // Authored.
    std::vector<engine::Prefab> BattleItemList;  // one is picked at random for each spawn
    engine::Prefab shieldEffectTemplate;         // the shield a shield item puts on its picker
    float GenerateTimeMin = 5;                   // seconds between items, early in the match
    float GenerateTimeMax = 10;

    // Seconds of frame time counted toward the next item, and the count it must pass.
    float timer = 0;
    float targetTime = 0;

    // Half the side of the square, metres about the arena's centre, in which an item's spot is drawn before it is
    // moved to the nearest safe point.
    static constexpr float kSpotRange = 50;
    // The uniform scale a new item grows to, and over how many seconds.
    static constexpr float kItemScale = 1.5f;
    static constexpr float kGrowSeconds = 0.5f;
    // Seconds added to the wait per second of match time gone.
    static constexpr float kWaitPerSecondPlayed = 0.2f;

    const engine::Prefab& ShieldEffectTemplate() const { return shieldEffectTemplate; }

    // The wait before the next item, seconds.
    float GetTargetTime() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Spawn();
    void Clear();

    engine::rx::CompositeDisposable subscriptions;
};
