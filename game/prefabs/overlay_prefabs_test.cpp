#include "game/prefabs/overlay_prefabs.h"

#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_test_support.h"
#include "services/loading/dialog_view.h"

namespace {

TEST(OverlayPrefabsTest, TheLoadingOverlayCoversEveryScreenAndStartsHidden) {
    engine::testing::UiWorld world;
    engine::GameObject& made = engine::Instantiate(OverlayPrefabs::DialogView);
    auto* view = made.GetComponent<Corvane::DialogView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->background);
    ASSERT_TRUE(view->indicator);
    EXPECT_FALSE(view->background->gameObject().activeSelf());
    EXPECT_FALSE(view->indicator->gameObject().activeSelf());
    EXPECT_GE(made.GetComponent<engine::Canvas>()->sortingOrder, 1000);

    // Shown, the dimming layer takes the taps meant for what lies behind it.
    auto behind = world.MakeButton("Behind", world.MakeCanvas("Screen").transform(), {200, 200});
    world.MakeEventSystem();
    view->Show();
    world.Tap({270, 480});
    EXPECT_EQ(*behind.clicks, 0);
    EXPECT_EQ(view->indicator->gameObject().GetComponent<engine::Image>()->sprite()->name, "indicator");
}

}  // namespace
