#include "match/presentation/cross_flare.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/window/offscreen_test_support.h"

namespace {

class CrossFlareTest : public ::testing::Test {
  protected:
    CrossFlareTest() { engine::Platform::Reset(); }
    ~CrossFlareTest() override { engine::Platform::Reset(); }

    CrossFlare& OnCamera() {
        auto& object = engine::GameObject::Create("Main Camera");
        auto& camera = object.AddComponent<engine::Camera>();
        camera.fieldOfView = 40;
        return object.AddComponent<CrossFlare>();
    }

    engine::Scene scene;
    engine::Loop loop{scene};
};

TEST_F(CrossFlareTest, StartingMakesABlackMaskCameraOfTheChosenLayersAndRaisesATooSmallBlurSize) {
    CrossFlare& flare = OnCamera();
    flare.m_layerMask = 1u << 9;
    flare.m_blurSize = 0.01f;
    loop.Frame(1.0f / 60);
    ASSERT_TRUE(flare.m_maskCamera);
    engine::Camera& mask = *flare.m_maskCamera;
    EXPECT_EQ(mask.gameObject().name(), "BlurMaskCamera");
    EXPECT_EQ(mask.fieldOfView, 40);
    EXPECT_EQ(mask.cullingMask, 1u << 9);
    EXPECT_EQ(mask.backgroundColor, engine::Color::Black());
    EXPECT_EQ(mask.targetTexture, flare.m_renderTex);
    EXPECT_EQ(flare.m_renderTex->width(), engine::Platform::Values().screenWidth);
    EXPECT_EQ(flare.m_renderTex->depthBits(), 24);
    EXPECT_EQ(flare.m_renderTex->filterMode, engine::FilterMode::Point);
    EXPECT_EQ(flare.m_blurSize, 0.0625f);
    // No renderer runs image effects here, so the glow stays off and its mask camera idle.
    EXPECT_FALSE(flare.m_isOpen);
    EXPECT_FALSE(mask.enabled());
}

TEST_F(CrossFlareTest, APlanSizesTheGlowByTheBlurSizeAndLaysTheTapsAlongTheDirectionAndItsPerpendicular) {
    CrossFlare& flare = OnCamera();
    const struct {
        float blurSize;
        int width, height, glowWidth, glowHeight, streakWidth, streakHeight;
    } cases[] = {
        {1, 1080, 1920, 67, 120, 540, 960}, {0.5f, 541, 961, 67, 120, 270, 480}, {0.0625f, 100, 50, 100, 50, 50, 25}};
    for (const auto& c : cases) {
        flare.m_blurSize = c.blurSize;
        const auto plan = flare.Plan(c.width, c.height);
        EXPECT_EQ(plan.glowWidth, c.glowWidth);
        EXPECT_EQ(plan.glowHeight, c.glowHeight);
        EXPECT_EQ(plan.streakWidth, c.streakWidth);
        EXPECT_EQ(plan.streakHeight, c.streakHeight);
    }
    flare.BlurDir = {3, 4};  // normalised (0.6, 0.8); perpendicular (-0.8, 0.6)
    const auto plan = flare.Plan(100, 100);
    const float i[] = {1, 3, 5, 7};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(plan.offsetsA[k].x, 0.6f * i[k], 1e-5f);
        EXPECT_NEAR(plan.offsetsA[k].w, 0.8f * (i[k] + 1), 1e-5f);
        EXPECT_NEAR(plan.offsetsB[k].x, -0.8f * i[k], 1e-5f);
        EXPECT_NEAR(plan.offsetsB[k].y, 0.6f * i[k], 1e-5f);
        EXPECT_NEAR(plan.offsetsB[k].z, -0.8f * (i[k] + 1), 1e-5f);
    }
}

constexpr int kGlowLayer = 9;

