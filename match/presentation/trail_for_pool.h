#pragma once

#include "engine/render/trail_renderer.h"
#include "engine/rx/disposable.h"
#include "match/presentation/component_pool.h"

// A wheel trail that follows its anchor while attached, stays and fades once cast off, and returns itself to its
// pool after its cast-off time or when a result screen closes.
class TrailForPool : public engine::Component {
public:
    using Pool = ComponentPool<TrailForPool>;

    // Trails become visible when a match begins: their points then live this long.
    static constexpr float kMatchTrailSeconds = 5.0f;
    // Attached trails never expire by themselves.
    static constexpr float kAttachedDeleteTime = 1e8f;

    void Init(float trailTime, engine::Transform* anchor, Pool* pool);
    // Stops following: the trail stays where it is and returns after deletetime seconds.
    void CastOffTrail(float deletetime);

    float startWidth() const;
    void SetStartWidth(float width);
    float time() const;
    void SetTime(float seconds);
    bool IsInUse() const { return pool && !pool->IsQueued(*this); }

    void OnEnable() override;
    void Update() override;

private:
    void EnsureTrail();

    Pool* pool = nullptr;
    engine::Ref<engine::TrailRenderer> trail;
    engine::Ref<engine::Transform> target;
    float lifetime = 0;
    float deleteTime = 0;
    bool isFirstStart = true;
    engine::rx::CompositeDisposable subscriptions;
};
