#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"

// Moves the tutorial hint's finger on a figure-eight path, a step per frame.
class TutorialMovement : public engine::Component {
  public:
    // Authored.
    engine::Ref<engine::Transform> Finger;
    float animationSpeed = 0.01f;  // radians per frame
    float width = 180;             // canvas units
    float height = 80;

    float t = 0;  // phase, radians

    void Update() override;
};
