#pragma once

// The phone's screen of the screenshot tests: a window on SDL's offscreen driver at the platform's 540 x 960,
// whose OpenGL renderer draws the fixture's scene in place of the headless program's null one, and the frames it
// saves for the gallery and reads back for the tests' checks.
//
// Use: a fixture that derives from GameSceneFixture holds one, built from its scene, loop and presentation
// (`OffscreenScreen offscreen{scene, loop, presentation};`), so that the renderer leaves the loop before the scene
// goes. Open it before the scene loads or after, then Draw; a test skips when Open or Draw gives false.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/loop/loop.h"
#include "engine/render/render_system.h"
#include "engine/window/window.h"
#include "game/presentation.h"
#include "game/testing/screen_legibility.h"

class OffscreenScreen {
  public:
    // The screen, pixels: the size the platform starts with.
    static constexpr int Width = 540;
    static constexpr int Height = 960;

    OffscreenScreen(engine::Scene& scene, engine::Loop& loop, Presentation& presentation);
    // The renderer leaves the loop; the window closes.
    ~OffscreenScreen();
    OffscreenScreen(const OffscreenScreen&) = delete;
    OffscreenScreen& operator=(const OffscreenScreen&) = delete;

    // Opens the window unless it is open; false when there is no offscreen OpenGL, with the reason in why().
    bool Open();
    // Draws the scene for real from the next frame on, opening the window first when needed; false as Open. The
    // texts drawn from then on are recorded for TextsRead.
    bool Draw();
    bool drawing() const { return renderer != nullptr; }
    const std::string& why() const { return reason; }

    // Runs one frame of the headless program's length, reads what it drew (RGBA rows from the top) and saves it
    // for the gallery as FRAME-LANGUAGE.png (screenshot_file; the frame's name in hyphenated words, unique among
    // the screenshot tests). Fails the test, and gives no pixels, when the frame cannot be read.
    std::vector<uint8_t> Shot(const std::string& frame, const std::string& language);
    // Fails the test with one line per text of the last frame that a player could not read, led by the frame.
    static void ExpectTextsRead(const std::string& frame);

    // The colour drawn at a share of a widget's width and height from its lower left corner.
    static engine::Color At(const std::vector<uint8_t>& rgba, const engine::Component& widget, float across,
                            float up = 0.5f);
    // Whether two colours differ by less than 0.12 in each of red, green and blue.
    static bool Near(const engine::Color& a, const engine::Color& b);

  private:
    engine::Scene& scene;
    engine::Loop& loop;
    Presentation& presentation;
    std::string reason;
    // In this order: the renderer goes before the window whose context it draws with.
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::RenderSystem> renderer;
    std::unique_ptr<screen_legibility::LegibilityRecording> recording;
};
