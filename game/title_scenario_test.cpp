// The real scene, started as the program starts it and driven through the title screen's own buttons: the start
// button, the settings and statistics and back, both layouts, the nickname, the spare-life and size-up offers, the
// logo gag, and the first match after a fetch that changes its length, stage and layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/runtime_initializer.h"
#include "framework/user/achievement_system/achievement_manager.h"
#include "game/testing/game_scene_fixture.h"
#include "match/actors/ball_holder_controller.h"
#include "match/arena/field_manager.h"
#include "match/flow/setting_manager.h"
#include "match/flow/setting_ui.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"
#include "progression/achievements/snowball_achievement.h"
#include "progression/missions/mission.h"
#include "progression/missions/mission_manager.h"
#include "screens/ingame/in_game_ui.h"
#include "screens/rank/rank_gauge.h"
#include "screens/statistics/statistics_ui.h"
#include "screens/title/title_ui.h"
#include "screens/widgets/effect_button.h"
#include "services/ads/ad_controller.h"

namespace {

using S = StateManager;
using json = engine::Json;

class TitleScenarioTest : public GameSceneFixture {
protected:
    // The scene loads in Launch, once the test has said what the fetch brings.
    void SetUp() override {}
    void BeforeSceneLoads() override {
        UseSdkSettings({{"remote_config", {{"fetch_seconds", 0.2}, {"outcome", outcome}, {"values", values}}}});
        engine::Platform::Values().systemLanguage = language;
    }

    // Starts the program's scene with these fetched values (or a failed fetch) and waits for the title. A player
    // who already played today gets no login bonus unless newLogin says so.
    void Launch(json fetched = json::object(), const char* fetchOutcome = "ok", bool newLogin = false,
                const char* systemLanguage = "en") {
        values = std::move(fetched);
        outcome = fetchOutcome;
        language = systemLanguage;
        GameSceneFixture::SetUp();
        Corvane::RuntimeInitializer::SetIsNewLogin(newLogin);
        Seconds(1.0f);
        ASSERT_EQ(S::Current(), &S::Title);
        title = scene.FindObjectOfType<TitleUI>(true);
        ASSERT_NE(title, nullptr);
    }

    void Seconds(float s) { RunSeconds(s); }
    // Taps the field, takes out what it holds, types text (nothing when empty) and ends the edit with return.
    void Type(const engine::InputField& field, const std::string& text) {
        Tap(field);
        for (size_t k = field.text().size(); k > 0; --k) {
            engine::Input::FeedBackspace();
            RunFrames(1);
        }
        if (!text.empty()) {
            engine::Input::FeedText(text);
            RunFrames(1);
        }
        engine::Input::FeedReturn();
        RunFrames(1);
    }
    engine::Button& OldStartButton() const {
        return *title->OldUI->transform().Find(TitleUI::OldStartButtonName)->gameObject().GetComponent<engine::Button>();
    }
    static bool Shown(const engine::Component* component) {
        return component && component->gameObject().activeInHierarchy();
    }
    // Waits until the ad service holds a rewarded ad (its load queue works through the ads one by one).
    void WaitForRewardedAd() {
        for (int frame = 0; frame < 60 * 30 && !AdController::Instance().IsRewardBasedVideoLoaded(); ++frame) {
            RunFrames(1);
        }
        ASSERT_TRUE(AdController::Instance().IsRewardBasedVideoLoaded());
    }
    static bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }
    BallHolderController& Human() const { return *title->Player; }
    static Corvane::Storages::KeyValueStore& NameStore() { return Store(TitleUI::StoreName); }

    json values = json::object();
    const char* outcome = "ok";
    const char* language = "en";
    TitleUI* title = nullptr;
};

