#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/loop/loop.h"
#include "engine/time/time.h"

namespace engine {
namespace {

// What a component sees of the pointer in each frame's Update.
struct PointerFrame {
    bool down;
    bool held;
    bool up;
    int touches;
    Vector2 position;
    bool operator==(const PointerFrame&) const = default;
};

std::vector<PointerFrame>* seen = nullptr;
std::vector<std::string>* typed = nullptr;

class PointerWatcher : public Component {
public:
    void Update() override {
        if (seen) {
            seen->push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                             Input::TouchCount(), Input::MousePosition()});
        }
        if (typed) {
            std::string keys = Input::InputString();
            if (Input::BackspaceDown())
                keys += "<bs>";
            if (Input::ReturnDown())
                keys += "<ret>";
            if (Input::BackKeyDown())
                keys += "<back>";
            typed->push_back(keys);
        }
    }
};

class InputTest : public ::testing::Test {
protected:
    InputTest() {
        loop.AddSystem(input);
        input.SetScript(&script);
        GameObject::Create("Watcher").AddComponent<PointerWatcher>();
        seen = &frames;
        typed = &keys;
    }
    ~InputTest() override {
        seen = nullptr;
        typed = nullptr;
    }

    Scene scene;
    Loop loop{scene};
    InputSystem input;
    InputScript script;
    std::vector<PointerFrame> frames;
    std::vector<std::string> keys;
};

TEST_F(InputTest, APressIsDownInItsFrameHeldUntilReleasedAndUpInTheReleaseFrame) {
    script.Press(2, {10, 20}).MoveTo(3, {15, 25}).Release(4, {18, 30});
    loop.RunFrames(5);
    const std::vector<PointerFrame> expected = {
        {false, false, false, 0, {0, 0}},  {true, true, false, 1, {10, 20}},   {false, true, false, 1, {15, 25}},
        {false, false, true, 1, {18, 30}}, {false, false, false, 0, {18, 30}},
    };
    EXPECT_EQ(frames, expected);
}

TEST_F(InputTest, AClickShorterThanAFrameReadsAsAPressThenARelease) {
    Input::FeedPointerDown({5, 5});
    Input::FeedPointerUp({5, 5});
    Input::FeedText("a");  // fed after the release, so it waits with it
    loop.RunFrames(3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_TRUE(frames[0].down);
    EXPECT_FALSE(frames[0].up);
    EXPECT_TRUE(frames[1].up);
    EXPECT_FALSE(frames[2].held || frames[2].down || frames[2].up);
    EXPECT_EQ(keys, (std::vector<std::string>{"", "a", ""}));
}

TEST_F(InputTest, AReleaseWithoutAPressIsDropped) {
    Input::FeedPointerUp({1, 1});
    loop.RunFrames(1);
    EXPECT_FALSE(frames[0].up);
    EXPECT_EQ(frames[0].touches, 0);
}

TEST_F(InputTest, AScriptedDragMovesInEqualStepsAndReleasesAfterward) {
    script.Drag(1, {0, 0}, {100, 50}, 4);
    loop.RunFrames(6);
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_TRUE(frames[0].down);
    EXPECT_EQ(frames[0].position, Vector2(0, 0));
    EXPECT_EQ(frames[2].position, Vector2(50, 25));
    EXPECT_EQ(frames[4].position, Vector2(100, 50));
    EXPECT_TRUE(frames[4].held);
    EXPECT_TRUE(frames[5].up);
    EXPECT_TRUE(script.Finished());
}

TEST_F(InputTest, AScriptedTapTextAndKeysArriveInTheirFrames) {
    script.Tap(2, {30, 40}).Text(3, "Yuki").Text(3, "雪").Backspace(4).Return(5).Back(6);
    loop.RunFrames(6);
    EXPECT_TRUE(frames[1].down);
    EXPECT_TRUE(frames[2].up);
    EXPECT_EQ(frames[2].position, Vector2(30, 40));
    EXPECT_EQ(keys, (std::vector<std::string>{"", "", "Yuki雪", "<bs>", "<ret>", "<back>"}));
}

TEST_F(InputTest, EventsScriptedDuringARunArriveInTheNextFrame) {
    loop.RunFrames(3);
    script.Tap(InputScript::NextFrame(), {7, 7});
    loop.RunFrames(2);
    EXPECT_TRUE(frames[3].down);
    EXPECT_TRUE(frames[4].up);
}

}  // namespace
}  // namespace engine
