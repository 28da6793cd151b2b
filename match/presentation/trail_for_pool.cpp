#include "match/presentation/trail_for_pool.h"

#include "engine/time/time.h"
#include "match/flow/state_manager.h"

void TrailForPool::EnsureTrail() {
    if (!trail) {
        trail = GetComponent<engine::TrailRenderer>();
    }
}

float TrailForPool::startWidth() const { return trail ? trail->startWidth : 0.0f; }

void TrailForPool::SetStartWidth(float width) {
    EnsureTrail();
    if (trail) trail->startWidth = width;
}

float TrailForPool::time() const { return trail ? trail->time : 0.0f; }

void TrailForPool::SetTime(float seconds) {
    EnsureTrail();
    if (trail) trail->time = seconds;
}

void TrailForPool::Init(float trailTime, engine::Transform* anchor, Pool* owner) {
    EnsureTrail();
    deleteTime = kAttachedDeleteTime;
    SetTime(trailTime);
    lifetime = 0;
    pool = owner;
    target = anchor;
}

void TrailForPool::CastOffTrail(float deletetime) {
    target.Reset();
    deleteTime = deletetime;
    lifetime = 0;
}

void TrailForPool::OnEnable() {
    if (!isFirstStart) {
        return;
    }
    EnsureTrail();
    isFirstStart = false;
    StateManager::Result.OnEnd()
        .Subscribe([this] {
            SetTime(0);
            if (IsInUse()) {
                pool->Return(*this);
            }
        })
        .AddTo(subscriptions);
    StateManager::Game.OnStart().Subscribe([this] { SetTime(kMatchTrailSeconds); }).AddTo(subscriptions);
}

void TrailForPool::Update() {
    if (lifetime > deleteTime) {
        SetTime(0);
        if (IsInUse()) {
            pool->Return(*this);
        }
    }
    lifetime += engine::Time::DeltaTime();
    if (engine::Transform* t = target.Get()) {
        transform().SetPosition(t->position());
    }
}
