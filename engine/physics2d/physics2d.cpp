#include "engine/physics2d/physics2d.h"

#include "engine/physics2d/rigidbody2d.h"

namespace engine {

void Physics2D::Simulate(float stepSeconds) {
    // By index: a body is never added or removed by a step, but the list is shared with enabling and disabling.
    const auto& bodies = Rigidbody2D::Active();
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (!bodies[i]->IsDestroying()) {
            bodies[i]->Step(stepSeconds, gravity);
        }
    }
}

}  // namespace engine
