#include "engine/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/sprites.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

const Sprite& Picture(const Sprite* s) {
    return s ? *s : *Sprites::White();
}

// Where a ray from a point inside the unit square leaves it.
Vector2 ExitPoint(const Vector2& from, const Vector2& direction) {
    float s = 1e9f;
    for (int axis = 0; axis < 2; ++axis) {
        if (direction[axis] > 1e-7f) {
            s = std::min(s, (1.0f - from[axis]) / direction[axis]);
        } else if (direction[axis] < -1e-7f) {
            s = std::min(s, -from[axis] / direction[axis]);
        }
    }
    return from + direction * std::max(s, 0.0f);
}

}  // namespace

void Image::SetSprite(const Sprite* value) {
    if (value == picture) {
        return;
    }
    picture = value;
    SetAllDirty();
}

void Image::SetSprite(const std::string& name) {
    SetSprite(Sprites::Get(name));
}

void Image::SetType(Type value) {
    imageType = value;
    SetAllDirty();
}

void Image::SetFillMethod(FillMethod value) {
    method = value;
    SetVerticesDirty();
}

void Image::SetFillOrigin(int value) {
    origin = value;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool value) {
    clockwise = value;
    SetVerticesDirty();
}

void Image::SetFillAmount(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == amount) {
        return;
    }
    amount = value;
    SetVerticesDirty();
}

void Image::SetFillCenter(bool value) {
    center = value;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool value) {
    keepAspect = value;
    SetVerticesDirty();
}

void Image::SetNativeSize() {
    if (RectTransform* r = rectTransform()) {
        const Sprite& s = Picture(picture);
        r->SetAnchorMax(r->anchorMin());
        r->SetSizeDelta(s.size);
    }
}

float Image::preferredWidth() const {
    if (!picture) {
        return 0;
    }
    if (imageType == Type::Sliced || imageType == Type::Tiled) {
        return picture->border.x + picture->border.z;
    }
    return picture->size.x;
}

float Image::preferredHeight() const {
    if (!picture) {
        return 0;
    }
    if (imageType == Type::Sliced || imageType == Type::Tiled) {
        return picture->border.y + picture->border.w;
    }
    return picture->size.y;
}

Rect Image::DrawingRect() const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect();
    if (!keepAspect || !picture || picture->size.x <= 0 || picture->size.y <= 0 || r.width <= 0 || r.height <= 0) {
        return r;
    }
    // The largest rectangle of the sprite's shape inside, placed by the pivot.
    const float spriteAspect = picture->size.x / picture->size.y;
    const float rectAspect = r.width / r.height;
    const Vector2 pivot = rt->pivot();
    if (spriteAspect > rectAspect) {
        float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::OnPopulateMesh(VertexHelper& helper) {
    const Rect r = DrawingRect();
    switch (imageType) {
        case Type::Simple:
        case Type::Tiled:
            Simple(helper, r);
            break;
        case Type::Sliced:
            Sliced(helper, r);
            break;
        case Type::Filled:
            Filled(helper, r);
            break;
    }
}

void Image::Simple(VertexHelper& helper, const Rect& r) {
    const Sprite& s = Picture(picture);
    helper.AddRect(r.min(), r.max(), {s.uv.x, s.uv.y}, {s.uv.z, s.uv.w}, graphicColor.ToRgba8());
}

void Image::Sliced(VertexHelper& helper, const Rect& r) {
    const Sprite& s = Picture(picture);
    Vector4 border = s.border;  // left, bottom, right, top
    if (border == Vector4(0)) {
        Simple(helper, r);
        return;
    }
    // A rectangle smaller than its frame shrinks the frame in proportion.
    for (int axis = 0; axis < 2; ++axis) {
        float size = axis == 0 ? r.width : r.height;
        float sum = border[axis] + border[axis + 2];
        if (sum > size && sum > 0) {
            float k = size / sum;
            border[axis] *= k;
            border[axis + 2] *= k;
        }
    }
    const std::array<float, 4> xs = {r.xMin(), r.xMin() + border.x, r.xMax() - border.z, r.xMax()};
    const std::array<float, 4> ys = {r.yMin(), r.yMin() + border.y, r.yMax() - border.w, r.yMax()};
    const std::array<float, 4> us = {0, s.border.x / s.size.x, 1 - s.border.z / s.size.x, 1};
    const std::array<float, 4> vs = {0, s.border.y / s.size.y, 1 - s.border.w / s.size.y, 1};
    const uint32_t color = graphicColor.ToRgba8();
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !center) {
                continue;
            }
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) {
                continue;
            }
            helper.AddRect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, s.UVAt({us[i], vs[j]}),
                           s.UVAt({us[i + 1], vs[j + 1]}), color);
        }
    }
}

