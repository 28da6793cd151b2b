#include "game/testing/screen_legibility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/rect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "match/actors/companions/direction_guide.h"
#include "match/actors/companions/name_anchor.h"

namespace screen_legibility {
namespace {

using Drawn = engine::UISystem::DrawnGraphic;

// Pixels a glyph box may stand past its rectangle (rounding, an edge's width) before it counts as leaving it.
constexpr float kSlackPixels = 3.0f;
// A layer this opaque or more counts as covering what lies behind it.
constexpr float kOpaque = 0.5f;
// A layer this opaque or more hides what lies behind it.
constexpr float kCovering = 0.9f;
// Below this much panel behind it a text reads against the 3D scene, and may carry a dark edge for it.
constexpr float kPanelCover = 0.95f;

float Linear(float v) {
    return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

float Luminance(engine::Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

std::string PathOf(const engine::Component& c) {
    std::string path = c.gameObject().name();
    for (const engine::Transform* t = c.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

// The object right under the root canvas that a widget belongs to: the screen it is part of.
const engine::Transform* ScreenOf(const engine::Component& c) {
    const engine::Transform* t = &c.transform();
    while (t->parent() && t->parent()->parent())
        t = t->parent();
    return t;
}

bool IsUnder(const engine::Transform& child, const engine::Transform& ancestor) {
    for (const engine::Transform* t = &child; t; t = t->parent()) {
        if (t == &ancestor)
            return true;
    }
    return false;
}

engine::Rect Shrunk(const engine::Rect& r, float by) {
    return engine::Rect::MinMax(r.xMin() + by, r.yMin() + by, r.xMax() - by, r.yMax() - by);
}

bool Holds(const engine::Rect& outer, const engine::Rect& inner, float slack) {
    return inner.xMin() >= outer.xMin() - slack && inner.yMin() >= outer.yMin() - slack &&
           inner.xMax() <= outer.xMax() + slack && inner.yMax() <= outer.yMax() + slack;
}

// The screen rectangle round a widget's corners, turned or not.
engine::Rect WorldRect(const engine::RectTransform& r) {
    const auto c = r.GetWorldCorners();
    engine::Vector2 lo(c[0]);
    engine::Vector2 hi(c[0]);
    for (const engine::Vector3& corner : c) {
        lo = glm::min(lo, engine::Vector2(corner));
        hi = glm::max(hi, engine::Vector2(corner));
    }
    return engine::Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

engine::Color ColourOf(const Drawn& d) {
    return d.graphic->color() * d.multiplier;
}

std::string Ratio(float r) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f:1", r);
    return buffer;
}

// What stands behind a text: the panels drawn before it that hold its glyphs, blended from the top down over the
// 3D scene, which may show anything from black to white through what they leave uncovered.
struct Behind {
    engine::Color overWhite{1, 1, 1, 1};
    engine::Color overBlack{0, 0, 0, 1};
    float cover = 0;
};

Behind BehindText(const std::vector<Drawn>& drawn, size_t textIndex, const engine::Rect& glyphs) {
    engine::Color sum{0, 0, 0, 0};
    float through = 1;  // how much of the layers below still shows
    for (size_t k = textIndex; k-- > 0 && through > 0.001f;) {
        const Drawn& d = drawn[k];
        if (dynamic_cast<const engine::Text*>(d.graphic) || !Holds(d.screenBounds, glyphs, 1.0f))
            continue;
        const engine::Color c = ColourOf(d);
        sum += engine::Color(c.r, c.g, c.b, 1) * (c.a * through);
        through *= 1 - c.a;
    }
    Behind b;
    b.cover = 1 - through;
    b.overWhite = engine::Color(sum.r + through, sum.g + through, sum.b + through, 1);
    b.overBlack = engine::Color(sum.r, sum.g, sum.b, 1);
    return b;
}

// Whether a later graphic, drawn between an earlier one and the text, covers the text's glyphs whole.
bool CoveredBetween(const std::vector<Drawn>& drawn, size_t from, size_t to, const engine::Rect& glyphs) {
    for (size_t m = from + 1; m < to; ++m) {
        if (ColourOf(drawn[m]).a >= kCovering && Holds(drawn[m].screenBounds, glyphs, 0) &&
            !dynamic_cast<const engine::Text*>(drawn[m].graphic))
            return true;
    }
    return false;
}

// Labels that follow a character on the arena (its name, the arrow to it at the screen's edge) go where it goes:
// across another's label, under a fixed display; they stay inside the screen. Only their colours and the screen's
// edge are judged.
bool FollowsTheArena(const engine::Component& widget) {
    for (const engine::Transform* t = &widget.transform(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<NameAnchor>() || t->gameObject().GetComponent<DirectionGuide>())
            return true;
    }
    return false;
}

}  // namespace

float ContrastRatio(engine::Color a, engine::Color b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

LegibilityRecording::LegibilityRecording() {
    engine::UISystem::Instance().SetRecordsDrawnGraphics(true);
}

LegibilityRecording::~LegibilityRecording() {
    engine::UISystem::Instance().SetRecordsDrawnGraphics(false);
}

std::vector<std::string> Faults(int screenWidth, int screenHeight) {
    const std::vector<Drawn>& drawn = engine::UISystem::Instance().drawnGraphics();
    const engine::Rect screen(0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    std::vector<std::string> faults;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const auto* text = dynamic_cast<const engine::Text*>(drawn[i].graphic);
        const engine::Color colour = text ? ColourOf(drawn[i]) : engine::Color();
        if (!text || text->text().empty() || colour.a < kOpaque)
            continue;  // not a text, or one fading in or out
        if (!screen.Overlaps(drawn[i].screenBounds))
            continue;  // parked off the screen
        // The part of the glyphs on the screen.
        const engine::Rect& all = drawn[i].screenBounds;
        const engine::Rect glyphs = engine::Rect::MinMax(std::max(all.xMin(), 0.0f), std::max(all.yMin(), 0.0f),
                                                         std::min(all.xMax(), screen.xMax()),
                                                         std::min(all.yMax(), screen.yMax()));
        const bool follower = FollowsTheArena(*text);
        // A text a later panel hides whole is not seen; one it hides in part is drawn over.
        bool hidden = false;
        std::string coveredBy;
        for (size_t k = i + 1; k < drawn.size() && !hidden; ++k) {
            const Drawn& d = drawn[k];
            // A canvas of its own, sorted over the screens (the popups), stacks on purpose.
            if (d.graphic->canvas() != text->canvas())
                continue;
            if (ColourOf(d).a < kOpaque || !d.screenBounds.Overlaps(Shrunk(glyphs, kSlackPixels)) ||
                (!Holds(d.screenBounds, glyphs, 0) && (follower || FollowsTheArena(*d.graphic))))
                continue;
            if (Holds(d.screenBounds, glyphs, 0))
                hidden = dynamic_cast<const engine::Text*>(d.graphic) == nullptr;
            else if (coveredBy.empty() && !IsUnder(d.graphic->transform(), text->transform()))
                coveredBy = PathOf(*d.graphic);
        }
        if (hidden)
            continue;
        const std::string name = PathOf(*text) + " \"" + text->text() + "\": ";
        if (!coveredBy.empty())
            faults.push_back(name + "drawn under " + coveredBy);
        if (text->cutLineCount() > 0)
            faults.push_back(name + std::to_string(text->cutLineCount()) + " line(s) cut at the bottom");
        if (!Holds(all, drawn[i].uncutBounds, 1.0f))
            faults.push_back(name + "cut by a mask");
        if (!Holds(screen, drawn[i].screenBounds, 0))
            faults.push_back(name + "leaves the screen");
        const engine::RectTransform* rect = text->rectTransform();
        const engine::Rect box = WorldRect(*rect);
        const engine::Shadow* edge = text->gameObject().GetComponent<engine::Shadow>();
        const float edgeWidth = edge && edge->enabled() ? std::abs(edge->effectDistance.x) : 0;
        const float unitPixels = rect->rect().height > 0 ? box.height / rect->rect().height : 1;
        if (!Holds(box, all, kSlackPixels + edgeWidth * unitPixels))
            faults.push_back(name + "leaves its rectangle");

        // Earlier widgets of another screen under part of the text: two screens laid over each other.
        for (size_t k = 0; k < i && !follower; ++k) {
            const Drawn& d = drawn[k];
            if (ColourOf(d).a < kOpaque || FollowsTheArena(*d.graphic) || ScreenOf(*d.graphic) == ScreenOf(*text) ||
                !d.screenBounds.Overlaps(Shrunk(glyphs, kSlackPixels)) || Holds(d.screenBounds, glyphs, 0) ||
                CoveredBetween(drawn, k, i, glyphs))
                continue;
            faults.push_back(name + "drawn across " + PathOf(*d.graphic));
            break;
        }

        const bool large = static_cast<float>(text->fontSizeUsed()) * unitPixels >= kLargeTextPixels;
        const float least = large ? kLargeContrast : kBodyContrast;
        const Behind behind = BehindText(drawn, i, glyphs);
        const float plain = std::min(ContrastRatio(colour, behind.overWhite), ContrastRatio(colour, behind.overBlack));
        if (plain >= least)
            continue;
        if (behind.cover >= kPanelCover) {
            faults.push_back(name + "contrast " + Ratio(plain) + " with its panel, below " + Ratio(least));
        } else if (!edge || !edge->enabled()) {
            faults.push_back(name + "stands over the scene without an edge (" + Ratio(plain) + " at worst)");
        } else if (const float r = ContrastRatio(colour, edge->effectColor); r < kBodyContrast) {
            faults.push_back(name + "its edge contrasts " + Ratio(r) + " only");
        }
    }
    return faults;
}

}  // namespace screen_legibility
