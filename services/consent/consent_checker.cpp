#include "services/consent/consent_checker.h"

#include <charconv>

#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/storage/preference_store.h"
#include "framework/core/application_status_detector.h"
#include "framework/core/behaviour_extensions.h"
#include "framework/ui/screen_utility.h"
#include "sdk/ad_mediation_sdk.h"
#include "services/ads/ad_manager.h"
#include "services/consent/admob_consent_object.h"

namespace Corvane::Consent {

using Prefs = engine::PreferenceStore;

void ConsentChecker::Init(const GameTimeSpan& /*timeout*/, InitedAction inited) {
    if (inited)
        inited(GetConsent());
}

bool ConsentChecker::ShouldShowIndicator() const {
    const int sensitivity = GetSensitivity();
    if (sensitivity == 0)
        return true;
    if (sensitivity == 1) {
        const Status consent = GetConsent();
        return consent == Status::Denied || consent == Status::Unknown;
    }
    return false;
}

int ConsentChecker::LoadInt(const std::string& key, int defaultValue) {
    if (!Prefs::HasKey(key))
        return defaultValue;
    const std::string text = Prefs::GetString(key);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        engine::Log::Warning("ConsentChecker: the preference \"" + key + "\" holds \"" + text +
                             "\", not a number; it counts as not set");
        return defaultValue;
    }
    return value;
}

void ConsentChecker::SaveInt(const std::string& key, int value) {
    Prefs::SetString(key, std::to_string(value));
    Prefs::Save();
}

void ConsentChecker::DeleteKey(const std::string& key) {
    Prefs::DeleteKey(key);
    Prefs::Save();
}

namespace {

ConsentChecker::Status StatusOf(int value) {
    if (value < 0 || value > static_cast<int>(ConsentChecker::Status::Failed))
        return ConsentChecker::Status::Unknown;
    return static_cast<ConsentChecker::Status>(value);
}

}  // namespace

// ---- ad mediation ----

ApplovinConsentChecker& ApplovinConsentChecker::Instance() {
    static ApplovinConsentChecker checker;
    return checker;
}

void ApplovinConsentChecker::Init(const GameTimeSpan& /*timeout*/, InitedAction inited) {
    // The adapter takes the SDK's initialised callback and raises the ad service's flag on the main thread; the
    // answer follows that flag.
    BehaviourExtensions::DoAfterFlagActivated(
        ApplicationStatusDetector::Instance(), [] { return Ads::AdManager::Instance().IsInitedAdMediation(); },
        [this, inited] { Answer(sdk::AdMediationSdk::ConsentDialogState(), inited); });
    Ads::AdManager::Instance().InitAdMediation();
}

void ApplovinConsentChecker::Answer(const std::string& state, const InitedAction& inited) {
    auto answer = [&inited](Status status) {
        if (inited)
            inited(status);
    };
    if (PlatformUtility::IsSameVersionOrHigher(engine::RuntimePlatform::IPhonePlayer, "14.5")) {
        // The system's own tracking prompt asks there: whatever the SDK decided, everything counts as consented.
        // An undecided or unknown state is stored as not applying, so that the ads count consent as decided.
        SaveInt(SensitivityKey, state == "Applies" ? 1 : -1);
        SetConsentedAll();
        answer(Status::Consented);
        return;
    }
    if (state == "Unknown") {
        // The SDK has not decided yet; its answer counts as decided, so the ads load now and in later runs.
        SaveInt(SensitivityKey, -1);
        answer(Status::Insensitive);
    } else if (state == "Applies") {
        SaveInt(SensitivityKey, 1);
        answer(GetConsent());
    } else if (state == "DoesNotApply") {
        SaveInt(SensitivityKey, -1);
        answer(Status::Insensitive);
    } else {
        engine::Log::Warning("ApplovinConsentChecker: unknown consent-dialog state \"" + state + "\"; no answer");
    }
}

void ApplovinConsentChecker::SetConsentedAll() {
    sdk::AdMediationSdk::SetHasUserConsent(true);
    AdmobConsentChecker::Instance().SetConsentForAdmob();
    SaveInt(ConsentKey, static_cast<int>(Status::Consented));
}

void ApplovinConsentChecker::Reset() {
    DeleteKey(SensitivityKey);
    DeleteKey(ConsentKey);
}

int ApplovinConsentChecker::GetSensitivity() const {
    return LoadInt(SensitivityKey, 0);
}

ConsentChecker::Status ApplovinConsentChecker::GetConsent() const {
    return StatusOf(LoadInt(ConsentKey, static_cast<int>(Status::Unknown)));
}

// ---- consent plugin ----

AdmobConsentChecker& AdmobConsentChecker::Instance() {
    static AdmobConsentChecker checker;
    return checker;
}

void AdmobConsentChecker::Init(const GameTimeSpan& /*timeout*/, InitedAction inited) {
    AdmobConsentObject::Instance().CheckConsent([this, inited](AdmobConsentObject::Status status) {
        const Status answer = Answer(static_cast<int>(status));
        if (inited)
            inited(answer);
    });
}

ConsentChecker::Status AdmobConsentChecker::Answer(int pluginStatus) {
    using Plugin = AdmobConsentObject::Status;
    switch (static_cast<Plugin>(pluginStatus)) {
        case Plugin::Unknown:
            SaveInt(SensitivityKey, 1);
            return Status::Unknown;
        case Plugin::Personalized:
            SaveInt(SensitivityKey, 1);
            return Status::Consented;
        case Plugin::NonPersonalized:
            SaveInt(SensitivityKey, 1);
            return Status::Denied;
        case Plugin::Insensitive:
            SaveInt(SensitivityKey, -1);
            return Status::Insensitive;
        case Plugin::Failed:
            break;
    }
    return Status::Failed;
}

void AdmobConsentChecker::SetConsentForAdmob() {
    if (engine::Scene::Current()) {
        AdmobConsentObject::Instance().SetConsent(true);
    } else {
        engine::Log::Warning("AdmobConsentChecker: no scene for the consent plugin's object; only the preference is set");
    }
    SaveInt(ConsentKey, static_cast<int>(Status::Consented));
}

void AdmobConsentChecker::Reset() {
    DeleteKey(SensitivityKey);
    DeleteKey(ConsentKey);
}

int AdmobConsentChecker::GetSensitivity() const {
    return LoadInt(SensitivityKey, 0);
}

ConsentChecker::Status AdmobConsentChecker::GetConsent() const {
    return StatusOf(LoadInt(ConsentKey, static_cast<int>(Status::Unknown)));
}

// ---- stub networks ----

IronsourceConsentChecker& IronsourceConsentChecker::Instance() {
    static IronsourceConsentChecker checker;
    return checker;
}

void IronsourceConsentChecker::SetConsentedAll() {
    AdmobConsentChecker::Instance().SetConsentForAdmob();
    SaveInt(ConsentKey, static_cast<int>(Status::Consented));
}

void IronsourceConsentChecker::Reset() {
    DeleteKey(ConsentKey);
}

ConsentChecker::Status IronsourceConsentChecker::GetConsent() const {
    return StatusOf(LoadInt(ConsentKey, static_cast<int>(Status::Unknown)));
}

MopubConsentChecker& MopubConsentChecker::Instance() {
    static MopubConsentChecker checker;
    return checker;
}

}  // namespace Corvane::Consent
