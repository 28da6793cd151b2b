#include "match/presentation/pool_manager.h"

void PoolManager::AwakeValidly() {
    engine::Transform* parent = &transform();
    snowballPool = std::make_unique<ComponentPool<SnowBall>>(parent, snowballTemplate);
    crashEffectPool = std::make_unique<ComponentPool<ParticleForPool>>(parent, snowballCrashEffectTemplate);
    blowEffectPool = std::make_unique<ComponentPool<ParticleForPool>>(parent, blowEffectTemplate);
    knockOutEffectPool = std::make_unique<ComponentPool<ParticleForPool>>(parent, knockOutEffectTemplate);
    wheelTrailPool = std::make_unique<ComponentPool<TrailForPool>>(parent, wheelTrailTemplate);

    const int players = PlayerNum();
    snowballPool->PreloadAsync(*this, players * kSnowballsPerPlayer);
    crashEffectPool->PreloadAsync(*this, players * kCrashEffectsPerPlayer);
    blowEffectPool->PreloadAsync(*this, players * kBlowEffectsPerPlayer);
    knockOutEffectPool->PreloadAsync(*this, players * kKnockOutEffectsPerPlayer);
    wheelTrailPool->PreloadAsync(*this, players * kWheelTrailsPerPlayer);
}
