#include "match/actors/companions/direction_guide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/platform/platform.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/companions/screen_edge.h"

namespace {

using engine::Vector2;
using engine::Vector3;
namespace math = engine::math;

// A point behind the camera projects mirrored through the screen's centre. Mirrored back it gives the side the
// opponent is on; pushed out to the border when it lands inside, it always reads as off screen.
Vector2 BehindCameraPoint(Vector2 s, float w, float h) {
    const Vector2 centre{w / 2, h / 2};
    Vector2 offset = centre - s;
    if (offset == Vector2(0)) {
        offset = {0, -centre.y};  // straight behind: point down, toward the viewer's back
    }
    const float reach = std::max(std::abs(offset.x) / centre.x, std::abs(offset.y) / centre.y);
    if (reach <= 1) {
        offset /= reach;
        offset *= 1.0001f;  // just past the border
    }
    return centre + offset;
}

}  // namespace

void DirectionGuide::Init(BallHolderController& player, const engine::Color& color) {
    target = &player;
    text = "\u25B2\n" + player.PlayerName;
    if (engine::Text* label = nameText.Get()) {
        label->SetText(text);
        label->SetColor(color);
        // Measured now, at the spawn, so that the frames in which the name first meets the screen's edge and has
        // to keep clear of the others allocate nothing.
        (void)label->preferredWidth();
        (void)label->preferredHeight();
    }
}

void DirectionGuide::UpdatePosition() {
    BallHolderController* player = target.Get();
    if (!player || player->isDead) {
        transform().SetPosition(Vector3(kParked));
        return;
    }
    const auto& screen = engine::Platform::Values();
    const float w = static_cast<float>(screen.screenWidth);
    const float h = static_cast<float>(screen.screenHeight);
    engine::Camera* view = camera.Get();
    const Vector3 projected = view ? view->WorldToScreenPoint(player->transform().position()) : Vector3(0);
    Vector2 s{projected.x, projected.y};
    if (projected.z < 0) {
        s = BehindCameraPoint(s, w, h);
    }
    const float angle = std::atan2(w / 2 - s.x, s.y - h / 2);
    if (s.x > 0 && s.x < w && s.y > 0 && s.y < h) {
        transform().SetPosition({kOnScreen, kOnScreen, 0});
    } else {
        transform().SetPosition({math::Clamp(s.x, 0, w), math::Clamp(s.y, kLowestEdge * h, kHighestEdge * h), 0});
    }
    // A turn about z alone: the same quaternion as Euler angles (0, 0, a) give, without the two other axes' turns.
    transform().SetRotation(math::AngleAxis(angle * math::kRad2Deg, math::kForward));
}

bool DirectionGuide::AtEdge() const {
    const engine::Vector3 at = transform().position();
    return at.x != kParked && at.x != kOnScreen;
}

engine::RectTransform* DirectionGuide::NameRect() const {
    engine::Text* label = nameText.Get();
    return label ? label->rectTransform() : nullptr;
}

engine::Rect DirectionGuide::ScreenBounds() const {
    const engine::Text* label = nameText.Get();
    const engine::RectTransform* rect = NameRect();
    if (!label || !rect)
        return {};
    // The glyphs hang from the top of the name's rectangle, centred across it.
    const engine::Rect r = rect->rect();
    const float w = std::min(label->preferredWidth(), r.width);
    const float h = std::min(label->preferredHeight(), r.height);
    const float left = r.center().x - w / 2;
    const engine::Matrix4 m = rect->localToWorldMatrix();
    const auto world = [&](float x, float y) { return Vector3(m * engine::Vector4(x, y, 0, 1)); };
    return screen_edge::Around(
        {world(left, r.yMax() - h), world(left, r.yMax()), world(left + w, r.yMax()), world(left + w, r.yMax() - h)});
}

void DirectionGuide::KeepApart(const std::vector<engine::Ref<DirectionGuide>>& guides) {
    const engine::Rect safe = screen_edge::SafeRect();
    const float w = static_cast<float>(engine::Platform::Values().screenWidth);
    // Kept from frame to frame so that a steady frame allocates nothing; the game runs on one thread.
    static std::vector<engine::Rect> taken;
    static std::vector<float> slides;
    taken.clear();
    taken.reserve(guides.size());
    slides.reserve(2 * guides.size() + 1);
    for (const auto& ref : guides) {
        DirectionGuide* guide = ref.Get();
        engine::RectTransform* name = guide ? guide->NameRect() : nullptr;
        if (!name)
            continue;
        if (!guide->nameHomeKnown) {
            guide->nameHome = name->anchoredPosition();
            guide->nameHomeKnown = true;
        }
        name->SetAnchoredPosition(guide->nameHome);
        if (!guide->AtEdge() || !guide->gameObject().activeInHierarchy())
            continue;
        const engine::Rect box = guide->ScreenBounds();
        const Vector2 inside = screen_edge::ShiftInside(box, safe);
        // Along the side edges the names slide up and down, along the top and bottom lines sideways.
        const float x = guide->transform().position().x;
        const bool along = x <= 0 || x >= w;
        const float low = along ? box.yMin() : box.xMin();
        const float high = along ? box.yMax() : box.xMax();
        const float areaLow = along ? safe.yMin() : safe.xMin();
        const float areaHigh = along ? safe.yMax() : safe.xMax();
        const auto moved = [&](float slide) {
            return along ? engine::Rect(box.x + inside.x, box.y + slide, box.width, box.height)
                         : engine::Rect(box.x + slide, box.y + inside.y, box.width, box.height);
        };
        // The slides that set it just beside one taken before, nearest first after staying where the edge keeps it.
        slides.assign(1, along ? inside.y : inside.x);
        for (const engine::Rect& other : taken) {
            slides.push_back((along ? other.yMax() : other.xMax()) + kApart - low);
            slides.push_back((along ? other.yMin() : other.xMin()) - kApart - high);
        }
        // A stable insertion sort: the lists are a few entries long, and a stable sort from the library takes a
        // buffer from the heap.
        const float stay = slides[0];
        for (size_t i = 2; i < slides.size(); ++i) {
            const float slide = slides[i];
            size_t j = i;
            for (; j > 1 && std::abs(slides[j - 1] - stay) > std::abs(slide - stay); --j)
                slides[j] = slides[j - 1];
            slides[j] = slide;
        }
        float chosen = slides[0];
        for (const float slide : slides) {
            const engine::Rect candidate = moved(slide);
            const float candidateLow = along ? candidate.yMin() : candidate.xMin();
            const float candidateHigh = along ? candidate.yMax() : candidate.xMax();
            constexpr float kTolerance = 0.01f;
            if (candidateLow < areaLow - kTolerance || candidateHigh > areaHigh + kTolerance)
                continue;
            if (std::none_of(taken.begin(), taken.end(),
                             [&](const engine::Rect& other) { return other.Overlaps(candidate); })) {
                chosen = slide;
                break;
            }
        }
        const engine::Rect placed = moved(chosen);
        // Most names stay where their arrow hangs them: moving one by nothing would still redo its matrices.
        if (placed.x != box.x || placed.y != box.y)
            name->SetPosition(name->position() + Vector3(placed.x - box.x, placed.y - box.y, 0));
        taken.push_back(placed);
    }
}
