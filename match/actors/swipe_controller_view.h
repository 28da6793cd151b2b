#pragma once

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"
#include "match/actors/snow_ball_input.h"

// The on-screen arrow of the steering direction: the rig turns to the direction's heading and the arrow inside it
// slides out by the direction's length, half the rig's width at full length.
class SwipeControllerView final : public engine::Component {
  public:
    // Authored.
    engine::Ref<ISnowBallInput> input;
    engine::Ref<engine::RectTransform> arrawRig;
    engine::Ref<engine::RectTransform> arraw;

    void Update() override;
};
