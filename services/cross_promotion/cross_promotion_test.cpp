#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/render/video_player.h"
#include "engine/time/time.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/ui_test_support.h"
#include "framework/core/settings_object.h"
#include "framework/storage/test_storage.h"
#include "sdk/call_log.h"
#include "sdk/sdk_config.h"
#include "sdk/test_support.h"
#include "sdk/web_request.h"
#include "sdk/worker.h"
#include "services/ads/ad_manager.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/analytics_test_support.h"
#include "services/cross_promotion/cross_promotion_ad_manager.h"
#include "services/cross_promotion/cross_promotion_ad_player.h"
#include "services/cross_promotion/ui_video_player.h"

namespace Corvane::CrossPromotion {
namespace {

using engine::testing::UiWorld;
using Type = CrossPromotionAdSetting::TrackingTypeEnum;

// Fills the Android and Adjust links but not the iOS ones, which a test for that platform must
// add. With impression false both impression links stay empty, while the click links remain.
CrossPromotionAdSetting App(const std::string& id, Type type, bool impression = true) {
    CrossPromotionAdSetting s;
    s.AppTitleText = "Title of " + id;
    s.AppIdentifier = id;
    s.VideoClip = {id + "_clip", "Videos/pebble_drift.mp4"};
    s.TrackingType = type;
    s.AndroidClickLink = "https://track.example/click/" + id;
    s.AndroidImpressionLink = impression ? "https://track.example/imp/" + id : "";
    s.AdjustClickLink = "https://adj.example/c/" + id;
    s.AdjustImpressionLink = impression ? "https://adj.example/i/" + id : "";
    return s;
}

// Gives each test a fresh set of shared services. The log sink and the recorder collect what the
// panel does, and the helpers build the manager and the panel.
class CrossPromotionTest : public ::testing::Test {
  protected:
    CrossPromotionTest() {
        // Must come before the adapter is added, since resetting the analytics instance would lose
        // it.
        Clean();
        Analytics::AnalyticsManager::Instance().AddAdapter(recorder);
        // Text and level are stored together, so the same index in both vectors describes one log
        // line.
        previousSink = engine::Log::SetSink([this](engine::LogLevel level, std::string_view m) {
            logs.emplace_back(m);
            levels.push_back(level);
        });
    }
    ~CrossPromotionTest() override {
        // The sink captures this fixture, so it has to be taken out before the log vectors are
        // destroyed.
        engine::Log::SetSink(previousSink);
        Clean();
    }
    static void Clean() {
        // The worker is shut down first, so that its work does not run on into the reset of the
        // services.
        sdk::Worker::Shutdown();
        SettingsObjects::ResetAll();
        Analytics::AnalyticsManager::ResetInstance();
        engine::Time::Reset();
    }

    // The manager over these apps, with its random start at start.
    static CrossPromotionAdManager& Manager(const std::vector<CrossPromotionAdSetting>& apps, int start = -1) {
        // Tries seeds 1, 2, 3 and so on until the random start equals the wanted index; a negative
        // start accepts the first seed. The wanted index must be below the number of entries left
        // after filtering, or the loop does not end.
        for (uint64_t seed = 1;; ++seed) {
            SettingsObjects::ResetAll();
            engine::Random::InitState(seed);
            auto& m = CrossPromotionAdManager::Instance();
            m.presetCrossPromotionAdSettings.settings = apps;
            // Called by hand because the apps are set after Instance has returned, so the list has
            // to be filtered again.
            m.LoadData();
            if (start < 0 || m.CurrentIndex() == start)
                return m;
        }
    }

