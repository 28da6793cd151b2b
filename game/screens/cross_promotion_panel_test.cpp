// The title screen's cross-promotion panel as shipped: its scene objects, the shipped list of apps with their
// clips, decoded for real, and a tap through the event system.
#include "game/screens/cross_promotion_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/random/random.h"
#include "engine/render/image_file.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/video_player.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/ui_test_support.h"
#include "engine/window/offscreen_test_support.h"
#include "framework/core/settings_object.h"
#include "framework/storage/test_storage.h"
#include "sdk/call_log.h"
#include "sdk/test_support.h"
#include "sdk/worker.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/analytics_test_support.h"
#include "services/cross_promotion/cross_promotion_ad_manager.h"

namespace {

using Corvane::CrossPromotion::CrossPromotionAdManager;
using Corvane::CrossPromotion::CrossPromotionAdPlayer;

// What the shipped list promotes, as a player sees and taps it.
struct ShippedApp {
    // Shown finds the app by this text, so no two entries may share a title.
    std::string title;
    // Each analytics event of the panel is expected to carry this and the clip's name, in that
    // order.
    std::string identifier;
    std::string clip;
    std::string clickUrl;
    std::string impressionUrl;
};
// The tests take one turn per entry and compare the number of entries with the manager's, so a
// change to the shipped list has to be repeated here. The order of entries is free, since lookups
// go by title.
const std::vector<ShippedApp> kShippedApps = {
    {"Pebble Drift", "com.example.pebbledrift", "pebble_drift",
     "https://track.example.com/v0/click/android/pebble-drift?advertising_id=&bundle_id=io.tundrix.game"
     "&platform=android",
     "https://track.example.com/v0/impression/android/pebble-drift?advertising_id=&bundle_id=io.tundrix.game"
     "&platform=android"},
    {"Lantern Hop", "com.example.lanternhop", "lantern_hop",
     "https://app.example.net/lantern-hop?campaign=io.tundrix.game&adgroup=android",
     "https://view.example.net/impression/lantern-hop?campaign=io.tundrix.game&adgroup=android"},
};
// Every shipped clip: 3 s of 15 pictures a second, 256x144.
constexpr int kClipFrames = 45;
constexpr int kClipWidth = 256;
constexpr int kClipHeight = 144;
// Lower right, clear of the screen's edges.
constexpr engine::Vector2 kPanelAt{360, -430};

// The settings objects, the analytics manager and the clock outlive a single test, so they are
// reset both before and after each one.
class CrossPromotionPanelTest : public ::testing::Test {
  protected:
    // The recorder is added after Clean, because resetting the manager afterwards would lose it.
    // The fixed seed makes random draws repeat from run to run.
    CrossPromotionPanelTest() {
        Clean();
        engine::Random::InitState(7);
        Corvane::Analytics::AnalyticsManager::Instance().AddAdapter(recorder);
    }
    ~CrossPromotionPanelTest() override { Clean(); }
    static void Clean() {
        sdk::Worker::Shutdown();
        Corvane::SettingsObjects::ResetAll();
        Corvane::Analytics::AnalyticsManager::ResetInstance();
        engine::Time::Reset();
    }

