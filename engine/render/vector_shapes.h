#pragma once

#include <functional>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/rect.h"

namespace engine {

// Distances to simple shapes, in pixels; negative inside.
namespace sdf {
float Circle(const Vector2& p, const Vector2& centre, float radius);
float Box(const Vector2& p, const Vector2& centre, const Vector2& half, float cornerRadius = 0);
float Segment(const Vector2& p, const Vector2& a, const Vector2& b, float halfWidth);
float Polygon(const Vector2& p, const std::vector<Vector2>& points);
float Polygon(const Vector2& p, const Vector2* points, size_t count);
// A regular star with the given number of points, its first point straight up.
float Star(const Vector2& p, const Vector2& centre, int points, float outer, float inner, float turnDegrees = 0);
inline float Union(float a, float b) {
    return a < b ? a : b;
}
inline float Subtract(float a, float b) {
    return a > -b ? a : -b;
}
inline float Intersect(float a, float b) {
    return a > b ? a : b;
}
}  // namespace sdf

// A small RGBA canvas that shapes are painted onto, with anti-aliased edges; rows run from the top, y grows
// downwards in pixel space but shape functions receive y up (origin at the lower-left corner).
class ShapeCanvas {
  public:
    ShapeCanvas(int width, int height);

    int width() const { return w; }
    int height() const { return h; }
    // Paints where the distance function is below zero, in a colour; only within bounds when given (pixel
    // space, y up), which saves time for small marks.
    void Fill(const std::function<float(const Vector2&)>& distance, const Color& color, const Rect& bounds = Rect());
    // Paints with a colour per point (gradients, glows); the function gives the colour at a point.
    void Shade(const std::function<Color(const Vector2&)>& shader);
    // Straight-alpha RGBA bytes, row 0 at the top.
    std::vector<uint8_t> ToRgba8() const;

  private:
    void Over(size_t index, const Color& c);
    int w;
    int h;
    std::vector<Color> pixels;
};

}  // namespace engine
