// The legibility check on one small screen per case: a text on a panel, over the bare scene, in too small a
// rectangle or across another screen's widget, drawn headless and judged from what the frame drew.
#include "game/testing/screen_legibility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/font_library.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_support.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::testing::UiWorld;

// Ink on gold comes to about 6.9:1, above both limits, while white on gold is about 1.6:1, below
// both, so the verdicts don't depend on whether the label counts as large text.
constexpr Color kGold{1.0f, 0.78f, 0.22f, 1.0f};
constexpr Color kInk{0.16f, 0.24f, 0.38f, 1.0f};
constexpr Color kWhite = Color::White();

struct LegibilityCase {
    const char* name;
    Color panel;  // alpha 0: no panel, the text stands over the scene
    Color ink;
    bool edge;
    Vector2 box;
    const char* text;
    bool acrossAnotherScreen;
    const char* fault;  // a part of the one fault expected, or "" for none
};

// Each case builds its own world inside the test body, so nothing drawn for one case reaches the
// next.
class ScreenLegibilityTest : public ::testing::TestWithParam<LegibilityCase> {};

TEST_P(ScreenLegibilityTest, NamesTheFaultOfTheTextOrNone) {
    if (!engine::FontLibrary::Shared().available())
        GTEST_SKIP() << "the fonts are not installed";
    const LegibilityCase& c = GetParam();
    UiWorld world;
    // It must be alive before the frames run, or no graphics are kept for Faults to read.
    screen_legibility::LegibilityRecording recording;
    engine::Canvas& canvas = world.MakeCanvas("Canvas");
    // The counter hangs under a root of its own beside Screen, which makes it another screen's
    // widget. White on its ink is about 10.8:1, so contrast isn't what this case trips on.
    if (c.acrossAnotherScreen) {
        engine::RectTransform& other = UiWorld::Element("OtherScreen", canvas.transform(), {0, 0});
        UiWorld::MakeImage("Counter", other, {60, 60}, {-40, 0}).SetColor(kInk);
    }
    engine::RectTransform& screen = UiWorld::Element("Screen", canvas.transform(), {0, 0});
    // The panel is larger than every label box in the table, so the whole label has it as
    // background.
    if (c.panel.a > 0)
        UiWorld::MakeImage("Panel", screen, {440, 200}).SetColor(c.panel);
    auto& text = UiWorld::Element("Label", screen, c.box).gameObject().AddComponent<engine::Text>();
    text.SetFontSize(28);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetColor(c.ink);
    text.SetText(c.text);
    // The edge is dark and mostly opaque. It stands in for a panel over the scene, but doesn't
    // excuse poor contrast with a panel that is there.
    if (c.edge) {
        auto& edge = text.gameObject().AddComponent<engine::Outline>();
        edge.effectColor = Color(0.05f, 0.1f, 0.2f, 0.8f);
        edge.effectDistance = {2, -2};
    }
    world.Frames(2);

    // Faults judges the last frame drawn, so this has to follow Frames.
    const std::vector<std::string> faults = screen_legibility::Faults(540, 960);
    if (std::string(c.fault).empty()) {
        // The streamed message is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(faults.empty()) << faults.front();
    } else {
        // ASSERT leaves the test here when the list is empty, which keeps front() below valid.
        ASSERT_FALSE(faults.empty());
        bool named = false;
        // One matching line is enough; further faults on the same screen don't fail the case.
        for (const std::string& fault : faults)
            named = named || fault.find(c.fault) != std::string::npos;
        EXPECT_TRUE(named) << faults.front();
    }
}

// In the wrapped case the text is too wide for 120, and two lines at size 28 need more than the
// box's height of 40.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenLegibilityTest,
    ::testing::Values(
        LegibilityCase{"DarkInkOnGold", kGold, kInk, false, {400, 60}, "Victory", false, ""},
        LegibilityCase{"WhiteOnGold", kGold, kWhite, false, {400, 60}, "Victory", false, "with its panel"},
        LegibilityCase{"WhiteOnGoldWithAnEdgeStillFails", kGold, kWhite, true, {400, 60}, "Victory", false,
                       "with its panel"},
        LegibilityCase{"WhiteOverTheScene", {0, 0, 0, 0}, kWhite, false, {400, 60}, "READY", false, "without an edge"},
        LegibilityCase{"WhiteOverTheSceneWithAnEdge", {0, 0, 0, 0}, kWhite, true, {400, 60}, "READY", false, ""},
        LegibilityCase{"WrappedPastTheBottom", kGold, kInk, false, {120, 40}, "Continue as you are", false,
                       "cut at the bottom"},
        LegibilityCase{"AcrossAnotherScreensCounter", {0, 0, 0, 0}, kWhite, true, {400, 60}, "Matching...", true,
                       "drawn across Canvas/OtherScreen/Counter"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContrastRatioTest, RunsFromOneForTheSameColourToTwentyOneForBlackOnWhite) {
    EXPECT_FLOAT_EQ(screen_legibility::ContrastRatio(kGold, kGold), 1.0f);
    // Luminance runs from 0 to 1 and the ratio adds 0.05 to both sides: (1 + 0.05) / (0 + 0.05) =
    // 21.
    EXPECT_NEAR(screen_legibility::ContrastRatio(Color::Black(), kWhite), 21.0f, 0.01f);
    EXPECT_NEAR(screen_legibility::ContrastRatio(kWhite, kGold), 1.55f, 0.05f);
}

}  // namespace
