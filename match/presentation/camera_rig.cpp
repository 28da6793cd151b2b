/*
 * Keeps the rig in a fixed direction from its target, measured once in Start, at a distance that
 * follows the target's x scale.
 */
#include "match/presentation/camera_rig.h"

void CameraRig::ShiftToTargetPos() {
    if (engine::Transform* target = Target.Get())
        transform().SetPosition(transform().position() + target->position());
}

void CameraRig::Start() {
    const engine::Vector3 offset = transform().position() - (Target ? Target->position() : engine::Vector3(0));
    const float length = engine::math::Magnitude(offset);
    defaultDir = length > 0 ? offset / length : engine::Vector3(0);
    // With a ratio of 1, a length of 10 is stored as 3.5; at target scale 1 LateUpdate doubles it
    // to 7.
    defaultDistance = length * (DistanceBase - ratioBySize);
}

void CameraRig::LateUpdate() {
    engine::Transform* target = Target.Get();
    if (!target)
        return;
    currentDistance = defaultDistance * (ratioBySize * target->localScale().x + 1);
    transform().SetPosition(target->position() + defaultDir * currentDistance);
}
