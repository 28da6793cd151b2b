#include "game/steering_arrow_builder.h"

#include "engine/core/game_object.h"
#include "game/screens/screen_parts.h"
#include "match/actors/swipe_controller.h"
#include "match/actors/swipe_controller_view.h"
#include "screens/ingame/in_game_ui.h"

namespace {

using screen_parts::Picture;
using screen_parts::Rect;

// Canvas units of the 1080x1920 reference, from the bottom centre of the display: where the thumb drags.
const engine::Vector2 kRigSize{280, 280};  // the arrow slides out to half this width at full steering
const engine::Vector2 kRigPosition{0, 360};
const engine::Vector2 kArrowSize{110, 110};
constexpr engine::Color kRingColor{1, 1, 1, 0.35f};
constexpr engine::Color kArrowColor{1, 1, 1, 0.85f};

}  // namespace

void BuildSteeringArrow(engine::GameObject& human) {
    engine::Transform& hud = InGameUI::Instance().transform();
    auto& view = engine::RectTransform::Create("SwipeControllerView", &hud);
    view.SetAnchors({0.5f, 0}, {0.5f, 0});
    view.SetSizeDelta(kRigSize);
    view.SetAnchoredPosition(kRigPosition);
    Picture("Ring", view, kRigSize, "ring_thin", kRingColor, {0, 0}, engine::Image::Type::Simple);
    engine::RectTransform& rig = Rect("ArrowRig", view, kRigSize);
    engine::Image& arrow = Picture("Arrow", rig, kArrowSize, "arrow", kArrowColor, {0, 0}, engine::Image::Type::Simple);

    auto& steering = view.gameObject().AddComponent<SwipeControllerView>();
    steering.input = human.GetComponent<SwipeController>();
    steering.arrawRig = &rig;
    steering.arraw = &static_cast<engine::RectTransform&>(arrow.transform());
}
