#pragma once

// For the match displays' tests: the small match scene of the characters' tests with the human, optionally the
// match rules with that many bots, and the game's match displays built under a canvas beside it. One frame is one
// physics step of 0.02 s. Header only.

#include <string>

#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "framework/stage/stage_score_manager.h"
#include "framework/storage/player_prefs.h"
#include "game/screens/ingame_screen.h"
#include "match/actors/actors_test_support.h"
#include "match/ai/ai_input_wrapper.h"
#include "match/flow/lang_localizer.h"
#include "match/rules/game_rule_controller.h"
#include "screens/ingame/count_down_ui.h"
#include "screens/ingame/in_game_ui.h"
#include "screens/ingame/ingame_praise_popup.h"
#include "screens/ingame/success_ui.h"
#include "sdk/sdk_config.h"
#include "sdk/stand_ins.h"
#include "services/ads/ad_manager.h"
#include "services/analytics/analytics_manager.h"

namespace ingame_testing {

using S = StateManager;

class InGameWorld {
  public:
    // returning: the player has played before, so the clock shows. opponents: with more than 0, the match rules
    // make that many bots each match; with 0 there are no match rules and the human is alone.
    explicit InGameWorld(bool returning = true, int opponents = 0) {
        LangLocalizer::ResetForTests();
        human = &match.Character(BallHolderController::HumanName);
        if (returning)
            Corvane::StageSystem::StageScoreManager::Default().StartStage(ScoreManager::AllMatchesStage);
        if (opponents > 0) {
            rules = &match.rules->gameObject().AddComponent<GameRuleController>();
            rules->defaultEnemyNum = opponents;
            rules->player = human;
            rules->EnemyTemplate = [](engine::Transform* parent) -> engine::GameObject& {
                return CharacterPrefabs::Character(parent, "Enemy", [](engine::GameObject& o) -> ISnowBallInput& {
                    return o.AddComponent<AIInputWrapper>();
                });
            };
        }
        engine::RectTransform& canvas = engine::RectTransform::Create("Canvas");
        BuildInGameScreens(canvas, human->gameObject());
        match.Steps(1);  // the displays start
        hud = &InGameUI::Instance();
        countDown = &CountDownUI::Instance();
        success = canvas.Find("SuccessUI")->gameObject().GetComponent<SuccessUI>();
    }
    ~InGameWorld() {
        if (adsStarted) {
            Corvane::Ads::AdManager::ConsentDecidedCheck() = nullptr;
            sdk::StandIns::ResetAll();
            sdk::SdkConfig::Reset();
            Corvane::Analytics::AnalyticsManager::ResetInstance();
        }
        LangLocalizer::ResetForTests();
    }

    // The ad service with consent decided and the ad-mediation stand-in answering on the main thread: ready at
    // once, loading at once, an ad shown for AdSeconds of real time; `adMediation` overrides those settings of
    // sdk.json (such as "rewarded_watch" or "fill_rate"). Runs until both ad types are loaded, or
    // for 15 s when they cannot be.
    static constexpr float AdSeconds = 1.0f;
    void StartAds(const engine::Json& adMediation = engine::Json::object()) {
        engine::Json settings = {
            {"init_seconds", 0}, {"load_seconds", 0}, {"show_seconds", AdSeconds}, {"answer_thread", "main"}};
        settings.update(adMediation);
        sdk::SdkConfig::UseSettings({{"ad_mediation", settings}});
        adsStarted = true;
        Corvane::Ads::AdManager::ConsentDecidedCheck() = [] { return true; };
        Corvane::Ads::AdManager& ads = Corvane::Ads::AdManager::Instance();
        ads.usesBanner = false;
        ads.InitAdMediation();
        for (int i = 0; i < 10 && !ads.IsInitedAdMediation(); ++i)
            Steps(1);
        ads.InitAdUnits();
        // The load routine asks for each ad type in turn; without fill it keeps failing.
        for (int i = 0; i < 15 * 50 && !(ads.IsRewardBasedVideoLoaded() && ads.IsInterstitialLoaded()); ++i)
            Steps(1);
    }

    template <typename T>
    static void Tune(const char* key, T value) {
        actors_testing::MatchScene::Tune(key, value);
    }

    static void Shift(S::State& state) { S::Instance().ShiftTo(state); }
    // From the title to the countdown.
    static void ToCountDown() {
        for (auto* s : {&S::Title, &S::Matching, &S::CountDown})
            Shift(*s);
    }
    // From the title straight into the match, as the countdown would.
    static void ToGame() {
        ToCountDown();
        Shift(S::Game);
    }

    void Steps(int n) { match.Steps(n); }
    // Frames of 0.02 s of real time each, whatever the time scale.
    void RealSeconds(float s) { match.Seconds(s); }

    static bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }
    template <typename C>
    static bool Shown(const C* component) {
        return component && component->gameObject().activeInHierarchy();
    }

    bool adsStarted = false;
    actors_testing::MatchScene match;
    BallHolderController* human = nullptr;
    GameRuleController* rules = nullptr;
    InGameUI* hud = nullptr;
    CountDownUI* countDown = nullptr;
    SuccessUI* success = nullptr;
};

}  // namespace ingame_testing
