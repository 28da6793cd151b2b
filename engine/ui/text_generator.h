#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/rect.h"
#include "engine/render/font_library.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float pixelScale = 1.0f;  // screen pixels per canvas unit; glyphs are made at fontSize times this
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    bool richText = false;
    bool bestFit = false;
    int bestFitMinSize = 10;
    int bestFitMaxSize = 40;
    Color color = Color::White();
};

// Lays text out in a rectangle: lines broken at spaces (and between Japanese or Chinese characters) to fit the
// width, never before closing punctuation nor after an opening bracket, aligned, cut at the bottom when asked, each
// character one textured quad from the glyph atlas.
// With rich text, <color=#RRGGBB> (or #RRGGBBAA, or a colour name) ... </color>, <b> and <i> take effect; anything
// else is shown as written. Rich text is off unless asked for, so a name a player typed is never read as markup.
class TextGenerator {
  public:
    struct Quad {
        Vector2 min{0};  // canvas units, in the rectangle's space
        Vector2 max{0};
        Vector4 uv{0};
        Color color;
        bool tagged = false;  // coloured by a tag, not by the text's colour
    };
    // Gives the quads not coloured by a tag a new colour (and the tagged ones its alpha), without laying the
    // text out again.
    void Recolor(const Color& from, const Color& to);

    void Populate(const std::string& text, const TextSettings& settings, const Rect& rect);
    const std::vector<Quad>& quads() const { return out; }
    int lineCount() const { return lines; }
    // The lines the text broke into, shown or not: more than lineCount when the rectangle cut some off.
    int laidLineCount() const { return laidLines; }
    // The font size best fit settled on (the set size otherwise).
    int fontSizeUsed() const { return sizeUsed; }
    // The characters of each line of the last layout, shown or not, without the spaces it broke at.
    std::vector<std::u32string> LaidLines() const;

    // The width of the longest line when nothing wraps, in canvas units.
    float PreferredWidth(const std::string& text, const TextSettings& settings);
    // The height of the text wrapped at width (canvas units), in canvas units.
    float PreferredHeight(const std::string& text, const TextSettings& settings, float width);

  private:
    struct Char {
        uint32_t codepoint;
        Color color;
        FontStyle style;
        bool tagged;
    };
    struct Line {
        size_t begin;
        size_t end;  // exclusive; trailing spaces already left out of the width
        float width;
    };
    void Parse(const std::string& text, const TextSettings& settings);
    // Breaks the parsed characters into lines at pixel size px; widthLimit <= 0 wraps nowhere.
    void BreakLines(int px, float widthLimit);
    bool Fits(int px, const TextSettings& settings, const Rect& rect);
    void Emit(int px, const TextSettings& settings, const Rect& rect);

    std::vector<Char> chars;
    std::vector<float> advances;
    std::vector<Line> lineList;
    std::vector<Quad> out;
    int lines = 0;
    int laidLines = 0;
    int sizeUsed = 0;
};

}  // namespace engine
