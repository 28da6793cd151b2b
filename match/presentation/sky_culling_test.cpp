#include "match/presentation/sky_culling.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_test_support.h"

namespace {

TEST(SkyCullingTest, TheSkyIsLeftOutOnlyWhileTheSeaFillsEveryCornerOfTheView) {
    struct Case {
        const char* view;
        engine::Vector3 position;
        float pitch;  // degrees down from level
        int width, height;
        bool skyDrawn;
    };
    // The sea as the scene lays it: 5 m under the floor, 400 m a side.
    const Case cases[] = {
        {"the title view", {0, 30, -27}, 48, 540, 960, false},
        {"the match view following a body at the arena's edge", {15, 25, -7}, 48, 540, 960, false},
        {"the title view in a landscape window", {0, 30, -27}, 48, 960, 540, false},
        {"a view towards the horizon", {0, 30, -27}, 12, 540, 960, true},
        {"the match view near the sea's far edge", {0, 25, 150}, 48, 540, 960, true},
        {"a view from under the water", {0, -8, 0}, 48, 540, 960, true},
    };
    for (const Case& c : cases) {
        engine::testing::UiWorld world(c.width, c.height);
        auto& object = engine::GameObject::Create("Main Camera");
        object.transform().SetPosition(c.position);
        object.transform().SetEulerAngles({c.pitch, 0, 0});
        auto& camera = object.AddComponent<engine::Camera>();
        camera.fieldOfView = 50;
        camera.clearFlags = engine::CameraClearFlags::Skybox;
        camera.skybox = std::make_shared<engine::Skybox>();
        auto& culling = object.AddComponent<SkyCulling>();
        culling.seaHeight = -5;
        culling.seaHalfSize = 200;
        world.loop.Frame(0.02f);
        EXPECT_EQ(camera.clearFlags == engine::CameraClearFlags::Skybox, c.skyDrawn) << c.view;
        // And back as the view turns up to the horizon.
        object.transform().SetEulerAngles({5, 0, 0});
        world.loop.Frame(0.02f);
        EXPECT_EQ(camera.clearFlags, engine::CameraClearFlags::Skybox) << c.view << ", turned up";
        engine::Destroy(&object);
        world.loop.Frame(0.02f);
    }
}

}  // namespace