// A white box on the glow layer in front of a dark camera: what the glow is for.
CrossFlare& GlowingBoxScene() {
    auto& object = engine::GameObject::Create("Main Camera");
    object.transform().SetPosition({0, 0, -4});
    auto& camera = object.AddComponent<engine::Camera>();
    camera.fieldOfView = 30;
    camera.backgroundColor = engine::Color(0.05f, 0.07f, 0.12f, 1);
    CrossFlare& flare = object.AddComponent<CrossFlare>();
    flare.m_layerMask = 1u << kGlowLayer;
    flare.m_lumCutoff = 0.5f;
    flare.m_blurSize = 0.25f;  // a glow texture of 16 x 16 for this small picture
    engine::GameObject& box = engine::CreateMeshObject(
        "Box", engine::Meshes::Box(), engine::Material::Create(engine::ShaderKind::Unlit, engine::Color::White()));
    box.transform().SetLocalScale(engine::Vector3(0.6f));
    box.SetLayer(kGlowLayer);
    return flare;
}

TEST_F(CrossFlareTest, OnTheNullBackendTheGlowStaysOffAndItsPassesNeverRun) {
    engine::NullBackend backend;
    engine::RenderSystem renderer(scene, backend);
    loop.AddSystem(renderer);
    CrossFlare& flare = GlowingBoxScene();
    loop.RunFrames(2, 1.0f / 60);
    EXPECT_FALSE(flare.m_isOpen);
    EXPECT_FALSE(flare.m_maskCamera->enabled());
    EXPECT_EQ(renderer.stats().imageEffectPasses, 0);
    EXPECT_EQ(renderer.stats().cameras, 1) << "only the main camera draws";
    loop.RemoveSystem(renderer);
}

TEST_F(CrossFlareTest, OnOpenGLTheGlowStreaksABrightBoxAcrossTheDarkAndMatchesItsGoldenImage) {
    constexpr int kSize = 64;
    std::string why;
    auto window = engine::testing::OpenOffscreenWindow(kSize, kSize, &why);
    if (!window) {
        GTEST_SKIP() << "no offscreen OpenGL: " << why;
    }
    engine::RenderSystem renderer(scene, window->backend());
    loop.AddSystem(renderer);
    CrossFlare& flare = GlowingBoxScene();
    loop.RunFrames(2, 1.0f / 60);
    loop.RemoveSystem(renderer);
    EXPECT_TRUE(flare.m_isOpen);
    // Cut-off, two streaks and the blend: four passes.
    EXPECT_EQ(renderer.stats().imageEffectPasses, 4);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(window->backend().ReadPixels(rgba, w, h));
    // Beside the box, along the streak, the dark background is lit up; far off the streaks it stays dark.
    const engine::Color centre = engine::testing::PixelAt(rgba, kSize, 32, 32);
    const engine::Color streak = engine::testing::PixelAt(rgba, kSize, 32 + 14, 32 - 7);
    const engine::Color corner = engine::testing::PixelAt(rgba, kSize, 2, 2);
    EXPECT_GT(centre.r, 0.95f);
    EXPECT_GT(streak.r, corner.r + 0.1f);
    EXPECT_LT(corner.r, 0.15f);
    engine::testing::ExpectMatchesGolden(rgba, kSize, kSize, __FILE__, "cross_flare");
}

}  // namespace

