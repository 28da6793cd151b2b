#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

// The one texture the user interface draws from: the sprites in its upper half, packed once at start-up, and the
// glyphs of the text in its lower half, added as texts need them. One texture lets a whole screen of images and
// texts go out in a single draw call.
class Atlas {
  public:
    static constexpr int kSize = 2048;
    static constexpr int kSpriteRows = 1024;

    struct Region {
        int x = 0;
        int y = 0;  // from the top
        int width = 0;
        int height = 0;
        bool valid() const { return width > 0 && height > 0; }
    };

    static Atlas& Shared();

    Texture2D& texture() { return *pixels; }
    const Texture2D& texture() const { return *pixels; }

    // A free region of the sprite area; an empty region when it is full.
    Region AllocateSprite(int width, int height);
    // A free region of the glyph area; an empty region when it is full (then ResetGlyphs and build again).
    Region AllocateGlyph(int width, int height);
    // Forgets every glyph: the glyph area is cleared and the glyph generation grows, so texts lay out again.
    void ResetGlyphs();
    uint64_t glyphGeneration() const { return glyphEpoch; }

    // Texture coordinates of a region: (left u, bottom v, right u, top v).
    static Vector4 UV(const Region& region);
    // Copies 8-bit RGBA rows (row 0 at the top) into a region.
    void Write(const Region& region, const uint8_t* rgba, int stride);

  private:
    Atlas();
    struct Shelves {
        int top;
        int bottom;
        int shelfY;
        int shelfHeight = 0;
        int cursorX = 0;
    };
    Region Allocate(Shelves& shelves, int width, int height);

    std::unique_ptr<Texture2D> pixels;
    Shelves sprites;
    Shelves glyphs;
    uint64_t glyphEpoch = 1;
};

}  // namespace engine