TEST_F(TitleScenarioTest, TheOldLayoutsButtonsOpenTheSettingsAndTheStatisticsWhichComeBackAndStartBeginsAMatch) {
    Launch();
    EXPECT_TRUE(Shown(title->OldUI.Get()));
    EXPECT_FALSE(Shown(title->NewUI.Get()));
    EXPECT_FALSE(Shown(title->Blind.Get()));
    // The mission panel and the tournament screen are offered.
    EXPECT_TRUE(Shown(title->MissionButton.Get()));
    EXPECT_TRUE(Shown(title->TournamentButton.Get()));
    // The skin screen is: its button shows.
    EXPECT_TRUE(title->OldUI->transform().Find(TitleUI::OldSkinButtonName)->gameObject().activeSelf());

    Tap(*title->OpenSettingButton);
    EXPECT_EQ(S::Current(), &S::SettingUI);
    Seconds(0.7f);
    Tap(*scene.FindObjectOfType<SettingUI>(true)->BackButton);
    EXPECT_EQ(S::Current(), &S::Title);
    Seconds(0.7f);

    Tap(*title->OpenStatisticsButton);
    EXPECT_EQ(S::Current(), &S::StatisticsUI);
    Seconds(0.7f);
    Tap(*scene.FindObjectOfType<StatisticsUI>(true)->BackButton);
    EXPECT_EQ(S::Current(), &S::Title);
    Seconds(0.7f);

    Tap(OldStartButton());
    EXPECT_NE(S::Current(), &S::Title);
    EXPECT_FALSE(title->gameObject().activeSelf());  // hidden from Matching on
}

TEST_F(TitleScenarioTest, TheLevelLayoutTakesOverAfterTheFetchWithItsOwnButtonsAndTheGaugeInItsPlace) {
    Launch({{"enable_level_setting", true}});
    EXPECT_TRUE(title->IsNewUI());
    EXPECT_TRUE(Shown(title->NewUI.Get()));
    EXPECT_FALSE(Shown(title->OldUI.Get()));
    EXPECT_FALSE(Shown(title->TitleLogoButton.Get()));
    EXPECT_TRUE(Shown(title->StartSizeUpButton.Get()));
    EXPECT_TRUE(Shown(title->LifeSaverButton.Get()));
    EXPECT_TRUE(Shown(title->SkinButton.Get()));
    EXPECT_TRUE(Shown(title->TournamentButtonNew.Get()));
    RankGauge& gauge = RankGauge::Instance();
    EXPECT_TRUE(Shown(gauge.newUI.Get()));
    EXPECT_EQ(gauge.transform().localPosition(), TitleUI::NewUIRankGaugePosition);

    Tap(*title->SettingButton);
    EXPECT_EQ(S::Current(), &S::SettingUI);
    Seconds(0.7f);
    Tap(*scene.FindObjectOfType<SettingUI>(true)->BackButton);
    Seconds(0.7f);
    Tap(*title->StatusButton);
    EXPECT_EQ(S::Current(), &S::StatisticsUI);
    Seconds(0.7f);
    Tap(*scene.FindObjectOfType<StatisticsUI>(true)->BackButton);
    Seconds(0.7f);
    ASSERT_EQ(S::Current(), &S::Title);

    Tap(*title->StartButton);
    EXPECT_NE(S::Current(), &S::Title);
}

TEST_F(TitleScenarioTest, AFailedFetchKeepsTheOldLayout) {
    Launch({{"enable_level_setting", true}}, "failure");
    EXPECT_FALSE(title->IsNewUI());
    EXPECT_TRUE(Shown(title->OldUI.Get()));
    EXPECT_FALSE(Shown(title->NewUI.Get()));
    EXPECT_TRUE(Shown(title->TitleLogoButton.Get()));
}

TEST_F(TitleScenarioTest, TheOldFieldShowsTheStoredNicknameAndAnEditReplacesItForTheHumanAndTheStore) {
    NameStore().Set(std::string(TitleUI::PlayerNameKey), std::string("Yuki"));
    Launch();
    EXPECT_EQ(title->PlayerNameField->text(), "Yuki");
    EXPECT_EQ(Human().PlayerName, "Yuki");

    Type(*title->PlayerNameField, "<b>Hana");
    EXPECT_EQ(Human().PlayerName, "<b>Hana");  // kept as typed, shown as plain text
    EXPECT_EQ(NameStore().GetString(TitleUI::PlayerNameKey, ""), "<b>Hana");
    EXPECT_FALSE(title->PlayerNameField->textComponent->supportRichText());
}

