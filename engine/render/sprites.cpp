#include "engine/render/sprites.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/log/log.h"
#include "engine/render/atlas.h"
#include "engine/render/vector_shapes.h"

namespace engine {
namespace {

using Draw = std::function<void(ShapeCanvas&)>;
using V2 = Vector2;

struct Entry {
    std::string name;
    int width;
    int height;
    Vector4 border;  // left, bottom, right, top
    Draw draw;
};

const Color kWhite = Color::White();

V2 Centre(const ShapeCanvas& c) {
    return {c.width() * 0.5f, c.height() * 0.5f};
}

Draw Disc(float inset) {
    return [inset](ShapeCanvas& c) {
        V2 m = Centre(c);
        c.Fill([&](const V2& p) { return sdf::Circle(p, m, m.x - inset); }, kWhite);
    };
}

Draw Ring(float thickness) {
    return [thickness](ShapeCanvas& c) {
        V2 m = Centre(c);
        float r = m.x - 1.5f;
        c.Fill([&](const V2& p) { return std::abs(sdf::Circle(p, m, r - thickness * 0.5f)) - thickness * 0.5f; },
               kWhite);
    };
}

Draw RoundedRect(float radius, float inset = 1.0f) {
    return [radius, inset](ShapeCanvas& c) {
        V2 m = Centre(c);
        c.Fill([&](const V2& p) { return sdf::Box(p, m, m - V2(inset), radius); }, kWhite);
    };
}

Draw RoundedFrame(float radius, float thickness) {
    return [radius, thickness](ShapeCanvas& c) {
        V2 m = Centre(c);
        c.Fill(
            [&](const V2& p) {
                float outer = sdf::Box(p, m, m - V2(1), radius);
                return std::abs(outer + thickness * 0.5f) - thickness * 0.5f;
            },
            kWhite);
    };
}

Draw SoftRect(float radius, float blur) {
    return [radius, blur](ShapeCanvas& c) {
        V2 m = Centre(c);
        c.Shade([&](const V2& p) {
            float d = sdf::Box(p, m, m - V2(blur), radius);
            float a = std::clamp(0.5f - d / (blur * 2.0f), 0.0f, 1.0f);
            return Color(1, 1, 1, a * a);
        });
    };
}

Draw Polygon(std::vector<V2> unitPoints) {
    // Points in -1..1 across the canvas, y up.
    return [points = std::move(unitPoints)](ShapeCanvas& c) {
        V2 m = Centre(c);
        std::vector<V2> px;
        for (const V2& u : points) {
            px.push_back(m + u * (m - V2(2)));
        }
        c.Fill([&](const V2& p) { return sdf::Polygon(p, px); }, kWhite);
    };
}

Draw StarShape(int points, float innerRatio, float turn = 0) {
    return [=](ShapeCanvas& c) {
        V2 m = Centre(c);
        float outer = m.x - 2;
        c.Fill([&](const V2& p) { return sdf::Star(p, m, points, outer, outer * innerRatio, turn); }, kWhite);
    };
}

// A distance function in unit space (-1..1, y up) scaled to the canvas.
Draw Unit(std::function<float(const V2&)> f) {
    return [f = std::move(f)](ShapeCanvas& c) {
        V2 m = Centre(c);
        float s = m.x - 2;
        c.Fill([&](const V2& p) { return f((p - m) / s) * s; }, kWhite);
    };
}

float Seg(const V2& p, V2 a, V2 b, float w) {
    return sdf::Segment(p, a, b, w);
}

std::vector<Entry> Table() {
    std::vector<Entry> t;
    auto add = [&](std::string name, int w, int h, Vector4 border, Draw draw) {
        t.push_back({std::move(name), w, h, border, std::move(draw)});
    };
    const Vector4 none(0);
    add("white", 8, 8, none, [](ShapeCanvas& c) { c.Fill([](const V2&) { return -1.0f; }, kWhite); });
    // Panels and buttons (sliced).
    add("rounded_rect", 64, 64, Vector4(24), RoundedRect(20));
    add("rounded_rect_small", 32, 32, Vector4(10), RoundedRect(8));
    add("panel", 96, 96, Vector4(36), RoundedRect(32));
    add("pill", 64, 64, Vector4(31), RoundedRect(31));
    add("frame", 64, 64, Vector4(24), RoundedFrame(20, 5));
    add("frame_thin", 64, 64, Vector4(24), RoundedFrame(20, 2.5f));
    add("shadow", 96, 96, Vector4(44), SoftRect(24, 12));
    add("gradient_vertical", 8, 64, none, [](ShapeCanvas& c) {
        c.Shade([&](const V2& p) { return Color(1, 1, 1, p.y / static_cast<float>(c.height())); });
    });
    // Round things.
    add("circle", 128, 128, none, Disc(1.5f));
    add("circle_small", 32, 32, none, Disc(1.0f));
    add("dot", 24, 24, none, Disc(1.0f));
    add("ring", 128, 128, none, Ring(14));
    add("ring_thin", 128, 128, none, Ring(6));
    add("circle_soft", 64, 64, none, [](ShapeCanvas& c) {
        V2 m = Centre(c);
        c.Shade([&](const V2& p) {
            float d = std::clamp(glm::length(p - m) / (m.x - 1), 0.0f, 1.0f);
            float a = 1.0f - d;
            return Color(1, 1, 1, a * a);
        });
    });
    add("glow", 128, 128, none, [](ShapeCanvas& c) {
        V2 m = Centre(c);
        c.Shade([&](const V2& p) {
            float d = std::clamp(glm::length(p - m) / (m.x - 1), 0.0f, 1.0f);
            return Color(1, 1, 1, std::pow(1.0f - d, 2.5f));
        });
    });
    // Rays of light turning behind a reward (the back light).
    add("rays", 256, 256, none, [](ShapeCanvas& c) {
        V2 m = Centre(c);
        c.Shade([&](const V2& p) {
            V2 d = p - m;
            float r = glm::length(d) / (m.x - 1);
            float a = std::atan2(d.y, d.x);
            float ray = 0.5f + 0.5f * std::cos(a * 12.0f);
            float fall = std::clamp(1.0f - r, 0.0f, 1.0f);
            return Color(1, 1, 1, std::clamp(std::pow(ray, 3.0f) * fall * 1.4f + fall * fall * 0.3f, 0.0f, 1.0f));
        });
    });
    add("star", 128, 128, none, StarShape(5, 0.45f));
    add("sparkle", 96, 96, none, StarShape(4, 0.22f));
    add("triangle", 96, 96, none, Polygon({{-0.9f, -0.8f}, {0.0f, 0.85f}, {0.9f, -0.8f}}));
    add("play", 96, 96, none, Polygon({{-0.6f, -0.85f}, {-0.6f, 0.85f}, {0.85f, 0.0f}}));
    add("arrow", 96, 96, none,
        Polygon({{-0.9f, -0.22f},
                 {-0.9f, 0.22f},
                 {0.1f, 0.22f},
                 {0.1f, 0.6f},
                 {0.9f, 0.0f},
                 {0.1f, -0.6f},
                 {0.1f, -0.22f}}));
    add("arrow_left", 96, 96, none,
        Polygon({{0.9f, 0.22f},
                 {0.9f, -0.22f},
                 {-0.1f, -0.22f},
                 {-0.1f, -0.6f},
                 {-0.9f, 0.0f},
                 {-0.1f, 0.6f},
                 {-0.1f, 0.22f}}));
    add("chevron", 64, 64, none, Unit([](const V2& p) {
            return sdf::Union(Seg(p, {-0.35f, 0.7f}, {0.35f, 0.0f}, 0.16f),
                              Seg(p, {0.35f, 0.0f}, {-0.35f, -0.7f}, 0.16f));
        }));
    add("check", 96, 96, none, Unit([](const V2& p) {
            return sdf::Union(Seg(p, {-0.7f, 0.0f}, {-0.2f, -0.5f}, 0.14f),
                              Seg(p, {-0.2f, -0.5f}, {0.75f, 0.55f}, 0.14f));
        }));
    add("cross", 96, 96, none, Unit([](const V2& p) {
            return sdf::Union(Seg(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.14f), Seg(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.14f));
        }));
    add("plus", 96, 96, none, Unit([](const V2& p) {
            return sdf::Union(Seg(p, {-0.65f, 0}, {0.65f, 0}, 0.14f), Seg(p, {0, -0.65f}, {0, 0.65f}, 0.14f));
        }));
    add("exclamation", 64, 96, none, [](ShapeCanvas& c) {
        float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
        c.Fill(
            [&](const V2& p) {
                return sdf::Union(sdf::Segment(p, {w * 0.5f, h * 0.38f}, {w * 0.5f, h * 0.86f}, w * 0.13f),
                                  sdf::Circle(p, {w * 0.5f, h * 0.14f}, w * 0.12f));
            },
            kWhite);
    });
    add("heart", 96, 96, none, Unit([](const V2& p) {
            float lobes = sdf::Union(sdf::Circle(p, {-0.38f, 0.25f}, 0.45f), sdf::Circle(p, {0.38f, 0.25f}, 0.45f));
            float point = sdf::Polygon(p, {{-0.8f, 0.08f}, {0.0f, -0.85f}, {0.8f, 0.08f}, {0.0f, 0.4f}});
            return sdf::Union(lobes, point);
        }));
    // A gear (settings).
    add("gear", 128, 128, none, Unit([](const V2& p) {
            float r = glm::length(p);
            float a = std::atan2(p.y, p.x);
            float teeth = 0.72f + 0.16f * std::clamp(std::cos(a * 8.0f) * 3.0f, -1.0f, 1.0f);
            return sdf::Subtract((r - teeth) * 0.8f, sdf::Circle(p, {0, 0}, 0.3f));
        }));
    add("lock", 96, 96, none, Unit([](const V2& p) {
            float body = sdf::Box(p, {0, -0.3f}, {0.62f, 0.5f}, 0.12f);
            float shackle = std::abs(sdf::Box(p, {0, 0.35f}, {0.36f, 0.45f}, 0.36f)) - 0.1f;
            shackle = sdf::Intersect(shackle, -(p.y - 0.1f));  // its upper part only
            float keyhole = sdf::Union(sdf::Circle(p, {0, -0.2f}, 0.12f), sdf::Box(p, {0, -0.42f}, {0.05f, 0.15f}));
            return sdf::Subtract(sdf::Union(body, shackle), keyhole);
        }));
    add("crown", 128, 96, none,
        Polygon({{-0.9f, -0.7f},
                 {-0.9f, 0.55f},
                 {-0.45f, 0.05f},
                 {0.0f, 0.75f},
                 {0.45f, 0.05f},
                 {0.9f, 0.55f},
                 {0.9f, -0.7f}}));
    add("trophy", 96, 96, none, Unit([](const V2& p) {
            float bowl = sdf::Intersect(sdf::Circle(p, {0, 0.45f}, 0.55f), p.y - 0.45f);
            float rim = sdf::Box(p, {0, 0.62f}, {0.55f, 0.17f});
            float handles = sdf::Intersect(std::abs(sdf::Circle(p, {0, 0.45f}, 0.68f)) - 0.07f,
                                           sdf::Intersect(p.y - 0.75f, 0.1f - p.y));
            float stem = sdf::Box(p, {0, -0.35f}, {0.1f, 0.3f});
            float base = sdf::Box(p, {0, -0.75f}, {0.42f, 0.12f}, 0.05f);
            return sdf::Union(sdf::Union(sdf::Union(bowl, rim), handles), sdf::Union(stem, base));
        }));
    add("chart", 96, 96, none, Unit([](const V2& p) {
            float a = sdf::Box(p, {-0.55f, -0.35f}, {0.17f, 0.45f}, 0.05f);
            float b = sdf::Box(p, {0.0f, -0.1f}, {0.17f, 0.7f}, 0.05f);
            float c = sdf::Box(p, {0.55f, -0.5f}, {0.17f, 0.3f}, 0.05f);
            return sdf::Union(sdf::Union(a, b), c);
        }));
    add("list", 96, 96, none, Unit([](const V2& p) {
            float d = 1e9f;
            for (int i = 0; i < 3; ++i) {
                float y = 0.55f - 0.55f * static_cast<float>(i);
                d = sdf::Union(d, sdf::Circle(p, {-0.65f, y}, 0.13f));
                d = sdf::Union(d, sdf::Box(p, {0.2f, y}, {0.55f, 0.1f}, 0.08f));
            }
            return d;
        }));
    add("shirt", 96, 96, none,
        Polygon({{-0.45f, -0.85f},
                 {-0.45f, 0.2f},
                 {-0.7f, 0.05f},
                 {-0.95f, 0.45f},
                 {-0.4f, 0.85f},
                 {-0.15f, 0.85f},
                 {0.0f, 0.65f},
                 {0.15f, 0.85f},
                 {0.4f, 0.85f},
                 {0.95f, 0.45f},
                 {0.7f, 0.05f},
                 {0.45f, 0.2f},
                 {0.45f, -0.85f}}));
    add("person", 96, 96, none, Unit([](const V2& p) {
            float head = sdf::Circle(p, {0, 0.45f}, 0.32f);
            float body = sdf::Intersect(sdf::Circle(p, {0, -0.75f}, 0.72f), -(p.y + 0.7f));
            return sdf::Union(head, body);
        }));
    add("video", 96, 96, none, Unit([](const V2& p) {
            float body = sdf::Box(p, {-0.2f, 0}, {0.55f, 0.42f}, 0.12f);
            float lens = sdf::Polygon(p, {{0.3f, 0.0f}, {0.9f, 0.45f}, {0.9f, -0.45f}});
            return sdf::Union(body, lens);
        }));
    add("coin", 96, 96, none, Unit([](const V2& p) {
            return sdf::Subtract(sdf::Circle(p, {0, 0}, 0.95f), std::abs(sdf::Circle(p, {0, 0}, 0.68f)) - 0.06f);
        }));
    // A life ring with four bands (the spare life).
    add("lifebuoy", 128, 128, none, [](ShapeCanvas& c) {
        V2 m = Centre(c);
        float r = m.x - 2;
        c.Fill([&](const V2& p) { return std::abs(sdf::Circle(p, m, r * 0.7f)) - r * 0.3f; }, kWhite);
        c.Fill(
            [&](const V2& p) {
                V2 d = p - m;
                float a = std::atan2(d.y, d.x) + math::kPi * 0.25f;
                float band = std::abs(std::fmod(a + 4.0f * math::kPi, math::kPi * 0.5f) - math::kPi * 0.25f);
                float ring = std::abs(sdf::Circle(p, m, r * 0.7f)) - r * 0.3f;
                return sdf::Intersect(ring, (band - 0.28f) * r);
            },
            Color(1.0f, 0.25f, 0.2f, 1.0f));
    });
    add("needle", 64, 96, none, Polygon({{-0.8f, 0.9f}, {0.8f, 0.9f}, {0.0f, -0.9f}}));
    add("shield", 96, 112, none,
        Polygon({{-0.85f, 0.85f}, {0.85f, 0.85f}, {0.85f, 0.0f}, {0.0f, -0.9f}, {-0.85f, 0.0f}}));
    add("caution", 96, 96, none, Unit([](const V2& p) {
            float tri = sdf::Polygon(p, {{-0.95f, -0.8f}, {0.0f, 0.9f}, {0.95f, -0.8f}});
            float mark = sdf::Union(sdf::Segment(p, {0, -0.1f}, {0, 0.45f}, 0.1f), sdf::Circle(p, {0, -0.45f}, 0.1f));
            return sdf::Subtract(tri, mark);
        }));
    // A spinner of twelve dots fading round the circle (the loading overlay).
    add("indicator", 128, 128, none, [](ShapeCanvas& c) {
        V2 m = Centre(c);
        float r = m.x - 10;
        for (int i = 0; i < 12; ++i) {
            float a = math::kPi * 0.5f - static_cast<float>(i) * math::kPi / 6.0f;
            V2 at = m + V2(std::cos(a), std::sin(a)) * r;
            float alpha = 1.0f - static_cast<float>(i) / 13.0f;
            c.Fill([&](const V2& p) { return sdf::Circle(p, at, 8.0f); }, Color(1, 1, 1, alpha),
                   Rect::MinMax(at.x - 10, at.y - 10, at.x + 10, at.y + 10));
        }
    });
    // Confetti pieces and snow.
    add("confetti", 16, 24, none, RoundedRect(2));
    add("snowflake", 64, 64, none, Unit([](const V2& p) {
            float d = 1e9f;
            for (int i = 0; i < 3; ++i) {
                float a = static_cast<float>(i) * math::kPi / 3.0f;
                V2 dir(std::cos(a), std::sin(a));
                d = sdf::Union(d, sdf::Segment(p, -dir * 0.9f, dir * 0.9f, 0.09f));
            }
            return d;
        }));
    return t;
}

// Rank icons: a shield in the tier's colours with one to five pips for the step; the top tier a crowned star.
struct Tier {
    Color face;
    Color rim;
};

const Tier kTiers[] = {
    {{0.80f, 0.50f, 0.28f, 1}, {0.55f, 0.31f, 0.16f, 1}},  // bronze
    {{0.80f, 0.84f, 0.88f, 1}, {0.52f, 0.57f, 0.63f, 1}},  // silver
    {{1.00f, 0.80f, 0.20f, 1}, {0.78f, 0.55f, 0.08f, 1}},  // gold
    {{0.45f, 0.85f, 1.00f, 1}, {0.18f, 0.52f, 0.85f, 1}},  // diamond
    {{0.45f, 0.90f, 0.45f, 1}, {0.15f, 0.60f, 0.25f, 1}},  // expert
    {{0.75f, 0.50f, 1.00f, 1}, {0.45f, 0.22f, 0.75f, 1}},  // master
    {{1.00f, 0.40f, 0.40f, 1}, {0.72f, 0.12f, 0.18f, 1}},  // legend
    {{1.00f, 0.55f, 0.85f, 1}, {0.55f, 0.15f, 0.60f, 1}},  // mythic
};

void DrawRankIcon(ShapeCanvas& c, int rank) {
    V2 m = Centre(c);
    float s = m.x - 3;
    auto unit = [&](const V2& p) { return (p - m) / s; };
    const int tierIndex = rank >= Sprites::kRankIconCount - 1 ? 7 : rank / 5;
    const Tier& tier = kTiers[tierIndex];
    std::vector<V2> shield = {{-0.85f, 0.8f}, {0.85f, 0.8f}, {0.85f, -0.05f}, {0.0f, -0.95f}, {-0.85f, -0.05f}};
    c.Fill([&](const V2& p) { return sdf::Polygon(unit(p), shield) * s; }, tier.rim);
    std::vector<V2> inner;
    for (const V2& v : shield) {
        inner.push_back(v * 0.8f + V2(0, 0.02f));
    }
    c.Fill([&](const V2& p) { return sdf::Polygon(unit(p), inner) * s; }, tier.face);
    // Small marks are painted only around where they are.
    auto around = [&](V2 centre, float radius) {
        return Rect::MinMax(m.x + (centre.x - radius) * s - 2, m.y + (centre.y - radius) * s - 2,
                            m.x + (centre.x + radius) * s + 2, m.y + (centre.y + radius) * s + 2);
    };
    if (tierIndex == 7) {
        c.Fill(
            [&](const V2& p) {
                return sdf::Star(unit(p), {0, 0.05f}, 5, 0.5f, 0.22f) * s;
            },
            Color::White(), around({0, 0.05f}, 0.5f));
        return;
    }
    c.Fill(
        [&](const V2& p) {
            return sdf::Star(unit(p), {0, 0.25f}, 5, 0.32f, 0.14f) * s;
        },
        Color::White(), around({0, 0.25f}, 0.32f));
    const int steps = rank % 5 + 1;
    for (int i = 0; i < steps; ++i) {
        float x = (static_cast<float>(i) - static_cast<float>(steps - 1) * 0.5f) * 0.22f;
        c.Fill(
            [&](const V2& p) {
                return sdf::Circle(unit(p), {x, -0.32f}, 0.08f) * s;
            },
            Color::White(), around({x, -0.32f}, 0.08f));
    }
}

// Regions are given out for every sprite at once, so each keeps its place; the pixels of a sprite are drawn the
// first time it is asked for.
class Store {
  public:
    static Store& Get() {
        static Store store;
        return store;
    }
    const Sprite* Find(const std::string& name) {
        auto it = byName.find(name);
        if (it == byName.end()) {
            return nullptr;
        }
        Asked(*it->second);
        return &it->second->sprite;
    }
    const Sprite* Rank(int rank) {
        if (rankIcons.empty()) {
            return nullptr;
        }
        Slot* slot = rankIcons[static_cast<size_t>(std::clamp(rank, 0, static_cast<int>(rankIcons.size()) - 1))];
        if (!slot) {
            return nullptr;
        }
        Asked(*slot);
        return &slot->sprite;
    }
    void PaintPending() {
        for (Slot* slot : pending) {
            slot->pending = false;
            Drawn(*slot);
        }
        pending.clear();
    }
    std::vector<std::string> names;
    std::unordered_set<std::string> warned;