void Image::Filled(VertexHelper& helper, const Rect& r) {
    if (amount <= 0) {
        return;
    }
    const Sprite& s = Picture(picture);
    const uint32_t color = graphicColor.ToRgba8();
    auto part = [&](Vector2 lo, Vector2 hi) {
        helper.AddRect(r.min() + lo * r.size(), r.min() + hi * r.size(), s.UVAt(lo), s.UVAt(hi), color);
    };
    const float sweepSign = clockwise ? -1.0f : 1.0f;
    switch (method) {
        case FillMethod::Horizontal:
            if (origin == static_cast<int>(OriginHorizontal::Right)) {
                part({1 - amount, 0}, {1, 1});
            } else {
                part({0, 0}, {amount, 1});
            }
            return;
        case FillMethod::Vertical:
            if (origin == static_cast<int>(OriginVertical::Top)) {
                part({0, 1 - amount}, {1, 1});
            } else {
                part({0, 0}, {1, amount});
            }
            return;
        case FillMethod::Radial90: {
            static const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float inward[4] = {45, -45, -135, 135};
            const int o = std::clamp(origin, 0, 3);
            Radial(helper, r, corners[o], inward[o] - sweepSign * 45.0f, sweepSign * 90.0f * amount);
            return;
        }
        case FillMethod::Radial180: {
            static const Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float inward[4] = {90, 0, -90, 180};
            const int o = std::clamp(origin, 0, 3);
            Radial(helper, r, edges[o], inward[o] - sweepSign * 90.0f, sweepSign * 180.0f * amount);
            return;
        }
        case FillMethod::Radial360: {
            static const float start[4] = {-90, 0, 90, 180};
            const int o = std::clamp(origin, 0, 3);
            Radial(helper, r, {0.5f, 0.5f}, start[o], sweepSign * 360.0f * amount);
            return;
        }
    }
}

void Image::Radial(VertexHelper& helper, const Rect& r, const Vector2& c, float startDegrees, float sweepDegrees) {
    // The part of the unit square within the angle swept from the start direction, as a fan about the centre.
    // Angles are taken in the square's own space, so a 45 degree line runs to the corner of a wide image too.
    const Sprite& s = Picture(picture);
    const uint32_t color = graphicColor.ToRgba8();
    const float sign = sweepDegrees < 0 ? -1.0f : 1.0f;
    const float sweep = std::abs(sweepDegrees);
    auto direction = [](float degrees) {
        float a = degrees * math::kDeg2Rad;
        return Vector2(std::cos(a), std::sin(a));
    };
    struct Point {
        float along;  // degrees from the start, in the direction of the sweep
        Vector2 at;
    };
    std::array<Point, 8> points{};
    int n = 0;
    points[static_cast<size_t>(n++)] = {0, ExitPoint(c, direction(startDegrees))};
    static const Vector2 square[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const Vector2& corner : square) {
        Vector2 d = corner - c;
        if (glm::length(d) < 1e-6f) {
            continue;  // the centre itself
        }
        float a = std::atan2(d.y, d.x) * math::kRad2Deg;
        float along = std::fmod((a - startDegrees) * sign + 720.0f, 360.0f);
        if (along > 1e-4f && along < sweep - 1e-4f) {
            points[static_cast<size_t>(n++)] = {along, corner};
        }
    }
    points[static_cast<size_t>(n++)] = {sweep, ExitPoint(c, direction(startDegrees + sign * sweep))};
    for (int i = 1; i < n; ++i) {  // a handful of points: insertion sort by angle
        Point p = points[static_cast<size_t>(i)];
        int j = i;
        while (j > 0 && points[static_cast<size_t>(j - 1)].along > p.along) {
            points[static_cast<size_t>(j)] = points[static_cast<size_t>(j - 1)];
            --j;
        }
        points[static_cast<size_t>(j)] = p;
    }
    auto vertex = [&](const Vector2& unit) {
        return helper.AddVert(Vector3(r.min() + unit * r.size(), 0), color, s.UVAt(unit));
    };
    const uint32_t centre = vertex(c);
    uint32_t previous = vertex(points[0].at);
    for (int i = 1; i < n; ++i) {
        uint32_t next = vertex(points[static_cast<size_t>(i)].at);
        helper.AddTriangle(centre, previous, next);
        previous = next;
    }
}

}  // namespace engine
