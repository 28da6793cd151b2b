#include "match/presentation/particle_for_pool.h"

#include "engine/time/time.h"
#include "match/flow/state_manager.h"

void ParticleForPool::EnsureFirstParticle() {
    if (particles.empty()) {
        particles.emplace_back();
    }
    if (!particles[0]) {
        particles[0] = GetComponent<engine::ParticleSystem>();
    }
}

void ParticleForPool::Play(float seconds, Pool* owner, engine::Transform* follow) {
    EnsureFirstParticle();
    elapsed = 0;
    deleteTime = seconds;
    pool = owner;
    target = follow;
    for (auto& p : particles) {
        if (engine::ParticleSystem* system = p.Get()) {
            system->Stop(true, true);
            system->Play();
        }
    }
}

void ParticleForPool::OnEnable() {
    if (!isFirstStart) {
        return;
    }
    isFirstStart = false;
    EnsureFirstParticle();
    // Whatever still plays when the title screen opens goes back at once.
    StateManager::Title.OnStart()
        .Subscribe([this] {
            if (IsInUse()) {
                pool->Return(*this);
            }
        })
        .AddTo(subscriptions);
}

void ParticleForPool::Update() {
    if (elapsed > deleteTime && pool) {
        if (IsInUse()) {
            pool->Return(*this);
        }
    }
    elapsed += engine::Time::DeltaTime();
    if (engine::Transform* t = target.Get()) {
        transform().SetPosition(t->position());
    }
}
