#include "engine/window/window_driver.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/window/offscreen_test_support.h"

namespace engine {
namespace {

// Hears the application's pause and resume as every component does.
class PauseListener : public Component {
  public:
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

class WindowDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::Reset();
        window = testing::OpenOffscreenWindow(32, 32, &why);
        if (!window) {
            GTEST_SKIP() << "no offscreen window: " << why;
        }
        listener = &GameObject::Create("Listener").AddComponent<PauseListener>();
    }
    void TearDown() override { Platform::Reset(); }

    // What the desktop sends when the window goes to the background or comes back.
    static void Send(SDL_WindowEventID event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(event);
        SDL_PushEvent(&e);
    }
    // One frame as the program runs it in a window: events first, then the frame.
    void RunFrame() { RunWindowed(loop, *window, 1); }

    std::string why;
    std::unique_ptr<Window> window;
    Scene scene;
    Loop loop{scene};
    PauseListener* listener = nullptr;
};

TEST_F(WindowDriverTest, LosingTheFocusOrBeingMinimisedPausesTheApplicationUntilTheWindowIsBack) {
    RunFrame();
    EXPECT_TRUE(listener->heard.empty()) << "a window in front runs";

    Send(SDL_WINDOWEVENT_FOCUS_LOST);
    RunFrame();
    RunFrame();
    EXPECT_EQ(listener->heard, std::vector<bool>{true}) << "paused once, however many frames pass";
    Send(SDL_WINDOWEVENT_FOCUS_GAINED);
    RunFrame();
    EXPECT_EQ(listener->heard, (std::vector<bool>{true, false}));

    listener->heard.clear();
    Send(SDL_WINDOWEVENT_MINIMIZED);
    RunFrame();
    EXPECT_EQ(listener->heard, std::vector<bool>{true});
    Send(SDL_WINDOWEVENT_RESTORED);
    RunFrame();
    EXPECT_EQ(listener->heard, (std::vector<bool>{true, false}));

    // Minimised and without the focus, it stays paused until both are undone.
    listener->heard.clear();
    Send(SDL_WINDOWEVENT_FOCUS_LOST);
    Send(SDL_WINDOWEVENT_MINIMIZED);
    RunFrame();
    Send(SDL_WINDOWEVENT_RESTORED);
    RunFrame();
    EXPECT_EQ(listener->heard, std::vector<bool>{true});
    Send(SDL_WINDOWEVENT_FOCUS_GAINED);
    RunFrame();
    EXPECT_EQ(listener->heard, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace engine
