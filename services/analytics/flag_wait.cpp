#include "services/analytics/flag_wait.h"

#include <cmath>
#include <memory>

#include "engine/loop/frame_timers.h"
#include "engine/time/time.h"

namespace Corvane::Analytics {
namespace {

struct Wait {
    std::function<bool()> flag;
    std::function<void(bool)> activated;
    double deadline;  // game time; infinite without a limit
};

void Poll(std::shared_ptr<Wait> wait) {
    engine::FrameTimers::AfterFrames(1, [wait] {
        if (wait->flag()) {
            wait->activated(true);
        } else if (engine::Time::TimeAsDouble() > wait->deadline) {
            wait->activated(false);
        } else {
            Poll(wait);
        }
    });
}

}  // namespace

void DoAfterFlagActivated(std::function<bool()> flag, std::function<void()> activated) {
    if (!flag || !activated) {
        return;
    }
    if (flag()) {
        activated();
        return;
    }
    Poll(std::make_shared<Wait>(
        Wait{std::move(flag), [activated = std::move(activated)](bool) { activated(); }, HUGE_VAL}));
}

void DoAfterFlagActivated(std::function<bool()> flag, std::function<void(bool)> activated, float timeoutSeconds) {
    if (!flag || !activated) {
        return;
    }
    if (flag()) {
        activated(true);
        return;
    }
    Poll(std::make_shared<Wait>(
        Wait{std::move(flag), std::move(activated), engine::Time::TimeAsDouble() + timeoutSeconds}));
}

}  // namespace Corvane::Analytics
