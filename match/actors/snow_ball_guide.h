#pragma once

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class SnowBall;

// The caution marker on the HUD: from the screen edge it points at an enemy ball whose path passes close to the
// human, growing as the ball comes nearer; it hides while the ball is on screen.
class SnowBallGuide final : public engine::Component {
  public:
    // Set when the HUD creates the marker.
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Image> cationImage;
    engine::Ref<engine::Text> text;  // kept upright
    engine::Ref<SnowBall> target;
    engine::Ref<engine::Transform> playerTransform;

    // Where a parked marker waits, out of every screen.
    static constexpr float kParked = -10000.0f;
    // Where a marker waits while its ball is on screen.
    static constexpr float kOnScreen = -1000.0f;

    void Init(SnowBall& snowball);
    void UpdatePosition();

    // Whether the segment from a to b passes within radius of p (all on one plane).
    static bool IsLineIntersectedCircle(const engine::Vector2& a, const engine::Vector2& b, const engine::Vector2& p,
                                        float radius);
};
