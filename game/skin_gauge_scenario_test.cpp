// The after-win skin gauge of the level layout on the real scene: first places fill it a third at a time through
// the result screen's continue button, its stored values carry it over a restart, a full gauge claims its skin for
// a rewarded advertisement or gives it up, and the skin-button popup opens after the first result's rank rise;
// all through pointer events on the screens' own buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/runtime_initializer.h"
#include "framework/storage/player_prefs.h"
#include "game/testing/game_scene_fixture.h"
#include "game/testing/offscreen_screen.h"
#include "match/actors/ball_holder_controller.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"
#include "progression/skins/skin_extensions.h"
#include "progression/skins/skin_manager_extensions.h"
#include "progression/skins/user_skin_manager.h"
#include "screens/popups/rank_up_popup.h"
#include "screens/popups/skin_popups.h"
#include "screens/rank/rank_gauge.h"
#include "screens/result/result_ui.h"
#include "screens/result/skin_get_ui.h"
#include "services/ads/ad_manager.h"
#include "services/ads/ad_test_support.h"
#include "services/analytics/analytics_manager.h"

namespace {

using S = StateManager;
using PlayerPrefs = Corvane::IOUtility::PlayerPrefs;
constexpr const char* kContinue = "Canvas/ResultUI/OldUI/ContinueButton";
constexpr const char* kGaugePanel = "Canvas/SkinGetUI";
constexpr const char* kRankUpClose = "Canvas/RankUpView/RankUpPopup/CloseButton";

class SkinGaugeScenarioTest : public GameSceneFixture {
  protected:
    void BeforeSceneLoads() override {
        UseSdkSettings({{"remote_config",
                         {{"fetch_seconds", 0.0}, {"outcome", "ok"}, {"values", {{"enable_level_setting", true}}}}},
                        {"ad_mediation", {{"init_seconds", 0}, {"load_seconds", 0}, {"show_seconds", 1.0}}}});
        // What an earlier run stored.
        if (!storedName.empty())
            PlayerPrefs::SaveEncryptedString(SkinGetUI::GaugeSelectSkinIndexKey, storedName);
        if (storedValue >= 0)
            PlayerPrefs::SaveEncryptedInt(SkinGetUI::SkinGaugeValueKey, storedValue);
        for (const std::string& name : claimed)
            SkinGetUI::SaveSkinUnlock(name, true);
    }
    void SetUp() override {
        GameSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        Corvane::RuntimeInitializer::SetIsNewLogin(false);
        Corvane::Analytics::AnalyticsManager::Instance().AddAdapter(events);
        ASSERT_TRUE(WaitForState(S::Title));
        auto& ads = Corvane::Ads::AdManager::Instance();
        ASSERT_TRUE(RunUntil([&] { return ads.IsInterstitialLoaded() && ads.IsRewardBasedVideoLoaded(); }, 30));
        ASSERT_TRUE(SettingManager::Instance().EnableLevelSetting());
        gauge = &SkinGetUI::Instance();
    }

