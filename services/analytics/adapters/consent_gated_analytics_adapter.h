#pragma once

#include <functional>
#include <memory>

#include "services/analytics/adapters/filtered_analytics_adapter.h"

namespace Corvane::Analytics::Adapters {

// An adapter whose service receives personal or behavioural data: its events wait for the consent flow's
// activation (for as long as the analytics adapter waits for its service) and go out only after a consent; after
// a refusal, or a wait that ran out, they are dropped.
class ConsentGatedAnalyticsAdapter : public FilteredAnalyticsAdapter {
  public:
    using FilteredAnalyticsAdapter::FilteredAnalyticsAdapter;

    void Activate(bool active) override;
    bool IsConsented() const { return *answer == Answer::Consented; }

  protected:
    // Runs the send at once after a consent, later once one comes, never after a refusal.
    void SendWhenConsented(std::function<void()> send);

  private:
    enum class Answer { Pending, Consented, Refused };
    // Shared with the waiting sends, which may outlive the adapter.
    std::shared_ptr<Answer> answer = std::make_shared<Answer>(Answer::Pending);
};

}  // namespace Corvane::Analytics::Adapters
