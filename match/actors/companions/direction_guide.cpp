#include "match/actors/companions/direction_guide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/platform/platform.h"
#include "match/actors/ball_holder_controller.h"

namespace {

using engine::Vector2;
using engine::Vector3;
namespace math = engine::math;

// A point behind the camera projects mirrored through the screen's centre. Mirrored back it gives the side the
// opponent is on; pushed out to the border when it lands inside, it always reads as off screen.
Vector2 BehindCameraPoint(Vector2 s, float w, float h) {
    const Vector2 centre{w / 2, h / 2};
    Vector2 offset = centre - s;
    if (offset == Vector2(0)) {
        offset = {0, -centre.y};  // straight behind: point down, toward the viewer's back
    }
    const float reach = std::max(std::abs(offset.x) / centre.x, std::abs(offset.y) / centre.y);
    if (reach <= 1) {
        offset /= reach;
        offset *= 1.0001f;  // just past the border
    }
    return centre + offset;
}

}  // namespace

void DirectionGuide::Init(BallHolderController& player, const engine::Color& color) {
    target = &player;
    text = "\u25B2\n" + player.PlayerName;
    if (engine::Text* label = nameText.Get()) {
        label->SetText(text);
        label->SetColor(color);
    }
}

void DirectionGuide::UpdatePosition() {
    BallHolderController* player = target.Get();
    if (!player || player->isDead) {
        transform().SetPosition(Vector3(kParked));
        return;
    }
    const auto& screen = engine::Platform::Values();
    const float w = static_cast<float>(screen.screenWidth);
    const float h = static_cast<float>(screen.screenHeight);
    engine::Camera* view = camera.Get();
    const Vector3 projected = view ? view->WorldToScreenPoint(player->transform().position()) : Vector3(0);
    Vector2 s{projected.x, projected.y};
    if (projected.z < 0) {
        s = BehindCameraPoint(s, w, h);
    }
    const float angle = std::atan2(w / 2 - s.x, s.y - h / 2);
    if (s.x > 0 && s.x < w && s.y > 0 && s.y < h) {
        transform().SetPosition({kOnScreen, kOnScreen, 0});
    } else {
        transform().SetPosition({math::Clamp(s.x, 0, w), math::Clamp(s.y, kLowestEdge * h, kHighestEdge * h), 0});
    }
    transform().SetEulerAngles({0, 0, angle * math::kRad2Deg});
}
