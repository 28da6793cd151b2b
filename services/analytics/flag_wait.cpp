#include "services/analytics/flag_wait.h"

#include "framework/core/application_status_detector.h"
#include "framework/core/behaviour_extensions.h"

namespace Corvane::Analytics {

// The analytics services have no component of their own: their waits are routines of the application status
// detector, which lives for the whole run.

void DoAfterFlagActivated(std::function<bool()> flag, std::function<void()> activated) {
    if (!flag || !activated) {
        return;
    }
    if (flag()) {
        activated();
        return;
    }
    BehaviourExtensions::DoAfterFlagActivated(ApplicationStatusDetector::Instance(), std::move(flag),
                                              std::move(activated));
}

void DoAfterFlagActivated(std::function<bool()> flag, std::function<void(bool)> activated, float timeoutSeconds) {
    if (!flag || !activated) {
        return;
    }
    if (flag()) {
        activated(true);
        return;
    }
    BehaviourExtensions::DoAfterFlagActivated(ApplicationStatusDetector::Instance(), std::move(flag),
                                              std::move(activated), timeoutSeconds);
}

}  // namespace Corvane::Analytics
