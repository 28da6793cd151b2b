/*
 * Runs the controller in a real scene and loop and reads its direction after each frame. The
 * fixture makes one object with the component, so the first frame both starts it and turns it
 * once; later expectations are measured from there. Time is reset around each test because the
 * clock is shared.
 */
#include "match/ai/debug_ai_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/loop/loop.h"
#include "engine/time/time.h"

namespace {

using engine::Vector3;

class DebugAIControllerTest : public ::testing::Test {
  protected:
    DebugAIControllerTest() { engine::Time::Reset(); }
    ~DebugAIControllerTest() override { engine::Time::Reset(); }

    void Frame() { loop.Frame(1.0f / 60); }
    // The heading in the ground plane, degrees.
    float Heading() const {
        const Vector3& d = input->Direction();
        return std::atan2(d.z, d.x) * 180.0f / 3.14159265f;
    }

    engine::Scene scene;
    engine::Loop loop{scene};
    // Declared after scene and loop, as members are built in order and the object needs them.
    DebugAIController* input = &engine::GameObject::Create("Circler").AddComponent<DebugAIController>();
};

TEST_F(DebugAIControllerTest, StartsAtASmallSlantAndTurnsOneDegreeAboutTheVerticalEveryFrame) {
    Frame();  // started, then its first turn
    const Vector3 first = input->Direction();
    EXPECT_NEAR(first.y, DebugAIController::StartComponent, 1e-6f);
    EXPECT_NEAR(std::hypot(first.x, first.z), std::sqrt(2.0f) * DebugAIController::StartComponent, 1e-6f);
    float heading = Heading();
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
        float turned = std::abs(Heading() - heading);
        // Headings jump between 180 and -180: from 179.5 to -179.5 reads as 359 and counts as 1.
        turned = std::min(turned, 360 - turned);
        EXPECT_NEAR(turned, DebugAIController::DegreesPerFrame, 1e-3f);
        heading = Heading();
    }
    // A whole circle in 360 frames, at the same slow steering.
    for (int frame = 0; frame < 360 - 10; ++frame) Frame();
    const Vector3 round = input->Direction();
    EXPECT_NEAR(round.x, first.x, 1e-4f);
    EXPECT_NEAR(round.y, first.y, 1e-6f);
    EXPECT_NEAR(round.z, first.z, 1e-4f);
}

}  // namespace