    const Sprite* Register(const std::string& name, int w, int h, Vector4 border, Draw draw) {
        if (byName.count(name)) {
            Log::Warning("Sprite \"" + name + "\" exists already; not added again");
            return nullptr;
        }
        Slot* slot = Add(name, w, h, border, std::move(draw));
        return slot ? &slot->sprite : nullptr;
    }

  private:
    struct Slot {
        Sprite sprite;
        Atlas::Region region;
        Draw draw;
        bool drawn = false;
        bool pending = false;  // asked for, to be painted by the next frame that draws pixels
    };

    Store() {
        for (const Entry& e : Table()) {
            Add(e.name, e.width, e.height, e.border, e.draw);
        }
        for (int r = 0; r < Sprites::kRankIconCount; ++r) {
            char name[16];
            std::snprintf(name, sizeof(name), "rank_%02d", r);
            rankIcons.push_back(Add(name, 96, 104, Vector4(0), [r](ShapeCanvas& c) { DrawRankIcon(c, r); }));
        }
    }

    // A picture waits for a frame that shows pixels: a headless run never paints one, and a start-up that asks
    // for many (the rank icons) does not pay for them before its first drawn frame.
    void Asked(Slot& slot) {
        if (!slot.drawn && !slot.pending) {
            slot.pending = true;
            pending.push_back(&slot);
        }
    }

