#include "match/presentation/fps.h"

#include <gtest/gtest.h>

#include "engine/time/time.h"
#include "engine/ui/ui_test_support.h"

namespace {

using engine::testing::UiWorld;

class FpsTest : public ::testing::Test {
  protected:
    FpsTest() {
        engine::Time::Reset();
        engine::Text& text =
            UiWorld::Element("FPS", canvas.transform(), {100, 40}).gameObject().AddComponent<engine::Text>();
        fps = &text.gameObject().AddComponent<FPS>();
        fps->m_fps = &text;
    }
    ~FpsTest() override { engine::Time::Reset(); }

    UiWorld world;
    engine::Canvas& canvas = world.MakeCanvas("Canvas");
    FPS* fps = nullptr;
};

TEST_F(FpsTest, TheReadoutChangesOnlyOnEveryTenthFrameAndShowsTheTruncatedRateOfThatFrame) {
    struct Step {
        float seconds;  // the frame's length
        int frames;     // how many such frames
    };
    const Step steps[] = {{0.015625f, 12}, {0.021f, 8}, {0.0125f, 14}, {0.025f, 10}};
    std::vector<std::pair<int64_t, std::string>> changes;
    for (const Step& step : steps) {
        for (int i = 0; i < step.frames; ++i) {
            world.loop.Frame(step.seconds);
            if (changes.empty() || changes.back().second != fps->m_fps->text()) {
                changes.emplace_back(engine::Time::FrameCount(), fps->m_fps->text());
            }
        }
    }
    // 1 / 0.021 = 47.6 reads 47.
    const std::vector<std::pair<int64_t, std::string>> expected = {
        {1, ""}, {10, "64"}, {20, "47"}, {30, "80"}, {40, "40"}};
    EXPECT_EQ(changes, expected);
}

TEST_F(FpsTest, ASlowedGameStillReadsItsRealFrameRate) {
    engine::Time::SetTimeScale(0.001f);
    for (int i = 0; i < 20; ++i)
        world.loop.Frame(0.02f);
    EXPECT_EQ(fps->m_fps->text(), "50");
}

}  // namespace
