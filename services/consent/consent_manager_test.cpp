#include "services/consent/consent_manager.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/log/log.h"
#include "engine/storage/preference_store.h"
#include "framework/remote_config/remote_config_manager.h"
#include "framework/storage/player_prefs.h"
#include "services/ads/ad_manager.h"
#include "services/analytics/analytics_test_support.h"
#include "services/consent/sensitive_resion.h"
#include "sdk/sdk_config.h"

namespace Corvane::Consent {
namespace {

using IOUtility::PlayerPrefs;
using Ads::AdManager;

// Begins each test with empty preferences and the region US, which is outside the sensitive ones,
// so a test that needs the dialog chooses another region.
class ConsentManagerTest : public Analytics::testing::AnalyticsTest {
  protected:
    ConsentManagerTest() {
        engine::PreferenceStore::DeleteAll();
        UseRegion("US");
    }

    // Mediation takes 0.5 seconds to initialise while the other services answer without delay, so
    // a step below 0.5 shows the state before the checker's answer and a longer one the state
    // after it.
    void UseRegion(const std::string& region) {
        const std::string settings = R"({"device_locale": {"region": ")" + region + R"("},
            "analytics": {"dependency_seconds": 0, "answer_thread": "main"},
            "remote_config": {"fetch_seconds": 0, "answer_thread": "main"},
            "ad_mediation": {"init_seconds": 0.5, "load_seconds": 0, "answer_thread": "main"}})";
        UseSdk(settings.c_str());
    }

    // A new process: nothing loaded, the stores read again from the disk.
    void Restart() {
        // The preferences on disk are kept; a test that wants a first run calls DeleteAll as well.
        // Clearing the calls makes later counts cover the new run alone.
        sdk::Worker::Shutdown();
        SettingsObjects::ResetAll();
        Analytics::AnalyticsManager::ResetInstance();
        engine::PreferenceStore::ResetForTests();
        calls.Clear();
    }

    // The consent flag the analytics were activated with, or none while they wait.
    std::optional<bool> Activation() const {
        // The last SetEnabled call counts. An empty result means the analytics were not activated
        // yet, which differs from activated with false.
        const auto enabled = calls.Of("attribution", "SetEnabled");
        if (enabled.empty())
            return std::nullopt;
        return enabled.back()["enabled"].get<bool>();
    }
    size_t Fetches() const { return calls.Of("remote_config", "Fetch").size(); }

    // Reads the error right after the call, so it reports a refusal given on the spot; None means
    // that none came by then.
    AdManager::Error InterstitialRefusal() {
        AdManager::Error refused = AdManager::Error::None;
        AdManager::Instance().ShowInterstitial({}, [&refused](AdManager::Error e) { refused = e; });
        return refused;
    }
};