namespace {

TEST_F(CrossFlareTest, WithNothingOnTheGlowLayerInViewNoPassRunsAndThePictureIsWhatThePassesWouldHaveMade) {
    constexpr int kSize = 64;
    std::string why;
    auto window = engine::testing::OpenOffscreenWindow(kSize, kSize, &why);
    if (!window) {
        GTEST_SKIP() << "no offscreen OpenGL: " << why;
    }
    engine::RenderSystem renderer(scene, window->backend());
    loop.AddSystem(renderer);
    CrossFlare& flare = GlowingBoxScene();
    // Nothing is bright enough to glow: the passes run over the box in the mask and add nothing.
    flare.m_lumCutoff = 2;
    loop.RunFrames(2, 1.0f / 60);
    EXPECT_EQ(renderer.stats().imageEffectPasses, 4);
    std::vector<uint8_t> withPasses;
    int w = 0, h = 0;
    ASSERT_TRUE(window->backend().ReadPixels(withPasses, w, h));

    // The box leaves the glow layer: the mask camera draws nothing, and the main camera draws straight on.
    engine::GameObject::Find("Box")->SetLayer(0);
    loop.RunFrames(2, 1.0f / 60);
    loop.RemoveSystem(renderer);
    EXPECT_TRUE(flare.m_isOpen);
    EXPECT_EQ(renderer.stats().imageEffectPasses, 0);
    EXPECT_EQ(renderer.stats().cameras, 2) << "the mask camera still clears its mask";
    std::vector<uint8_t> straight;
    ASSERT_TRUE(window->backend().ReadPixels(straight, w, h));
    EXPECT_EQ(straight, withPasses);
}

}  // namespace

namespace {

TEST_F(CrossFlareTest, TheGlowIsTheSameWhetherItsPassesRunRoundTheGlowingBoxOnlyOrOverTheWholePicture) {
    constexpr int kSize = 256;
    constexpr int kMaskOnlyLayer = 10;
    std::string why;
    auto window = engine::testing::OpenOffscreenWindow(kSize, kSize, &why);
    if (!window) {
        GTEST_SKIP() << "no offscreen OpenGL: " << why;
    }
    engine::RenderSystem renderer(scene, window->backend());
    loop.AddSystem(renderer);
    CrossFlare& flare = GlowingBoxScene();
    flare.m_layerMask |= 1u << kMaskOnlyLayer;
    engine::Camera& main = *flare.GetComponent<engine::Camera>();
    main.cullingMask &= ~(1u << kMaskOnlyLayer);
    // The box low on the left: the passes run round it only.
    engine::GameObject::Find("Box")->transform().SetPosition({-0.6f, -0.6f, 0});
    loop.RunFrames(2, 1.0f / 60);
    EXPECT_EQ(renderer.stats().imageEffectPasses, 4);
    const engine::Rect drawn = renderer.DrawnAreaOf(*flare.m_maskCamera);
    EXPECT_LT(drawn.xMax(), 0.5f);
    EXPECT_LT(drawn.yMax(), 0.5f);
    std::vector<uint8_t> round;
    int w = 0, h = 0;
    ASSERT_TRUE(window->backend().ReadPixels(round, w, h));

    // A black box high on the right, in the mask only, adds no glow but spreads what the mask camera drew over
    // the whole picture, so the passes run everywhere.
    engine::GameObject& black = engine::CreateMeshObject(
        "Black", engine::Meshes::Box(), engine::Material::Create(engine::ShaderKind::Unlit, engine::Color::Black()));
    black.transform().SetPosition({0.8f, 0.8f, 0});
    black.transform().SetLocalScale(engine::Vector3(0.3f));
    black.SetLayer(kMaskOnlyLayer);
    loop.RunFrames(2, 1.0f / 60);
    loop.RemoveSystem(renderer);
    EXPECT_GT(renderer.DrawnAreaOf(*flare.m_maskCamera).xMax(), 0.85f);
    EXPECT_GT(renderer.DrawnAreaOf(*flare.m_maskCamera).yMax(), 0.85f);
    std::vector<uint8_t> everywhere;
    ASSERT_TRUE(window->backend().ReadPixels(everywhere, w, h));

    EXPECT_EQ(round, everywhere);
    // The glow still spreads out of the box's right side.
    const engine::Color box = engine::testing::PixelAt(round, kSize, 60, 200);
    const engine::Color streak = engine::testing::PixelAt(round, kSize, 105, 190);
    const engine::Color corner = engine::testing::PixelAt(round, kSize, 250, 6);
    EXPECT_GT(box.r, 0.95f);
    EXPECT_GT(streak.r, corner.r + 0.1f);
}

}  // namespace