    template <typename F>
    bool RunUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
            loop.Frame(FrameSeconds);
        return done();
    }
    static bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }
    static bool Shown(const engine::Component* c) { return c && Shown(&c->gameObject()); }
    static GameRuleController& Rules() { return GameRuleController::Instance(); }
    static void KnockOut(BallHolderController& c) {
        c.LifeCount = 0;
        c.Fall();
    }
    void StartMatch() {
        Rules().defaultEnemyNum = 2;
        Rules().CheckRankEnemyNum(false);
        S::Instance().ShiftTo(S::Matching);
        S::Instance().ShiftTo(S::CountDown);
        loop.Frame(FrameSeconds);
        S::Instance().ShiftTo(S::Game);
        loop.Frame(FrameSeconds);
    }
    // A match won (every bot out) or lost (the human out first), then the result's continue button.
    void PlayAndContinue(bool win) {
        StartMatch();
        if (win) {
            std::vector<BallHolderController*> bots;
            for (const auto& bot : Rules().ActiveEnemies())
                bots.push_back(bot.Get());
            for (BallHolderController* bot : bots)
                KnockOut(*bot);
        } else {
            KnockOut(*Rules().Player());
        }
        ASSERT_TRUE(RunUntil([] { return S::Current() == &S::Result; }, 5));
        ASSERT_TRUE(RunUntil([&] { return Shown(Find(kContinue)); }, 5));
        RunSeconds(0.5f);  // the button has grown to its size
        ASSERT_TRUE(Tap(kContinue));
        ASSERT_EQ(ScoreManager::Instance().playerOrder == 1, win) << "the match ended in the place asked for";
    }
    // The gauge has filled and offers its buttons.
    ::testing::AssertionResult GaugeSettled() {
        if (!RunUntil([&] { return Shown(gauge->NextButton.Get()); }, 4))
            return ::testing::AssertionFailure() << "the gauge's next button never showed";
        RunSeconds(0.5f);
        return ::testing::AssertionSuccess();
    }
    // The stored values, "" and -1 when absent.
    static std::string StoredName() { return PlayerPrefs::LoadEncryptedString(SkinGetUI::GaugeSelectSkinIndexKey, ""); }
    static int StoredValue() { return PlayerPrefs::LoadEncryptedInt(SkinGetUI::SkinGaugeValueKey, -1); }
    static Corvane::User::Skin& CharacterSkin(const std::string& name) {
        for (Corvane::User::Skin& skin :
             *SkinManagerExtensions::GetCharacterSkinList(Corvane::User::SkinManager::Instance())) {
            if (skin.Name == name)
                return skin;
        }
        throw std::invalid_argument("no skin " + name);
    }
    // Back on the title, with the popups it opens after a rise of the rank closed as a player closes them: the
    // rank-up popup, then the skin-button popup it hands over to (its later button).
    ::testing::AssertionResult BackOnTitle() {
        if (!RunUntil([] { return S::Current() == &S::Title; }, 8))
            return ::testing::AssertionFailure() << "still in " << S::Current()->Name();
        RunSeconds(1.5f);
        if (Shown(&RankUpPopup::Instance())) {
            Tap(kRankUpClose);
            RunSeconds(1.0f);
        }
        if (Shown(&UnLockSkinButtonPopup::Instance())) {
            RunSeconds(0.5f);
            Tap(*UnLockSkinButtonPopup::Instance().frame.closeButton);
            RunSeconds(0.5f);
        }
        return ::testing::AssertionSuccess();
    }
    int Interstitials() const { return events->Count("ad_interstitial_start"); }

    std::string storedName;
    int storedValue = -1;
    std::vector<std::string> claimed;
    SkinGetUI* gauge = nullptr;
    std::shared_ptr<Corvane::Ads::testing::TimedRecorder> events =
        std::make_shared<Corvane::Ads::testing::TimedRecorder>();
};

TEST_F(SkinGaugeScenarioTest, EachFirstPlaceFillsTheGaugeAThirdAndStoresItWhenThePanelCloses) {
    std::string prize;
    for (const int after : {33, 66}) {
        PlayAndContinue(true);
        ASSERT_TRUE(Shown(Find(kGaugePanel))) << "a first place continues into the gauge";
        EXPECT_FALSE(Shown(ResultUI::Find())) << "the result hides while the gauge is open";
        EXPECT_FALSE(Shown(&RankGauge::Instance()));
        EXPECT_EQ(gauge->HeaderText->text(), LangLocalizer::Loc("premium.title"));
        if (after == 33) {
            prize = gauge->SelectSkinName();
            ASSERT_FALSE(prize.empty());
            EXPECT_TRUE(gauge->CheckRandomUnlockSkin(CharacterSkin(prize)));
            EXPECT_EQ(StoredValue(), 0) << "a newly chosen skin starts from 0 at once";
            EXPECT_EQ(StoredName(), "") << "its name is stored when the panel closes";
        }
        EXPECT_EQ(gauge->SelectSkinName(), prize) << "the same skin fills on";
        EXPECT_EQ(StoredValue(), after - 33) << "nothing new is stored while the panel is open";
        ASSERT_TRUE(GaugeSettled());
        EXPECT_EQ(gauge->PercentText->text(), std::to_string(after) + "%");
        EXPECT_FLOAT_EQ(gauge->SkinMask->fillAmount(), 1 - after / 100.0f);
        EXPECT_EQ(gauge->NextButtonText->text(), LangLocalizer::Loc("result.continue"));
        EXPECT_FALSE(Shown(gauge->RewardGetButton.Get())) << "nothing to claim before the gauge is full";

        Tap(*gauge->NextButton);
        EXPECT_EQ(StoredName(), prize);
        EXPECT_EQ(StoredValue(), after);
        EXPECT_FALSE(Shown(Find(kGaugePanel)));
        EXPECT_TRUE(Shown(&RankGauge::Instance()));
        ASSERT_TRUE(BackOnTitle());
    }
    EXPECT_FALSE(SkinExtensions::IsUnlock(CharacterSkin(prize)));

    // A lost match continues past the gauge, which keeps its value.
    PlayAndContinue(false);
    EXPECT_FALSE(Shown(Find(kGaugePanel)));
    ASSERT_TRUE(BackOnTitle());
    EXPECT_EQ(StoredValue(), 66);
}

