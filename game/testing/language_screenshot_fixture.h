#pragma once

// The fixture of the screenshot tests that walk the real scene in one language each (the test's parameter, "en",
// "ja" or "zh"): the system language is set before the scene loads, the scene is drawn for real on the offscreen
// screen, the SDK stand-ins answer quickly (remote config within 0.2 s, ads loaded at once and shown for a
// second), and Shot saves each frame under its name and the language. The test skips without offscreen OpenGL.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/testing/game_scene_fixture.h"
#include "game/testing/offscreen_screen.h"

class LanguageScreenshotFixture : public GameSceneFixture, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override;
    // Lays the quick SDK settings; a fixture adding its own calls this first.
    void BeforeSceneLoads() override;

    // Runs frames until done() holds, at most seconds; whether it holds.
    template <typename F>
    bool SecondsUntil(float seconds, F done) {
        for (float t = 0; t < seconds && !done(); t += FrameSeconds)
            RunFrames(1);
        return done();
    }
    // Saves the next frame as FRAME-LANGUAGE.png and gives its pixels.
    std::vector<uint8_t> Shot(const std::string& frame) { return offscreen.Shot(frame, GetParam()); }

    OffscreenScreen offscreen{scene, loop, presentation};
};
