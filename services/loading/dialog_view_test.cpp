#include "services/loading/dialog_view.h"

#include <gtest/gtest.h>

#include "engine/resources/prefab_registry.h"
#include "engine/time/time.h"
#include "engine/ui/ui_test_support.h"

namespace {

using Corvane::DialogView;
using engine::testing::UiWorld;

constexpr float kFrame = 1.0f / 60;

// A bare overlay: a dimming group and an indicator under a canvas.
engine::GameObject& Overlay(engine::Transform* parent) {
    auto& root = engine::GameObject::Create<engine::RectTransform>("DialogView", parent);
    root.AddComponent<engine::Canvas>();
    auto& dim = UiWorld::Element("Background", root.transform(), {0, 0});
    dim.Stretch();
    dim.gameObject().AddComponent<engine::Image>();
    auto& group = dim.gameObject().AddComponent<engine::CanvasGroup>();
    dim.gameObject().SetActive(false);
    auto& spinner = UiWorld::Element("Indicator", root.transform(), {100, 100});
    spinner.gameObject().SetActive(false);
    auto& view = root.AddComponent<DialogView>();
    view.background = &group;
    view.indicator = &spinner;
    return root;
}

class DialogViewTest : public ::testing::Test {
  protected:
    DialogViewTest() {
        engine::Time::Reset();
        engine::PrefabRegistry::Register(DialogView::TemplateName, Overlay);
    }
    ~DialogViewTest() override {
        engine::PrefabRegistry::Remove(DialogView::TemplateName);
        engine::Time::Reset();
    }

    void Run(float seconds) { world.loop.RunSeconds(seconds, kFrame); }
    static float Alpha() { return DialogView::Instance().background->alpha; }
    static bool Dimmed() { return DialogView::Instance().background->gameObject().activeSelf(); }
    // How far the indicator has turned from upright, 0 to 180 degrees.
    static float Turned() {
        return engine::math::Angle(engine::math::Identity(), DialogView::Instance().indicator->localRotation());
    }

    UiWorld world;
};

TEST_F(DialogViewTest, TheOverlayIsMadeOnceFromItsTemplateAndMadeAgainAfterItIsDestroyed) {
    DialogView& first = DialogView::Instance();
    EXPECT_EQ(&DialogView::Instance(), &first);
    EXPECT_EQ(world.scene.FindObjectsOfType<DialogView>().size(), 1u);

    first.ShowBackgrond(0);
    first.HideBackground(0.2f, true);
    Run(0.3f);
    EXPECT_FALSE(DialogView::Exists());
    DialogView& second = DialogView::Instance();
    EXPECT_NE(second.background.Get(), nullptr);
    EXPECT_EQ(world.scene.FindObjectsOfType<DialogView>().size(), 1u);
}

TEST_F(DialogViewTest, HideRightAfterShowEndsAtAlphaZeroAtOnceAndTheNextShowFadesInFromZero) {
    DialogView::Instance().Show();
    DialogView::Instance().Hide();
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FALSE(Dimmed());
    EXPECT_FALSE(DialogView::Instance().indicator->gameObject().activeSelf());
    Run(0.6f);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_TRUE(DialogView::Exists());

    DialogView::Instance().Show();
    EXPECT_TRUE(Dimmed());
    EXPECT_FLOAT_EQ(Alpha(), 0);
    Run(0.25f);
    EXPECT_NEAR(Alpha(), 0.5f, 0.05f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(Alpha(), 1);
}

TEST_F(DialogViewTest, ShowingTheIndicatorTwiceDoesNotSpinItTwiceAsFast) {
    DialogView::Instance().ShowIndicator();
    DialogView::Instance().ShowIndicator();
    EXPECT_NEAR(Turned(), 60, 0.1f);  // a step at once each time
    Run(0.25f);                       // two more steps
    EXPECT_NEAR(Turned(), 120, 0.1f);
    DialogView::Instance().HideIndicator();
    Run(0.5f);
    EXPECT_NEAR(Turned(), 120, 0.1f);
}

TEST_F(DialogViewTest, TheFadeAndTheSpinSlowWithTheGame) {
    engine::Time::SetTimeScale(0.1f);
    DialogView::Instance().Show();
    Run(0.25f);  // 0.025 s of game time
    EXPECT_NEAR(Alpha(), 0.05f, 0.01f);
    EXPECT_NEAR(Turned(), 30, 0.1f);
    Run(1.0f);
    EXPECT_NEAR(Alpha(), 0.25f, 0.01f);
    EXPECT_NEAR(Turned(), 30 * 2, 0.1f);
}

TEST(DialogViewWithoutTemplateTest, StillAnswersAndShowsNothing) {
    UiWorld world;
    engine::PrefabRegistry::Remove(DialogView::TemplateName);
    DialogView& view = DialogView::Instance();
    view.Show();
    view.Hide();
    EXPECT_FALSE(view.background);
}

}  // namespace
