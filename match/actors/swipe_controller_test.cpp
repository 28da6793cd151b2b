/*
 * Feeds pointer events into a match scene and checks the resulting steering direction, the shot on
 * release, the arrow view and the direction marker. Each pointer helper feeds one event and then
 * runs one frame, so an expectation that follows sees the event already handled. Positions are
 * screen pixels; at the default sensitivity a drag of 100 adds a direction of length 1.
 */
#include "match/actors/swipe_controller.h"

#include <gtest/gtest.h>

#include "match/actors/actors_test_support.h"
#include "match/actors/input_director.h"
#include "match/actors/shoot_controller.h"
#include "match/actors/swipe_controller_view.h"

namespace {

using engine::Input;
using engine::Vector2;
using engine::Vector3;

class SwipeControllerTest : public ::testing::Test {
  protected:
    SwipeControllerTest() {
        human = &CharacterPrefabs::Character(
            match.rules, BallHolderController::HumanName,
            [](engine::GameObject& body) -> ISnowBallInput& { return body.AddComponent<SwipeController>(); });
        // The swipe has no shooting code of its own, so the tests that expect a shot on release
        // need this component.
        human->AddComponent<ShootController>();
        holder = human->GetComponent<BallHolderController>();
        swipe = human->GetComponent<SwipeController>();
        match.StartGame();
        match.Steps(1);
    }

    void Down(Vector2 at) {
        Input::FeedPointerDown(at);
        match.Steps(1);
    }
    void MoveTo(Vector2 at) {
        Input::FeedPointerMove(at);
        match.Steps(1);
    }
    void Up(Vector2 at) {
        Input::FeedPointerUp(at);
        match.Steps(1);
    }

    actors_testing::MatchScene match;
    engine::GameObject* human = nullptr;
    BallHolderController* holder = nullptr;
    SwipeController* swipe = nullptr;
};

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(SnowBallInputTest, ADirectionLongerThanOneIsShortenedToLengthOne) {
    engine::Scene scene;
    auto& input = engine::GameObject::Create("Input").AddComponent<ISnowBallInput>();
    // The length is 5, so the parts become 3 / 5 = 0.6 and 4 / 5 = 0.8.
    input.SetDirection({3, 0, 4});
    ExpectNear(input.Direction(), {0.6f, 0, 0.8f});
    // At length 0.5 the direction must stay as given: the limit shortens long directions but does
    // not stretch short ones.
    input.SetDirection({0.3f, 0, 0.4f});
    ExpectNear(input.Direction(), {0.3f, 0, 0.4f});
    input.Reset();
    ExpectNear(input.Direction(), Vector3(0));
}

TEST_F(SwipeControllerTest, DraggingAccumulatesUpToFullLengthAndThenOnlyTurns) {
    Down({100, 100});
    ExpectNear(swipe->Direction(), Vector3(0));
    MoveTo({150, 100});
    ExpectNear(swipe->Direction(), {0.5f, 0, 0});
    // Another 100 pixels add 1 to the 0.5 already there; the sum of 1.5 is cut to 1.
    MoveTo({250, 100});
    ExpectNear(swipe->Direction(), {1, 0, 0});
    // Screen up steers forward on the arena; past full length the drag only turns the direction.
    MoveTo({250, 200});
    // The drag adds (0, 0, 1) to (1, 0, 0); the sum has length sqrt(2) and is shortened back to 1.
    ExpectNear(swipe->Direction(), Vector3(1, 0, 1) / std::sqrt(2.0f));
}

TEST_F(SwipeControllerTest, LiftingTheFingerStopsSteeringAndShootsInTheSameFrame) {
    match.GiveBall(*holder, 0.6f);
    Down({100, 100});
    MoveTo({100, 160});
    // 60 pixels up give z = 0.6, which proves there was steering for the release to clear.
    ASSERT_GT(swipe->Direction().z, 0.5f);
    Up({100, 160});
    ExpectNear(swipe->Direction(), Vector3(0));
    EXPECT_FALSE(holder->heldBall) << "the ball was shot";
}

TEST_F(SwipeControllerTest, ATapShootsWithoutSteering) {
    SnowBall& ball = match.GiveBall(*holder, 0.6f);
    Down({300, 300});
    Up({300, 300});
    ExpectNear(swipe->Direction(), Vector3(0));
    EXPECT_FALSE(holder->heldBall);
    // An empty heldBall alone would not tell a shot ball from a dropped one; its acceleration
    // does.
    EXPECT_GT(engine::math::Magnitude(ball.AccelDirection()), 0);
}

TEST_F(SwipeControllerTest, ALockedInputIgnoresTouchesAndTheBodyStaysPut) {
    swipe->SetLocked(true);
    const Vector3 start = human->transform().position();
    Down({100, 100});
    // Unlocked, this drag of 100 pixels on both axes would steer at full length.
    MoveTo({200, 200});
    ExpectNear(swipe->Direction(), Vector3(0));
    match.Steps(5);
    EXPECT_NEAR(engine::math::Distance(human->transform().position(), start), 0, 1e-3f);
}

TEST_F(SwipeControllerTest, TheArrowTurnsToTheHeadingAndSlidesOutByTheLength) {
    auto& rig = engine::GameObject::Create<engine::RectTransform>("ArrowRig");
    auto* rigRect = static_cast<engine::RectTransform*>(&rig.transform());
    rigRect->SetSizeDelta({200, 40});
    auto& arrow = engine::GameObject::Create<engine::RectTransform>("Arrow", rigRect);
    auto& view = engine::GameObject::Create("View").AddComponent<SwipeControllerView>();
    view.input = swipe;
    view.arrawRig = rigRect;
    view.arraw = static_cast<engine::RectTransform*>(&arrow.transform());
    match.Steps(1);
    // With no direction yet, the rig rests pointing up the screen and the arrow sits at its
    // centre.
    EXPECT_NEAR(rigRect->localEulerAngles().z, 90, 1e-3f);
    ExpectNear(arrow.transform().localPosition(), Vector3(0));
    Down({100, 100});
    MoveTo({130, 130});  // (0.3, 0, 0.3)
    // The finger rests during this extra frame, so the direction holds and the view reads its
    // final value whichever component updates first.
    match.Steps(1);
    EXPECT_NEAR(rigRect->localEulerAngles().z, 45, 1e-3f);
    // The length is about 0.424, and half the rig's width is 100, so the arrow sits about 42.4
    // out.
    EXPECT_NEAR(arrow.transform().localPosition().x, 0.3f * std::sqrt(2.0f) * 200 * 0.5f, 1e-2f);
}

TEST_F(SwipeControllerTest, TheDirectionMarkerFacesTheSteeringInTheMatchAndTakesTheTitlePose) {
    auto& director = engine::GameObject::Create("Marker").AddComponent<InputDirector>();
    director.input = swipe;
    match.Steps(1);
    Down({100, 100});
    MoveTo({150, 100});
    match.Steps(1);
    ExpectNear(director.transform().forward(), {1, 0, 0});
    for (auto* s : {&StateManager::Success, &StateManager::Result, &StateManager::Back}) {
        StateManager::Instance().ShiftTo(*s);  // Back goes on to Title
    }
    // No frame is stepped after the shifts, so the marker must have its title yaw by the time the
    // last ShiftTo returns.
    EXPECT_NEAR(director.transform().eulerAngles().y, InputDirector::kTitleYaw, 1e-3f);
}

}  // namespace
