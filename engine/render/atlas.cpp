#include "engine/render/atlas.h"

#include <cstring>

namespace engine {
namespace {
constexpr int kPadding = 2;  // empty texels between regions, so filtering never reads a neighbour
}

Atlas& Atlas::Shared() {
    static Atlas atlas;
    return atlas;
}

Atlas::Atlas()
    : pixels(std::make_unique<Texture2D>(kSize, kSize)),
      sprites{0, kSpriteRows, 0},
      glyphs{kSpriteRows, kSize, kSpriteRows} {}

Atlas::Region Atlas::Allocate(Shelves& s, int width, int height) {
    int w = width + kPadding;
    int h = height + kPadding;
    if (width <= 0 || height <= 0 || w > kSize) {
        return {};
    }
    if (s.cursorX + w > kSize) {
        s.shelfY += s.shelfHeight;
        s.shelfHeight = 0;
        s.cursorX = 0;
    }
    if (s.shelfY + h > s.bottom) {
        return {};
    }
    Region r{s.cursorX + 1, s.shelfY + 1, width, height};
    s.cursorX += w;
    s.shelfHeight = std::max(s.shelfHeight, h);
    return r;
}

Atlas::Region Atlas::AllocateSprite(int width, int height) {
    return Allocate(sprites, width, height);
}

Atlas::Region Atlas::AllocateGlyph(int width, int height) {
    return Allocate(glyphs, width, height);
}

void Atlas::ResetGlyphs() {
    glyphs.shelfY = glyphs.top;
    glyphs.shelfHeight = 0;
    glyphs.cursorX = 0;
    size_t rowBytes = static_cast<size_t>(kSize) * 4;
    std::memset(pixels->Pixels() + static_cast<size_t>(glyphs.top) * rowBytes, 0,
                static_cast<size_t>(glyphs.bottom - glyphs.top) * rowBytes);
    pixels->MarkRowsChanged(glyphs.top, glyphs.bottom - glyphs.top);
    ++glyphEpoch;
}

Vector4 Atlas::UV(const Region& r) {
    const float size = static_cast<float>(kSize);
    return {static_cast<float>(r.x) / size, static_cast<float>(r.y + r.height) / size,
            static_cast<float>(r.x + r.width) / size, static_cast<float>(r.y) / size};
}

void Atlas::Write(const Region& r, const uint8_t* rgba, int stride) {
    if (!r.valid()) {
        return;
    }
    size_t rowBytes = static_cast<size_t>(kSize) * 4;
    for (int row = 0; row < r.height; ++row) {
        std::memcpy(pixels->Pixels() + static_cast<size_t>(r.y + row) * rowBytes + static_cast<size_t>(r.x) * 4,
                    rgba + static_cast<size_t>(row) * static_cast<size_t>(stride), static_cast<size_t>(r.width) * 4);
    }
    pixels->MarkRowsChanged(r.y, r.height);
}

}  // namespace engine
