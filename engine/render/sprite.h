#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/rect.h"

namespace engine {

class Texture;

// A named picture in a texture. Sizes and borders are in the sprite's pixels; the border (left, bottom, right,
// top) is the frame a sliced image keeps unstretched.
struct Sprite {
    std::string name;
    const Texture* texture = nullptr;
    Vector4 uv{0, 0, 1, 1};  // left u, bottom v, right u, top v
    Vector2 size{0};
    Vector4 border{0};
    float pixelsPerUnit = 100.0f;

    // The texture coordinate of a point given as fractions (0..1) of the sprite's width and height from its
    // lower-left corner.
    Vector2 UVAt(const Vector2& fraction) const {
        return {uv.x + (uv.z - uv.x) * fraction.x, uv.y + (uv.w - uv.y) * fraction.y};
    }
    Rect rect() const { return {0, 0, size.x, size.y}; }
};

}  // namespace engine
