#pragma once

// For the match displays' tests: the small match scene of the characters' tests with the human, and the game's
// match displays built under a canvas beside it. One frame is one physics step of 0.02 s. Header only.

#include <string>

#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "framework/stage/stage_score_manager.h"
#include "framework/storage/player_prefs.h"
#include "game/screens/ingame_screen.h"
#include "match/actors/actors_test_support.h"
#include "match/flow/lang_localizer.h"
#include "screens/ingame/count_down_ui.h"
#include "screens/ingame/in_game_ui.h"
#include "screens/ingame/ingame_praise_popup.h"
#include "screens/ingame/success_ui.h"

namespace ingame_testing {

using S = StateManager;

class InGameWorld {
  public:
    // returning: the player has played before, so the clock shows.
    explicit InGameWorld(bool returning = true) {
        LangLocalizer::ResetForTests();
        human = &match.Character(BallHolderController::HumanName);
        if (returning)
            Corvane::StageSystem::StageScoreManager::Default().StartStage(ScoreManager::AllMatchesStage);
        engine::RectTransform& canvas = engine::RectTransform::Create("Canvas");
        BuildInGameScreens(canvas, human->gameObject());
        match.Steps(1);  // the displays start
        hud = &InGameUI::Instance();
        countDown = &CountDownUI::Instance();
        success = canvas.Find("SuccessUI")->gameObject().GetComponent<SuccessUI>();
    }
    ~InGameWorld() { LangLocalizer::ResetForTests(); }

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

    actors_testing::MatchScene match;
    BallHolderController* human = nullptr;
    InGameUI* hud = nullptr;
    CountDownUI* countDown = nullptr;
    SuccessUI* success = nullptr;
};

}  // namespace ingame_testing