    void Drawn(Slot& slot) {
        if (slot.drawn) {
            return;
        }
        slot.drawn = true;
        ShapeCanvas canvas(slot.region.width, slot.region.height);
        slot.draw(canvas);
        std::vector<uint8_t> rgba = canvas.ToRgba8();
        Atlas::Shared().Write(slot.region, rgba.data(), slot.region.width * 4);
    }

    Slot* Add(const std::string& name, int w, int h, Vector4 border, Draw draw) {
        Atlas::Region region = Atlas::Shared().AllocateSprite(w, h);
        if (!region.valid()) {
            Log::Error("Sprite atlas is full; sprite left out: " + name);
            return nullptr;
        }
        Slot& slot = slots.emplace_back();
        slot.region = region;
        slot.draw = std::move(draw);
        Sprite& s = slot.sprite;
        s.name = name;
        s.texture = &Atlas::Shared().texture();
        s.uv = Atlas::UV(region);
        if (name == "white") {
            // Sample the middle only: a quad of the white sprite is flat white to its edges.
            Atlas::Region middle{region.x + 2, region.y + 2, region.width - 4, region.height - 4};
            s.uv = Atlas::UV(middle);
        }
        s.size = Vector2(static_cast<float>(w), static_cast<float>(h));
        s.border = border;
        byName[name] = &slot;
        names.push_back(name);
        return &slot;
    }

