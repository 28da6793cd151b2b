// The arena as drawn for real (OpenGL on the offscreen driver) in the real scene, seen from the match camera with
// the screens' canvases hidden: the snow floor with its seams, the ice sides, the sea round it fading into the sky's
// haze at the top, and the human's character with its shadow. A small golden image holds the picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/window/offscreen_test_support.h"
#include "game/testing/game_scene_fixture.h"
#include "match/flow/state_manager.h"
#include "match/rules/game_rule_controller.h"

namespace {

// A tenth of the phone screen: enough to see the parts and their seams, small enough to keep as a golden.
constexpr int kWidth = 54;
constexpr int kHeight = 96;
// The in-game view: its offset from the human's body at scale 1 (the rig stands at 0.7 of the authored offset),
// its pitch and its field of view.
const engine::Vector3 kMatchOffset = engine::Vector3(0, 25, -22) * 0.7f;
constexpr float kMatchPitch = 48;
constexpr float kMatchFieldOfView = 50;

class ArenaLookTest : public GameSceneFixture {
  protected:
    void SetUp() override {
        window = engine::testing::OpenOffscreenWindow(kWidth, kHeight, &why);
        if (!window)
            GTEST_SKIP() << "no offscreen OpenGL: " << why;
        GameSceneFixture::SetUp();
        if (engine::RenderSystem* headless = presentation.renderSystem())
            loop.RemoveSystem(*headless);
        renderer = std::make_unique<engine::RenderSystem>(scene, window->backend());
        loop.AddSystem(*renderer);
    }
    void TearDown() override {
        if (renderer)
            loop.RemoveSystem(*renderer);
        if (window)
            GameSceneFixture::TearDown();
    }

    std::string why;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::RenderSystem> renderer;
};

TEST_F(ArenaLookTest, TheArenaFromTheMatchCameraMatchesItsGoldenImage) {
    ASSERT_TRUE(WaitForState(StateManager::Title, 15));
    RunSeconds(1);
    if (engine::GameObject* canvas = engine::GameObject::Find("Canvas"))
        canvas->SetActive(false);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    engine::GameObject* human = engine::GameObject::Find("Player");
    ASSERT_NE(human, nullptr);
    camera->transform().SetPosition(human->transform().position() + kMatchOffset);
    camera->transform().SetEulerAngles({kMatchPitch, 0, 0});
    camera->fieldOfView = kMatchFieldOfView;
    RunFrames(2);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(window->backend().ReadPixels(rgba, w, h));
    ASSERT_EQ(w, kWidth);
    // The floor in the middle is snow (light), the bottom corners are sea (blue, darker), and at the top the far
    // water has turned into the sky's pale haze over the horizon.
    const engine::Color floor = engine::testing::PixelAt(rgba, w, kWidth / 2, kHeight * 3 / 4);
    const engine::Color sea = engine::testing::PixelAt(rgba, w, 1, kHeight - 2);
    const engine::Color horizon = engine::testing::PixelAt(rgba, w, 1, 1);
    EXPECT_GT(floor.r, 0.7f);
    EXPECT_GT(sea.b, sea.r + 0.2f);
    EXPECT_LT(sea.r, floor.r - 0.25f);
    EXPECT_GT(horizon.b, horizon.r);
    EXPECT_GT(horizon.r, sea.r + 0.2f);
    engine::testing::ExpectMatchesGolden(rgba, w, h, __FILE__, "arena_match_camera");
}

}  // namespace