    // The title screen's panel: a button with the clip in its middle and the title below.
    CrossPromotionAdPlayer& Panel() {
        // Object names and nesting must match the panel's ButtonPath, VideoPath and TitlePath, or
        // its lookups find nothing. The canvas group sits on the root, where the panel looks for
        // it.
        auto& root = UiWorld::Element("CrossPromotionAd", canvas.transform(), {300, 300});
        root.gameObject().AddComponent<engine::CanvasGroup>();
        auto& safe = UiWorld::Element("SafeArea", root, {300, 300});
        auto button = ui.MakeButton("CrossPromotionAdButton", safe, {300, 300});
        // Counter of the listener that the button comes with; it shows whether Play has removed
        // that listener.
        clicks = button.clicks;
        auto& middle = UiWorld::Element("Middle", button.button->transform(), {300, 200});
        auto& clip = UiWorld::Element("CrossPromotionAd", middle, {300, 200});
        clip.gameObject().AddComponent<engine::RawImage>().SetColor(engine::Color::Black());
        clip.gameObject().AddComponent<engine::VideoPlayer>();
        clip.gameObject().AddComponent<UIVideoPlayer>();
        auto& bottom = UiWorld::Element("Bottom", button.button->transform(), {300, 60}, {0, -120});
        UiWorld::Element("TitleLabel", bottom, {300, 60}).gameObject().AddComponent<engine::Text>();
        auto& panel = root.gameObject().AddComponent<CrossPromotionAdPlayer>();
        // Keeps Start from playing, so each entry shown in a test comes from its own call to Play
        // and the turn order can be counted.
        panel.playOnStart = false;
        return panel;
    }
    static std::string Title(CrossPromotionAdPlayer& panel) {
        // Reads the label through the same path as the panel; the tree from Panel must exist, as
        // nothing is checked for null.
        return panel.transform()
            .Find(CrossPromotionAdPlayer::TitlePath)
            ->gameObject()
            .GetComponent<engine::Text>()
            ->text();
    }
    // Advances in steps of 1/60 second, so 0.3 seconds is about 18 frames.
    void Run(float seconds) { ui.loop.RunSeconds(seconds, 1.0f / 60); }
    // Compares whole lines, not parts of them.
    bool Logged(const std::string& line) const { return std::find(logs.begin(), logs.end(), line) != logs.end(); }

