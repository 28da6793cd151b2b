#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"

// An experience star flying into the rank gauge: it bursts out to a random point near its start, then flies to
// its goal, raises OnComplete and goes. Its users instantiate a star template, one object per star.
class StarAnimation : public engine::Component {
public:
    static constexpr float BurstSeconds = 0.35f;
    static constexpr float FlySeconds = 0.25f;

    // How far from its start the burst may take the star, in its parent's units (canvas units for a local flight).
    float startCircleDistance = 100;

    // Raised when the star reaches its goal.
    engine::Event<> OnComplete;

    // Start and goal as local positions; the experience sound plays on arrival.
    void PlayLocal(const engine::Vector3& start, const engine::Vector3& goal);
    // Start and goal as world positions, without the sound.
    void Play(const engine::Vector3& start, const engine::Vector3& goal);

private:
    engine::Vector3 BurstOffset() const;
    void Arrive(bool withSound);
};
