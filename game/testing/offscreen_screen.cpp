/*
 * Swaps a real OpenGL renderer into the loop and turns the frames it draws into pixels that tests
 * can check. Open makes the window, Draw builds the renderer on its backend, and Shot runs a
 * frame, reads it back and saves it; At then samples those pixels. Open and Draw do nothing more
 * once they have succeeded, so a fixture and its test may both call them.
 */
#include "game/testing/offscreen_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/ui/rect_transform.h"
#include "engine/window/offscreen_test_support.h"
#include "game/testing/screenshot_file.h"

namespace {

// The headless program's frame, seconds.
constexpr float kFrameSeconds = 1.0f / 60;
// Where the frames go when TUNDRIX_SCREENSHOT_DIR is not set.
std::filesystem::path FallbackFolder() {
    return std::filesystem::temp_directory_path() / "tundrix-screens";
}

}  // namespace

OffscreenScreen::OffscreenScreen(engine::Scene& scene, engine::Loop& loop, Presentation& presentation)
    : scene(scene), loop(loop), presentation(presentation) {}

OffscreenScreen::~OffscreenScreen() {
    // The loop must let go of the renderer before the members are destroyed, or it would keep a
    // system that no longer exists.
    recording.reset();
    if (renderer)
        loop.RemoveSystem(*renderer);
}

bool OffscreenScreen::Open() {
    // A failed try leaves the window null, so a later call tries again.
    if (!window)
        window = engine::testing::OpenOffscreenWindow(Width, Height, &reason);
    return window != nullptr;
}

bool OffscreenScreen::Draw() {
    if (renderer)
        return true;
    if (!Open())
        return false;
    // A fixture's presentation is headless: any renderer it has draws nothing, and this one takes its place.
    if (engine::RenderSystem* headless = presentation.renderSystem())
        loop.RemoveSystem(*headless);
    renderer = std::make_unique<engine::RenderSystem>(scene, window->backend());
    loop.AddSystem(*renderer);
    recording = std::make_unique<screen_legibility::LegibilityRecording>();
    return true;
}

std::vector<uint8_t> OffscreenScreen::Shot(const std::string& frame, const std::string& language) {
    loop.Frame(kFrameSeconds);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // The failure does not stop the test, so the caller goes on with an empty vector.
    if (!window || !window->backend().ReadPixels(rgba, w, h)) {
        ADD_FAILURE() << frame << ": the frame cannot be read";
        return {};
    }
    std::string error;
    EXPECT_TRUE(screenshot_file::Save(frame + "-" + language + ".png", rgba, w, h, FallbackFolder(), &error)) << error;
    return rgba;
}

void OffscreenScreen::ExpectTextsRead(const std::string& frame) {
    // Judges what the shared UI system recorded, so it belongs after a frame that followed Draw.
    for (const std::string& fault : screen_legibility::Faults(Width, Height))
        ADD_FAILURE() << frame << ": " << fault;
}

engine::Color OffscreenScreen::At(const std::vector<uint8_t>& rgba, const engine::Component& widget, float across,
                                  float up) {
    const auto c = static_cast<const engine::RectTransform&>(widget.transform()).GetWorldCorners();
    const int x = static_cast<int>(c[0].x + (c[2].x - c[0].x) * across);
    const int y = static_cast<int>(c[0].y + (c[2].y - c[0].y) * up);
    // Widgets count y from the bottom and the pixel rows run from the top: y 0 is row 959.
    return engine::testing::PixelAt(rgba, Width, x, Height - 1 - y);
}

bool OffscreenScreen::Near(const engine::Color& a, const engine::Color& b) {
    // Alpha takes no part: colours that differ only in it are near.
    return std::abs(a.r - b.r) < 0.12f && std::abs(a.g - b.g) < 0.12f && std::abs(a.b - b.b) < 0.12f;
}
