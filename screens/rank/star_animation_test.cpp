/*
 * Checks the local flight of a star by stepping frames and comparing its position and arrival
 * count with the 0.35 s burst and the 0.6 s total.
 */
#include "screens/rank/star_animation.h"

#include <gtest/gtest.h>

#include "engine/random/random.h"
#include "screens/widgets/widget_test_support.h"

namespace {

using engine::testing::UiWorld;
using widgets_testing::WidgetWorld;

// A star on the canvas, flying with the tweens running; frames are 1/60 s.
class StarAnimationTest : public ::testing::Test {
protected:
    StarAnimationTest() {
        // A fixed seed makes the random burst the same on each run.
        engine::Random::InitState(7);
        star = &UiWorld::Element("Star", world.canvas.transform(), {40, 40}).gameObject().AddComponent<StarAnimation>();
        star->OnComplete.AddListener([this] { ++arrivals; });
    }
    engine::Vector3 At() const { return star->transform().localPosition(); }

    WidgetWorld world;
    StarAnimation* star = nullptr;
    int arrivals = 0;
};

TEST_F(StarAnimationTest, AStarWhoseGoalIsItsStartStillBurstsOutAndArrivesAfterBothFlights) {
    const engine::Vector3 start{100, -50, 0};
    star->PlayLocal(start, start);
    // Watches the object's lifetime, because the raw star pointer cannot tell that the star was
    // destroyed.
    engine::Ref<StarAnimation> alive(star);
    world.ui.Frames(21);  // the burst is over after 0.35 s
    // Goal and start coincide here, so a distance above zero can come only from the burst.
    const float out = glm::length(At() - start);
    EXPECT_GT(out, 0.0f);
    EXPECT_LE(out, star->startCircleDistance);
    world.ui.Frames(14);  // 0.583 s
    EXPECT_EQ(arrivals, 0);
    // That makes 37 frames, or 0.617 s. Frame 36 would fall on the 0.6 s boundary itself, where
    // rounding decides.
    world.ui.Frames(2);  // past 0.6 s
    EXPECT_EQ(arrivals, 1);
    world.ui.Frame();
    EXPECT_FALSE(alive);  // the star is gone
}

TEST_F(StarAnimationTest, BurstsStayWithinTheAuthoredDistanceAndTheFlightEndsAtTheGoal) {
    star->startCircleDistance = 30;
    const engine::Vector3 goal{-200, 300, 0};
    engine::Vector3 arrivedAt{0};
    // The position is taken inside the event, while the star still exists; after the frames have
    // run it may be gone.
    star->OnComplete.AddListener([&] { arrivedAt = At(); });
    star->PlayLocal({0, 0, 0}, goal);
    world.ui.Frames(21);
    EXPECT_LE(glm::length(At()), 30.0f);
    world.ui.Frames(16);
    EXPECT_EQ(arrivals, 1);
    EXPECT_NEAR(glm::length(arrivedAt - goal), 0.0f, 1e-3f);
}

}  // namespace
