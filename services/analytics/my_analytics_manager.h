#pragma once

#include <string_view>

#include "framework/core/singleton_behaviour.h"
#include "services/analytics/event_key.h"

// The game's spare analytics event, "my_analytics_event"; nothing sends it yet.
class MyAnalyticsManager : public SingletonBehaviour<MyAnalyticsManager> {
public:
    static constexpr std::string_view EventName = "my_analytics_event";

    struct Key {
        std::string_view KeyString;
        const Corvane::Analytics::EventKey<int32_t>& EventKey;
    };

    struct Keys {
        static const Key& UnlockSkinCount();
    };

    // Called when an achievement unlocks a skin; sends nothing.
    static void SendEventUnlockSkinCount() {}
};