    std::deque<Slot> slots;  // stable addresses
    std::unordered_map<std::string, Slot*> byName;
    std::vector<Slot*> rankIcons;
    std::vector<Slot*> pending;
};

}  // namespace

const Sprite* Sprites::Find(const std::string& name) {
    return Store::Get().Find(name);
}

const Sprite* Sprites::Get(const std::string& name) {
    Store& store = Store::Get();
    if (const Sprite* s = store.Find(name)) {
        return s;
    }
    if (store.warned.insert(name).second) {
        Log::Warning("Unknown sprite \"" + name + "\"; drawing a white quad");
    }
    return White();
}

const Sprite* Sprites::White() {
    static const Sprite* white = Store::Get().Find("white");
    return white;
}

std::vector<std::string> Sprites::Names() {
    return Store::Get().names;
}

const Sprite* Sprites::Register(const std::string& name, int width, int height, const Vector4& border,
                                std::function<void(ShapeCanvas&)> draw) {
    return Store::Get().Register(name, width, height, border, std::move(draw));
}

void Sprites::PaintPending() {
    Store::Get().PaintPending();
}

const Sprite* Sprites::RankIcon(int rank) {
    const Sprite* s = Store::Get().Rank(rank);
    return s ? s : White();
}

}  // namespace engine
