#include "engine/render/vector_shapes.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace sdf {

float Circle(const Vector2& p, const Vector2& c, float r) {
    return glm::length(p - c) - r;
}

float Box(const Vector2& p, const Vector2& c, const Vector2& half, float radius) {
    radius = std::min(radius, std::min(half.x, half.y));
    Vector2 q = glm::abs(p - c) - half + Vector2(radius);
    return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(const Vector2& p, const Vector2& a, const Vector2& b, float halfWidth) {
    Vector2 pa = p - a, ba = b - a;
    float len2 = glm::dot(ba, ba);
    float t = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * t) - halfWidth;
}

float Polygon(const Vector2& p, const std::vector<Vector2>& v) {
    return Polygon(p, v.data(), v.size());
}

float Polygon(const Vector2& p, const Vector2* v, size_t n) {
    if (n < 3) {
        return 1e9f;
    }
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vector2 e = v[j] - v[i];
        Vector2 w = p - v[i];
        float len2 = glm::dot(e, e);
        Vector2 b = w - e * (len2 > 0 ? std::clamp(glm::dot(w, e) / len2, 0.0f, 1.0f) : 0.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            s = -s;
        }
    }
    return s * std::sqrt(d);
}

float Star(const Vector2& p, const Vector2& c, int points, float outer, float inner, float turnDegrees) {
    std::vector<Vector2> v;
    for (int i = 0; i < points * 2; ++i) {
        float a =
            (90.0f + turnDegrees) * math::kDeg2Rad + static_cast<float>(i) * math::kPi / static_cast<float>(points);
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back(c + Vector2(std::cos(a), std::sin(a)) * r);
    }
    return Polygon(p, v);
}

}  // namespace sdf

ShapeCanvas::ShapeCanvas(int width, int height)
    : w(width), h(height), pixels(static_cast<size_t>(width) * static_cast<size_t>(height), Color::Clear()) {}

void ShapeCanvas::Over(size_t index, const Color& src) {
    Color& dst = pixels[index];
    float outA = src.a + dst.a * (1.0f - src.a);
    if (outA <= 0) {
        // Keep the colour in fully clear texels, so filtering at an edge does not darken it.
        if (dst.a <= 0) {
            dst = Color(src.r, src.g, src.b, 0);
        }
        return;
    }
    float keep = dst.a * (1.0f - src.a);
    dst = Color((src.r * src.a + dst.r * keep) / outA, (src.g * src.a + dst.g * keep) / outA,
                (src.b * src.a + dst.b * keep) / outA, outA);
}

void ShapeCanvas::Fill(const std::function<float(const Vector2&)>& distance, const Color& color, const Rect& bounds) {
    int x0 = 0, x1 = w, row0 = 0, row1 = h;
    if (bounds.width > 0 && bounds.height > 0) {
        x0 = std::clamp(static_cast<int>(std::floor(bounds.xMin())), 0, w);
        x1 = std::clamp(static_cast<int>(std::ceil(bounds.xMax())), 0, w);
        row0 = std::clamp(h - static_cast<int>(std::ceil(bounds.yMax())), 0, h);
        row1 = std::clamp(h - static_cast<int>(std::floor(bounds.yMin())), 0, h);
    }
    for (int row = row0; row < row1; ++row) {
        for (int x = x0; x < x1; ++x) {
            Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(h - row) - 0.5f);
            float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
            size_t index = static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(x);
            Over(index, color.WithAlpha(color.a * coverage));
        }
    }
}

void ShapeCanvas::Shade(const std::function<Color(const Vector2&)>& shader) {
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(h - row) - 0.5f);
            Over(static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(x), shader(p));
        }
    }
}

std::vector<uint8_t> ShapeCanvas::ToRgba8() const {
    std::vector<uint8_t> out(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        uint32_t packed = pixels[i].ToRgba8();
        out[i * 4] = static_cast<uint8_t>(packed & 0xff);
        out[i * 4 + 1] = static_cast<uint8_t>((packed >> 8) & 0xff);
        out[i * 4 + 2] = static_cast<uint8_t>((packed >> 16) & 0xff);
        out[i * 4 + 3] = static_cast<uint8_t>((packed >> 24) & 0xff);
    }
    return out;
}

}  // namespace engine
