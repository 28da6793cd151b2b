#include "framework/ui/scroll_inertia_snap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/ui_test_support.h"

namespace {

using Corvane::UI::ScrollInertiaSnap;
using engine::Input;
using engine::Vector2;
using engine::testing::UiWorld;

// A 300-wide view on content three views wide, scrolled sideways; the view's centre is the screen's.
class ScrollInertiaSnapTest : public ::testing::Test {
  protected:
    ScrollInertiaSnapTest() {
        auto& view = UiWorld::MakeImage("View", world.MakeCanvas("Canvas").transform(), {300, 200});
        snap = &view.gameObject().AddComponent<ScrollInertiaSnap>();
        snap->vertical = false;
        auto& content = UiWorld::Element("Content", view.transform(), {900, 200});
        content.SetAnchors({0, 0.5f}, {0, 0.5f});
        content.SetPivot({0, 0.5f});
        snap->content = &content;
        snap->OnFinishDrag.AddListener([this](int page) { dragPages.push_back(page); });
        snap->OnFinishSnap.AddListener([this](int page) { snapPages.push_back(page); });
        world.MakeEventSystem();
        world.Frame();
    }

    // Drags the content left by distance pixels over frames frames and lets go at once.
    void Drag(float distance, int frames) {
        Input::FeedPointerDown(centre);
        world.Frame();
        for (int i = 1; i <= frames; ++i) {
            Input::FeedPointerMove(centre - Vector2(distance * static_cast<float>(i) / frames, 0));
            world.Frame();
        }
        Input::FeedPointerUp(centre - Vector2(distance, 0));
        world.Frame();
    }
    float Position() { return snap->horizontalNormalizedPosition(); }

    UiWorld world;
    ScrollInertiaSnap* snap = nullptr;
    const Vector2 centre{270, 480};
    std::vector<int> dragPages;
    std::vector<int> snapPages;
};

TEST_F(ScrollInertiaSnapTest, AQuickFlickCarriesOnToTheNextPageWhereASlowDragAsShortSnapsBack) {
    snap->InitPages(3, 1);
    Drag(100, 60);
    world.Frames(90);
    EXPECT_EQ(dragPages, std::vector<int>{0});
    EXPECT_EQ(snapPages, std::vector<int>{0});
    EXPECT_FLOAT_EQ(Position(), 0);

    Drag(100, 5);
    world.Frames(90);
    EXPECT_EQ(dragPages, (std::vector<int>{0, 1}));
    EXPECT_EQ(snapPages, (std::vector<int>{0, 1}));
    EXPECT_FLOAT_EQ(Position(), 0.5f);
    EXPECT_FALSE(snap->snapping);
}

TEST_F(ScrollInertiaSnapTest, APageJumpIsLimitedAndSettingAPageJumpsThere) {
    snap->InitPages(3, 1);
    snap->SetPagePosition(2, 0);
    EXPECT_FLOAT_EQ(Position(), 1);
    snap->SetPagePosition(0, 0);
    snap->TnertiaMoveLimit(0, 0);
    Drag(600, 5);
    world.Frames(90);
    EXPECT_EQ(snap->hIndex, 0);
    EXPECT_FLOAT_EQ(Position(), 0);
}

TEST_F(ScrollInertiaSnapTest, WithASinglePageThereIsNoStepBetweenPagesAndThePageStaysTheFirst) {
    snap->InitPages(1, 1);
    EXPECT_FLOAT_EQ(snap->hPerPage, 0);
    Drag(150, 5);
    world.Frames(90);
    EXPECT_EQ(dragPages, std::vector<int>{0});
    EXPECT_EQ(snapPages, std::vector<int>{0});
    EXPECT_TRUE(std::isfinite(Position()));
    EXPECT_FLOAT_EQ(Position(), 0);
}

}  // namespace
