#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/allocation_counter.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/ui_test_support.h"

namespace engine {
namespace {

using testing::UiWorld;

TEST(UiSystemTest, AScreenOfAHundredWidgetsAndTwentyTextsDrawsInAFewCalls) {
    UiWorld world;
    testing::WidgetScreen screen = testing::BuildWidgetScreen(world, 100, 20);
    ASSERT_EQ(screen.images.size(), 100u);
    ASSERT_EQ(screen.texts.size(), 20u);
    world.Frame();
    // Images and glyphs share one texture, so the whole screen is one batch.
    EXPECT_LE(world.renderer.stats().canvasDrawCalls, 10);
    EXPECT_EQ(world.renderer.stats().canvasDrawCalls, 1);
    // A picture from another texture in the middle breaks the batch in three.
    RawImage& picture =
        UiWorld::Element("Picture", screen.canvas->transform(), {64, 64}).gameObject().AddComponent<RawImage>();
    picture.SetTexture(std::make_shared<RenderTexture>(8, 8));
    picture.transform().SetSiblingIndex(3);
    world.Frame();
    EXPECT_EQ(world.renderer.stats().canvasDrawCalls, 3);
}

TEST(UiSystemTest, AModelUnderAnElementDrawsInItsPlaceOverAFreshDepthBuffer) {
    UiWorld world;
    Canvas& canvas = world.MakeCanvas("Canvas");
    UiWorld::MakeImage("Tile", canvas.transform(), {100, 100});
    GameObject& model = CreateMeshObject("Model", Meshes::Sphere(), Material::Create(ShaderKind::Lit),
                                         &canvas.transform().GetChild(0)->transform());
    model.transform().SetLocalScale(Vector3(60));
    model.transform().SetLocalPosition({0, 0, -50});
    UiWorld::MakeImage("Badge", canvas.transform(), {20, 20});
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.AddComponent<Camera>();
    world.Frame();
    const RenderStats& stats = world.renderer.stats();
    EXPECT_EQ(stats.meshDrawCalls, 1);    // once, in the canvas, not again by the camera
    EXPECT_EQ(stats.canvasDrawCalls, 2);  // the tile before it, the badge after it
}

TEST(UiSystemTest, ANoticeShowsWhileNothingDrawsOnTheScreen) {
    UiWorld world;
    world.MakeCanvas("Empty");
    world.Frame();
    EXPECT_EQ(world.renderer.stats().canvasDrawCalls, 1);
    GameObject::Create("Camera").AddComponent<Camera>();
    world.Frame();
    EXPECT_EQ(world.renderer.stats().canvasDrawCalls, 0);
}

// A steady frame of a screen, with the pointer held on it, a particle effect, a trail and a few meshes,
// allocates nothing on the heap.
TEST(UiSystemTest, ASteadyFrameAllocatesNothing) {
    UiWorld world;
    testing::WidgetScreen screen = testing::BuildWidgetScreen(world, 100, 20);
    world.MakeEventSystem();
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>();
    for (int i = 0; i < 3; ++i) {
        CreateMeshObject("Ball", Meshes::Sphere(), Material::Create(ShaderKind::Lit))
            .transform()
            .SetPosition({static_cast<float>(i), 0, 0});
    }
    GameObject& sparks = GameObject::Create("Sparks");
    auto& particles = sparks.AddComponent<ParticleSystem>();
    particles.rateOverTime = 30;
    GameObject& wheel = GameObject::Create("Wheel");
    auto& trail = wheel.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    Input::FeedPointerDown({270, 300});
    world.Frames(120);  // warm up: caches, glyphs, buffers and a full trail
    testing::AllocationCounter::Start();
    for (int i = 0; i < 30; ++i) {
        wheel.transform().SetPosition({static_cast<float>(i) * 0.5f, 0, 0});
        world.Frame();
    }
    const long allocations = testing::AllocationCounter::Stop();
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(particles.particleCount(), 0);
    EXPECT_GT(trail.positionCount(), 0);
    Input::FeedPointerUp({270, 300});
    world.Frame();
    (void)screen;
}

}  // namespace
}  // namespace engine