// The next run over the stored 66: the gauge fills to 100 (66 + 33 is above 90) and the skin is claimed for a
// rewarded advertisement, without the game-end interstitial; it is then the player's to select and wear.
class SkinGaugeAfterRestartTest : public SkinGaugeScenarioTest {
  protected:
    SkinGaugeAfterRestartTest() {
        storedName = "run10000m";
        storedValue = 66;
    }
};

TEST_F(SkinGaugeAfterRestartTest, TheStoredGaugeFillsToFullAndTheClaimUnlocksItsSkinForGood) {
    Corvane::User::Skin& prize = CharacterSkin("run10000m");
    ASSERT_FALSE(SkinExtensions::IsUnlock(prize));
    PlayAndContinue(true);
    EXPECT_EQ(gauge->SelectSkinName(), "run10000m");
    ASSERT_TRUE(GaugeSettled());
    EXPECT_EQ(gauge->SkinGaugeValue(), 100);
    ASSERT_TRUE(Shown(gauge->RewardGetButton.Get()));
    EXPECT_EQ(gauge->GetButtonText->text(), LangLocalizer::Loc("premium.get"));
    EXPECT_EQ(gauge->NextButtonText->text(), LangLocalizer::Loc("premium.loseit"));
    const int interstitials = Interstitials();

    Tap(*gauge->RewardGetButton);
    ASSERT_TRUE(RunUntil([] { return SkinGetUI::LoadSkinUnlock("run10000m"); }, 4)) << "the claim flag is stored";
    ASSERT_TRUE(BackOnTitle());
    EXPECT_EQ(Interstitials(), interstitials) << "a claim after a rewarded advertisement skips the interstitial";
    EXPECT_EQ(StoredName(), "") << "a full gauge chooses afresh next time";
    EXPECT_EQ(StoredValue(), 100);
    EXPECT_TRUE(SkinExtensions::IsUnlock(prize));
    EXPECT_TRUE(Corvane::User::SkinManager::Instance().SelectSkin(&prize)) << "the catalogue accepts the won skin";
    EXPECT_EQ(Corvane::User::SkinManager::Instance().GetSelectedSkin(SkinManagerExtensions::CharacterSkinPart())->Name,
              "run10000m");

    // The next first place chooses among the skins still to win and starts it from 0, filling it to 33.
    PlayAndContinue(true);
    EXPECT_NE(gauge->SelectSkinName(), "run10000m");
    EXPECT_FALSE(gauge->SelectSkinName().empty());
    EXPECT_EQ(StoredValue(), 0);
    ASSERT_TRUE(GaugeSettled());
    EXPECT_EQ(gauge->SkinGaugeValue(), 33);
}

TEST_F(SkinGaugeAfterRestartTest, GivingUpAFullGaugeKeepsTheSkinLockedAndTheNextWinStartsAfresh) {
    PlayAndContinue(true);
    ASSERT_TRUE(GaugeSettled());
    ASSERT_TRUE(Shown(gauge->RewardGetButton.Get()));
    Tap(*gauge->NextButton);
    EXPECT_EQ(StoredName(), "");
    EXPECT_EQ(StoredValue(), 100);
    EXPECT_FALSE(SkinGetUI::LoadSkinUnlock("run10000m"));
    ASSERT_TRUE(BackOnTitle());
    EXPECT_FALSE(SkinExtensions::IsUnlock(CharacterSkin("run10000m")));

    PlayAndContinue(true);
    EXPECT_FALSE(gauge->SelectSkinName().empty());
    ASSERT_TRUE(GaugeSettled());
    EXPECT_EQ(gauge->SkinGaugeValue(), 33);
    EXPECT_EQ(gauge->PercentText->text(), "33%");
}

