#include "services/analytics/analytics_services.h"

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "sdk/analytics.h"
#include "sdk/crash_reporting.h"
#include "sdk/social.h"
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
    Consent::FacebookConsentSetter::SetConsent(active);
    // The SDK reports the app's activation and gathers device data as it starts: only with consent.
    if (!active || sdk::Social::IsInitialized()) {
        return;
    }
    sdk::Social::Init([] { sdk::Social::ActivateApp(); });
}

bool AnalyticsServices::IsFacebookAnalyticsInited() const { return sdk::Social::IsInitialized(); }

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
