#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

// The follow rig of the in-game view: it keeps the direction to its target it had when it started and backs away
// as the target grows.
class CameraRig : public engine::Component {
  public:
    // How much the distance follows the target's scale.
    static constexpr float DefaultRatioBySize = 1;
    // The authored distance is shortened by (this - ratioBySize) when the rig starts.
    static constexpr float DistanceBase = 1.35f;

    engine::Ref<engine::Transform> Target;
    float ratioBySize = DefaultRatioBySize;

    engine::Vector3 defaultDir{0};  // unit vector from the target to the rig
    float defaultDistance = 0;      // metres
    float currentDistance = 0;      // metres

    void ChangeTarget(engine::Transform* newTarget) { Target = newTarget; }
    // Moves the rig by the target's position.
    void ShiftToTargetPos();

    void Start() override;
    void LateUpdate() override;
};