// The first result of the level layout queues the skin-button popup; the rank-up popup hands over to it when it
// closes, and its try button opens the skin screen.
TEST_F(SkinGaugeScenarioTest, TheFirstResultsRankRiseHandsOverToTheSkinButtonPopupWhoseTryOpensTheSkinScreen) {
    UnLockSkinButtonPopup& popup = UnLockSkinButtonPopup::Instance();
    PlayAndContinue(true);
    EXPECT_EQ(popup.QueuedCount(), 1u);
    ASSERT_TRUE(GaugeSettled());
    Tap(*gauge->NextButton);
    ASSERT_TRUE(RunUntil([] { return S::Current() == &S::Title; }, 8));
    RunSeconds(1.5f);
    ASSERT_TRUE(Shown(&RankUpPopup::Instance())) << "the first win raised the rank";
    EXPECT_FALSE(Shown(&popup)) << "the skin-button popup waits for the rank-up popup";
    ASSERT_TRUE(Tap(kRankUpClose));
    RunSeconds(1.0f);
    ASSERT_TRUE(Shown(&popup));
    EXPECT_EQ(popup.QueuedCount(), 0u);
    EXPECT_EQ(popup.frame.textHeader->text(), LangLocalizer::Loc("popup.skinbutton.header"));
    EXPECT_EQ(popup.frame.textUseButton->text(), LangLocalizer::Loc("popup.common.try"));
    EXPECT_EQ(popup.frame.textCloseButton->text(), LangLocalizer::Loc("popup.common.later"));
    RunSeconds(0.5f);
    Tap(*popup.frame.useButton);
    ASSERT_TRUE(WaitForState(S::SkinUI, 2));
    EXPECT_FALSE(Shown(&popup));
    EXPECT_FALSE(popup.ShiftTo);
}

// Every prize already won: a first place continues as any other place would.
class SkinGaugeAllWonTest : public SkinGaugeScenarioTest {
  protected:
    SkinGaugeAllWonTest() { claimed = {"KillTotal300", "run10000m", "BlowDistanceTotal10000", "x4Snowball"}; }
};

TEST_F(SkinGaugeAllWonTest, WithNoSkinLeftToWinTheResultGoesOnWithoutThePanel) {
    PlayAndContinue(true);
    EXPECT_FALSE(gauge->IsSelectSkin());
    EXPECT_FALSE(Shown(Find(kGaugePanel)));
    ASSERT_TRUE(BackOnTitle());
    EXPECT_TRUE(Shown(&RankGauge::Instance()));
}

// The full gauge drawn in each language and saved for a look (TUNDRIX_SCREENSHOT_DIR, else a folder under the
// system's temporary folder), checked for its claim button and its glow where they stand.
class SkinGaugeScreenshotTest : public SkinGaugeAfterRestartTest, public ::testing::WithParamInterface<const char*> {
  protected:
    // Saves the frame and checks that its texts read.
    std::vector<uint8_t> Shoot(const std::string& what) {
        std::vector<uint8_t> rgba = offscreen.Shot("skin-gauge-" + what, GetParam());
        OffscreenScreen::ExpectTextsRead("skin-gauge-" + what);
        return rgba;
    }

    OffscreenScreen offscreen{scene, loop, presentation};
};

TEST_P(SkinGaugeScreenshotTest, AFullGaugeShowsThePrizeItsClaimButtonAndItsGiveUpButton) {
    const std::string code = GetParam();
    LangLocalizer::SetLangByUser(code == "ja"   ? LangLocalizer::Japanese
                                 : code == "zh" ? LangLocalizer::ChineseSimplified
                                                : LangLocalizer::English);
    if (!offscreen.Draw())
        GTEST_SKIP() << "no offscreen OpenGL: " << offscreen.why();
    PlayAndContinue(true);
    RunSeconds(0.6f);  // the masks still hide a third of the prize
    Shoot("filling");
    ASSERT_TRUE(GaugeSettled());
    const auto rgba = Shoot("full");
    const auto& claimCap = *gauge->RewardGetButton->transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
    EXPECT_TRUE(OffscreenScreen::Near(OffscreenScreen::At(rgba, claimCap, 0.95f), {0.35f, 0.78f, 1.0f, 1}))
        << "the claim button";
    const auto& nextCap = *gauge->NextButton->transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
    EXPECT_TRUE(OffscreenScreen::Near(OffscreenScreen::At(rgba, nextCap, 0.05f), {0.4f, 0.82f, 0.45f, 1}))
        << "the give-up button";
    EXPECT_NE(gauge->GetButtonText->text(), "");
}

INSTANTIATE_TEST_SUITE_P(Languages, SkinGaugeScreenshotTest, ::testing::Values("en", "ja", "zh"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
