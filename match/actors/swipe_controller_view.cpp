/*
 * Copies the steering direction onto the arrow each frame: heading as the rig's rotation, length
 * as the arrow's offset.
 */
#include "match/actors/swipe_controller_view.h"

#include <cmath>

namespace {

// Where the rig points while there is no direction: straight up the screen.
constexpr float kIdleAngle = 90.0f;

}  // namespace

void SwipeControllerView::Update() {
    ISnowBallInput* source = input.Get();
    engine::RectTransform* rig = arrawRig.Get();
    engine::RectTransform* arrow = arraw.Get();
    if (!source || !rig || !arrow) {
        return;
    }
    const engine::Vector3 d = source->Direction();
    const float length = engine::math::Magnitude(d);
    // A zero direction has no heading; atan2(0, 0) would give 0 and point the rig right.
    if (length == 0) {
        rig->SetLocalEulerAngles({0, 0, kIdleAngle});
        arrow->SetLocalPosition(engine::Vector3(0));
        return;
    }
    rig->SetLocalEulerAngles({0, 0, std::atan2(d.z, d.x) * engine::math::kRad2Deg});
    // The offset is along the rig's own x axis, so the rotation above carries it to the heading.
    arrow->SetLocalPosition({length * rig->rect().width * 0.5f, 0, 0});
}
