#include "engine/ui/ui_tweens.h"

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_test_support.h"

namespace engine {
namespace {

using testing::UiWorld;

class UiTweensTest : public ::testing::Test {
  protected:
    void SetUp() override { world.loop.AddSystem(tweens); }
    void TearDown() override { world.loop.RemoveSystem(tweens); }
    UiWorld world;
    TweenManager tweens;
    Canvas& canvas = world.MakeCanvas("Canvas");
};

TEST_F(UiTweensTest, FadesFillsAndColoursReachTheirEndsLinearly) {
    auto& group = canvas.gameObject().AddComponent<CanvasGroup>();
    Image& gauge = UiWorld::MakeImage("Gauge", canvas.transform(), {100, 10});
    gauge.SetType(Image::Type::Filled);
    gauge.SetFillAmount(0);
    tween::Fade(group, 0, 1).SetEase(Ease::Linear);
    tween::FillAmount(gauge, 1.5f, 1).SetEase(Ease::Linear);
    tween::GraphicColor(gauge, Color(1, 0, 0, 1), 1).SetEase(Ease::Linear);
    world.Frames(30);
    EXPECT_NEAR(group.alpha, 0.5f, 0.02f);
    EXPECT_NEAR(gauge.fillAmount(), 0.75f, 0.03f);
    EXPECT_NEAR(gauge.color().g, 0.5f, 0.02f);
    world.Frames(40);
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_EQ(gauge.fillAmount(), 1.0f);  // the image keeps it within 0..1
    EXPECT_EQ(gauge.color(), Color(1, 0, 0, 1));
}

TEST_F(UiTweensTest, AMaterialColourTweenChangesOnlyThatRenderersCopy) {
    auto shared = Material::Create(ShaderKind::Lit, Color::White());
    GameObject& a = CreateMeshObject("A", Meshes::Sphere(), shared);
    GameObject& b = CreateMeshObject("B", Meshes::Sphere(), shared);
    tween::MaterialColor(*a.GetComponent<MeshRenderer>(), Color(0, 0, 1), 0.5f);
    world.Frames(40);
    EXPECT_EQ(a.GetComponent<MeshRenderer>()->sharedMaterial()->color(), Color(0, 0, 1));
    EXPECT_EQ(b.GetComponent<MeshRenderer>()->sharedMaterial()->color(), Color::White());
    EXPECT_EQ(shared->color(), Color::White());
}

TEST_F(UiTweensTest, ATweenOfADestroyedElementStops) {
    RectTransform& panel = UiWorld::Element("Panel", canvas.transform(), {10, 10});
    tween::AnchorPosX(panel, 100, 1);
    world.Frames(5);
    Destroy(&panel.gameObject());
    world.Frames(5);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

}  // namespace
}  // namespace engine
