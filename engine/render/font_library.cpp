#include "engine/render/font_library.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/log/log.h"
#include "engine/render/atlas.h"
#include "engine/render/sprites.h"

namespace engine {
namespace {

constexpr const char* kFontDirectory = "/usr/share/fonts/truetype/";
// Faces by number: the four DejaVu Sans styles, then the fallback.
constexpr int kFallbackFace = 4;
const char* const kFaceFiles[] = {"dejavu/DejaVuSans.ttf", "dejavu/DejaVuSans-Bold.ttf",
                                  "dejavu/DejaVuSans-Oblique.ttf", "dejavu/DejaVuSans-BoldOblique.ttf",
                                  "droid/DroidSansFallbackFull.ttf"};

int StyleIndex(FontStyle style) {
    return static_cast<int>(style);
}

uint64_t GlyphKey(int face, int size, FontStyle style, uint32_t codepoint) {
    return (static_cast<uint64_t>(face) << 56) | (static_cast<uint64_t>(StyleIndex(style)) << 52) |
           (static_cast<uint64_t>(size & 0xfff) << 32) | codepoint;
}

}  // namespace

FontLibrary& FontLibrary::Shared() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() = default;

FontLibrary::~FontLibrary() {
    for (OpenFace& f : open) {
        TTF_CloseFont(f.font);
    }
    if (started && TTF_WasInit()) {
        TTF_Quit();
    }
}

bool FontLibrary::available() {
    if (!started) {
        started = true;
        if (TTF_Init() != 0) {
            Log::Warning(std::string("Text cannot be drawn: the font library did not start: ") + TTF_GetError());
            return ok = false;
        }
        for (const char* file : kFaceFiles) {
            paths.push_back(std::string(kFontDirectory) + file);
        }
        // The regular face is needed; a missing style falls back to it, a missing fallback face leaves
        // Japanese and Chinese characters blank.
        ok = std::filesystem::exists(paths[0]);
        if (!ok) {
            Log::Warning("Text cannot be drawn: font not found: " + paths[0]);
        }
        for (size_t i = 1; i < paths.size(); ++i) {
            if (!std::filesystem::exists(paths[i])) {
                Log::Warning("Font not found: " + paths[i]);
                paths[i] = i == kFallbackFace ? std::string() : paths[0];
            }
        }
    }
    return ok;
}

_TTF_Font* FontLibrary::Face(int face, int pixelSize) {
    for (const OpenFace& f : open) {
        if (f.face == face && f.size == pixelSize) {
            return f.font;
        }
    }
    if (!available() || paths[static_cast<size_t>(face)].empty()) {
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(paths[static_cast<size_t>(face)].c_str(), pixelSize);
    if (!font) {
        Log::Warning("Font cannot be opened: " + paths[static_cast<size_t>(face)] + ": " + TTF_GetError());
        paths[static_cast<size_t>(face)].clear();
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(font, 1);
    open.push_back({face, pixelSize, font});
    return font;
}

int FontLibrary::FaceFor(uint32_t codepoint, FontStyle style) {
    const int styled = StyleIndex(style);
    const uint64_t key = (static_cast<uint64_t>(styled) << 32) | codepoint;
    auto it = faceOf.find(key);
    if (it != faceOf.end()) {
        return it->second;
    }
    int face = styled;
    if (TTF_Font* main = Face(styled, 32); main && !TTF_GlyphIsProvided32(main, codepoint)) {
        if (TTF_Font* fallback = Face(kFallbackFace, 32); fallback && TTF_GlyphIsProvided32(fallback, codepoint)) {
            face = kFallbackFace;
        }
    }
    faceOf.emplace(key, face);
    return face;
}

FontLibrary::LineMetrics FontLibrary::Metrics(int pixelSize, FontStyle style) {
    LineMetrics m;
    pixelSize = std::max(pixelSize, 1);
    if (TTF_Font* font = Face(StyleIndex(style), pixelSize)) {
        m.ascent = static_cast<float>(TTF_FontAscent(font));
        m.descent = static_cast<float>(-TTF_FontDescent(font));
        m.lineHeight = static_cast<float>(TTF_FontLineSkip(font));
    } else {
        m.ascent = pixelSize * 0.93f;
        m.descent = pixelSize * 0.24f;
        m.lineHeight = pixelSize * 1.17f;
    }
    return m;
}

void FontLibrary::Forget() {
    glyphs.clear();
    ++epoch;
}

void FontLibrary::SetPixelsWanted(bool wanted) {
    if (wanted == wantPixels) {
        return;
    }
    wantPixels = wanted;
    Forget();
}

const FontLibrary::Glyph& FontLibrary::GetGlyph(uint32_t codepoint, int pixelSize, FontStyle style) {
    Atlas& atlas = Atlas::Shared();
    if (atlas.glyphGeneration() != atlasGeneration) {
        // The atlas dropped its glyphs; what was laid out with them must be laid out again.
        atlasGeneration = atlas.glyphGeneration();
        Forget();
    }
    pixelSize = std::clamp(pixelSize, 1, 1024);
    const int face = FaceFor(codepoint, style);
    const uint64_t key = GlyphKey(face, pixelSize, style, codepoint);
    auto it = glyphs.find(key);
    if (it != glyphs.end()) {
        return it->second;
    }
    Glyph glyph;
    glyph.face = face;
    TTF_Font* font = Face(face, pixelSize);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (font && TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) == 0) {
        glyph.advance = static_cast<float>(advance);
        if (maxx > minx && maxy > miny) {
            glyph.hasBox = true;
            glyph.left = static_cast<float>(minx);
            glyph.top = static_cast<float>(maxy);
            glyph.width = static_cast<float>(maxx - minx);
            glyph.height = static_cast<float>(maxy - miny);
            const Sprite* white = Sprites::White();
            glyph.uv = Vector4((white->uv.x + white->uv.z) * 0.5f, (white->uv.y + white->uv.w) * 0.5f,
                               (white->uv.x + white->uv.z) * 0.5f, (white->uv.y + white->uv.w) * 0.5f);
            if (wantPixels) {
                Rasterise(glyph, font, codepoint);
            }
        }
    } else {
        glyph.advance = codepoint == ' ' ? pixelSize * 0.3f : pixelSize * 0.55f;
    }
    return glyphs.emplace(key, glyph).first->second;
}

void FontLibrary::Rasterise(Glyph& glyph, _TTF_Font* font, uint32_t codepoint) {
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!surface) {
        glyph.hasBox = false;
        return;
    }
    ++rasterised;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        glyph.hasBox = false;
        return;
    }
    // The picture of one character is drawn as a line of text would be: the pen starts at the left edge (moved
    // right by any overhang to the left), the baseline lies the ascent (or the glyph's height, if taller) down.
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance);
    const int penX = std::max(0, -minx);
    const int baseline = std::max(TTF_FontAscent(font), maxy);
    SDL_LockSurface(rgba);
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch));
        for (int x = 0; x < rgba->w; ++x) {
            if ((row[x] >> 24) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < x0) {
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        glyph.hasBox = false;
        return;
    }
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    Atlas::Region region = Atlas::Shared().AllocateGlyph(w, h);
    if (!region.valid()) {
        // Full: start the glyph area afresh; this glyph is drawn from the next layout on.
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        Atlas::Shared().ResetGlyphs();
        return;
    }
    scratch.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y0 + y) * static_cast<size_t>(rgba->pitch));
        for (int x = 0; x < w; ++x) {
            uint8_t* out = &scratch[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            out[0] = 255;
            out[1] = 255;
            out[2] = 255;
            out[3] = static_cast<uint8_t>(row[x0 + x] >> 24);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    Atlas::Shared().Write(region, scratch.data(), w * 4);
    glyph.left = static_cast<float>(x0 - penX);
    glyph.top = static_cast<float>(baseline - y0);
    glyph.width = static_cast<float>(w);
    glyph.height = static_cast<float>(h);
    glyph.uv = Atlas::UV(region);
}

float FontLibrary::Kerning(uint32_t previous, uint32_t codepoint, int pixelSize, FontStyle style) {
    const int a = FaceFor(previous, style);
    const int b = FaceFor(codepoint, style);
    if (a != b) {
        return 0;
    }
    TTF_Font* font = Face(a, std::clamp(pixelSize, 1, 1024));
    return font ? static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, previous, codepoint)) : 0;
}

}  // namespace engine
