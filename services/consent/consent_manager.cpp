/*
 * Settles region and consent, then lets the ads, the analytics and the remote-configuration fetch
 * start. Init picks a consent checker from the ad service's mediation type, then takes the iOS
 * flow, asks through the dialog, or goes straight on to ActivateManagers. The steps share the
 * cached record _consent, the chosen checker, and one dialog object that serves both the question
 * and the indicator. The checker answers through a callback, and HideAll, handed down as the done
 * callback, closes the dialog and marks the flow finished.
 */
#include "services/consent/consent_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "framework/remote_config/remote_config_manager.h"
#include "framework/storage/player_prefs.h"
#include "framework/ui/screen_utility.h"
#include "services/ads/ad_manager.h"
#include "services/analytics/analytics_manager.h"
#include "services/consent/sensitive_resion.h"

namespace Corvane::Consent {
namespace {

using IOUtility::PlayerPrefs;

// False means the value is no integer from -1 to 1, and Consent() then discards the whole record:
// a 7, a "yes" and a 1.0 are all refused.
bool ReadTernary(const engine::Json& j, const char* name, Ternary& out) {
    auto it = j.find(name);
    if (it == j.end()) {
        // An absent field is no error, so a record holding ConsentToMarova alone still loads and
        // its region is evaluated later.
        out = Ternary::Undefined;
        return true;
    }
    if (!it->is_number_integer())
        return false;
    const auto value = it->get<int64_t>();
    if (value < -1 || value > 1)
        return false;
    out = static_cast<Ternary>(value);
    return true;
}

}  // namespace

// A value that is no object leaves the manager's fields, defaults included, as they were.
void from_json(const engine::Json& j, ConsentManager& m) {
    if (!j.is_object())
        return;
    using engine::detail::ReadField;
    ReadField(j, "consentDialogTemplate", m.consentDialogTemplate);
    ReadField(j, "timeoutSpan", m.timeoutSpan);
    ReadField(j, "isSensitiveRegionForDebug", m.isSensitiveRegionForDebug);
    ReadField(j, "privacyPolicyUrl", m.privacyPolicyUrl);
}

// Outside a sensitive region the consent answer does not count; inside one, a refusal decides as
// much as an acceptance.
bool ConsentManager::ConsentData::IsDecided() const {
    switch (IsSensitiveRegionForMarova) {
        case Ternary::Undefined:
            return false;
        case Ternary::True:
            return ConsentToMarova != Ternary::Undefined;
        case Ternary::False:
            return true;
    }
    return false;
}

// ---- the record ----

ConsentManager::ConsentData& ConsentManager::Consent() {
    if (loaded)
        return _consent;
    // Set before reading, so an unreadable record is reported once and later calls get the cached
    // fields instead of parsing again.
    loaded = true;
    _consent = {};
    if (!PlayerPrefs::HasEncryptedKey(ConsentKey))
        return _consent;
    const std::string text = PlayerPrefs::LoadEncryptedString(ConsentKey, "");
    const engine::Json j = engine::Json::parse(text, nullptr, false);
    // Filled apart from _consent, so a record with one good and one bad field leaves the cache
    // wholly Undefined, not half filled.
    ConsentData read;
    if (!j.is_object() || !ReadTernary(j, "IsSensitiveRegionForMarova", read.IsSensitiveRegionForMarova) ||
        !ReadTernary(j, "ConsentToMarova", read.ConsentToMarova)) {
        // The record stays as it is until a decided one replaces it.
        engine::Log::Error("ConsentManager: the stored consent \"consent\" is unreadable; consent is settled again");
        return _consent;
    }
    _consent = read;
    return _consent;
}

const ConsentManager::ConsentData& ConsentManager::Data() {
    return Consent();
}

// Writes the integers and field names that Consent() reads; a name changed here alone would read
// back as Undefined.
void ConsentManager::SaveConsent() {
    const engine::Json j{{"IsSensitiveRegionForMarova", static_cast<int>(_consent.IsSensitiveRegionForMarova)},
                         {"ConsentToMarova", static_cast<int>(_consent.ConsentToMarova)}};
    PlayerPrefs::SaveEncryptedString(ConsentKey, j.dump());
}

// Both the stored record and the network's checker must be settled. With no checker chosen, the
// record alone decides.
bool ConsentManager::IsDecided() {
    if (!Consent().IsDecided())
        return false;
    return !consentChecker || !consentChecker->ShouldShowIndicator();
}

bool ConsentManager::IsSensitiveRegionForMarova() {
    auto& data = Consent();
    if (data.IsSensitiveRegionForMarova != Ternary::Undefined)
        return data.IsSensitiveRegionForMarova == Ternary::True;
    // Reached while the region is Undefined. The result is stored at once, so later calls and runs
    // keep it even if the device region or the debug flag changes.
    const bool sensitive = engine::Platform::Values().isDevelopmentBuild
                               ? isSensitiveRegionForDebug
                               : SensitiveResion::IsInPrivacySensitiveRegion();
    data.IsSensitiveRegionForMarova = sensitive ? Ternary::True : Ternary::False;
    SaveConsent();
    return sensitive;
}

Ternary ConsentManager::IsConsentedToMarova() {
    return Consent().ConsentToMarova;
}

void ConsentManager::SetConsentToMarova(Ternary value) {
    // The record keeps its value here, while HideAll closes the dialog and ends the flow.
    if (value == Ternary::Undefined) {
        engine::Log::Error("Consent.ConsentToMarova must not be Ternary.Undefined.");
        HideAll();
        return;
    }
    Consent().ConsentToMarova = value;
    SaveConsent();
}

void ConsentManager::OpenPrivacyPolicy() {
    engine::Platform::OpenURL(privacyPolicyUrl);
}

// Resets all four checkers, whichever one this run uses. With loaded false, the next Consent()
// goes back to the preferences and, finding no key, starts from Undefined.
void ConsentManager::ResetConsentData() {
    PlayerPrefs::DeleteEncryptedKey(ConsentKey);
    MopubConsentChecker::Instance().Reset();
    ApplovinConsentChecker::Instance().Reset();
    IronsourceConsentChecker::Instance().Reset();
    AdmobConsentChecker::Instance().Reset();
    _consent = {};
    loaded = false;
}

void ConsentManager::Reset() {
    ResetConsentData();
    Init();
}

// ---- the flow ----

void ConsentManager::Init() {
    // isInitializing stays set while the dialog or a checker's answer is outstanding, so a second
    // call cannot start a parallel flow.
    if (IsInitialized() || isInitializing)
        return;
    isInitializing = true;
    consentChecker = nullptr;
    if (Ads::AdManager::Exists()) {
        auto& ads = Ads::AdManager::Instance();  // starts the ad service's load routine
        // Dummy interstitials, like a mediation type without a case below, leave the checker null,
        // which ActivateAdManager and RunIosFlow take as nothing to wait for.
        if (!ads.ShouldUseDummyInterstitialAds()) {
            switch (ads.mediationType) {
                case Ads::AdMediationType::AdmobOpenbidding:
                    consentChecker = &AdmobConsentChecker::Instance();
                    break;
                case Ads::AdMediationType::ApplovinMax:
                    consentChecker = &ApplovinConsentChecker::Instance();
                    break;
                case Ads::AdMediationType::IronsouceWaterfall:
                    consentChecker = &IronsourceConsentChecker::Instance();
                    break;
                case Ads::AdMediationType::MopubWaterfall:
                    consentChecker = &MopubConsentChecker::Instance();
                    break;
                default:
                    break;
            }
        }
    }
    if (PlatformUtility::IsSameVersionOrHigher(engine::RuntimePlatform::IPhonePlayer, "14.5")) {
        RunIosFlow();
        return;
    }
    // The region is settled and stored by this call even when no dialog follows. A stored refusal
    // is not asked about again.
    if (IsSensitiveRegionForMarova() && IsConsentedToMarova() == Ternary::Undefined) {
        ShowDialogForConsentToMarova([this] {
            if (ConsentDialog* shown = dialog.Get())
                shown->HideDialog(0);
            ShowIndicator();
            ActivateManagers();
        });
        return;
    }
    // Comes before ActivateManagers, whose done callback takes the indicator away again.
    if (consentChecker && consentChecker->ShouldShowIndicator())
        ShowIndicator();
    ActivateManagers();
}

void ConsentManager::RunIosFlow() {
    // The system's tracking prompt stands in for the dialog: the region is still settled and stored, and the ads,
    // the analytics (with consent) and the fetch follow the checker's answer. The flow stays open for the run.
    IsSensitiveRegionForMarova();
    if (!Ads::AdManager::Exists()) {
        engine::Log::Error("Cannot find AdManager.");
        return;
    }
    auto startAll = [this] {
        SetConsentToMarova(Ternary::True);
        auto& ads = Ads::AdManager::Instance();
        ads.InitAdMediation();
        ads.InitAdUnits();
        Analytics::AnalyticsManager::Instance().Activate(true);
        auto& remoteConfig = RemoteConfig::RemoteConfigManager::Instance();
        remoteConfig.FetchAsyncAndActivateForABTest(remoteConfig.GetCacheExpiration(), true);
    };
    if (!consentChecker) {
        startAll();  // dummy mode, or no checker for the mediation type
        return;
    }
    // startAll holds a plain this. The weak_ptr expires with the manager's lifetime member, so a
    // late answer returns before touching a destroyed manager.
    consentChecker->Init(timeoutSpan, [alive = std::weak_ptr<char>(lifetime), startAll](ConsentChecker::Status) {
        if (!alive.expired())
            startAll();
    });
}

ConsentDialog& ConsentManager::EnsureDialog() {
    // A dialog that is being destroyed may still be reachable through the reference; reusing it
    // would put the question on an object about to vanish.
    if (ConsentDialog* live = dialog.Get(); live && !live->IsDestroying())
        return *live;
    ConsentDialog& made = ConsentDialog::Create(consentDialogTemplate);
    dialog = &made;
    return made;
}

void ConsentManager::ShowDialogForConsentToMarova(std::function<void()> accepted) {
    if (!engine::Scene::Current()) {
        // Nothing can ask the player: consent stays open, and so do the ads, the analytics and the fetch.
        engine::Log::Error("ConsentManager: no scene to show the consent dialog in; consent stays undecided");
        return;
    }
    ConsentDialog& shown = EnsureDialog();
    if (engine::Button* link = shown.PrivacyPolicyButton()) {
        // EnsureDialog may return a dialog that is already wired; without clearing, one click
        // would run the earlier listeners too.
        link->onClick.RemoveAllListeners();
        link->onClick.AddListener([this] { OpenPrivacyPolicy(); });
    }
    if (engine::Button* accept = shown.AcceptButton()) {
        accept->onClick.RemoveAllListeners();
        accept->onClick.AddListener([this, accepted = std::move(accepted)] {
            // Stored before the callback, because the one from Init reaches ActivateManagers,
            // which reads the consent back.
            SetConsentToMarova(Ternary::True);
            accepted();
        });
    }
    shown.ShowBackgrond(0);
    shown.ShowDialog(0);
}

// Without a scene the wait just has no indicator and the flow goes on. A reused dialog may still
// show its panel, hence the HideDialog.
void ConsentManager::ShowIndicator() {
    if (!engine::Scene::Current())
        return;
    ConsentDialog& shown = EnsureDialog();
    shown.ShowBackgrond(0);
    shown.HideDialog(0);
    shown.ShowIndicator();
}

void ConsentManager::ActivateManagers() {
    ActivateAdManager([this] { HideAll(); });
    // Outside a sensitive region the flag is true whatever consent is stored. Inside one,
    // Undefined and False both give false: the analytics are activated without consent and no
    // fetch starts.
    const bool consent = IsSensitiveRegionForMarova() ? IsConsentedToMarova() == Ternary::True : true;
    Analytics::AnalyticsManager::Instance().Activate(consent);
    if (consent) {
        // The remote-configuration settings are made from their defaults when the asset is absent, so the fetch
        // (which the title waits for) always starts once consent allows.
        auto& remoteConfig = RemoteConfig::RemoteConfigManager::Instance();
        remoteConfig.FetchAsyncAndActivateForABTest(remoteConfig.GetCacheExpiration(), true);
    }
}

// Calls done once the ads have started or are known not to start. If the dialog has to ask, done
// waits for the accept button.
void ConsentManager::ActivateAdManager(std::function<void()> done) {
    if (!Ads::AdManager::Exists()) {
        done();
        return;
    }
    auto startAds = [] {
        auto& ads = Ads::AdManager::Instance();
        ads.InitAdMediation();
        ads.InitAdUnits();
    };
    if (!consentChecker) {
        startAds();
        done();
        return;
    }
    // The callback keeps the checker it was started on, independent of the member, which Init
    // assigns afresh.
    ConsentChecker* checker = consentChecker;
    checker->Init(timeoutSpan, [this, alive = std::weak_ptr<char>(lifetime), checker, startAds,
                                done](ConsentChecker::Status status) {
        if (alive.expired())
            return;
        using S = ConsentChecker::Status;
        switch (status) {
            case S::Insensitive:
            case S::Consented:
            case S::Denied:
                startAds();
                done();
                return;
            case S::Unknown:
                // A stored acceptance answers for the network too, so the player is not asked
                // twice.
                if (IsConsentedToMarova() == Ternary::True) {
                    checker->SetConsentedAll();
                    startAds();
                    done();
                    return;
                }
                ShowDialogForConsentToMarova([checker, startAds, done] {
                    checker->SetConsentedAll();
                    startAds();
                    done();
                });
                return;
            case S::Failed:
                engine::Log::Warning("ConsentManager: the consent check failed; no ads in this run");
                // Still called without ads, so a failed check ends the flow and removes the
                // indicator.
                done();
                return;
        }
    });
}

// With the initialized flag set, a further Init returns at once. Dropping the reference makes
// Dialog() give none from here on.
void ConsentManager::HideAll() {
    if (ConsentDialog* shown = dialog.Get()) {
        shown->HideIndicator();
        shown->HideBackground(0, true);
    }
    dialog.Reset();
    isInitializing = false;
    SetInitialized(true);
}

}  // namespace Corvane::Consent
