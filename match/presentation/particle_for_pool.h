#pragma once

#include <vector>

#include "engine/render/particle_system.h"
#include "engine/rx/disposable.h"
#include "match/presentation/component_pool.h"

// A short particle effect that returns itself to its pool when its time is up, or when the title screen opens.
class ParticleForPool : public engine::Component {
public:
    using Pool = ComponentPool<ParticleForPool>;

    // Authored: the particle systems to play; an empty first entry stands for the object's own.
    std::vector<engine::Ref<engine::ParticleSystem>> particles;

    // Plays every particle system afresh for deleteTime seconds, following target when there is one.
    void Play(float deleteTime, Pool* pool, engine::Transform* target = nullptr);

    float time() const { return elapsed; }
    bool IsInUse() const { return pool && !pool->IsQueued(*this); }

    void OnEnable() override;
    void Update() override;

private:
    void EnsureFirstParticle();

    Pool* pool = nullptr;
    engine::Ref<engine::Transform> target;
    float elapsed = 0;
    float deleteTime = 0;
    bool isFirstStart = true;
    engine::rx::CompositeDisposable subscriptions;
};
