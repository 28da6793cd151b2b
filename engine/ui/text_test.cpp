#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/font_library.h"
#include "engine/ui/ui_test_support.h"

namespace engine {
namespace {

using testing::UiWorld;

class TextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!FontLibrary::Shared().available()) {
            GTEST_SKIP() << "the fonts are not installed";
        }
    }
    Text& MakeText(const std::string& content, Vector2 size, int fontSize = 20) {
        Text& t = UiWorld::Element("Text", canvas.transform(), size).gameObject().AddComponent<Text>();
        t.SetFontSize(fontSize);
        t.SetText(content);
        return t;
    }
    int QuadCount(Text& t) {
        t.BuildGeometry(1.0f);
        return static_cast<int>(t.indices().size() / 6);
    }
    UiWorld world;
    Canvas& canvas = world.MakeCanvas("Canvas");
};

TEST_F(TextTest, LongLinesWrapAtSpacesAndBetweenJapaneseCharacters) {
    Text& english = MakeText("snow snow snow snow", {100, 200});
    english.BuildGeometry(1.0f);
    EXPECT_GT(english.lineCount(), 1);
    const float oneLine = english.preferredWidth();
    EXPECT_GT(oneLine, 100);
    EXPECT_GT(english.preferredHeight(), 2 * 20);
    english.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    english.BuildGeometry(1.0f);
    EXPECT_EQ(english.lineCount(), 1);

    Text& japanese = MakeText("ゆきだまをころがしてあそぼう", {100, 400});
    japanese.BuildGeometry(1.0f);
    EXPECT_GT(japanese.lineCount(), 2);
    EXPECT_EQ(QuadCount(japanese), 14);  // every character drawn, none lost at a break
}

// A line never starts with closing punctuation or a small kana, nor ends with an opening bracket: the character
// before moves down with it. Widths are in full-width characters of the font.
struct LineBreakCase {
    const char* text;
    int columns;
    std::vector<std::u32string> lines;
};

class TextLineBreakTest : public TextTest, public ::testing::WithParamInterface<LineBreakCase> {};

TEST_P(TextLineBreakTest, PunctuationStaysWithTheCharacterItBelongsTo) {
    TextSettings settings;
    settings.fontSize = 20;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    TextGenerator generator;
    const float column = generator.PreferredWidth("\u3042", settings);
    ASSERT_GT(column, 0);
    generator.Populate(GetParam().text, settings,
                       Rect(0, 0, column * static_cast<float>(GetParam().columns) + 0.25f, 1000));
    EXPECT_EQ(generator.LaidLines(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextLineBreakTest,
    ::testing::Values(LineBreakCase{"ゆきだまをころがす。", 9, {U"ゆきだまをころが", U"す。"}},
                      LineBreakCase{"ゆきだま「ころがし」", 5, {U"ゆきだま", U"「ころが", U"し」"}},
                      LineBreakCase{"ちいさいっ", 4, {U"ちいさ", U"いっ"}},
                      LineBreakCase{"ゆきだま！", 4, {U"ゆきだ", U"ま！"}},
                      LineBreakCase{"请重新启动应用，设置才会生效。", 7, {U"请重新启动应", U"用，设置才会生", U"效。"}},
                      LineBreakCase{"ゆきだまをころがす", 9, {U"ゆきだまをころがす"}}));

TEST_F(TextTest, LinesThatDoNotFitAreCutUnlessTheTextMayOverflow) {
    Text& t = MakeText("one\ntwo\nthree\nfour", {200, 50});
    t.BuildGeometry(1.0f);
    EXPECT_EQ(t.lineCount(), 2);
    t.SetVerticalOverflow(VerticalWrapMode::Overflow);
    t.BuildGeometry(1.0f);
    EXPECT_EQ(t.lineCount(), 4);
    EXPECT_EQ(QuadCount(t), 15);
}

TEST_F(TextTest, ColourTagsWorkOnlyWhenRichTextIsOn) {
    Text& t = MakeText("<color=#FF0000>Hi</color> you", {800, 40});
    EXPECT_EQ(QuadCount(t), static_cast<int>(std::string("<color=#FF0000>Hi</color>you").size()));
    t.SetSupportRichText(true);
    EXPECT_EQ(QuadCount(t), 5);
    const uint32_t first = t.vertices().front().color;
    const uint32_t last = t.vertices().back().color;
    EXPECT_EQ(first, Color(1, 0, 0).ToRgba8());
    EXPECT_EQ(last, Color::White().ToRgba8());
}

TEST_F(TextTest, ANewColourTintsTheTextButNotItsColourTags) {
    Text& t = MakeText("<color=#00FF00>go</color> on", {800, 40});
    t.SetSupportRichText(true);
    t.BuildGeometry(1.0f);
    t.SetColor(Color(0, 0, 1, 0.5f));
    t.BuildGeometry(1.0f);
    EXPECT_EQ(t.vertices().front().color, Color(0, 1, 0, 0.5f).ToRgba8());
    EXPECT_EQ(t.vertices().back().color, Color(0, 0, 1, 0.5f).ToRgba8());
}

TEST_F(TextTest, GlyphsAreMadeOncePerCharacterAndSizeNotPerFrame) {
    FontLibrary& fonts = FontLibrary::Shared();
    NullBackend backend{true};  // wants glyph pictures, as a window's does
    RenderSystem renderer(world.scene, backend);
    world.loop.RemoveSystem(world.renderer);
    world.loop.AddSystem(renderer);
    Text& a = MakeText("Tundrix 12:34", {400, 40}, 23);
    world.Frame();
    const long afterFirst = fonts.rasterisedGlyphs();
    world.Frames(5);
    MakeText("Tundrix 12:34", {400, 40}, 23);
    world.Frame();
    EXPECT_EQ(fonts.rasterisedGlyphs(), afterFirst);
    // A new string made of known characters needs no new glyphs; a new size does.
    a.SetText("Tundrix 43:21");
    world.Frame();
    EXPECT_EQ(fonts.rasterisedGlyphs(), afterFirst);
    a.SetFontSize(24);
    world.Frame();
    EXPECT_GT(fonts.rasterisedGlyphs(), afterFirst);
    world.loop.RemoveSystem(renderer);
}

TEST_F(TextTest, BestFitShrinksTheTextUntilItFits) {
    Text& t = MakeText("a rather long title", {120, 30}, 40);
    t.SetResizeTextForBestFit(true);
    t.SetResizeTextMinSize(8);
    t.SetResizeTextMaxSize(40);
    t.BuildGeometry(1.0f);
    EXPECT_EQ(t.lineCount(), 1);
    EXPECT_LT(t.preferredHeight(), 200);
}

}  // namespace
}  // namespace engine
