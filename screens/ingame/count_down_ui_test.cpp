/*
 * Checks the countdown screen and the tutorial's moving finger in a small test world. Time is
 * advanced by chosen amounts, with checks a little before and a little after the moment a change
 * is due, so the timing is pinned without hitting an exact frame. The countdown tests shift the
 * state or press the close button and then look at which objects are shown; the finger test
 * compares positions with the curve's formula.
 */
#include "screens/ingame/count_down_ui.h"

#include <gtest/gtest.h>

#include <cmath>

#include "screens/ingame/ingame_test_support.h"
#include "screens/ingame/tutorial_movement.h"

namespace {

using ingame_testing::InGameWorld;
using S = StateManager;

bool Is(S::State& state) {
    return S::Instance().NowStateIs(state);
}

TEST(CountDownUITest, ReadyStandsTwoSecondsThenTheMatchStartsWithGoForASecond) {
    InGameWorld world;
    CountDownUI& ui = *world.countDown;
    EXPECT_FALSE(InGameWorld::Shown(&ui));
    InGameWorld::ToCountDown();
    EXPECT_TRUE(InGameWorld::Shown(ui.ReadyText.Get()));
    EXPECT_EQ(ui.textReady->text(), LangLocalizer::Loc("countdown.ready"));
    EXPECT_FALSE(InGameWorld::Shown(ui.GoText.Get()));
    EXPECT_FALSE(InGameWorld::Shown(ui.TutorialPopup.Get())) << "no tutorial with the default settings";
    EXPECT_TRUE(InGameWorld::Shown(ui.TutorialViewer.Get()));
    // 1.96 s is just short of the 2 s of "ready", and the next 0.06 s crosses it.
    world.RealSeconds(1.96f);
    EXPECT_TRUE(Is(S::CountDown));
    world.RealSeconds(0.06f);
    EXPECT_TRUE(Is(S::Game));
    EXPECT_FALSE(InGameWorld::Shown(ui.ReadyText.Get()));
    EXPECT_TRUE(InGameWorld::Shown(ui.GoText.Get()));
    // "Go" stands for 1 s, so the screen is still up after 0.9 s and gone after 1.1 s.
    world.RealSeconds(0.9f);
    EXPECT_TRUE(InGameWorld::Shown(&ui));
    world.RealSeconds(0.2f);
    EXPECT_FALSE(InGameWorld::Shown(&ui));
}

TEST(CountDownUITest, ANewPlayerClosesTheTutorialFirstAndTheCountdownStartsAfterTheCloseAnimation) {
    InGameWorld world(false);
    // The popup needs a play count below this value, so 1 lets in a count of 0.
    InGameWorld::Tune("play_count_to_show_detailed_tutorial", 1);
    CountDownUI& ui = *world.countDown;
    InGameWorld::ToCountDown();
    EXPECT_TRUE(InGameWorld::Shown(ui.TutorialPopup.Get()));
    EXPECT_FALSE(InGameWorld::Shown(ui.ReadyText.Get()));
    EXPECT_FALSE(InGameWorld::Shown(world.hud)) << "the HUD waits behind the tutorial";
    const float closeAfter = SettingManager::Instance().TimeToDisplayTutorialCloseButton();
    world.RealSeconds(closeAfter - 0.1f);
    EXPECT_FLOAT_EQ(ui.TutorialCloseButton->transform().localScale().x, 0);
    // Goes 0.6 s past the end of the wait, which covers the 0.5 s the button takes to grow.
    world.RealSeconds(0.7f);
    EXPECT_FLOAT_EQ(ui.TutorialCloseButton->transform().localScale().x, 1);
    world.RealSeconds(5);
    EXPECT_TRUE(Is(S::CountDown)) << "the popup waits to be closed";

    ui.TutorialCloseButton->onClick.Invoke();
    // The close animation takes 0.6 s: 0.56 s is before its end and 0.62 s after it.
    world.RealSeconds(0.56f);
    EXPECT_FALSE(InGameWorld::Shown(ui.ReadyText.Get()));
    world.RealSeconds(0.06f);
    EXPECT_TRUE(InGameWorld::Shown(ui.ReadyText.Get()));
    EXPECT_TRUE(InGameWorld::Shown(world.hud));
    EXPECT_FALSE(InGameWorld::Shown(ui.TutorialPopup.Get()));
    world.RealSeconds(2.02f);
    EXPECT_TRUE(Is(S::Game));
}

TEST(TutorialMovementTest, TheFingerTracesAFigureEightAndThePhaseWraps) {
    InGameWorld world;
    auto& hint = engine::GameObject::Create("Hint").AddComponent<TutorialMovement>();
    hint.Finger = &engine::GameObject::Create("Finger", &hint.transform()).transform();
    hint.animationSpeed = 0.5f;
    world.Steps(2);  // starts, then the first step
    // The phase is read back from the component, so the check doesn't depend on the length of a
    // step.
    const float t = hint.t;
    // Multiplying by the absolute value squares the sine but keeps its sign, so x stays between
    // -180 and 180.
    EXPECT_NEAR(hint.Finger->localPosition().x, std::sin(t) * std::abs(std::sin(t)) * 180, 1e-3f);
    EXPECT_NEAR(hint.Finger->localPosition().y, std::sin(2 * t) * 80, 1e-3f);
    world.Steps(20);
    EXPECT_GT(hint.t, 0);
    // The upper bound is one full turn.
    EXPECT_LE(hint.t, 2 * 3.14159275f);
}

}  // namespace
