#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

struct _TTF_Font;

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// The text faces, through SDL2_ttf: DejaVu Sans for Latin, Greek and Cyrillic text, and Droid Sans Fallback for
// every character DejaVu lacks (Japanese and Chinese). Each glyph is made once per face, size and style: its
// measures always, its pixels (into the shared atlas) only when a backend draws pixels.
class FontLibrary {
  public:
    struct Glyph {
        float advance = 0;  // pixels the pen moves on
        bool hasBox = false;
        float left = 0;  // the picture's box: from the pen, and its top above the baseline, in pixels
        float top = 0;
        float width = 0;
        float height = 0;
        Vector4 uv{0};  // in the atlas: left u, bottom v, right u, top v
        int face = 0;
    };
    struct LineMetrics {
        float ascent = 0;      // above the baseline
        float descent = 0;     // below it, positive
        float lineHeight = 0;  // from one baseline to the next
    };

    static FontLibrary& Shared();
    ~FontLibrary();

    // Whether the font files could be opened (without them text is measured roughly and not drawn).
    bool available();
    LineMetrics Metrics(int pixelSize, FontStyle style);
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize, FontStyle style);
    // Extra space between two characters of the same face, in pixels.
    float Kerning(uint32_t previous, uint32_t codepoint, int pixelSize, FontStyle style);

    // Whether glyph pictures are made (the OpenGL backend asks for them).
    void SetPixelsWanted(bool wanted);
    bool pixelsWanted() const { return wantPixels; }
    // Changes whenever laid-out text must be laid out again (the glyphs were made anew).
    uint64_t generation() const { return epoch; }
    // How many glyph pictures have been made so far.
    long rasterisedGlyphs() const { return rasterised; }

  private:
    FontLibrary();
    _TTF_Font* Face(int face, int pixelSize);
    int FaceFor(uint32_t codepoint, FontStyle style);
    void Rasterise(Glyph& glyph, _TTF_Font* font, uint32_t codepoint);
    void Forget();

    struct OpenFace {
        int face;
        int size;
        _TTF_Font* font;
    };
    bool started = false;
    bool ok = false;
    bool wantPixels = false;
    uint64_t epoch = 1;
    uint64_t atlasGeneration = 0;
    long rasterised = 0;
    std::vector<std::string> paths;  // by face number
    std::vector<OpenFace> open;
    std::unordered_map<uint64_t, Glyph> glyphs;
    std::unordered_map<uint64_t, int> faceOf;
    std::vector<uint8_t> scratch;
};

}  // namespace engine
