#include "progression/skins/scroll_snap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/ui_test_support.h"
#include "framework/core/settings_object.h"
#include "match/flow/paramater_manager.h"
#include "match/flow/setting_manager.h"
#include "match/flow/setting_manager_test_support.h"
#include "match/flow/state_manager.h"

namespace {

using engine::Input;
using engine::Vector2;
using engine::testing::UiWorld;

// A 300-wide view on content four views wide (pages 300 px apart), scrolled sideways, with the settings that
// choose the layout; the view's centre is the screen's.
class ScrollSnapTest : public ::testing::Test {
  protected:
    ScrollSnapTest() {
        StateManager::ResetForTests();
        Corvane::SettingsObjects::ResetAll();
        engine::GameObject::Create("StateManager").AddComponent<StateManager>();
        engine::GameObject::Create("SettingManager").AddComponent<SettingManager>();
        engine::GameObject::Create("ParamaterManager").AddComponent<ParamaterManager>();
        auto& view = UiWorld::MakeImage("View", world.MakeCanvas("Canvas").transform(), {300, 200});
        snap = &view.gameObject().AddComponent<ScrollSnap>();
        snap->vertical = false;
        auto& content = UiWorld::Element("Content", view.transform(), {1200, 200});
        content.SetAnchors({0, 0.5f}, {0, 0.5f});
        content.SetPivot({0, 0.5f});
        snap->content = &content;
        snap->OnStartDrag.AddListener([this] { ++dragStarts; });
        snap->OnFinishDrag.AddListener([this](int page) { dragPages.push_back(page); });
        snap->OnFinishSnap.AddListener([this](int page) { snapPages.push_back(page); });
        world.MakeEventSystem();
        world.Frame();
    }
    ~ScrollSnapTest() override {
        StateManager::ResetForTests();
        Corvane::SettingsObjects::ResetAll();
    }

    void UseNewLayout(bool on) { SetTuningValue(SettingManager::Instance(), "enable_level_setting", on); }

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
    // A drag that began on page start and was let go at normalised x position with horizontal speed vx.
    void Release(int start, float position, float vx) {
        snap->hIndex = start;
        engine::PointerEventData event;
        event.position = centre;
        snap->OnBeginDrag(event);
        snap->SetHorizontalNormalizedPosition(position);
        snap->SetVelocity({vx, 0});
        snap->OnEndDrag(event);
    }
    float Position() { return snap->horizontalNormalizedPosition(); }

    UiWorld world;
    ScrollSnap* snap = nullptr;
    const Vector2 centre{270, 480};
    int dragStarts = 0;
    std::vector<int> dragPages;
    std::vector<int> snapPages;
};

TEST_F(ScrollSnapTest, AReleasedDragSettlesOnThePageItsLayoutChoosesByPositionAndSpeed) {
    struct Case {
        bool newLayout;
        int pages;
        int start;
        float position;
        float vx;
        int page;
    };
    const Case cases[] = {
        // New layout: a swipe turns one page from where the drag began, wherever it was let go.
        {true, 4, 1, 0.35f, -150, 2},
        {true, 4, 1, 0.62f, 150, 0},
        {true, 4, 3, 1.0f, -300, 3},
        // Up to the swipe speed, exactly 100 included, the nearest page.
        {true, 4, 1, 0.40f, -100, 1},
        {true, 4, 1, 0.62f, -100, 2},
        {true, 4, 1, 0.62f, 100, 2},
        // Old layout: the speed carries the page on, 0.0007 pages per unit of speed.
        {false, 10, 0, 0.33f, -500, 3},
        {false, 10, 0, 0.33f, -2000, 4},
        {false, 10, 0, 0.33f, 1000, 2},
        {false, 10, 0, 0.95f, -5000, 9},
        {false, 10, 5, 0.05f, 5000, 0},
        // A single page has no step between pages.
        {false, 1, 0, 0.5f, -500, 0},
        {true, 1, 0, 0.5f, -500, 0},
    };
    for (const Case& c : cases) {
        UseNewLayout(c.newLayout);
        snap->InitPages(c.pages, 0);
        dragPages.clear();
        snapPages.clear();
        Release(c.start, c.position, c.vx);
        EXPECT_EQ(snap->hIndex, c.page) << c.pages << " pages, from " << c.start << " at " << c.position;
        EXPECT_EQ(dragPages, std::vector<int>{c.page});
        world.Frames(120);
        EXPECT_EQ(snapPages, std::vector<int>{c.page});
        EXPECT_FLOAT_EQ(Position(), c.pages > 1 ? static_cast<float>(c.page) / static_cast<float>(c.pages - 1) : 0.0f);
        EXPECT_FALSE(snap->snapping);
    }
}

TEST_F(ScrollSnapTest, AQuickFlickTurnsOnePageInTheNewLayoutWhereASlowDragAsShortSnapsBack) {
    UseNewLayout(true);
    snap->InitPages(4, 0);
    Drag(60, 60);
    world.Frames(60);
    EXPECT_EQ(dragStarts, 1);
    EXPECT_EQ(snapPages, std::vector<int>{0});
    EXPECT_FLOAT_EQ(Position(), 0);
    Drag(60, 3);
    world.Frames(60);
    EXPECT_EQ(dragPages, (std::vector<int>{0, 1}));
    EXPECT_EQ(snapPages, (std::vector<int>{0, 1}));
    EXPECT_FLOAT_EQ(Position(), 1.0f / 3);
}

TEST_F(ScrollSnapTest, TheGlideLandsOnceItIsWithinItsLayoutsThresholdOfThePage) {
    struct Case {
        bool newLayout;
        float threshold;
    };
    for (const Case& c :
         {Case{true, ScrollSnap::SnapThresholdNewLayout}, Case{false, ScrollSnap::SnapThresholdOldLayout}}) {
        UseNewLayout(c.newLayout);
        snap->InitPages(4, 0);
        snap->SetPagePosition(0, 0);
        snap->hIndex = 1;
        snapPages.clear();
        snap->OnEndDrag();  // a glide without a drag, as the skin screen starts one when it opens
        const float target = 1.0f / 3;
        float gap = target;
        int frames = 0;
        while (snapPages.empty() && frames < 200) {
            world.Frame();
            ++frames;
            if (snapPages.empty()) {
                gap = target - Position();
                EXPECT_GE(gap, c.threshold);
            }
        }
        ASSERT_EQ(snapPages, std::vector<int>{1});
        EXPECT_EQ(Position(), target);
        // The last step covered a sixth of the way (10 per second at 60 frames a second) and fell under the limit.
        EXPECT_LT(gap * 5 / 6, c.threshold * 1.0001f);
    }
}

TEST_F(ScrollSnapTest, APageJumpGlidesNowhereAndRaisesNothing) {
    UseNewLayout(true);
    snap->InitPages(4, 0);
    Release(0, 0.1f, -500);  // a glide towards page 1 is under way
    snap->SetPagePosition(3, 0);
    world.Frames(60);
    EXPECT_EQ(snap->hIndex, 3);
    EXPECT_FLOAT_EQ(Position(), 1);
    EXPECT_TRUE(snapPages.empty());

    // The old layout moves the view only; the next drag reads the page from where the view is.
    UseNewLayout(false);
    snap->SetPagePosition(2, 0);
    world.Frames(5);
    EXPECT_FLOAT_EQ(Position(), 2.0f / 3);
    EXPECT_EQ(snap->hIndex, 3);
    EXPECT_TRUE(snapPages.empty());
}

}  // namespace
