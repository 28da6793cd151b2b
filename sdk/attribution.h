#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sdk {

struct AttributionInfo {
    std::string network;
};

enum class AttributionEnvironment { Sandbox, Production };

struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Production;
    std::string logLevel = "Info";
    bool sendInBackground = false;
    bool eventBuffering = false;
    bool launchDeferredDeeplink = true;
    // Runs on the main thread when the attribution of the install is known or changes.
    std::function<void(const AttributionInfo&)> attributionChanged;
};

struct AttributionAdRevenue {
    std::string source;
    double revenue = 0;
    std::string currency;
    std::string network;
    std::string adUnit;
    std::string placement;
};

// The attribution service's SDK: start, enabling and measurement consent, events with partner parameters,
// ad revenue, and the application's pause and resume.
class Attribution {
public:
    static void Start(AttributionConfig config);
    static void SetEnabled(bool enabled);
    static void TrackMeasurementConsent(bool granted);
    static void TrackEvent(std::string_view token, const std::vector<std::pair<std::string, std::string>>& partnerParameters);
    static void TrackAdRevenue(const AttributionAdRevenue& revenue);
    static void UpdateConversionValue(int value);
    static void OnPause();
    static void OnResume();

    static bool IsStarted();
    static bool IsEnabled();
};

}  // namespace sdk
