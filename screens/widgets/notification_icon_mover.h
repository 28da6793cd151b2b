#pragma once

#include "engine/core/component.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"

// A notification badge that pulses while it is shown: it swells to 1.4 times its size, bounces back to 1 and
// rests, once every 3.6 s, starting afresh from its own size each time it is shown.
class NotificationIconMover : public engine::Component {
  public:
    static constexpr float kSwellScale = 1.4f;
    static constexpr float kSwellSeconds = 0.6f;
    static constexpr float kSettleSeconds = 1.0f;
    static constexpr float kRestSeconds = 3.0f;  // from the start of the settle to the next swell

    void OnEnable() override;
    void OnDisable() override;

    // Stops the pulse; true starts it again from the current scale, false puts the badge back to its size.
    void EnabledAnimation(bool enabled);

    bool IsPulsing() const { return static_cast<bool>(routine); }

  private:
    engine::Routine Pulse();
    void StopPulse();

    engine::RoutineHandle routine;  // the running pulse, at most one
    engine::Tween step;             // the scale tween of the pulse now running
};
