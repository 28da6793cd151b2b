#include "match/presentation/cross_flare.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"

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
    // This renderer runs no image effects, so the glow stays off and the picture passes through.
    EXPECT_FALSE(flare.m_isOpen);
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

}  // namespace
