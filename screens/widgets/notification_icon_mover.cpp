#include "screens/widgets/notification_icon_mover.h"

#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"

void NotificationIconMover::OnEnable() {
    transform().SetLocalScale(engine::Vector3(1));
    StopPulse();
    routine = StartCoroutine(Pulse());
}

void NotificationIconMover::OnDisable() {
    // The host's routines stop with it; the scale tween of the pulse goes too.
    routine = {};
    step.Kill();
}

void NotificationIconMover::EnabledAnimation(bool enabled) {
    StopPulse();
    if (enabled) {
        routine = StartCoroutine(Pulse());
    } else {
        transform().SetLocalScale(engine::Vector3(1));
    }
}

void NotificationIconMover::StopPulse() {
    if (routine) {
        StopCoroutine(routine);
        routine = {};
    }
    step.Kill();
}

engine::Routine NotificationIconMover::Pulse() {
    for (;;) {
        step = engine::tween::Scale(transform(), kSwellScale, kSwellSeconds).SetEase(engine::Ease::OutQuad);
        co_await engine::Seconds{kSwellSeconds};
        step = engine::tween::Scale(transform(), 1.0f, kSettleSeconds).SetEase(engine::Ease::OutBounce);
        co_await engine::Seconds{kRestSeconds};
    }
}
