#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/json/json.h"
#include "framework/core/settings_object.h"
#include "framework/user/conversion_value_type.h"
#include "services/analytics/adjust_object.h"

namespace Corvane::Ads {
class AdRevenue;
}

namespace Corvane::Analytics {

// Starts the outside reporting services once consent is known and keeps the readiness flags that the adapters
// and other features wait on.
class AnalyticsServices : public SettingsObject<AnalyticsServices> {
public:
    static constexpr std::string_view TypeName = "AnalyticsServices";
    static constexpr std::string_view AdNetworkPropertyName = "ad_network";
    static constexpr std::string_view FirstInstallVersionPropertyName = "first_install_version";
    // How long the analytics adapter waits for the service before dropping an event, in seconds.
    static constexpr float FirebaseWaitSeconds = 30;
    // The maker's demo application and its social app id: a demo build may carry that id, no other may.
    static constexpr std::string_view DemoBundleId = "io.corvane.demo";
    static constexpr std::string_view DemoFacebookAppId = "100000000000000";

    std::string adjustAppToken;
    std::string userId;

    TUNDRIX_JSON_FIELDS(AnalyticsServices, adjustAppToken, userId)

    void Init() override;

    void InitAdjust(bool active);
    void InitFirebaseAnalytics(bool active);
    void InitFacebookAnalytics(bool active);

    bool IsAdjustInited() const { return flags->adjustInited; }
    bool IsFirebaseAnalyticsInited() const { return flags->firebaseInited; }
    bool IsFacebookAnalyticsInited() const;

    // Runs the action when the analytics service is ready: at once, or in the first frame it is, without limit.
    void DoAfterFirebaseInited(std::function<void()> action);
    // The same with a limit: action(true) when ready, action(false) once the seconds have passed first.
    void DoAfterFirebaseInited(std::function<void(bool)> action, float timeoutSeconds);

    void SetFirebaseUserProperty(std::string name, std::string value);
    void SetFirebaseUserPropertyAdNetwork(const std::string& network);
    void SetFirebaseUserPropertyFirstInstallVersion(const std::string& version);
    void SetFirebaseAnalyticsUserId(const std::string& id);

    // One paid impression: above 0 it goes to the attribution service (once started) as an ad-revenue record and,
    // in every case, through the analytics manager as "ad_revenue_paid".
    void SendAdRevenueEvent(const Ads::AdRevenue& revenue);
    // On iOS the attribution SDK takes the value (true); elsewhere nothing happens (false).
    bool UpdateConversionValue(User::ConversionValueType type, int value);
    // Whether the running application is the maker's demo application or one of its sub-identifiers.
    static bool IsDemoBundleId();
    // The social SDK's settings checked before its start; each fault is logged as an error.
    static bool IsValidFacebookSettings();

    AdjustObject& AdjustService() { return AdjustObject::Instance(); }

private:
    // Set by the dependency check's answer, which may come on the SDK's worker thread; shared with that answer
    // so that it never outlives what it writes.
    struct Flags {
        std::atomic<bool> adjustInited{false};
        std::atomic<bool> firebaseIniting{false};
        std::atomic<bool> firebaseInited{false};
    };
    std::shared_ptr<Flags> flags = std::make_shared<Flags>();
};

}  // namespace Corvane::Analytics
