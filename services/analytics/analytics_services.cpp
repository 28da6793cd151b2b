#include "services/analytics/analytics_services.h"

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "sdk/analytics.h"
#include "sdk/crash_reporting.h"
#include "sdk/social.h"
#include "services/ads/ad_revenue.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/default_event_keys.h"
#include "services/analytics/facebook_settings.h"
#include "services/analytics/flag_wait.h"
#include "services/consent/facebook_consent_setter.h"

namespace Corvane::Analytics {

void AnalyticsServices::Init() {
    if (IsInitialized()) {
        return;
    }
    SetInitialized(true);
}

void AnalyticsServices::InitAdjust(bool active) {
    AdjustService().Init(adjustAppToken);
    AdjustService().SetEnabled(active);
    flags->adjustInited = true;
}

void AnalyticsServices::InitFirebaseAnalytics(bool active) {
    if (flags->firebaseInited || flags->firebaseIniting) {
        return;
    }
    flags->firebaseIniting = true;
    const bool development = engine::Platform::Values().isDevelopmentBuild;
    sdk::Analytics::SetAnalyticsCollectionEnabled(development ? false : active);
    sdk::CrashReporting::SetCollectionEnabled(development ? true : active);
    if (!active) {
        return;  // never ready in this run; later starts are ignored
    }
    sdk::Analytics::CheckAndFixDependenciesAsync([flags = flags](sdk::DependencyStatus) {
        flags->firebaseIniting = false;
        flags->firebaseInited = true;
    });
}

void AnalyticsServices::InitFacebookAnalytics(bool active) {
    if (!IsValidFacebookSettings()) {
        return;
    }
    Consent::FacebookConsentSetter::SetConsent(active);
    // The SDK reports the app's activation and gathers device data as it starts: only with consent.
    if (!active || sdk::Social::IsInitialized()) {
        return;
    }
    sdk::Social::Init([] { sdk::Social::ActivateApp(); });
}

bool AnalyticsServices::IsFacebookAnalyticsInited() const { return sdk::Social::IsInitialized(); }

bool AnalyticsServices::IsValidFacebookSettings() {
    const auto& ids = FacebookSettings::Instance().appIds;
    const char* fault = nullptr;
    if (ids.size() > 1) {
        fault = "FacebookSettings.AppIds must be single.";
    } else if (ids.empty() || ids[0].empty()) {
        fault = "FacebookSettings.AppId must NOT be empty.";
    } else if (ids[0] == "0") {
        fault = "FacebookSettings.AppId must NOT be 0.";
    } else if (ids[0] == DemoFacebookAppId && !IsDemoBundleId()) {
        fault = "FacebookSettings.AppId must not to be Demo's ID in Release Build.";
    }
    if (fault) {
        engine::Log::Error(fault);
        return false;
    }
    return true;
}

bool AnalyticsServices::IsDemoBundleId() {
    const std::string& id = engine::Platform::Values().applicationIdentifier;
    if (id == DemoBundleId) {
        return true;
    }
    return id.size() > DemoBundleId.size() && id.compare(0, DemoBundleId.size(), DemoBundleId) == 0 &&
           id[DemoBundleId.size()] == '.';
}

void AnalyticsServices::SendAdRevenueEvent(const Ads::AdRevenue& revenue) {
    if (revenue.Revenue <= 0) {
        return;
    }
    if (IsAdjustInited()) {
        AdjustService().SendAdRevenueEvent(revenue);
    }
    AnalyticsManager::Instance().SendEvent(DefaultEventKeys::PaidAdRevenue(), revenue.Revenue, revenue.CurrencyCode,
                                           std::string(Ads::AdTypeName(revenue.AdType)), revenue.AdNetwork);
}

bool AnalyticsServices::UpdateConversionValue(User::ConversionValueType /*type*/, int value) {
    // Conversion values are the iOS attribution's measure; elsewhere there is nothing to update.
    if (engine::Platform::Values().runtimePlatform != engine::RuntimePlatform::IPhonePlayer) {
        return false;
    }
    AdjustService().UpdateConversionValue(value);
    return true;
}

void AnalyticsServices::DoAfterFirebaseInited(std::function<void()> action) {
    if (!action) {
        return;
    }
    DoAfterFlagActivated([flags = flags] { return flags->firebaseInited.load(); }, std::move(action));
}

void AnalyticsServices::DoAfterFirebaseInited(std::function<void(bool)> action, float timeoutSeconds) {
    if (!action) {
        return;
    }
    DoAfterFlagActivated([flags = flags] { return flags->firebaseInited.load(); }, std::move(action), timeoutSeconds);
}

void AnalyticsServices::SetFirebaseUserProperty(std::string name, std::string value) {
    DoAfterFirebaseInited([name = std::move(name), value = std::move(value)] { sdk::Analytics::SetUserProperty(name, value); });
}

void AnalyticsServices::SetFirebaseUserPropertyAdNetwork(const std::string& network) {
    SetFirebaseUserProperty(std::string(AdNetworkPropertyName), network);
}

void AnalyticsServices::SetFirebaseUserPropertyFirstInstallVersion(const std::string& version) {
    SetFirebaseUserProperty(std::string(FirstInstallVersionPropertyName), version);
}

void AnalyticsServices::SetFirebaseAnalyticsUserId(const std::string& id) {
    if (id.empty()) {
        engine::Log::Error("AnalyticsServices.SetFirebaseAnalyticsUserId: User ID is null.");
        return;
    }
    DoAfterFirebaseInited([id] {
        sdk::Analytics::SetUserId(id);
        sdk::CrashReporting::SetUserId(id);
    });
}

}  // namespace Corvane::Analytics
