#pragma once

#include "engine/core/math.h"
#include "engine/loop/loop.h"

namespace engine {

// Steps every active 2D body once per physics step, in the order they were enabled.
class Physics2D final : public FrameSystem {
public:
    static inline Vector2 gravity{0, -9.81f};  // world units per second², shared by every body

    void Simulate(float stepSeconds) override;
};

}  // namespace engine
