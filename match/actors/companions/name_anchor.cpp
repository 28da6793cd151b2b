/*
 * Stands a name label over its character on the HUD and keeps crowded labels off each other. Place
 * takes the character's feet to a screen point, adds the scaled rise, shifts the result clear of
 * the edge and keeps it in home and homeBounds. KeepApart places whatever is not placed yet, picks
 * a lift target for each label from those rectangles and eases lift toward it. Extent measures the
 * label's parts once and reuses the result until its key changes.
 */
#include "match/actors/companions/name_anchor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/companions/screen_edge.h"
#include "match/flow/state_manager.h"
#include "screens/rank/rank_icons.h"

namespace {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

Rect Moved(const Rect& r, float dx, float dy) {
    return {r.x + dx, r.y + dy, r.width, r.height};
}

}  // namespace

// Name and rank are read here and not again, so a change to either needs another call. The lift
// restarts at zero so that the label does not ease down from the height it had over another
// character.
void NameAnchor::SetPlayer(BallHolderController& player) {
    Player = &player;
    Target = &player.transform();
    lift = liftTarget = 0;
    if (engine::Text* name = text.Get()) {
        name->SetText(player.PlayerName);
    }
    RankIcons& icons = RankIcons::Instance();
    if (engine::Image* icon = rankIcon.Get()) {
        icon->SetSprite(icons.GetImageFromIdx(player.Rank));
    }
    if (engine::Text* tier = mythicRank.Get()) {
        const bool mythic = icons.IsMythic(player.Rank);
        tier->gameObject().SetActive(mythic);
        if (mythic) {
            tier->SetText(std::to_string(icons.MythicRankFromRank(player.Rank)));
        }
    }
}

void NameAnchor::Start() {
    using S = StateManager;
    for (S::State* state : {&S::CountDown, &S::Game, &S::LosePlayer, &S::Result}) {
        state->OnLateFrame().Subscribe([this] { Place(); }).AddTo(subscriptions);
    }
}

// Each subscription captures a bare this, so a late frame after destruction would call into a dead
// component.
void NameAnchor::OnDestroy() {
    subscriptions.Dispose();
}

void NameAnchor::Place() {
    const int64_t frame = engine::Time::FrameCount();
    // A second call in the same frame returns early, so a character that moves or is replaced
    // after the first call is picked up in the next frame.
    if (frame == placedFrame)
        return;
    placedFrame = frame;
    BallHolderController* player = Player.Get();
    engine::Transform* target = Target.Get();
    engine::Camera* view = Camera.Get();
    if (!player || player->isDead || !target) {
        home = Vector3(kParked);
        homeBounds = {};
        shown = false;
        lift = liftTarget = 0;
        transform().SetPosition(home);
        return;
    }
    const Vector3 s = view ? view->WorldToScreenPoint(target->position()) : Vector3(0);
    home = {s.x, s.y + kRise * target->localScale().y, 0};
    const Rect& around = Extent();
    const Rect bounds = around == Rect() ? around : Moved(around, home.x, home.y);
    const Vector2 shift = UncutShift({s.x, s.y}, bounds);
    home += Vector3(shift.x, shift.y, 0);
    homeBounds = Moved(bounds, shift.x, shift.y);
    shown = homeBounds.width > 0 && screen_edge::SafeRect().Overlaps(homeBounds);
    // The lift left by the last KeepApart is carried onto the new home, so a lifted label follows
    // its character without dropping in between.
    transform().SetPosition(home + Vector3(0, lift, 0));
}

NameAnchor::ExtentKey NameAnchor::CurrentExtentKey() const {
    ExtentKey key;
    key.layout = engine::RectTransform::LayoutStamp();
    const engine::Transform* parent = transform().parent();
    key.parent = parent ? parent->ChangeStamp() : 0;
    const engine::Component* parts[] = {this, text.Get(), rankIcon.Get(), mythicRank.Get()};
    for (size_t i = 0; i < std::size(parts); ++i) {
        if (!parts[i])
            continue;
        if (i > 0)
            key.parts[i] = parts[i]->transform().LocalChangeStamp();
        // One bit per part: with all but the tier number active the mask is 0b0111, and hiding the
        // icon as well makes it 0b0011.
        if (parts[i]->gameObject().activeInHierarchy())
            key.shown |= 1u << i;
    }
    // The label itself moves every frame: its turn and scale are what count.
    key.turn = transform().localRotation();
    key.scale = transform().localScale();
    return key;
}

const engine::Rect& NameAnchor::Extent() const {
    const ExtentKey key = CurrentExtentKey();
    if (extentMeasured && key == extentKey)
        return extent;
    const auto part = [](const engine::Component* c) { return c ? engine::AsRect(&c->transform()) : nullptr; };
    const Rect around =
        screen_edge::Around({part(this), part(text.Get()), part(rankIcon.Get()), part(mythicRank.Get())});
    // No part shown: an empty rectangle at the origin, as before it was ever placed.
    const bool none = around == Rect();
    const Vector3 at = transform().position();
    // Kept relative to the pivot, so that a plain move needs no new measurement: a left edge at
    // 300 with the pivot at 340 is stored as -40, and with the pivot at 500 it reads back as 460.
    extent = none ? Rect() : Moved(around, -at.x, -at.y);
    extentKey = key;
    extentMeasured = true;
    return extent;
}

