#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

// A sheet of haze lying on the sea that keeps under its viewer and grows with the viewer's height over the water, so
// the far water in view fades into the sky's colour towards the horizon from any camera height: the sheet's mesh is
// made for a viewer ReferenceHeight over its middle, and its colours and alphas depend only on the angle under the
// horizon at which that viewer sees them.
class HorizonHaze : public engine::Component {
  public:
    static constexpr float ReferenceHeight = 35;  // metres
    // Lifted this far over the water so that it never fights the sea's own surface for depth (metres).
    static constexpr float Lift = 0.1f;

    engine::Ref<engine::Transform> viewer;
    float seaHeight = 0;  // world y of the water, metres

    void LateUpdate() override;
};
