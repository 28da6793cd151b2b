#include "services/analytics/filters/event_key_filter.h"

namespace Corvane::Analytics {

AndFilter& AndFilter::AddFilter(const EventKeyFilterPtr& filter) {
    if (auto* conjunction = dynamic_cast<AndFilter*>(filter.get())) {
        const auto members = conjunction->filters;  // a copy, in case the filter is this one
        filters.insert(filters.end(), members.begin(), members.end());
    } else if (filter) {
        filters.push_back(filter);
    }
    return *this;
}

bool AndFilter::IsTargetEventKey(const IEventKey& key) const {
    for (const auto& filter : filters) {
        if (!filter->IsTargetEventKey(key)) {
            return false;
        }
    }
    return true;
}

namespace EventKeyFilterExtensions {

std::shared_ptr<AndFilter> And(const EventKeyFilterPtr& a, const EventKeyFilterPtr& b) {
    auto conjunction = std::make_shared<AndFilter>();
    conjunction->AddFilter(a).AddFilter(b);
    return conjunction;
}

EventKeyFilterPtr Not(const EventKeyFilterPtr& f) {
    if (auto* negation = dynamic_cast<NotFilter*>(f.get())) {
        return negation->Inner();
    }
    return std::make_shared<NotFilter>(f);
}

}  // namespace EventKeyFilterExtensions
}  // namespace Corvane::Analytics
