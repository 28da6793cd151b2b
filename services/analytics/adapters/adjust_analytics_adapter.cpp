#include "services/analytics/adapters/adjust_analytics_adapter.h"

#include <algorithm>

#include "services/analytics/analytics_services.h"
#include "services/analytics/adjust_event_manager.h"
#include "services/analytics/default_event_keys.h"
#include "services/analytics/flag_wait.h"

namespace Corvane::Analytics::Adapters {

std::vector<EventKeyFilterPtr> AdjustAnalyticsAdapter::DefaultFilters(std::unordered_set<std::string> milestoneIds) {
    auto ids = std::make_shared<const EventNameFilter::NameSet>(std::move(milestoneIds));
    auto revenue = std::make_shared<EventNameFilter>(
        EventNameFilter{std::string(DefaultEventKeys::EventName::PaidAdRevenue)});
    return {EventKeyFilterExtensions::And(std::make_shared<EventNameFilter>(ids), std::make_shared<NotFilter>(revenue))};
}

std::shared_ptr<AdjustAnalyticsAdapter> AdjustAnalyticsAdapter::CreateDefault() {
    return std::make_shared<AdjustAnalyticsAdapter>(DefaultFilters(AdjustEventManager::Instance().GetIds()),
                                                    [](std::string_view id) {
                                                        return AdjustEventManager::Instance().GetToken(id);
                                                    });
}

void AdjustAnalyticsAdapter::Activate(bool active) { AnalyticsServices::Instance().InitAdjust(active); }

void AdjustAnalyticsAdapter::Send(const IEventKey& key, std::span<const EventValue> parameters) {
    // The event waits as a copy: the key and values it came with may be gone when the service starts.
    AdjustObject::PartnerParameters partners;
    auto names = key.ParameterNames();
    for (size_t i = 0; i < parameters.size() && i < names.size(); ++i) {
        std::string text = ValueText(parameters[i]);
        auto same = std::find_if(partners.begin(), partners.end(), [&](const auto& p) { return p.first == names[i]; });
        if (same != partners.end()) {
            same->second = std::move(text);
        } else {
            partners.emplace_back(names[i], std::move(text));
        }
    }
    auto send = [eventName = key.EventName(), partners = std::move(partners), tokenOf = tokenOf] {
        auto token = tokenOf ? tokenOf(eventName) : std::nullopt;
        AnalyticsServices::Instance().AdjustService().SendEvent(token.value_or(std::string()), partners);
    };
    DoAfterFlagActivated([] { return AnalyticsServices::Instance().IsAdjustInited(); }, std::move(send));
}

}  // namespace Corvane::Analytics::Adapters
