#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"

class BallHolderController;

// The arrow at the screen edge that points at an opponent out of view, with its name under the arrowhead; it
// steps aside while the opponent is on screen and leaves once the opponent is out.
class DirectionGuide final : public engine::Component {
  public:
    // Set by the HUD when it creates the arrow.
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Text> nameText;

    engine::Ref<BallHolderController> target;
    std::string text;  // the shown string

    // Where an arrow without a living opponent waits, out of every screen.
    static constexpr float kParked = -10000.0f;
    // Where an arrow waits while its opponent is on screen.
    static constexpr float kOnScreen = -1000.0f;
    // An off-screen opponent's arrow stays between these fractions of the screen height.
    static constexpr float kLowestEdge = 0.1f;
    static constexpr float kHighestEdge = 0.9f;

    void Init(BallHolderController& player, const engine::Color& color);
    // Places and turns the arrow; the HUD calls it in every physics step of the countdown and the match.
    void UpdatePosition();
};