    Storages::TestStorage storage;
    sdk::testing::StandInsReset standIns;
    sdk::CallRecorder calls;
    // Declared before canvas and events, whose initialisers use it.
    UiWorld ui;
    engine::Canvas& canvas = ui.MakeCanvas("Canvas");
    engine::EventSystem& events = ui.MakeEventSystem();
    std::shared_ptr<Analytics::testing::RecordingAdapter> recorder =
        std::make_shared<Analytics::testing::RecordingAdapter>();
    engine::Log::Sink previousSink;
    std::vector<std::string> logs;
    std::vector<engine::LogLevel> levels;
    int* clicks = nullptr;
};

// The one preset has the running app's identifier, so the filtered list is empty and the manager
// returns no entry.
TEST_F(CrossPromotionTest, AListOfOnlyTheRunningAppLeavesNothingToShowSoThePanelWarnsAndHides) {
    Manager({App("io.tundrix.game", Type::Tenjin)});
    auto& panel = Panel();
    ui.Frame();
    panel.Play();
    EXPECT_TRUE(Logged("no cross-promotion-ad available"));
    auto* group = panel.gameObject().GetComponent<engine::CanvasGroup>();
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    // Hiding goes through the canvas group; the object itself stays active.
    EXPECT_TRUE(panel.gameObject().activeSelf());
}

// Without the running app the list is a, b, c, and start 2 points at c. The first Play steps to (2
// + 1) % 3 = 0, which is a; then come b, c and a again.
TEST_F(CrossPromotionTest, TheAppsComeInTurnFromTheOneAfterTheRandomStart) {
    Manager(
        {App("a", Type::Tenjin), App("io.tundrix.game", Type::Tenjin), App("b", Type::Tenjin), App("c", Type::Adjust)},
        2);
    auto& panel = Panel();
    ui.Frame();
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        panel.Play();
        shown.push_back(Title(panel));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Title of a", "Title of b", "Title of c", "Title of a"}));
}

TEST_F(CrossPromotionTest, EachLinkStyleCarriesItsOwnParametersPercentEncoded) {
    // The ampersand and the equals sign would split the query if they were not encoded; they must
    // come out as %26 and %3D.
    engine::Platform::Values().applicationIdentifier = "io.x&y=1";
    auto& manager = Manager({});
    EXPECT_EQ(manager.PlatformString(), "android");
    EXPECT_EQ(CrossPromotionAdPlayer::AddLinkParameters("https://adj.example/c", App("a", Type::Adjust)),
              "https://adj.example/c?campaign=io.x%26y%3D1&adgroup=android");
    EXPECT_EQ(CrossPromotionAdPlayer::AddLinkParameters("https://t.example/c", App("a", Type::Tenjin)),
              "https://t.example/c?advertising_id=&bundle_id=io.x%26y%3D1&platform=android");
    auto other = App("a", Type::Tenjin);
    // 7 is no enumerator, so the switch matches no case and the link comes back unchanged.
    other.TrackingType = static_cast<Type>(7);
    EXPECT_EQ(CrossPromotionAdPlayer::AddLinkParameters("https://t.example/c", other), "https://t.example/c");
}

TEST_F(CrossPromotionTest, TheAdvertisingIdentifierJoinsALinkOnlyAfterTheAnalyticsWereActivatedWithConsent) {
    // Set before the mediation starts, so that it initialises without delay and the device has an
    // identifier to give.
    sdk::SdkConfig::UseSettings(engine::Json::parse(R"({"ad_mediation": {"init_seconds": 0, "answer_thread": "main"},
                                                        "device": {"advertising_id": "ad-123"}})"));
    auto& manager = Manager({});
    manager.LoadAdID();
    Ads::AdManager::Instance().InitAdMediation();
    // The poll interval is one second, so 1.5 seconds leaves room for another tick after the
    // mediation was started.
    Run(1.5f);
    // Without the identifier in place, the checks for a link without it would pass for the wrong
    // reason.
    ASSERT_EQ(manager.AdvertisingId(), "ad-123");
    // Builds the link anew on each call while the manager stays the same, which shows that consent
    // is read when a link is built.
    auto link = [] { return CrossPromotionAdPlayer::AddLinkParameters("https://t.example/c", App("a", Type::Tenjin)); };
    const std::string withoutId = "https://t.example/c?advertising_id=&bundle_id=io.tundrix.game&platform=android";
    EXPECT_EQ(link(), withoutId) << "before the consent flow activated the analytics";
    Analytics::AnalyticsManager::Instance().Activate(false);
    EXPECT_EQ(link(), withoutId) << "after a refusal";
    Analytics::AnalyticsManager::Instance().Activate(true);
    EXPECT_EQ(link(), "https://t.example/c?advertising_id=ad-123&bundle_id=io.tundrix.game&platform=android");
}

TEST_F(CrossPromotionTest, TheClipsStartSendsTheImpressionAndATapOpensTheClickLink) {
    Manager({App("a", Type::Tenjin)});
    auto& panel = Panel();
    ui.Frame();
    panel.Play();
    EXPECT_TRUE(calls.Of("web_request").empty());  // not before the clip has started
    // Gives the clip time to start; the impression is sent from its start callback.
    Run(0.3f);
    auto* video =
        panel.transform().Find(CrossPromotionAdPlayer::VideoPath)->gameObject().GetComponent<engine::VideoPlayer>();
    EXPECT_TRUE(video->isPlaying());
    // Asserted, so that the index into the recorded calls below is valid.
    ASSERT_EQ(calls.Of("web_request", "Get").size(), 1u);
    EXPECT_EQ(calls.Of("web_request", "Get")[0]["uri"],
              "https://track.example/imp/a?advertising_id=&bundle_id=io.tundrix.game&platform=android");
    EXPECT_TRUE(Logged("cross-promotion-ad for Title of a shown"));
    // The whole line must match, so this also says that the answer's text was empty.
    EXPECT_TRUE(Logged("Received: "));
    EXPECT_EQ(recorder->Names(), std::vector<std::string>{"ad_crosspromotion_start"});

    ui.Tap({270, 480});     // on the clip, inside the button
    EXPECT_EQ(*clicks, 0);  // the panel replaced every earlier listener of its button
    EXPECT_EQ(engine::Platform::Values().openedUrls,
              std::vector<std::string>{
                  "https://track.example/click/a?advertising_id=&bundle_id=io.tundrix.game&platform=android"});
    EXPECT_EQ(recorder->Names(), (std::vector<std::string>{"ad_crosspromotion_start", "ad_crosspromotion_click"}));
    // Entry 1 is the click event; its values are the app's identifier and the clip's name, in that
    // order.
    EXPECT_EQ(recorder->received[1].values,
              (std::vector<Analytics::EventValue>{std::string("a"), std::string("a_clip")}));
}

TEST_F(CrossPromotionTest, OnIosTheClipReportsToTheIosLinksUnderTheIosPlatformName) {
    engine::Platform::Values().runtimePlatform = engine::RuntimePlatform::IPhonePlayer;
    auto app = App("a", Type::Tenjin);
    app.IOSImpressionLink = "https://track.example/ios-imp/a";
    app.IOSClickLink = "https://track.example/ios-click/a";
    // Reads the platform name under the platform set above, so that the link ends in "ios".
    Manager({app}).LoadPlatform();
    auto& panel = Panel();
    ui.Frame();
    panel.Play();
    Run(0.3f);
    ASSERT_EQ(calls.Of("web_request", "Get").size(), 1u);
    EXPECT_EQ(calls.Of("web_request", "Get")[0]["uri"],
              "https://track.example/ios-imp/a?advertising_id=&bundle_id=io.tundrix.game&platform=ios");
}

// The shown line is logged before the impression link is tested, so it appears here, while both
// the request and the start event are skipped.
TEST_F(CrossPromotionTest, WithoutAnImpressionLinkTheClipPlaysButNothingIsReported) {
    Manager({App("a", Type::Adjust, false)});
    auto& panel = Panel();
    ui.Frame();
    panel.Play();
    Run(0.3f);
    EXPECT_TRUE(Logged("cross-promotion-ad for Title of a shown"));
    EXPECT_TRUE(calls.Of("web_request").empty());
    EXPECT_TRUE(recorder->Names().empty());
}

TEST_F(CrossPromotionTest, AFailedImpressionRequestIsLoggedAsANetworkError) {
    // Makes the request answer with a network error and this text, which the log line must repeat.
    sdk::WebRequest::Use({true, "timed out"});
    Manager({App("a", Type::Tenjin)});
    auto& panel = Panel();
    ui.Frame();
    panel.Play();
    Run(0.3f);
    EXPECT_TRUE(Logged("Error While Sending: timed out"));
}

TEST_F(CrossPromotionTest, AClipThatCannotBeDecodedLogsAnErrorAndHidesThePanelWithoutReportingAnImpression) {
    const std::string corrupt = ::testing::TempDir() + "corrupt_promotion_clip.mp4";
    // The file exists but holds 2048 equal bytes, so there is no clip in it to decode.
    sdk::testing::WriteFile(corrupt, std::string(2048, '\x5a'));
    auto app = App("a", Type::Tenjin);
    app.VideoClip.path = corrupt;
    Manager({app});
    auto& panel = Panel();
    ui.Frame();
    panel.Play();
    auto* group = panel.gameObject().GetComponent<engine::CanvasGroup>();
    // Play shows the panel at once; the failure arrives in a later frame, so the group is still
    // visible here.
    EXPECT_EQ(group->alpha, 1);
    Run(0.3f);
    const auto error = std::find(levels.begin(), levels.end(), engine::LogLevel::Error);
    ASSERT_NE(error, levels.end());
    // The position found in levels also indexes logs. A result of 0 from rfind with start 0 means
    // that the line begins with this text; what follows it is left open.
    EXPECT_EQ(logs[static_cast<size_t>(error - levels.begin())].rfind("VideoPlayer: cannot play the clip \"a_clip\"", 0), 0u);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_FALSE(Logged("cross-promotion-ad for Title of a shown"));
    EXPECT_TRUE(calls.Of("web_request").empty());
    // Play did give the button its click listener, so this checks that the hidden group keeps the
    // tap from reaching it.
    ui.Tap({270, 480});
    EXPECT_TRUE(engine::Platform::Values().openedUrls.empty());
    EXPECT_TRUE(recorder->Names().empty());
}

}  // namespace
}  // namespace Corvane::CrossPromotion
