/*
 * Checks the marker's geometry alone, then its behaviour in a scene with a camera, a human at the
 * origin and a bot 30 m ahead. The scene tests place a ball by hand, bind it through Init, call
 * UpdatePosition once and read the image and the marker's transform. No physics step runs between
 * placing the ball and that call, so the positions are exact.
 */
#include "match/actors/snow_ball_guide.h"

#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "match/actors/actors_test_support.h"

namespace {

using actors_testing::MatchScene;
using engine::Vector2;
using engine::Vector3;

TEST(SnowBallGuideTest, TheSegmentTestMeasuresFromTheNearestPointOfTheSegment) {
    struct Case {
        Vector2 p;
        bool near;
    };
    // The segment lies along x and the radius is 1, so the expected distances can be read off: (5,
    // 0.5) is 0.5 from the middle, and (-0.5, 0.5) is about 0.71 from the start.
    const Vector2 a{0, 0};
    const Vector2 b{10, 0};
    const Case cases[] = {
        {{5, 0.5f}, true},      // beside the middle
        {{5, -1.5f}, false},    // too far beside it
        {{-0.5f, 0.5f}, true},  // behind the start, near it
        {{-1.2f, 0}, false},    // behind the start, too far
        {{10.8f, 0}, true},     // past the end, near it
        {{11.5f, 0}, false},    // past the end, too far
        {{5, 1}, false},        // exactly at the radius is outside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SnowBallGuide::IsLineIntersectedCircle(a, b, c.p, 1), c.near) << c.p.x << ", " << c.p.y;
    }
    // Equal ends skip the projection: the point is 0.5 away here and 2 away in the next check.
    EXPECT_TRUE(SnowBallGuide::IsLineIntersectedCircle({2, 2}, {2, 2}, {2.5f, 2}, 1)) << "a point";
    EXPECT_FALSE(SnowBallGuide::IsLineIntersectedCircle({2, 2}, {2, 2}, {4, 2}, 1));
}

class SnowBallGuideScene : public ::testing::Test {
  protected:
    SnowBallGuideScene() {
        // Must come before Init, which copies this setting into the image object's active state.
        MatchScene::Tune("enable_level_setting", true);
        auto& cameraObject = engine::GameObject::Create("HudCamera");
        cameraObject.transform().SetPosition({0, 10, -10});
        cameraObject.transform().LookAt(Vector3(0));
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        human = &match.Character(BallHolderController::HumanName, {0, 0, 0});
        bot = &match.Character("Bot", {0, 0, 30});
        auto& marker = engine::GameObject::Create<engine::RectTransform>("Caution");
        guide = &marker.AddComponent<SnowBallGuide>();
        guide->camera = &camera;
        auto& image = engine::GameObject::Create<engine::RectTransform>("Image", &marker.transform());
        guide->cationImage = &image.AddComponent<engine::Image>();
        match.StartGame();
        match.Steps(1);
    }

    // The bot's ball, flying free at position along direction (metres per step).
    SnowBall& Flying(Vector3 position, Vector3 direction) {
        // The ball keeps its owner when the anchor is cleared; without an owner UpdatePosition
        // would park the marker instead of testing the path.
        SnowBall& ball = match.GiveBall(*bot, 1.0f);
        ball.HolderAnchor.Reset();
        ball.transform().SetPosition(position);
        ball.SetAccelDirection(direction);
        guide->Init(ball);
        return ball;
    }

    engine::Image& Image() { return *guide->cationImage; }

    MatchScene match;
    BallHolderController* human = nullptr;
    BallHolderController* bot = nullptr;
    SnowBallGuide* guide = nullptr;
};

TEST_F(SnowBallGuideScene, ABallHeadingAtTheHumanFromOffScreenShowsTheMarkerClampedToTheEdge) {
    // At 1 m per step the tested stretch runs from x = 7 to x = -8, straight through the human.
    // The distance is about 12.01 m, so the scale comes to about 1.9.
    Flying({12, 0.5f, 0}, {-1, 0, 0});
    guide->UpdatePosition();
    EXPECT_TRUE(Image().enabled());
    EXPECT_TRUE(Image().gameObject().activeSelf()) << "shown under the level layout";
    const Vector3 at = guide->transform().position();
    const float w = static_cast<float>(engine::Platform::Values().screenWidth);
    const float h = static_cast<float>(engine::Platform::Values().screenHeight);
    EXPECT_FLOAT_EQ(at.x, w);
    EXPECT_GE(at.y, 0.1f * h);
    EXPECT_LE(at.y, 0.9f * h);
    // Nearer balls give bigger markers: (50 - distance) x 0.05.
    const float distance = engine::math::Distance(Vector3(12, 0.5f, 0), Vector3(0));
    EXPECT_NEAR(Image().transform().localScale().x, (50 - distance) * 0.05f, 1e-4f);
    // To the right of the screen the marker turns to point right: a negative turn about z.
    EXPECT_GT(guide->transform().eulerAngles().z, 180.0f);
}

TEST_F(SnowBallGuideScene, TheMarkerStepsAsideWhileTheBallIsOnScreen) {
    // The stretch from z = 2 to z = -13 still crosses the human, so the image stays enabled; only
    // the marker's position takes it out of sight.
    Flying({0, 0.5f, 7}, {0, 0, -1});
    guide->UpdatePosition();
    EXPECT_TRUE(Image().enabled());
    EXPECT_EQ(guide->transform().position(), Vector3(SnowBallGuide::kOnScreen, SnowBallGuide::kOnScreen, 0));
}

TEST_F(SnowBallGuideScene, ABallPassingFarFromTheHumanOrOwnedByItShowsNoMarker) {
    // The tested stretch keeps x = 12 and runs from z = 5 to z = 20, so its nearest point is 13 m
    // from the human.
    Flying({12, 0.5f, 0}, {0, 0, 1});
    guide->UpdatePosition();
    EXPECT_FALSE(Image().enabled());
    EXPECT_EQ(Image().transform().localScale(), Vector3(0));

    // This course would raise the marker for a bot's ball; here ownership alone rules it out.
    SnowBall& own = match.GiveBall(*human, 1.0f);
    own.HolderAnchor.Reset();
    own.transform().SetPosition({12, 0.5f, 0});
    own.SetAccelDirection({-1, 0, 0});
    guide->Init(own);
    guide->UpdatePosition();
    EXPECT_FALSE(Image().enabled());
}

TEST_F(SnowBallGuideScene, AMarkerWhoseBallCrashedIsParked) {
    SnowBall& ball = Flying({12, 0.5f, 0}, {-1, 0, 0});
    // A crashed ball goes back to its pool and is not destroyed, so it is the lost owner that
    // parks the marker.
    ball.Crash(false);
    guide->UpdatePosition();
    EXPECT_EQ(guide->transform().position(), Vector3(SnowBallGuide::kParked));
}

}  // namespace
