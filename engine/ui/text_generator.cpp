#include "engine/ui/text_generator.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Decodes one UTF-8 character at i; a malformed byte reads as U+FFFD.
uint32_t Decode(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        uint8_t next = byte(i + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

bool IsSpace(uint32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Characters of Japanese and Chinese text, between which a line may break.
bool IsWide(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing punctuation, small kana and marks that belong to the character before them: a line never starts with one.
bool MayNotStartLine(uint32_t c) {
    static constexpr char32_t kClosing[] =
        U"、。，．・：；？！‼⁇⁈⁉ゝゞヽヾ々〻ー"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
        U"）］｝〕〉》」』】〙〗〟’”｠»"
        U"｡､･ｧｨｩｪｫｬｭｮｯｰ｣"
        U")]},.!?:;%";
    for (const char32_t* p = kClosing; *p; ++p) {
        if (c == *p)
            return true;
    }
    return false;
}

// Opening brackets and quotes that belong to the character after them: a line never ends with one.
bool MayNotEndLine(uint32_t c) {
    static constexpr char32_t kOpening[] = U"（［｛〔〈《「『【〘〖〝‘“｟«｢([{";
    for (const char32_t* p = kOpening; *p; ++p) {
        if (c == *p)
            return true;
    }
    return false;
}

bool ParseHex(const std::string& s, Color& out) {
    if (s.size() != 6 && s.size() != 8) {
        return false;
    }
    uint32_t v = 0;
    for (char ch : s) {
        v <<= 4;
        if (ch >= '0' && ch <= '9')
            v |= static_cast<uint32_t>(ch - '0');
        else if (ch >= 'a' && ch <= 'f')
            v |= static_cast<uint32_t>(ch - 'a' + 10);
        else if (ch >= 'A' && ch <= 'F')
            v |= static_cast<uint32_t>(ch - 'A' + 10);
        else
            return false;
    }
    if (s.size() == 6) {
        out = Color::FromBytes(static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
                               static_cast<int>(v & 0xff));
    } else {
        out = Color::FromBytes(static_cast<int>((v >> 24) & 0xff), static_cast<int>((v >> 16) & 0xff),
                               static_cast<int>((v >> 8) & 0xff), static_cast<int>(v & 0xff));
    }
    return true;
}

bool ParseColor(const std::string& value, Color& out) {
    if (!value.empty() && value[0] == '#') {
        return ParseHex(value.substr(1), out);
    }
    struct Named {
        const char* name;
        Color color;
    };
    static const Named names[] = {
        {"red", Color(1, 0, 0)},           {"green", Color(0, 0.5f, 0)},      {"lime", Color(0, 1, 0)},
        {"blue", Color(0, 0, 1)},          {"white", Color(1, 1, 1)},         {"black", Color(0, 0, 0)},
        {"yellow", Color(1, 1, 0)},        {"cyan", Color(0, 1, 1)},          {"magenta", Color(1, 0, 1)},
        {"grey", Color(0.5f, 0.5f, 0.5f)}, {"gray", Color(0.5f, 0.5f, 0.5f)}, {"orange", Color(1, 0.65f, 0)},
        {"purple", Color(0.5f, 0, 0.5f)}};
    for (const Named& n : names) {
        if (value == n.name) {
            out = n.color;
            return true;
        }
    }
    return false;
}

FontStyle WithBold(FontStyle s, bool bold) {
    bool italic = s == FontStyle::Italic || s == FontStyle::BoldAndItalic;
    bool b = bold || s == FontStyle::Bold || s == FontStyle::BoldAndItalic;
    return b ? (italic ? FontStyle::BoldAndItalic : FontStyle::Bold) : (italic ? FontStyle::Italic : FontStyle::Normal);
}

FontStyle WithItalic(FontStyle s, bool italic) {
    bool bold = s == FontStyle::Bold || s == FontStyle::BoldAndItalic;
    bool i = italic || s == FontStyle::Italic || s == FontStyle::BoldAndItalic;
    return bold ? (i ? FontStyle::BoldAndItalic : FontStyle::Bold) : (i ? FontStyle::Italic : FontStyle::Normal);
}

int PixelSize(int fontSize, float scale) {
    return std::max(1, static_cast<int>(std::lround(fontSize * scale)));
}

}  // namespace

void TextGenerator::Parse(const std::string& text, const TextSettings& settings) {
    chars.clear();
    // Open colour and style tags, innermost last.
    Color colors[16];
    int colorDepth = 0;
    int bold = 0, italic = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (settings.richText && text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                Color c;
                if (tag.rfind("color=", 0) == 0 && ParseColor(tag.substr(6), c)) {
                    if (colorDepth < 16)
                        colors[colorDepth++] = c;
                } else if (tag == "/color") {
                    colorDepth = std::max(colorDepth - 1, 0);
                } else if (tag == "b") {
                    ++bold;
                } else if (tag == "/b") {
                    bold = std::max(bold - 1, 0);
                } else if (tag == "i") {
                    ++italic;
                } else if (tag == "/i") {
                    italic = std::max(italic - 1, 0);
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        uint32_t cp = Decode(text, i);
        if (cp == '\r') {
            continue;
        }
        Color color = settings.color;
        if (colorDepth > 0) {
            color = colors[colorDepth - 1];
            color.a *= settings.color.a;
        }
        chars.push_back({cp, color, WithItalic(WithBold(settings.fontStyle, bold > 0), italic > 0), colorDepth > 0});
    }
}

void TextGenerator::BreakLines(int px, float widthLimit) {
    FontLibrary& fonts = FontLibrary::Shared();
    advances.resize(chars.size());
    for (size_t k = 0; k < chars.size(); ++k) {
        const Char& c = chars[k];
        float a = c.codepoint == '\n' ? 0 : fonts.GetGlyph(c.codepoint, px, c.style).advance;
        if (k > 0 && chars[k - 1].codepoint != '\n') {
            a += fonts.Kerning(chars[k - 1].codepoint, c.codepoint, px, c.style);
        }
        advances[k] = a;
    }
    lineList.clear();
    size_t begin = 0;
    float width = 0;
    size_t breakAt = std::string::npos;  // a character a line may start with
    auto trimmedWidth = [&](size_t from, size_t to) {
        size_t end = to;
        while (end > from && IsSpace(chars[end - 1].codepoint))
            --end;
        float w = 0;
        for (size_t k = from; k < end; ++k)
            w += advances[k];
        return Line{from, end, w};
    };
    for (size_t k = 0; k < chars.size(); ++k) {
        const uint32_t cp = chars[k].codepoint;
        if (cp == '\n') {
            lineList.push_back(trimmedWidth(begin, k));
            begin = k + 1;
            width = 0;
            breakAt = std::string::npos;
            continue;
        }
        const uint32_t before = k > 0 ? chars[k - 1].codepoint : 0;
        if (k > begin && (IsSpace(before) || IsWide(cp) || IsWide(before)) && !IsSpace(cp) &&
            !(MayNotStartLine(cp) && !IsSpace(before)) && !MayNotEndLine(before)) {
            breakAt = k;
        }
        width += advances[k];
        if (widthLimit > 0 && width > widthLimit + 0.5f && k > begin && !IsSpace(cp)) {
            // Break at the last opportunity, or before this character when the word alone is too long.
            size_t at = (breakAt != std::string::npos && breakAt > begin) ? breakAt : k;
            lineList.push_back(trimmedWidth(begin, at));
            begin = at;
            // Spaces at the start of the new line do not show.
            while (begin < k && IsSpace(chars[begin].codepoint))
                ++begin;
            width = 0;
            for (size_t m = begin; m <= k; ++m)
                width += advances[m];
            breakAt = std::string::npos;
        }
    }
    lineList.push_back(trimmedWidth(begin, chars.size()));
}

bool TextGenerator::Fits(int px, const TextSettings& settings, const Rect& rect) {
    const float scale = settings.pixelScale;
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    BreakLines(px, wrap ? rect.width * scale : 0);
    const FontLibrary::LineMetrics m = FontLibrary::Shared().Metrics(px, settings.fontStyle);
    const float height = static_cast<float>(lineList.size()) * m.lineHeight * settings.lineSpacing;
    if (height > rect.height * scale + 0.5f) {
        return false;
    }
    for (const Line& l : lineList) {
        if (l.width > rect.width * scale + 0.5f) {
            return false;
        }
    }
    return true;
}

void TextGenerator::Populate(const std::string& text, const TextSettings& settings, const Rect& rect) {
    out.clear();
    Parse(text, settings);
    const float scale = std::max(settings.pixelScale, 1e-4f);
    int size = settings.fontSize;
    if (settings.bestFit) {
        size = std::max(settings.bestFitMinSize, 1);
        for (int s = std::max(settings.bestFitMaxSize, size); s >= settings.bestFitMinSize; --s) {
            if (Fits(PixelSize(s, scale), settings, rect)) {
                size = s;
                break;
            }
        }
    }
    sizeUsed = size;
    Emit(PixelSize(size, scale), settings, rect);
}

void TextGenerator::Emit(int px, const TextSettings& settings, const Rect& rect) {
    FontLibrary& fonts = FontLibrary::Shared();
    const float scale = std::max(settings.pixelScale, 1e-4f);
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    BreakLines(px, wrap ? rect.width * scale : 0);
    const FontLibrary::LineMetrics m = fonts.Metrics(px, settings.fontStyle);
    const float lineHeight = m.lineHeight * settings.lineSpacing;
    const float boxW = rect.width * scale;
    const float boxH = rect.height * scale;
    // Lines that do not fit below the rectangle are cut (the first line always shows).
    size_t shown = lineList.size();
    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        shown = 0;
        for (size_t i = 0; i < lineList.size(); ++i) {
            if (i > 0 && static_cast<float>(i) * lineHeight + static_cast<float>(px) > boxH + 1.0f) {
                break;
            }
            shown = i + 1;
        }
    }
    lines = static_cast<int>(shown);
    laidLines = static_cast<int>(lineList.size());
    const int column = static_cast<int>(settings.alignment) % 3;
    const int row = static_cast<int>(settings.alignment) / 3;
    const float total = static_cast<float>(shown) * lineHeight;
    float top = row == 0 ? 0 : row == 1 ? (boxH - total) * 0.5f : boxH - total;
    top = std::round(top);
    // The glyphs sit in the middle of their line's height.
    const float inset = (lineHeight - (m.ascent + m.descent)) * 0.5f;
    for (size_t li = 0; li < shown; ++li) {
        const Line& line = lineList[li];
        float x = column == 0 ? 0 : column == 1 ? (boxW - line.width) * 0.5f : boxW - line.width;
        x = std::round(x);
        const float baseline = std::round(top + static_cast<float>(li) * lineHeight + inset + m.ascent);
        for (size_t k = line.begin; k < line.end; ++k) {
            const Char& c = chars[k];
            const FontLibrary::Glyph g = fonts.GetGlyph(c.codepoint, px, c.style);
            if (k > line.begin) {
                x += fonts.Kerning(chars[k - 1].codepoint, c.codepoint, px, c.style);
            }
            if (g.hasBox) {
                // Pixels from the rectangle's upper-left corner, y down; then canvas units, y up.
                const float left = x + g.left;
                const float right = left + g.width;
                const float gTop = baseline - g.top;
                const float gBottom = gTop + g.height;
                Quad q;
                q.min = {rect.xMin() + left / scale, rect.yMax() - gBottom / scale};
                q.max = {rect.xMin() + right / scale, rect.yMax() - gTop / scale};
                q.uv = g.uv;
                q.color = c.color;
                q.tagged = c.tagged;
                out.push_back(q);
            }
            x += g.advance;
        }
    }
}

void TextGenerator::Recolor(const Color& from, const Color& to) {
    for (Quad& q : out) {
        if (!q.tagged) {
            q.color = to;
        } else if (from.a > 0) {
            q.color.a = q.color.a / from.a * to.a;
        } else {
            q.color.a = to.a;
        }
    }
}

std::vector<std::u32string> TextGenerator::LaidLines() const {
    std::vector<std::u32string> texts;
    for (const Line& line : lineList) {
        std::u32string text;
        for (size_t k = line.begin; k < line.end; ++k)
            text += static_cast<char32_t>(chars[k].codepoint);
        texts.push_back(std::move(text));
    }
    return texts;
}

float TextGenerator::PreferredWidth(const std::string& text, const TextSettings& settings) {
    Parse(text, settings);
    const float scale = std::max(settings.pixelScale, 1e-4f);
    BreakLines(PixelSize(settings.fontSize, scale), 0);
    float widest = 0;
    for (const Line& l : lineList) {
        widest = std::max(widest, l.width);
    }
    return widest / scale;
}

float TextGenerator::PreferredHeight(const std::string& text, const TextSettings& settings, float width) {
    Parse(text, settings);
    const float scale = std::max(settings.pixelScale, 1e-4f);
    const int px = PixelSize(settings.fontSize, scale);
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    BreakLines(px, wrap ? width * scale : 0);
    const FontLibrary::LineMetrics m = FontLibrary::Shared().Metrics(px, settings.fontStyle);
    return static_cast<float>(lineList.size()) * m.lineHeight * settings.lineSpacing / scale;
}

}  // namespace engine