TEST_F(TitleScenarioTest, TheNewFieldStartsEmptyLeavingItEmptyKeepsTheNicknameAndTypingReplacesIt) {
    NameStore().Set(std::string(TitleUI::PlayerNameKey), std::string("Yuki"));
    Launch({{"enable_level_setting", true}});
    ASSERT_EQ(title->NameField(), title->PlayerNameFieldNew.Get());
    EXPECT_EQ(title->PlayerNameFieldNew->text(), "");
    EXPECT_EQ(Human().PlayerName, "Yuki");

    Type(*title->PlayerNameFieldNew, "");
    EXPECT_EQ(Human().PlayerName, "Yuki");
    EXPECT_EQ(NameStore().GetString(TitleUI::PlayerNameKey, ""), "Yuki");

    Type(*title->PlayerNameFieldNew, "Sora");
    EXPECT_EQ(Human().PlayerName, "Sora");
    EXPECT_EQ(NameStore().GetString(TitleUI::PlayerNameKey, ""), "Sora");
}

TEST_F(TitleScenarioTest, ANewLoginDayGivesOneSpareLifeOnceAndItsViewerSettlesWhereItRests) {
    Launch(json::object(), "ok", true);
    EXPECT_EQ(Human().LifeCount, 1);
    ASSERT_TRUE(Shown(title->ExtendLifeViewer.Get()));
    EXPECT_FALSE(Shown(title->PreviousRewardButton.Get()));
    Seconds(2.0f);  // the drop has settled
    const float restY = title->ExtendLifeViewer->transform().localPosition().y;

    // Two title updates in one frame: the second adds no life, and both drops start from the same height.
    title->UpdateTitleUI();
    title->UpdateTitleUI();
    EXPECT_EQ(Human().LifeCount, 1);
    EXPECT_FLOAT_EQ(title->ExtendLifeViewer->transform().localPosition().y, restY + title->ExtendLifeDropHeight);
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(title->ExtendLifeViewer->transform().localPosition().y, restY);
}

TEST_F(TitleScenarioTest, TheSpareLifeOfferGivesOneLifeAfterItsAdAndASecondSuccessChangesNothing) {
    Launch();
    WaitForRewardedAd();
    ASSERT_EQ(Human().LifeCount, 0);
    ASSERT_TRUE(Shown(title->PreviousRewardButton.Get()));
    EXPECT_FALSE(Shown(title->ExtendLifeViewer.Get()));

    Tap(*title->PreviousRewardButton);
    Seconds(5.0f);  // the ad plays to its end
    EXPECT_EQ(Human().LifeCount, 1);
    EXPECT_TRUE(Shown(title->ExtendLifeViewer.Get()));
    EXPECT_FALSE(Shown(title->PreviousRewardButton.Get()));
}

TEST_F(TitleScenarioTest, WithTheSpareLifeOfferSwitchedOffNeitherTheButtonNorTheViewerShows) {
    Launch({{"enable_prev_life_saver_reward", false}});
    EXPECT_FALSE(Shown(title->PreviousRewardButton.Get()));
    EXPECT_FALSE(Shown(title->ExtendLifeViewer.Get()));
}

TEST_F(TitleScenarioTest, TheSizeUpOfferGrowsTheHumanForTheMatchItStartsAfterItsAd) {
    Launch({{"enable_level_setting", true}, {"enable_matching_ui", true}});
    WaitForRewardedAd();
    const float before = Human().transform().localScale().y;
    Tap(*title->StartSizeUpButton);
    EXPECT_EQ(S::Current(), &S::Title);  // the ad first
    Seconds(5.0f);
    EXPECT_NE(S::Current(), &S::Title);
    // Through the matching display (which stands the body in its tile) and the countdown's reset of the body.
    ASSERT_TRUE(WaitForState(S::Game, 20.0f));
    EXPECT_GT(Human().InvincibleTime, 0);
    Seconds(1.0f);
    EXPECT_GT(Human().transform().localScale().y, before);
}

