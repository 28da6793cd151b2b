#include "services/analytics/adapters/consent_gated_analytics_adapter.h"

#include "services/analytics/analytics_services.h"
#include "services/analytics/flag_wait.h"

namespace Corvane::Analytics::Adapters {

void ConsentGatedAnalyticsAdapter::Activate(bool active) {
    *answer = active ? Answer::Consented : Answer::Refused;
}

void ConsentGatedAnalyticsAdapter::SendWhenConsented(std::function<void()> send) {
    DoAfterFlagActivated([answer = answer] { return *answer != Answer::Pending; },
                         [answer = answer, send = std::move(send)](bool answered) {
                             if (answered && *answer == Answer::Consented)
                                 send();
                         },
                         AnalyticsServices::FirebaseWaitSeconds);
}

}  // namespace Corvane::Analytics::Adapters
