#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "services/analytics/event_key.h"

namespace Corvane::Analytics {

// Marks what can be handed to the analytics manager as an adapter.
class IAdapter {
public:
    virtual ~IAdapter() = default;
};

// One destination of analytics events. Senders call SendEvent with a key and values of the key's parameter
// types; the values travel, in their declared types, in one array shared by every adapter.
class AnalyticsAdapter : public IAdapter {
public:
    template <EventParameter... T>
    bool SendEvent(const EventKey<T...>& key, std::type_identity_t<T>... values) {
        const std::array<EventValue, sizeof...(T)> parameters{EventValue(std::in_place_type<T>, std::move(values))...};
        return DoSendEvent(key, parameters);
    }

    // Hands one event over; true when this destination took it. The parameters follow the key's types.
    virtual bool DoSendEvent(const IEventKey& key, std::span<const EventValue> parameters) = 0;
    // The consent decision reached the analytics services; each adapter starts its own service.
    virtual void Activate(bool /*active*/) {}
    virtual std::string_view TypeName() const = 0;
};

// A value's text form, as the log and the attribution service's partner parameters show it.
std::string ValueText(const EventValue& value);

}  // namespace Corvane::Analytics
