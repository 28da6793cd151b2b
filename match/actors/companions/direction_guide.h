#pragma once

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/rect.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class BallHolderController;

// The arrow at the screen edge that points at an opponent out of view, with its name under the arrowhead; it
// steps aside while the opponent is on screen and leaves once the opponent is out. Arrows whose opponents stand
// close together slide their arrowhead and name apart along the edge, so that none covers another.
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
    // Pixels kept between two arrows' names where they would touch.
    static constexpr float kApart = 6.0f;

    void Init(BallHolderController& player, const engine::Color& color);
    // Places and turns the arrow; the HUD calls it in every physics step of the countdown and the match.
    void UpdatePosition();
    // Whether the arrow stands at the screen's edge, its opponent out of view.
    bool AtEdge() const;
    // The screen rectangle its arrowhead and name cover, pixels.
    engine::Rect ScreenBounds() const;
    // Slides the names of the arrows at the edge, in list order, the least way along the edge that keeps each off
    // those before it and inside the screen's safe area; the arrows themselves stay where their opponents put them.
    // The HUD calls it once it has placed them all.
    static void KeepApart(const std::vector<engine::Ref<DirectionGuide>>& guides);

  private:
    engine::RectTransform* NameRect() const;

    // Where the name hangs from the arrow's pivot as made, canvas units; taken when it is first slid.
    engine::Vector2 nameHome;
    bool nameHomeKnown = false;
};
