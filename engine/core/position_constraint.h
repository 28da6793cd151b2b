#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Transform;

// Keeps its object at a source transform's position plus a world-space offset, late in every frame while active,
// after the frame's motion, tweens and routines. Switched off, it leaves the object where it is.
class PositionConstraint final : public Component {
  public:
    Ref<Transform> source;
    Vector3 translationOffset{0};  // world space
    bool constraintActive = false;

    void LateUpdate() override { Apply(); }
    // Moves the object to its place now, when active and the source is alive.
    void Apply();
};

}  // namespace engine