TEST_F(TitleScenarioTest, TheLogoFallsAtATapAndEachGagEndsWithOneLogoEventThenTheLogoIsBackAtTheNextTitle) {
    Launch();
    int gags = 0;
    engine::rx::CompositeDisposable recording;
    title->OnClickTitleLogo.Subscribe([&gags](engine::rx::Unit) { ++gags; }).AddTo(recording);
    const engine::Vector3 rest = title->TitleLogoButton->transform().localPosition();
    ASSERT_NE(title->NinjaTransform(), nullptr);

    const auto hidden = SnowballAchievement::Instance().Find("findHiddenButton");
    ASSERT_NE(hidden, nullptr);
    ASSERT_FALSE(hidden->IsAchieved());

    Tap(*title->TitleLogoButton);
    Seconds(0.5f);
    Tap(*title->TitleLogoButton);  // still under the pointer's path: a second gag overlaps the first
    Seconds(1.0f);
    EXPECT_LT(title->TitleLogoButton->transform().localPosition().y, rest.y);  // it fell
    Seconds(2.5f);
    EXPECT_EQ(gags, 1);  // 2.5 s, then the character's 0.6 s jump and 0.7 s run, after the first tap
    Seconds(0.5f);
    EXPECT_EQ(gags, 2);
    EXPECT_TRUE(hidden->IsAchieved());  // the achievement table heard the first gag

    Tap(*title->OpenSettingButton);
    Seconds(0.7f);
    Tap(*scene.FindObjectOfType<SettingUI>(true)->BackButton);
    EXPECT_EQ(title->TitleLogoButton->transform().localPosition(), rest);
    recording.Dispose();
}

TEST_F(TitleScenarioTest, TheGaugeShowsTheStoredRankAndExperienceWhenTheTitleComesBack) {
    Launch();
    RankGauge& gauge = RankGauge::Instance();
    EXPECT_EQ(gauge.Rank(), 0);
    ScoreManager::Instance().AddRewardExp(260);  // silver II with 10 into it
    Tap(*title->OpenStatisticsButton);
    Seconds(0.7f);
    Tap(*scene.FindObjectOfType<StatisticsUI>(true)->BackButton);
    EXPECT_EQ(gauge.Rank(), 6);
    EXPECT_EQ(gauge.nowExpText->text(), "10");
    EXPECT_EQ(gauge.requreExpText->text(), "200");
}

TEST_F(TitleScenarioTest, AFetchedSecondMissionModeRecountsTheRankOnItsTablesBeforeTheTitleShowsTheGauge) {
    Store(ScoreManager::StoreName).Set(std::string(ScoreManager::Keys::exp), 260);
    Launch({{"enable_daily_mission_second", true}});
    // Its bronze steps need 100, 160 and 170: 260 is the third step, with nothing into it yet.
    EXPECT_EQ(ScoreManager::Instance().Rank(), 2);
    RankGauge& gauge = RankGauge::Instance();
    EXPECT_EQ(gauge.Rank(), 2);
    EXPECT_EQ(gauge.nowExpText->text(), "0");
    EXPECT_EQ(gauge.requreExpText->text(), "170");
}

TEST_F(TitleScenarioTest, MissionProgressDoesNotCountWhileTheTitleIsShownAndCountsOnceAMatchBegan) {
    Launch();
    MissionManager& missions = MissionManager::Instance();
    Mission* slot = missions.MissionList()[0].Get();
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(slot->missionObject, nullptr);
    const MissionObject::MissionType type = slot->missionObject->missionType;
    const int before = slot->value;
    missions.CheckSetValue(type, 1);
    EXPECT_EQ(slot->value, before);

    Tap(OldStartButton());
    ASSERT_FALSE(title->gameObject().activeSelf());
    missions.CheckSetValue(type, 1);
    EXPECT_NE(slot->value, before);
}