    // The parent is stretched over the canvas, so kPanelAt counts from the canvas's middle. One
    // frame runs before the panel is handed out, so tests start from a scene that has already been
    // updated once. Each call builds a further panel.
    CrossPromotionAdPlayer& Panel() {
        auto& screen = engine::RectTransform::Create("TitleUI", &canvas.transform());
        screen.Stretch();
        CrossPromotionAdPlayer& panel = BuildCrossPromotionPanel(screen, kPanelAt);
        ui.Frame();
        return panel;
    }
    // The path runs from the panel's root and must exist, as the result of Find is dereferenced
    // directly.
    static engine::Transform& Part(CrossPromotionAdPlayer& panel, const char* path) {
        return *panel.transform().Find(path);
    }
    static engine::VideoPlayer& Video(CrossPromotionAdPlayer& panel) {
        return *Part(panel, CrossPromotionAdPlayer::VideoPath).gameObject().GetComponent<engine::VideoPlayer>();
    }
    static std::string Title(CrossPromotionAdPlayer& panel) {
        return Part(panel, CrossPromotionAdPlayer::TitlePath).gameObject().GetComponent<engine::Text>()->text();
    }
    static const ShippedApp& Shown(CrossPromotionAdPlayer& panel) {
        const std::string title = Title(panel);
        auto it = std::find_if(kShippedApps.begin(), kShippedApps.end(),
                               [&](const ShippedApp& app) { return app.title == title; });
        // An unknown title is recorded as a failure but does not stop the test; the first entry is
        // then returned so that the caller still has a valid reference.
        EXPECT_NE(it, kShippedApps.end()) << title;
        return it == kShippedApps.end() ? kShippedApps.front() : *it;
    }
    // The middle of the panel's button on the screen.
    static engine::Vector2 Middle(CrossPromotionAdPlayer& panel) {
        // Corners 0 and 2 are the lower left and the upper right, so their average is the centre.
        const auto corners =
            static_cast<engine::RectTransform&>(Part(panel, CrossPromotionAdPlayer::ButtonPath)).GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    // Runs in steps of a sixtieth of a second: 0.3 s is about 18 frames.
    void Seconds(float s) { ui.loop.RunSeconds(s, 1.0f / 60); }

    Corvane::Storages::TestStorage storage;
    sdk::testing::StandInsReset standIns;
    sdk::CallRecorder calls;
    // Must stay above canvas and events: members are initialised in the order of declaration, and
    // both are made from it.
    engine::testing::UiWorld ui;
    engine::Canvas& canvas = ui.MakeCanvas("Canvas", {1080, 1920});
    engine::EventSystem& events = ui.MakeEventSystem();
    // Shared with the analytics manager, so a test can read here what the manager passed to its
    // adapter.
    std::shared_ptr<Corvane::Analytics::testing::RecordingAdapter> recorder =
        std::make_shared<Corvane::Analytics::testing::RecordingAdapter>();
};

// Plays one turn per listed app and collects the titles; as many different titles as turns means
// that no app came up twice.
TEST_F(CrossPromotionPanelTest, TheShippedListPromotesTwoOtherAppsWhoseClipsDecodeToMovingPictures) {
    // The pictures are decoded where they are drawn: a renderer that wants pixels, as a window's does.
    engine::NullBackend drawing{true};
    engine::RenderSystem renderer(ui.scene, drawing);
    // The new renderer takes the place of the fixture's own, so the scene is not drawn by both.
    ui.loop.RemoveSystem(ui.renderer);
    ui.loop.AddSystem(renderer);
    auto& manager = CrossPromotionAdManager::Instance();
    ASSERT_EQ(manager.AvailableSettings().size(), kShippedApps.size());
    auto& panel = Panel();
    auto* group = panel.gameObject().GetComponent<engine::CanvasGroup>();
    EXPECT_EQ(group->alpha, 0);  // nothing shows until the title screen plays it
    std::set<std::string> titles;
    for (size_t turn = 0; turn < kShippedApps.size(); ++turn) {
        panel.Play();
        const ShippedApp& app = Shown(panel);
        SCOPED_TRACE(app.title);
        titles.insert(app.title);
        EXPECT_EQ(group->alpha, 1);
        engine::VideoPlayer& video = Video(panel);
        EXPECT_EQ(video.clip->name, app.clip);
        // Gives the player time to start and decode a picture before its texture is examined.
        Seconds(0.2f);
        ASSERT_TRUE(video.isPlaying()) << video.error();
        EXPECT_EQ(video.frameCount(), kClipFrames);
        ASSERT_TRUE(video.texture());
        EXPECT_EQ(video.texture()->width(), kClipWidth);
        EXPECT_EQ(video.texture()->height(), kClipHeight);
        auto* picture = Part(panel, CrossPromotionAdPlayer::VideoPath).gameObject().GetComponent<engine::RawImage>();
        EXPECT_EQ(picture->texture(), video.texture());
        // Not blank: many colours in one picture, and the picture moves.
        const uint8_t* pixels = video.texture()->Pixels();
        // Four bytes a pixel: 256 x 144 x 4 = 147456.
        const size_t bytes = static_cast<size_t>(kClipWidth) * kClipHeight * 4;
        // A copy, because the same pointer is read again below once the clip has moved on; the
        // test counts on the texture keeping its pixel memory in place.
        const std::vector<uint8_t> early(pixels, pixels + bytes);
        std::set<uint32_t> colours;
        for (size_t i = 0; i < bytes; i += 4) {
            // Packs red, green and blue into one number and leaves alpha out: 1, 2, 3 becomes
            // 0x010203.
            colours.insert(static_cast<uint32_t>(pixels[i]) << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
        }
        EXPECT_GT(colours.size(), 50u);
        std::set<int> shown{video.frame()};
        std::vector<uint8_t> later;
        // At 60 frames a second this is 3 s, the clip's full length, with each of its 45 pictures
        // staying for four frames.
        for (int frame = 0; frame < 3 * 60; ++frame) {
            ui.Frame();
            shown.insert(video.frame());
            // Taken about a second in rather than at the end, when the looping clip would be back
            // near the early picture.
            if (frame == 60)
                later.assign(pixels, pixels + bytes);
        }
        EXPECT_EQ(shown.size(), static_cast<size_t>(kClipFrames));  // every picture, then round again
        EXPECT_EQ(*shown.rbegin(), kClipFrames - 1);
        EXPECT_TRUE(video.isPlaying());  // the panel's clip loops
        EXPECT_NE(later, early);
        EXPECT_EQ(group->alpha, 1);
    }
    EXPECT_EQ(titles.size(), kShippedApps.size());
    // The renderer is a local that ui outlives, so the loop must let go of it before the test
    // returns.
    ui.loop.RemoveSystem(renderer);
}

TEST_F(CrossPromotionPanelTest, TappingThePanelOpensTheShownAppsTrackingLinkAfterItsImpression) {
    auto& panel = Panel();
    for (size_t turn = 0; turn < kShippedApps.size(); ++turn) {
        // All three records are emptied each turn, so the exact counts below cover this turn's app
        // alone.
        recorder->received.clear();
        calls.Clear();
        engine::Platform::Values().openedUrls.clear();
        panel.Play();
        const ShippedApp& app = Shown(panel);
        SCOPED_TRACE(app.title);
        Seconds(0.3f);
        // Checked before the tap, which shows that playing alone sends the impression, and sends
        // it once. It is an ASSERT because the next line indexes the first call.
        ASSERT_EQ(calls.Of("web_request", "Get").size(), 1u);
        EXPECT_EQ(calls.Of("web_request", "Get")[0]["uri"], app.impressionUrl);
        ui.Tap(Middle(panel));
        EXPECT_EQ(engine::Platform::Values().openedUrls, std::vector<std::string>{app.clickUrl});
        // The order matters too: the start event comes from playing, the click event from the tap.
        ASSERT_EQ(recorder->Names(), (std::vector<std::string>{"ad_crosspromotion_start", "ad_crosspromotion_click"}));
        for (const auto& event : recorder->received) {
            EXPECT_EQ(event.values, (std::vector<Corvane::Analytics::EventValue>{app.identifier, app.clip}));
        }
    }
}

// The panel is played first, so there is an app whose link a tap could open; only Hide stands in
// the way.
TEST_F(CrossPromotionPanelTest, AHiddenPanelLetsTapsThroughAndOpensNothing) {
    auto& panel = Panel();
    panel.Play();
    Seconds(0.3f);
    panel.Hide();
    // Hide leaves the objects in place, so the button's middle can still be worked out and tapped.
    ui.Tap(Middle(panel));
    EXPECT_TRUE(engine::Platform::Values().openedUrls.empty());
    // The start event dates from before Hide; a tap that got through would add a click event after
    // it.
    EXPECT_EQ(recorder->Names(), std::vector<std::string>{"ad_crosspromotion_start"});
}

// Drawn for real (OpenGL on the offscreen driver): the clip's picture stands upright in the panel's frame, with
// the app's title under it. The picture is kept beside the test's temporary files for a look.
TEST_F(CrossPromotionPanelTest, ThePanelDrawsTheClipUprightInItsFrameWithTheTitleBelow) {
    std::string why;
    // Half the 1080x1920 reference each way, so the screen keeps its 9:16 shape.
    auto window = engine::testing::OpenOffscreenWindow(540, 960, &why);
    if (!window) {
        // A machine without offscreen OpenGL skips the test instead of failing it.
        GTEST_SKIP() << "no offscreen OpenGL: " << why;
    }
    ui.loop.RemoveSystem(ui.renderer);
    engine::RenderSystem drawn(ui.scene, window->backend());
    ui.loop.AddSystem(drawn);
    // Created before the panel, so it is the earlier sibling and is drawn behind it.
    auto& back = engine::testing::UiWorld::MakeImage("Sky", canvas.transform(), {0, 0});
    back.rectTransform()->Stretch();
    back.SetColor({0.55f, 0.78f, 0.95f, 1});
    auto& panel = Panel();
    // Pebble Drift: pale sky over the top third of its pictures, dark water below.
    while (Title(panel) != "Pebble Drift") {
        // The colour checks below fit this clip alone, so the panel is played on until its turn
        // comes.
        panel.Play();
    }
    Seconds(0.5f);
    std::vector<uint8_t> rgba;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(window->backend().ReadPixels(rgba, w, h));
    ui.loop.RemoveSystem(drawn);
    engine::ImageFile::WritePng(::testing::TempDir() + "cross_promotion_panel.png", rgba, w, h);

    const auto clip =
        static_cast<engine::RectTransform&>(Part(panel, CrossPromotionAdPlayer::VideoPath)).GetWorldCorners();
    const int left = static_cast<int>(clip[0].x);
    const int right = static_cast<int>(clip[2].x);
    // World y grows upwards while image rows count downwards: with h at 960, a corner at y 300
    // lies in row 660.
    const int top = h - static_cast<int>(clip[2].y);  // rows from the top
    const int bottom = h - static_cast<int>(clip[0].y);
    const int middle = (left + right) / 2;
    // Both samples are taken 4 pixels inside the clip, clear of the blended edge where it meets
    // the frame.
    const engine::Color sky = engine::testing::PixelAt(rgba, w, middle, top + 4);
    const engine::Color water = engine::testing::PixelAt(rgba, w, middle, bottom - 4);
    EXPECT_GT(sky.r, 0.4f);
    EXPECT_GT(sky.b, 0.85f);
    // The pale frame would pass the sky checks too, but not this one. An upside-down picture would
    // swap the two samples and fail as well.
    EXPECT_LT(water.r, 0.25f);
    EXPECT_GT(water.b, water.r + 0.3f);
    // The title's dark ink on the pale frame, below the clip.
    const auto label =
        static_cast<engine::RectTransform&>(Part(panel, CrossPromotionAdPlayer::TitlePath)).GetWorldCorners();
    int ink = 0;
    for (int y = h - static_cast<int>(label[2].y); y < h - static_cast<int>(label[0].y); ++y) {
        for (int x = static_cast<int>(label[0].x); x < static_cast<int>(label[2].x); ++x) {
            // Red alone tells ink from background: the frame's red is 0.96, far above the 0.4
            // limit.
            ink += engine::testing::PixelAt(rgba, w, x, y).r < 0.4f ? 1 : 0;
        }
    }
    // A threshold well above zero, so a few stray dark pixels do not pass for a title.
    EXPECT_GT(ink, 100);
}

}  // namespace
