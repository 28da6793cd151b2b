/*
 * Judges whether a ball's coming path threatens the human and shows the result as a marker. Init
 * binds the ball and looks up the human; UpdatePosition reads both afresh on each call and parks,
 * hides or places the marker. The danger test runs on the ground plane, while placing and turning
 * work in screen pixels.
 */
#include "match/actors/snow_ball_guide.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/snow_ball.h"
#include "match/flow/setting_manager.h"

namespace {

using engine::Vector2;
using engine::Vector3;
namespace math = engine::math;

// The stretch of a ball's path that counts, in flight steps ahead of it, and how close to the human it must pass.
constexpr float kPathStartSteps = 5.0f;
// At 0.28 m per step the stretch runs from 1.4 m to 5.6 m ahead of the ball.
constexpr float kPathEndSteps = 20.0f;
constexpr float kDangerRadius = 1.0f;
// The marker's scale is (kFullScaleDistance - distance) x kScalePerMetre: bigger as the ball comes nearer.
constexpr float kFullScaleDistance = 50.0f;
constexpr float kScalePerMetre = 0.05f;
// An off-screen ball's marker stays between these fractions of the screen height.
constexpr float kLowestEdge = 0.1f;
constexpr float kHighestEdge = 0.9f;

// With a of length 1, the absolute result is b's distance from the line through the origin along
// a.
float Cross(const Vector2& a, const Vector2& b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

bool SnowBallGuide::IsLineIntersectedCircle(const Vector2& a, const Vector2& b, const Vector2& p, float radius) {
    const Vector2 ab = b - a;
    const float length = glm::length(ab);
    // A ball that is not moving gives two equal ends, and the division below would then be by
    // zero.
    if (length == 0) {
        return glm::length(p - a) < radius;  // a point, not a segment
    }
    const Vector2 n = ab / length;
    // Metres along the segment from a to the foot of p; outside 0 to length, an end is the nearest
    // point.
    const float t = glm::dot(n, p - a);
    if (t < 0) {
        return glm::length(p - a) < radius;
    }
    if (t > length) {
        return glm::length(p - b) < radius;
    }
    return std::abs(Cross(n, p - a)) < radius;
}

void SnowBallGuide::Init(SnowBall& snowball) {
    target = &snowball;
    if (engine::Image* image = cationImage.Get()) {
        image->gameObject().SetActive(SettingManager::Instance().EnableLevelSetting());
        image->SetEnabled(false);
    }
    if (engine::GameObject* human = engine::GameObject::Find(BallHolderController::HumanName)) {
        playerTransform = &human->transform();
    }
}

void SnowBallGuide::UpdatePosition() {
    SnowBall* ball = target.Get();
    if (!ball || !ball->owner()) {
        transform().SetPosition(Vector3(kParked));
        return;
    }
    engine::Image* image = cationImage.Get();
    engine::Transform* human = playerTransform.Get();
    bool danger = false;
    float dist = 0;
    const Vector3 at = ball->transform().position();
    if (human && !ball->IsPlayer()) {
        // Only the human's height is dropped, so a jump does not change the distance.
        Vector3 p = human->position();
        p.y = 0;
        dist = math::Distance(at, p);
        const Vector3 dir = ball->AccelDirection();
        const Vector3 from = at + kPathStartSteps * dir;
        const Vector3 to = at + kPathEndSteps * dir;
        danger = IsLineIntersectedCircle({from.x, from.z}, {to.x, to.z}, {p.x, p.z}, kDangerRadius);
    }
    if (!danger) {
        if (image) {
            image->SetEnabled(false);
            image->transform().SetLocalScale(Vector3(0));
        }
        return;
    }
    if (image) {
        image->SetEnabled(true);
        image->transform().SetLocalScale(Vector3((kFullScaleDistance - dist) * kScalePerMetre));
    }
    if (engine::Text* label = text.Get()) {
        label->transform().SetRotation(math::Identity());
    }
    const auto& screen = engine::Platform::Values();
    const float w = static_cast<float>(screen.screenWidth);
    const float h = static_cast<float>(screen.screenHeight);
    engine::Camera* view = camera.Get();
    // Without a camera the point (0, 0) fails the strict on-screen test, so the marker goes to the
    // left edge at 0.1 of the height.
    const Vector3 s = view ? view->WorldToScreenPoint(at) : Vector3(0);
    // Zero points up and a turn to the left is positive: a ball at the right edge, mid-height,
    // gives atan2(-w/2, 0), which is -90 degrees. The angle comes from the unclamped point.
    const float angle = std::atan2(w / 2 - s.x, s.y - h / 2);
    if (s.x > 0 && s.x < w && s.y > 0 && s.y < h) {
        transform().SetPosition({kOnScreen, kOnScreen, 0});
    } else {
        transform().SetPosition({math::Clamp(s.x, 0, w), math::Clamp(s.y, kLowestEdge * h, kHighestEdge * h), 0});
    }
    transform().SetEulerAngles({0, 0, angle * math::kRad2Deg});
}