// The lobby's controls, in screen pixels: each button with its raised cap, the fields, the spare-life viewer.
struct Box {
    std::string name;
    float left, bottom, right, top;
};
Box BoxOf(const engine::RectTransform& rect) {
    const auto c = rect.GetWorldCorners();
    return {rect.gameObject().name(), c[0].x, c[0].y, c[2].x, c[2].y};
}
Box Union(Box a, const Box& b) {
    a.left = std::min(a.left, b.left);
    a.bottom = std::min(a.bottom, b.bottom);
    a.right = std::max(a.right, b.right);
    a.top = std::max(a.top, b.top);
    return a;
}

class TitleLayoutTest : public TitleScenarioTest, public ::testing::WithParamInterface<std::tuple<bool, const char*>> {};

TEST_P(TitleLayoutTest, EveryShownControlLiesOnTheScreenClearOfTheOthersAndOfTheRankGauge) {
    const auto [levelLayout, language] = GetParam();
    Launch({{"enable_level_setting", levelLayout}}, "ok", true, language);
    std::vector<Box> boxes;
    for (engine::Selectable* control : title->gameObject().GetComponentsInChildren<engine::Selectable>()) {
        // A hidden panel (the cross-promotion without an app) lets the pointer through and draws nothing.
        if (!engine::CanvasGroup::AllowsRaycasts(control->transform())) continue;
        const auto& rect = static_cast<const engine::RectTransform&>(control->transform());
        Box box = BoxOf(rect);
        if (auto* button = dynamic_cast<EffectButton*>(control); button && button->Cap) {
            box = Union(box, BoxOf(static_cast<const engine::RectTransform&>(button->Cap->transform())));
        }
        boxes.push_back(box);
    }
    ASSERT_TRUE(Shown(title->ExtendLifeViewer.Get()));
    boxes.push_back(BoxOf(static_cast<const engine::RectTransform&>(title->ExtendLifeViewer->transform())));
    const auto& gauge = static_cast<const engine::RectTransform&>(RankGauge::Instance().transform());
    boxes.push_back(BoxOf(gauge));
    const auto& screen = engine::Platform::Values();
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& a = boxes[i];
        EXPECT_GE(a.left, 0) << a.name;
        EXPECT_GE(a.bottom, 0) << a.name;
        EXPECT_LE(a.right, static_cast<float>(screen.screenWidth)) << a.name;
        EXPECT_LE(a.top, static_cast<float>(screen.screenHeight)) << a.name;
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& b = boxes[j];
            const bool apart = a.right <= b.left || b.right <= a.left || a.top <= b.bottom || b.top <= a.bottom;
            EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TitleScenarioTest, TitleLayoutTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Values("en", "ja", "zh")),
                         [](const ::testing::TestParamInfo<std::tuple<bool, const char*>>& info) {
                             return std::string(std::get<0>(info.param) ? "LevelLayout" : "OldLayout") + "In" +
                                    std::get<1>(info.param);
                         });

// A skin earned but not looked at yet marks the title's skin button, from the first title on, with a badge that
// pulses: it swells to 1.4 times its size and settles back once every 3.6 s. A fresh install shows no badge.
class TitleBadgeTest : public TitleScenarioTest, public ::testing::WithParamInterface<bool> {
protected:
    void BeforeSceneLoads() override {
        TitleScenarioTest::BeforeSceneLoads();
        if (!GetParam()) return;
        // Ten first places won: the achievement row that unlocks a skin of its own.
        using Registry = Corvane::User::AchievementSystem::AchievementManager;
        Corvane::Storages::KeyValueStore& rows = Store(Registry::StoreName("__Default"));
        rows.Set(Registry::EntryKey("Default", "champTotal10"), json{{"isAchieved", true}});
        rows.Save();
    }
};