TEST_F(ConsentManagerTest, TheDeviceRegionDecidesWhetherTheDialogAsksFirst) {
    struct Case {
        const char* region;
        bool sensitive;
        size_t fetches;  // none where the remote-configuration service must not be reached
    };
    // The lower-case "de" is not taken for DE, so the comparison heeds case. CN gets its analytics
    // like US but no fetch, so the two expectations are kept apart.
    const Case cases[] = {{"US", false, 1}, {"DE", true, 0}, {"GB", true, 0},
                          {"CH", true, 0},  {"de", false, 1}, {"CN", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        Restart();
        // A region stored in the previous round would otherwise stand and the new one would not be
        // evaluated.
        engine::PreferenceStore::DeleteAll();
        UseRegion(c.region);
        auto& consent = ConsentManager::Instance();
        EXPECT_EQ(InterstitialRefusal(), AdManager::Error::NotDecidedConsent) << "the network has not answered";
        StepSeconds(0.1f);
        EXPECT_EQ(consent.Data().IsSensitiveRegionForMarova, c.sensitive ? Ternary::True : Ternary::False);
        // At 0.1 seconds the dialog object can also exist for the indicator alone, as in the US
        // round, so the panel's own active state is what tells whether the player is asked.
        EXPECT_EQ(consent.Dialog() != nullptr && consent.Dialog()->Dialog()->gameObject().activeSelf(), c.sensitive);
        EXPECT_EQ(Activation(), c.sensitive ? std::nullopt : std::optional(true));
        EXPECT_EQ(Fetches(), c.fetches);
        // The flow has not finished at this point, so its dialog is still there and is removed
        // before the next round.
        if (consent.Dialog())
            engine::Destroy(&consent.Dialog()->gameObject());
    }
    // CN is outside the privacy-sensitive regions above yet inside this other set, so the two
    // checks cannot replace each other.
    UseRegion("CN");
    EXPECT_TRUE(SensitiveResion::IsInGoogleSensitiveRegion());
    UseRegion("US");
    EXPECT_FALSE(SensitiveResion::IsInGoogleSensitiveRegion());
    EXPECT_EQ(SensitiveResion::PrivacySensitiveRegions().size(), 68u);
}

TEST_F(ConsentManagerTest, OutsideASensitiveRegionTheAdUnitsWaitForTheCheckersAnswer) {
    ConsentManager::Instance();
    auto& ads = AdManager::Instance();
    // Half of the 0.5 seconds that mediation needs. The next step brings the total to 0.75, past
    // the answer.
    StepSeconds(0.25f);
    EXPECT_FALSE(ads.IsInitedAdUnits());
    EXPECT_FALSE(ConsentManager::Instance().IsDecided()) << "the network's sensitivity is not known yet";
    EXPECT_TRUE(ConsentManager::Instance().Dialog()->Indicator()->activeSelf());
    StepSeconds(0.5f);
    EXPECT_TRUE(ads.IsInitedAdUnits());
    EXPECT_TRUE(ConsentManager::Instance().IsDecided());
    EXPECT_TRUE(ConsentManager::Instance().IsInitialized()) << "the flow finished";
    EXPECT_EQ(ConsentManager::Instance().Dialog(), nullptr);
    // The checker keeps its own record apart from the manager's; -1 is also the number the consent
    // record uses for a region that is not sensitive.
    EXPECT_EQ(engine::PreferenceStore::GetString(ApplovinConsentChecker::SensitivityKey), "-1");
    EXPECT_EQ(Activation(), true);
}

TEST_F(ConsentManagerTest, TheAdMediationSdksUnknownDialogStateIsADecisionSoAdsLoadInThisRunAndTheNext) {
    // The ad service starts a load once a round of its load routine.
    const float AdLoadRoundSeconds = 6;
    // Counts the recorded calls whose name begins with "Load"; rfind with position 0 can match at
    // the start alone.
    auto loads = [this] {
        size_t n = 0;
        for (const auto& entry : calls.Of("ad_mediation"))
            n += entry["call"].get<std::string>().rfind("Load", 0) == 0 ? 1 : 0;
        return n;
    };
    // Changes a copy of the current settings, so the region and the timings chosen by UseRegion
    // stay in force. It therefore has to follow UseRegion.
    auto useUnknown = [this] {
        auto settings = sdk::SdkConfig::Current().Raw();
        settings["ad_mediation"]["consent_dialog_state"] = "Unknown";
        sdk::SdkConfig::UseSettings(settings);
    };
    useUnknown();
    ConsentManager::Instance();
    StepSeconds(1);
    EXPECT_TRUE(ConsentManager::Instance().IsDecided());
    EXPECT_TRUE(AdManager::Instance().IsInitedAdUnits());
    EXPECT_NE(InterstitialRefusal(), AdManager::Error::NotDecidedConsent);
    StepSeconds(AdLoadRoundSeconds);
    EXPECT_GT(loads(), 0u) << "the ad units load";

    Restart();
    UseRegion("US");
    useUnknown();
    ConsentManager::Instance();
    // No time has been stepped in this run, so the answer can come from the stored record and the
    // checker's stored state alone, not from a new network answer.
    EXPECT_TRUE(ConsentManager::Instance().IsDecided()) << "what the last run stored is a decision at once";
    StepSeconds(1);
    EXPECT_NE(InterstitialRefusal(), AdManager::Error::NotDecidedConsent);
    StepSeconds(AdLoadRoundSeconds);
    EXPECT_GT(loads(), 0u) << "the ad units load";
}

TEST_F(ConsentManagerTest, OnIos14Point5AndLaterTheSystemsPromptStandsInForTheDialog) {
    struct Case {
        const char* version;
        bool dialog;
    };
    // 14.5 is the first version to take the iOS flow and 14.4 the last checked before it. The
    // region is DE throughout, so the version alone makes the dialog appear or not.
    for (const Case c : {Case{"iOS 14.4", true}, Case{"iOS 14.5", false}, Case{"iOS 17.2.1", false}}) {
        SCOPED_TRACE(c.version);
        Restart();
        engine::PreferenceStore::DeleteAll();
        UseRegion("DE");
        // The manager's version check reads these engine values, while the SDK has its own device
        // settings below; both must name the same system.
        engine::Platform::Values().runtimePlatform = engine::RuntimePlatform::IPhonePlayer;
        engine::Platform::Values().operatingSystem = c.version;
        auto settings = sdk::SdkConfig::Current().Raw();
        // Skips the four characters of "iOS ", so "iOS 17.2.1" becomes "17.2.1".
        settings["device"] = {{"platform", "ios"}, {"os_version", std::string(c.version).substr(4)}};
        sdk::SdkConfig::UseSettings(settings);
        auto& consent = ConsentManager::Instance();
        StepSeconds(1);
        EXPECT_EQ(consent.Data().IsSensitiveRegionForMarova, Ternary::True) << "the region is still settled";
        EXPECT_EQ(consent.Dialog() != nullptr && consent.Dialog()->Dialog()->gameObject().activeSelf(), c.dialog);
        if (c.dialog) {
            EXPECT_FALSE(Activation());
            EXPECT_EQ(Fetches(), 0u);
        } else {
            // Everything follows the ad-mediation checker's answer, with consent, and the flow stays open.
            EXPECT_EQ(consent.Data().ConsentToMarova, Ternary::True);
            EXPECT_EQ(Activation(), true);
            EXPECT_EQ(Fetches(), 1u);
            EXPECT_TRUE(AdManager::Instance().IsInitedAdUnits());
            EXPECT_EQ(engine::PreferenceStore::GetString(ApplovinConsentChecker::ConsentKey), "1");
            // This flow does not go through HideAll, which is what clears the initializing state
            // and sets the initialized one.
            EXPECT_TRUE(consent.IsInitializing());
            EXPECT_FALSE(consent.IsInitialized());
            EXPECT_NE(InterstitialRefusal(), AdManager::Error::NotDecidedConsent);
            EXPECT_EQ(calls.Of("ad_mediation", "RequestTrackingAuthorization").size(), 1u) << "the system's prompt";
        }
        if (consent.Dialog())
            engine::Destroy(&consent.Dialog()->gameObject());
    }
}

TEST_F(ConsentManagerTest, AcceptingTheDialogStartsEverythingAndIsReusedAfterARestart) {
    UseRegion("FR");
    auto& consent = ConsentManager::Instance();
    // Longer than the 0.5 seconds of mediation, yet nothing has started: the checker is not
    // initialised until the player accepts.
    StepSeconds(1);
    ASSERT_NE(consent.Dialog(), nullptr);
    EXPECT_FALSE(Activation());
    EXPECT_EQ(Fetches(), 0u);
    EXPECT_FALSE(AdManager::Instance().IsInitedAdUnits());
    EXPECT_EQ(InterstitialRefusal(), AdManager::Error::NotDecidedConsent);

    // Following the link opens the page and leaves the question open.
    consent.Dialog()->PrivacyPolicyButton()->onClick.Invoke();
    EXPECT_EQ(engine::Platform::Values().openedUrls, std::vector<std::string>{consent.privacyPolicyUrl});
    consent.Dialog()->AcceptButton()->onClick.Invoke();
    // No time is stepped after the click, because the accept listener runs through to the
    // analytics activation directly. The ad units need the following second, as they wait for the
    // checker.
    EXPECT_EQ(Activation(), true);
    StepSeconds(1);
    EXPECT_EQ(Fetches(), 1u);
    EXPECT_TRUE(AdManager::Instance().IsInitedAdUnits());
    EXPECT_TRUE(consent.IsInitialized());

    Restart();
    UseRegion("US");  // the stored region is never evaluated again
    auto& again = ConsentManager::Instance();
    StepSeconds(0.1f);
    EXPECT_EQ(again.Data().IsSensitiveRegionForMarova, Ternary::True);
    EXPECT_EQ(again.Data().ConsentToMarova, Ternary::True);
    // An indicator may still be up at 0.1 seconds, so an existing dialog object is allowed as long
    // as its panel is hidden.
    EXPECT_TRUE(again.Dialog() == nullptr || !again.Dialog()->Dialog()->gameObject().activeSelf());
    EXPECT_EQ(Activation(), true);
    EXPECT_EQ(Fetches(), 1u);
}

// The first run stores the sensitive region but no consent, and that pair is what makes the second
// run ask again.
TEST_F(ConsentManagerTest, ADialogLeftUnansweredAsksAgainInTheNextRun) {
    UseRegion("IT");
    ConsentManager::Instance();
    StepFrame();
    Restart();
    auto& again = ConsentManager::Instance();
    StepFrame();
    EXPECT_EQ(again.Data().ConsentToMarova, Ternary::Undefined);
    ASSERT_NE(again.Dialog(), nullptr);
    EXPECT_TRUE(again.Dialog()->Dialog()->gameObject().activeSelf());
    EXPECT_FALSE(Activation());
}

TEST_F(ConsentManagerTest, TheAnalyticsGetConsentOnlyWhereTheRecordAllowsIt) {
    struct Case {
        const char* record;
        bool activation;
        size_t fetches;
    };
    // In order: a region that is not sensitive, where the open consent does not matter; a
    // sensitive one with acceptance; a sensitive one with a refusal, where the analytics are still
    // activated, but with false.
    const Case cases[] = {
        {R"({"IsSensitiveRegionForMarova": -1, "ConsentToMarova": 0})", true, 1},
        {R"({"IsSensitiveRegionForMarova": 1, "ConsentToMarova": 1})", true, 1},
        {R"({"IsSensitiveRegionForMarova": 1, "ConsentToMarova": -1})", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        Restart();
        // Written before the instance is fetched, since the manager reads the record once and then
        // works from its cache.
        PlayerPrefs::SaveEncryptedString(ConsentManager::ConsentKey, c.record);
        ConsentManager::Instance();
        StepSeconds(0.1f);
        EXPECT_EQ(Activation(), c.activation);
        EXPECT_EQ(Fetches(), c.fetches);
    }
}

TEST_F(ConsentManagerTest, AnUnreadableStoredConsentIsReportedAndSettledAgain) {
    // One record for each way to fail: text that is no JSON, an integer out of range, JSON that is
    // no object, and a field that is no number.
    const char* records[] = {"{not json", R"({"IsSensitiveRegionForMarova": 7})", R"([1, 1])",
                             R"({"ConsentToMarova": "yes"})"};
    for (const char* record : records) {
        SCOPED_TRACE(record);
        Restart();
        PlayerPrefs::SaveEncryptedString(ConsentManager::ConsentKey, record);
        // Set up before the manager exists, because the error is logged once, on the first read of
        // the record.
        engine::LogCapture log;
        auto& consent = ConsentManager::Instance();
        StepFrame();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "stored consent \"consent\" is unreadable"));
        // Comes from the fixture's US region evaluated anew, as nothing of the unreadable record
        // is taken over.
        EXPECT_EQ(consent.Data().IsSensitiveRegionForMarova, Ternary::False);
        EXPECT_EQ(Activation(), true);
    }
}

