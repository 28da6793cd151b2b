#pragma once

#include "engine/core/component.h"
#include "engine/rx/disposable.h"
#include "match/actors/snow_ball_input.h"

// A marker object that faces the human's steering direction during the countdown and the match, and takes the
// characters' title pose on the title screen.
class InputDirector final : public engine::Component {
  public:
    // Authored: the human's swipe controller.
    engine::Ref<ISnowBallInput> input;

    // Yaw of the characters' pose on the title screen, degrees.
    static constexpr float kTitleYaw = 135.0f;

    void Start() override;

  private:
    void FaceInput();

    engine::rx::CompositeDisposable subscriptions;
};