engine::Rect NameAnchor::ScreenBounds() const {
    const Rect& around = Extent();
    if (around == Rect())
        return around;
    const Vector3 at = transform().position();
    return Moved(around, at.x, at.y);
}

engine::Vector2 NameAnchor::UncutShift(engine::Vector2 feet, const engine::Rect& bounds) const {
    const Rect safe = screen_edge::SafeRect();
    if (!safe.Contains(feet) && !safe.Overlaps(bounds))
        return Vector2(0);
    return screen_edge::ShiftInside(bounds, safe);
}

// Greedy over the sorted order: a label settles against the rectangles already taken and is not
// revisited in that frame. Those rectangles stand at the lift targets, not at the eased positions,
// so two labels may still overlap for the few frames of an ease.
void NameAnchor::KeepApart(const std::vector<engine::Ref<NameAnchor>>& labels, float seconds) {
    struct Entry {
        NameAnchor* label;
        float key;  // lowest first
        size_t index;
    };
    // Kept from frame to frame so that a steady frame allocates nothing; the game runs on one thread.
    static std::vector<Entry> order;
    static std::vector<Rect> taken;
    static std::vector<float> lifts;
    order.clear();
    taken.clear();
    order.reserve(labels.size());
    taken.reserve(labels.size());
    lifts.reserve(2 * labels.size() + 1);
    for (size_t i = 0; i < labels.size(); ++i) {
        NameAnchor* label = labels[i].Get();
        if (!label)
            continue;
        label->Place();
        if (!label->shown) {
            if (label->lift != 0 && label->home.x != kParked)
                label->transform().SetPosition(label->home);
            label->lift = label->liftTarget = 0;
            continue;
        }
        // A label resting where its character puts it keeps its turn until another's comes clearly lower.
        const float resting = label->liftTarget == 0 ? kHold : 0;
        // With a hold of 16, a resting label at 110 sorts as 94 and goes before a lifted one at
        // 100, so the two do not trade turns until the lifted one comes below 94.
        const float key = i == 0 ? -std::numeric_limits<float>::infinity() : label->homeBounds.yMin() - resting;
        order.push_back({label, key, i});
    }
    std::sort(order.begin(), order.end(),
              [](const Entry& a, const Entry& b) { return a.key != b.key ? a.key < b.key : a.index < b.index; });

    const Rect safe = screen_edge::SafeRect();
    constexpr float kTolerance = 0.01f;
    for (const Entry& entry : order) {
        NameAnchor& label = *entry.label;
        const Rect& box = label.homeBounds;
        // The moves that set it just over one taken before, least first, then those that set it just under one,
        // where the top of the safe area leaves no room above; staying comes first.
        lifts.assign(1, 0.0f);
        for (const Rect& other : taken) {
            // A box from 100 to 120 against one taken from 90 to 110 rises by 110 + 4 - 100 = 14,
            // or goes down by 90 - 4 - 120 = -34.
            const float up = other.yMax() + kApart - box.yMin();
            if (up > 0)
                lifts.push_back(up);
        }
        const auto ups = static_cast<std::ptrdiff_t>(lifts.size());
        for (const Rect& other : taken) {
            const float down = other.yMin() - kApart - box.yMax();
            if (down < 0)
                lifts.push_back(down);
        }
        // Zero stays first and both groups run outward from it, so the first move that fits is the
        // smallest upward one, and the downward ones are tried only after those.
        std::sort(lifts.begin() + 1, lifts.begin() + ups);
        std::sort(lifts.begin() + ups, lifts.end(), [](float a, float b) { return a > b; });
        const auto fit = [&](float pad, float& chosen) {
            for (const float move : lifts) {
                const Rect moved = Moved(box, 0, move);
                if (move != 0 && (moved.yMax() > safe.yMax() + kTolerance || moved.yMin() < safe.yMin() - kTolerance))
                    continue;
                const Rect wide(moved.x - pad, moved.y, moved.width + 2 * pad, moved.height);
                if (std::none_of(taken.begin(), taken.end(), [&](const Rect& other) { return other.Overlaps(wide); })) {
                    chosen = move;
                    return true;
                }
            }
            return false;
        };
        // A moved label stays moved until its neighbour is clearly clear of it; where no room is left, it stays where
        // its character puts it.
        float chosen = 0;
        if (!(label.liftTarget != 0 && fit(kHold, chosen)) && !fit(0, chosen))
            chosen = 0;
        label.liftTarget = chosen;
        taken.push_back(Moved(box, 0, chosen));
    }

    // A step of the ease, the same share of the way left whatever the frame rate.
    const float share = seconds > 0 ? 1 - std::exp(-seconds / kLiftEase) : 0;
    constexpr float kSnap = 0.5f;  // pixels: close enough to stand still
    for (const Entry& entry : order) {
        NameAnchor& label = *entry.label;
        if (label.lift == label.liftTarget)
            continue;
        // At 1/60 s the share is 1 - exp(-0.0167 / 0.06), about 0.24, so a lift of 24 pixels
        // starts with a step of nearly 6.
        label.lift += (label.liftTarget - label.lift) * share;
        // The ease only approaches its target; snapping ends it, and the equality test above then
        // leaves the label alone.
        if (std::abs(label.liftTarget - label.lift) < kSnap)
            label.lift = label.liftTarget;
        label.transform().SetPosition(label.home + Vector3(0, label.lift, 0));
    }
}