TEST_F(ConsentManagerTest, AnUndefinedConsentIsRefusedAndClosesTheDialog) {
    UseRegion("ES");
    auto& consent = ConsentManager::Instance();
    StepFrame();
    engine::LogCapture log;
    consent.SetConsentToMarova(Ternary::Undefined);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Consent.ConsentToMarova must not be Ternary.Undefined."));
    // The refusal goes through HideAll, which drops the dialog reference at once, so no frame has
    // to pass.
    EXPECT_EQ(consent.Dialog(), nullptr);
    EXPECT_EQ(consent.Data().ConsentToMarova, Ternary::Undefined);
}

TEST_F(ConsentManagerTest, InADevelopmentBuildTheDebugSettingDecidesTheRegionOnce) {
    // Set before the region is first asked for; from then on the debug flag, false by default,
    // stands in for the device region.
    engine::Platform::Values().isDevelopmentBuild = true;
    auto& consent = ConsentManager::Instance();
    EXPECT_FALSE(consent.IsSensitiveRegionForMarova());
    consent.isSensitiveRegionForDebug = true;
    EXPECT_FALSE(consent.IsSensitiveRegionForMarova()) << "the stored decision stands until the record is reset";
    // Deletes the stored False and empties the cache, so the next question evaluates the flag
    // again and now finds true.
    consent.ResetConsentData();
    EXPECT_TRUE(consent.IsSensitiveRegionForMarova());
}

}  // namespace
}  // namespace Corvane::Consent
