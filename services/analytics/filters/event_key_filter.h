#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "services/analytics/event_key.h"

namespace Corvane::Analytics {

// Decides whether an event key is for an adapter's service.
class EventKeyFilter {
public:
    virtual ~EventKeyFilter() = default;
    virtual bool IsTargetEventKey(const IEventKey& key) const = 0;
};

using EventKeyFilterPtr = std::shared_ptr<EventKeyFilter>;

// Accepts every key.
class AllFilter final : public EventKeyFilter {
public:
    bool IsTargetEventKey(const IEventKey&) const override { return true; }
};

// Accepts the keys without parameters.
class ZeroArgFilter final : public EventKeyFilter {
public:
    bool IsTargetEventKey(const IEventKey& key) const override { return key.ParameterCount() == 0; }
};

// Accepts the keys with exactly one parameter.
class OneArgFilter final : public EventKeyFilter {
public:
    bool IsTargetEventKey(const IEventKey& key) const override { return key.ParameterCount() == 1; }
};

// Accepts the keys whose event name is in a set (exact, case-sensitive).
class EventNameFilter final : public EventKeyFilter {
public:
    using NameSet = std::unordered_set<std::string>;

    // Keeps the set itself, so that later changes to it apply.
    explicit EventNameFilter(std::shared_ptr<const NameSet> eventNames) : eventNames(std::move(eventNames)) {}
    // Copies the names.
    explicit EventNameFilter(std::span<const std::string> names)
        : eventNames(std::make_shared<const NameSet>(names.begin(), names.end())) {}
    EventNameFilter(std::initializer_list<std::string> names)
        : eventNames(std::make_shared<const NameSet>(names.begin(), names.end())) {}

    bool IsTargetEventKey(const IEventKey& key) const override { return eventNames->contains(key.EventName()); }

private:
    std::shared_ptr<const NameSet> eventNames;
};

// Accepts the very key objects it holds; another key with the same names is another key.
class EventKeyListFilter final : public EventKeyFilter {
public:
    explicit EventKeyListFilter(std::span<const IEventKey* const> keys) : eventNames(keys.begin(), keys.end()) {}
    EventKeyListFilter(std::initializer_list<const IEventKey*> keys) : eventNames(keys.begin(), keys.end()) {}

    bool IsTargetEventKey(const IEventKey& key) const override { return eventNames.contains(&key); }

private:
    std::unordered_set<const IEventKey*> eventNames;
};

// Accepts what its inner filter rejects.
class NotFilter final : public EventKeyFilter {
public:
    explicit NotFilter(EventKeyFilterPtr inner) : inner(std::move(inner)) {}

    bool IsTargetEventKey(const IEventKey& key) const override { return !inner->IsTargetEventKey(key); }
    const EventKeyFilterPtr& Inner() const { return inner; }

private:
    EventKeyFilterPtr inner;
};

// Accepts what every filter of its list accepts (an empty list accepts everything), asking in list order and
// stopping at the first rejection.
class AndFilter final : public EventKeyFilter {
public:
    AndFilter() = default;
    explicit AndFilter(std::vector<EventKeyFilterPtr> filters) : filters(std::move(filters)) {}

    // Appends the filter; an AndFilter contributes its members, so conjunctions stay flat.
    AndFilter& AddFilter(const EventKeyFilterPtr& filter);

    bool IsTargetEventKey(const IEventKey& key) const override;
    const std::vector<EventKeyFilterPtr>& Filters() const { return filters; }

private:
    std::vector<EventKeyFilterPtr> filters;
};

namespace EventKeyFilterExtensions {
// An AndFilter of the two.
std::shared_ptr<AndFilter> And(const EventKeyFilterPtr& a, const EventKeyFilterPtr& b);
// The inner filter of a NotFilter, else a NotFilter around f.
EventKeyFilterPtr Not(const EventKeyFilterPtr& f);
}  // namespace EventKeyFilterExtensions

}  // namespace Corvane::Analytics
