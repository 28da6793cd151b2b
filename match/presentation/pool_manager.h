#pragma once

#include <memory>

#include "framework/core/singleton_behaviour.h"
#include "match/actors/snow_ball.h"
#include "match/presentation/component_pool.h"
#include "match/presentation/particle_for_pool.h"
#include "match/presentation/trail_for_pool.h"

// The pools of the short-lived things of a match, filled ahead of time so that nothing is created during play.
class PoolManager : public SingletonBehaviour<PoolManager> {
public:
    // Authored templates.
    engine::Prefab snowballTemplate;
    engine::Prefab snowballCrashEffectTemplate;
    engine::Prefab blowEffectTemplate;
    engine::Prefab knockOutEffectTemplate;
    engine::Prefab wheelTrailTemplate;

    std::unique_ptr<ComponentPool<SnowBall>> snowballPool;
    std::unique_ptr<ComponentPool<ParticleForPool>> crashEffectPool;
    std::unique_ptr<ComponentPool<ParticleForPool>> blowEffectPool;
    std::unique_ptr<ComponentPool<ParticleForPool>> knockOutEffectPool;
    std::unique_ptr<ComponentPool<TrailForPool>> wheelTrailPool;

    // Instances preloaded per player, one per frame.
    static constexpr int kSnowballsPerPlayer = 5;
    static constexpr int kCrashEffectsPerPlayer = 5;
    static constexpr int kBlowEffectsPerPlayer = 3;
    static constexpr int kKnockOutEffectsPerPlayer = 1;
    static constexpr int kWheelTrailsPerPlayer = 6;

protected:
    void AwakeValidly() override;

private:
    // The match rules' player count as the pools wake: they have not yet set their opponents, so one player.
    static int PlayerNum() { return 1; }
};