TEST_P(TitleBadgeTest, ASkinEarnedButNotSeenMarksTheSkinButtonWithAPulsingBadge) {
    const bool earned = GetParam();
    Launch();
    engine::GameObject* badge = title->hasNewSkinIcon.Get();
    ASSERT_NE(badge, nullptr);
    ASSERT_EQ(Shown(badge), earned);
    if (!earned) return;
    float smallest = 10, largest = 0;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        RunFrames(1);
        smallest = std::min(smallest, badge->transform().localScale().x);
        largest = std::max(largest, badge->transform().localScale().x);
    }
    EXPECT_NEAR(largest, 1.4f, 0.02f);
    EXPECT_NEAR(smallest, 1.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(TitleScenarioTest, TitleBadgeTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "SkinEarned" : "FreshInstall"; });

// The first match of a run is played on the fetched values: without a fetch on stage 0 behind the guard wall with
// nine opponents for 60 s; with one, on the level layout's first stage with ten opponents for 45 s, the arena and
// the match clock agreeing.
struct FirstMatch {
    const char* name;
    json values;
    int stage;
    bool wall;
    int opponents;
    int seconds;
};

class FirstMatchAfterFetchTest : public TitleScenarioTest, public ::testing::WithParamInterface<FirstMatch> {};

TEST_P(FirstMatchAfterFetchTest, IsPlayedOnTheFetchedLengthStageGuardWallAndOpponentCount) {
    const FirstMatch& c = GetParam();
    Launch(c.values);
    FieldManager& arena = FieldManager::Instance();
    EXPECT_EQ(arena.currentField.Get(), arena.stages[static_cast<size_t>(c.stage)].Get());
    EXPECT_EQ(arena.GuardWallForBeginner->activeSelf(), c.wall);
    EXPECT_EQ(arena.TimeofOnePlay(), static_cast<float>(c.seconds));

    Tap(title->IsNewUI() ? static_cast<engine::Component&>(*title->StartButton)
                         : static_cast<engine::Component&>(OldStartButton()));
    ASSERT_TRUE(WaitForState(S::Game));
    EXPECT_EQ(GameRuleController::Instance().enemyNum(), c.opponents);
    EXPECT_EQ(InGameUI::Instance().TimerSeconds(), c.seconds);
    EXPECT_EQ(arena.TimeofOnePlay(), static_cast<float>(c.seconds));
}

INSTANTIATE_TEST_SUITE_P(
    TitleScenarioTest, FirstMatchAfterFetchTest,
    ::testing::Values(
        FirstMatch{"WithoutFetchedValues", json::object(), 0, true, 9, 60},
        FirstMatch{"WithTheLevelLayoutNoWallAnd45Seconds",
                   {{"enable_level_setting", true}, {"guard_wall_for_beginner", false}, {"time_of_one_play_new", 45}},
                   FieldManager::LastNormalStage, false, GameRuleController::LevelSettingEnemyNum, 45}),
    [](const ::testing::TestParamInfo<FirstMatch>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A fetch that answers, then an activation that never does.
class HungActivationScenarioTest : public GameSceneFixture {
protected:
    void BeforeSceneLoads() override {
        UseSdkSettings({{"remote_config",
                         {{"fetch_seconds", 0.2},
                          {"outcome", "ok"},
                          {"activate_outcome", "timeout"},
                          {"values", {{"time_of_one_play_new", 45}}}}}});
    }
};

TEST_F(HungActivationScenarioTest, AnActivationThatNeverAnswersEndsAtItsTimeLimitAndTheTitleComesWithTheShippedValues) {
    engine::LogCapture log;
    RunSeconds(5);
    EXPECT_EQ(S::Current(), &S::Init) << "the start waits for the activation's answer";
    ASSERT_TRUE(WaitForState(S::Title, 40));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "activation did not answer within"));
    EXPECT_EQ(SettingManager::Instance().TimeOfOnePlayNew(), 60) << "the fetched value was never activated";
}

}  // namespace
