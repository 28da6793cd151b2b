#include "game/testing/language_screenshot_fixture.h"

#include "engine/platform/platform.h"

void LanguageScreenshotFixture::SetUp() {
    // The window first: the platform's screen is the window's when the scene's components wake.
    if (!offscreen.Open())
        GTEST_SKIP() << "no offscreen OpenGL: " << offscreen.why();
    engine::Platform::Values().systemLanguage = GetParam();
    GameSceneFixture::SetUp();
    if (!HasFatalFailure())
        offscreen.Draw();
}

void LanguageScreenshotFixture::BeforeSceneLoads() {
    UseSdkSettings({{"remote_config", {{"fetch_seconds", 0.2}, {"outcome", "ok"}}},
                    {"ad_mediation", {{"init_seconds", 0}, {"load_seconds", 0}, {"show_seconds", 1}}}});
}
