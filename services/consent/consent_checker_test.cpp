#include "services/consent/consent_checker.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/log/log.h"
#include "engine/storage/preference_store.h"
#include "services/analytics/analytics_test_support.h"
#include "services/consent/admob_consent_object.h"
#include "services/consent/facebook_consent_setter.h"

namespace Corvane::Consent {
namespace {

using Status = ConsentChecker::Status;
using Prefs = engine::PreferenceStore;

class ConsentCheckerTest : public Analytics::testing::AnalyticsTest {
  protected:
    ConsentCheckerTest() { Prefs::DeleteAll(); }

    static std::optional<std::string> Pref(const char* key) {
        return Prefs::HasKey(key) ? std::optional(Prefs::GetString(key)) : std::nullopt;
    }
};

TEST_F(ConsentCheckerTest, ThePluginsStatusWordBecomesTheAnswerAndTheStoredSensitivity) {
    struct Case {
        const char* word;
        Status answer;
        std::optional<std::string> sensitivity;
    };
    const Case cases[] = {
        {"PERSONALIZED", Status::Consented, "1"},      {"NON_PERSONALIZED", Status::Denied, "1"},
        {"UNKNOWN", Status::Unknown, "1"},             {"INSENSITIVE", Status::Insensitive, "-1"},
        {"personalized", Status::Failed, std::nullopt}, {"", Status::Failed, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Prefs::DeleteAll();
        UseSdk((std::string(R"({"admob_consent": {"status": ")") + c.word + R"("}})").c_str());
        std::optional<Status> answered;
        AdmobConsentChecker::Instance().Init(GameTimeSpan::CreateFromTotalSeconds(10),
                                             [&answered](Status s) { answered = s; });
        EXPECT_FALSE(answered) << "the plugin answers by a later message";
        StepFrame();
        EXPECT_EQ(answered, c.answer);
        EXPECT_EQ(Pref(AdmobConsentChecker::SensitivityKey), c.sensitivity);
    }
    EXPECT_EQ(calls.Of("admob_consent", "CheckConsent").size(), std::size(cases));
    EXPECT_NE(engine::GameObject::Find(AdmobConsentObject::ObjectName), nullptr);
}

TEST_F(ConsentCheckerTest, AnAnswerForAnUnknownMethodIsRefusedAndCallsNothing) {
    engine::LogCapture log;
    auto& object = AdmobConsentObject::Instance();
    int called = 0;
    object.onChecked = [&called](AdmobConsentObject::Status) { ++called; };
    object.OnRecievePluginCallback("Check:PERSONALIZED");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OnRecievePluginCallback: Error: Invalid callback"));
    EXPECT_EQ(called, 0);
}

TEST_F(ConsentCheckerTest, TheAdMediationCheckerAnswersFromTheConsentDialogStateOnceTheSdkStarted) {
    struct Case {
        const char* state;
        bool consentedAllBefore;
        std::optional<Status> answer;
        std::optional<std::string> sensitivity;
        bool showsIndicatorAfter;
    };
    const Case cases[] = {
        {"DoesNotApply", false, Status::Insensitive, "-1", false},
        {"Unknown", false, Status::Insensitive, "-1", false},
        {"Applies", false, Status::Unknown, "1", true},
        {"Applies", true, Status::Consented, "1", false},
        {"Puzzling", false, std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        SettingsObjects::ResetAll();
        Prefs::DeleteAll();
        UseSdk((std::string(R"({"ad_mediation": {"init_seconds": 0.5, "answer_thread": "main",
                                "consent_dialog_state": ")") + c.state + R"("}})").c_str());
        auto& checker = ApplovinConsentChecker::Instance();
        EXPECT_TRUE(checker.ShouldShowIndicator()) << "a fresh installation does not know its sensitivity";
        if (c.consentedAllBefore) {
            checker.SetConsentedAll();
            EXPECT_EQ(Pref(ApplovinConsentChecker::ConsentKey), "1");
            EXPECT_EQ(Pref(AdmobConsentChecker::ConsentKey), "1");
        }
        std::optional<Status> answered;
        checker.Init(GameTimeSpan::CreateFromTotalSeconds(10), [&answered](Status s) { answered = s; });
        StepSeconds(0.25f);
        EXPECT_FALSE(answered) << "no answer before the SDK has started";
        StepSeconds(0.5f);
        EXPECT_EQ(answered, c.answer);
        EXPECT_EQ(Pref(ApplovinConsentChecker::SensitivityKey), c.sensitivity);
        EXPECT_EQ(checker.ShouldShowIndicator(), c.showsIndicatorAfter);
    }
}

TEST_F(ConsentCheckerTest, OnIos14Point5AndLaterTheAdMediationCheckerConsentsToEverything) {
    engine::Platform::Values().runtimePlatform = engine::RuntimePlatform::IPhonePlayer;
    engine::Platform::Values().operatingSystem = "iOS 14.5";
    struct Case {
        const char* state;
        std::optional<std::string> sensitivity;
    };
    for (const Case& c :
         {Case{"Applies", "1"}, Case{"DoesNotApply", "-1"}, Case{"Unknown", "-1"}, Case{"Puzzling", "-1"}}) {
        SCOPED_TRACE(c.state);
        Prefs::DeleteAll();
        std::optional<Status> answered;
        ApplovinConsentChecker::Instance().Answer(c.state, [&answered](Status s) { answered = s; });
        EXPECT_EQ(answered, Status::Consented);
        EXPECT_EQ(Pref(ApplovinConsentChecker::SensitivityKey), c.sensitivity);
        EXPECT_EQ(Pref(ApplovinConsentChecker::ConsentKey), "1");
        EXPECT_EQ(Pref(AdmobConsentChecker::ConsentKey), "1");
        EXPECT_TRUE(ApplovinConsentChecker::Instance().IsDecided());
    }
}

TEST_F(ConsentCheckerTest, ResetForgetsEachNetworksValuesAndTheStubNetworksAnswerAsTheyMay) {
    ApplovinConsentChecker::Instance().SetConsentedAll();
    IronsourceConsentChecker::Instance().SetConsentedAll();
    EXPECT_EQ(Pref(IronsourceConsentChecker::ConsentKey), "1");
    ApplovinConsentChecker::Instance().Reset();
    IronsourceConsentChecker::Instance().Reset();
    AdmobConsentChecker::Instance().Reset();
    EXPECT_FALSE(Pref(ApplovinConsentChecker::ConsentKey));
    EXPECT_FALSE(Pref(IronsourceConsentChecker::ConsentKey));
    EXPECT_FALSE(Pref(AdmobConsentChecker::ConsentKey));

    std::optional<Status> mopub;
    MopubConsentChecker::Instance().Init({}, [&mopub](Status s) { mopub = s; });
    EXPECT_EQ(mopub, Status::Insensitive);
    EXPECT_FALSE(MopubConsentChecker::Instance().ShouldShowIndicator());
    EXPECT_FALSE(IronsourceConsentChecker::Instance().ShouldShowIndicator());
}

TEST_F(ConsentCheckerTest, AStoredValueThatIsNotANumberCountsAsNotSet) {
    Prefs::SetString(ApplovinConsentChecker::SensitivityKey, "yes");
    engine::LogCapture log;
    EXPECT_EQ(ApplovinConsentChecker::Instance().GetSensitivity(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ApplovinSensitivity"));
}

TEST_F(ConsentCheckerTest, TheSocialNetworksDataProcessingFollowsTheConsentFlag) {
    FacebookConsentSetter::SetConsent(true);
    FacebookConsentSetter::SetConsent(false);
    const auto set = calls.Of("social_ad_settings", "setDataProcessingOptions");
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[0]["options"], engine::Json::array({"LDU"}));
    EXPECT_EQ(set[0]["country"], 0);
    EXPECT_EQ(set[0]["state"], 0);
    EXPECT_EQ(set[1]["options"], engine::Json::array());
    EXPECT_FALSE(set[1].contains("country"));

    // The iOS build has no such settings class: it only warns about the tracking flag.
    calls.Clear();
    engine::Platform::Values().runtimePlatform = engine::RuntimePlatform::IPhonePlayer;
    engine::LogCapture log;
    FacebookConsentSetter::SetConsent(true);
    EXPECT_TRUE(calls.Of("social_ad_settings").empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "FacebookConsentSetter: You must remove coment-out"));
}

}  // namespace
}  // namespace Corvane::Consent
