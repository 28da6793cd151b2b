#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "engine/tween/tween_core.h"

namespace engine {

using detail::kNoTween;
using detail::SequenceItem;
using detail::TweenCore;
using detail::TweenKind;
using detail::TweenMode;
using detail::TweenProperty;

namespace {

// Slack on time comparisons, in seconds: frame deltas summed in floating point must still reach an end exactly.
constexpr double kEpsilon = 1e-6;
// A tween far shorter than a frame loops at most this many times per advance; the rest are skipped.
constexpr int kMaxLoopCrossings = 1000;

TweenManager* current = nullptr;
uint32_t nextSerial = 1;

uint32_t NextGeneration(uint32_t g) {
    return g == 0xffffffffu ? 1 : g + 1;
}

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Uniform in [lo, hi], from the shake's own generator so that its points can be generated again.
float Uniform(uint64_t& state, float lo, float hi) {
    float u = static_cast<float>(SplitMix(state) >> 40) / static_cast<float>((1u << 24) - 1);
    return lo + (hi - lo) * u;
}

Vector3 ReadVector(const TweenCore& c) {
    switch (c.property) {
        case TweenProperty::LocalPosition:
            return c.transform->localPosition();
        case TweenProperty::Position:
            return c.transform->position();
        case TweenProperty::LocalScale:
            return c.transform->localScale();
        default:
            return Vector3(0);
    }
}

void WriteVector(const TweenCore& c, const Vector3& v) {
    switch (c.property) {
        case TweenProperty::LocalPosition:
            c.transform->SetLocalPosition(v);
            break;
        case TweenProperty::Position:
            c.transform->SetPosition(v);
            break;
        case TweenProperty::LocalScale:
            c.transform->SetLocalScale(v);
            break;
        default:
            break;
    }
}

Quaternion ReadRotation(const TweenCore& c) {
    return c.property == TweenProperty::Rotation ? c.transform->rotation() : c.transform->localRotation();
}

void WriteRotation(const TweenCore& c, const Quaternion& q) {
    if (c.property == TweenProperty::Rotation) {
        c.transform->SetRotation(q);
    } else {
        c.transform->SetLocalRotation(q);
    }
}

bool IsRotation(TweenProperty p) {
    return p == TweenProperty::LocalRotation || p == TweenProperty::Rotation;
}

bool TargetAlive(const TweenCore& c) {
    if (!c.hasTarget) {
        return true;
    }
    Object* o = c.target.Get();
    return o && !o->IsDestroying();
}

}  // namespace

TweenManager::TweenManager(int initialCapacity) : serial(nextSerial++), previous(current) {
    const auto capacity = static_cast<size_t>(std::max(initialCapacity, 1));
    slots.reserve(capacity);
    freeSlots.reserve(capacity);
    deferredFree.reserve(capacity);
    active.reserve(capacity);
    for (size_t i = 0; i < capacity; ++i) {
        slots.push_back(std::make_unique<TweenCore>());
    }
    for (size_t i = capacity; i-- > 0;) {
        freeSlots.push_back(static_cast<uint32_t>(i));
    }
    current = this;
}

TweenManager::~TweenManager() {
    if (current == this) {
        current = previous;
    }
}

TweenManager* TweenManager::Current() {
    return current;
}

void TweenManager::AdvanceTweens() {
    Advance(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

bool TweenManager::Alive(uint32_t index, uint32_t generation) const {
    return index < slots.size() && slots[index]->inUse && slots[index]->generation == generation;
}

detail::TweenCore* TweenManager::Find(TweenId id) {
    if (id.manager != serial || !Alive(id.index, id.generation)) {
        return nullptr;
    }
    return slots[id.index].get();
}

TweenId TweenManager::IdOf(uint32_t index) const {
    return {serial, index, slots[index]->generation};
}

TweenId TweenManager::Create(detail::TweenCore*& core, detail::TweenKind kind) {
    uint32_t index;
    if (freeSlots.empty()) {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back(std::make_unique<TweenCore>());
        freeSlots.reserve(slots.size());
        deferredFree.reserve(slots.size());
    } else {
        index = freeSlots.back();
        freeSlots.pop_back();
    }
    TweenCore& c = Core(index);
    c.inUse = true;
    c.kind = kind;
    active.push_back({index, c.generation});
    core = &c;
    return IdOf(index);
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (const Entry& e : active) {
        if (Alive(e.index, e.generation) && slots[e.index]->parent == kNoTween) {
            ++n;
        }
    }
    return n;
}

void TweenManager::Advance(float scaledSeconds, float unscaledSeconds) {
    advancing = true;
    // Tweens created by callbacks of this advance are appended past count and wait for the next one.
    const size_t count = active.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry e = active[i];
        if (!Alive(e.index, e.generation)) {
            continue;
        }
        const TweenCore& c = Core(e.index);
        if (c.parent != kNoTween || c.paused || c.complete) {
            continue;
        }
        Step(e.index, c.unscaled ? unscaledSeconds : scaledSeconds);
    }
    advancing = false;
    std::erase_if(
        active, [this](const Entry& e) { return !Alive(e.index, e.generation) || slots[e.index]->parent != kNoTween; });
    for (uint32_t index : deferredFree) {
        freeSlots.push_back(index);
    }
    deferredFree.clear();
}

void TweenManager::Step(uint32_t index, double dt) {
    TweenCore& c = Core(index);
    if (!TargetsAlive(c)) {
        KillCore(index, false);
        return;
    }
    c.elapsed += dt;
    if (c.elapsed + kEpsilon < c.delay) {
        return;
    }
    const uint32_t generation = c.generation;
    if (!Goto(index, std::max(0.0, c.elapsed - c.delay), false)) {
        return;
    }
    if (Alive(index, generation) && c.complete && c.autoKill) {
        KillCore(index, true);
    }
}

bool TweenManager::TargetsAlive(TweenCore& c) {
    if (!TargetAlive(c)) {
        return false;
    }
    if (c.kind == TweenKind::Sequence) {
        for (const SequenceItem& item : c.items) {
            if (Alive(item.index, item.generation) && !TargetsAlive(Core(item.index))) {
                return false;
            }
        }
    }
    return true;
}

bool TweenManager::Fire(uint32_t index, std::function<void()> TweenCore::*callback) {
    TweenCore& c = Core(index);
    if (silent > 0 || !(c.*callback)) {
        return true;
    }
    const uint32_t generation = c.generation;
    // Called from a local copy: the callback may kill this tween, which clears its callbacks.
    std::function<void()> fn = std::move(c.*callback);
    c.*callback = nullptr;
    fn();
    if (!Alive(index, generation)) {
        return false;
    }
    if (!(c.*callback)) {
        c.*callback = std::move(fn);
    }
    return true;
}

bool TweenManager::Goto(uint32_t index, double t, bool forceFinish) {
    TweenCore& c = Core(index);
    const uint32_t generation = c.generation;
    if (!c.started) {
        c.started = true;
        Startup(c);
        if (!Alive(index, generation) || !Fire(index, &TweenCore::onStart)) {
            return false;
        }
    }
    const double d = c.duration;
    const bool finite = c.loops > 0;
    int loop;
    double position;
    bool finished = false;
    if (d <= 0 || forceFinish) {
        loop = finite ? c.loops - 1 : c.loop;
        position = d;
        finished = true;
    } else if (finite && t >= d * c.loops - kEpsilon) {
        loop = c.loops - 1;
        position = d;
        finished = true;
    } else if (const double loopStart = c.loop * d; t + kEpsilon >= loopStart && t + kEpsilon < loopStart + d) {
        loop = c.loop;  // still in the loop it was in: the common case, without a division
        position = std::max(0.0, t - loopStart);
    } else {
        const double k = std::floor((t + kEpsilon) / d);
        loop = static_cast<int>(std::min(k, 2.0e9));
        position = std::max(0.0, t - loop * d);
    }
    if (loop - c.loop > kMaxLoopCrossings) {
        c.loop = loop - kMaxLoopCrossings;
    }
    while (c.loop < loop) {
        if (!ApplyAt(index, c.loop, d) || !Fire(index, &TweenCore::onStepComplete)) {
            return false;
        }
        c.loop += 1;
        if (c.loopType == LoopType::Restart && c.kind == TweenKind::Sequence) {
            Rewind(index);
            if (!Alive(index, generation)) {
                return false;
            }
        }
    }
    if (c.loop > loop) {
        c.loop = loop;  // a yoyo sequence took this tween back
    }
    if (!ApplyAt(index, loop, position) || !Fire(index, &TweenCore::onUpdate)) {
        return false;
    }
    if (!finished) {
        c.complete = false;
        return true;
    }
    if (c.complete) {
        return true;
    }
    c.complete = true;
    return Fire(index, &TweenCore::onStepComplete) && Fire(index, &TweenCore::onComplete);
}

bool TweenManager::ApplyAt(uint32_t index, int loop, double position) {
    TweenCore& c = Core(index);
    const uint32_t generation = c.generation;
    const double d = c.duration;
    const bool backward = c.loopType == LoopType::Yoyo && loop % 2 == 1;
    const double local = std::clamp(backward ? d - position : position, 0.0, std::max(d, 0.0));
    const double fraction = d > 0 ? local / d : (backward ? 0.0 : 1.0);
    switch (c.kind) {
        case TweenKind::Tweener: {
            const auto linear = static_cast<float>(fraction);
            ApplyValue(c, EvaluateEase(c.ease == Ease::Unset ? kDefaultTweenEase : c.ease, linear), linear);
            return Alive(index, generation);
        }
        case TweenKind::Sequence: {
            const Ease ease = c.ease == Ease::Unset ? Ease::Linear : c.ease;
            // A linear timeline keeps the exact time, so items start exactly where they were placed.
            const double timeline = ease == Ease::Linear ? local : EvaluateEase(ease, static_cast<float>(fraction)) * d;
            return MoveTimeline(index, timeline);
        }
        case TweenKind::Callback:
            return true;
    }
    return true;
}

bool TweenManager::MoveTimeline(uint32_t index, double to) {
    TweenCore& c = Core(index);
    const uint32_t generation = c.generation;
    const double from = c.lastTimeline;
    c.lastTimeline = to;
    // Forward, items run in timeline order so that a later item's write wins; backward, in reverse.
    const bool forward = to >= from;
    const size_t n = c.items.size();
    for (size_t k = 0; k < n; ++k) {
        const SequenceItem item = c.items[forward ? k : n - 1 - k];
        if (!Alive(item.index, item.generation)) {
            continue;
        }
        const TweenCore& child = Core(item.index);
        if (child.kind == TweenKind::Callback) {
            const bool passed =
                forward ? (from < item.start && item.start <= to) : (to <= item.start && item.start < from);
            if (passed) {
                Fire(item.index, &TweenCore::onComplete);
            }
        } else {
            const double end = item.start + item.span;
            if (forward && item.start <= to && end > from) {
                ChildGoto(item.index, std::min(to - item.start, item.span));
            } else if (!forward && item.start < from && end >= to) {
                ChildGoto(item.index, std::clamp(to - item.start, 0.0, item.span));
            }
        }
        if (!Alive(index, generation)) {
            return false;
        }
    }
    return true;
}

bool TweenManager::ChildGoto(uint32_t child, double t) {
    const TweenCore& c = Core(child);
    if (t + kEpsilon < c.delay) {
        return c.started ? Goto(child, 0, false) : true;
    }
    return Goto(child, std::max(0.0, t - c.delay), false);
}

void TweenManager::Rewind(uint32_t index) {
    TweenCore& c = Core(index);
    ++silent;
    // In reverse, so that of several items writing one value the earliest one's start is what remains.
    for (size_t k = c.items.size(); k-- > 0;) {
        const SequenceItem item = c.items[k];
        if (!Alive(item.index, item.generation)) {
            continue;
        }
        TweenCore& child = Core(item.index);
        if (!child.started || child.kind == TweenKind::Callback) {
            continue;
        }
        child.loop = 0;
        child.complete = false;
        if (child.kind == TweenKind::Sequence) {
            Rewind(item.index);
        } else {
            ApplyAt(item.index, 0, 0);
        }
    }
    --silent;
    c.lastTimeline = -1;
}

void TweenManager::Startup(TweenCore& c) {
    if (c.kind != TweenKind::Tweener) {
        return;
    }
    Vector4 base{0};
    if (c.property == TweenProperty::Custom) {
        base = c.getter ? c.getter() : Vector4(0);
    } else if (IsRotation(c.property)) {
        c.startRotation = ReadRotation(c);
        base = Vector4(math::EulerAngles(c.startRotation), 0);
    } else {
        base = Vector4(ReadVector(c), 0);
    }
    c.start = base;
    c.end = base;
    for (int i = 0; i < 4; ++i) {
        if (c.axisMask & (1u << i)) {
            c.end[i] = c.relative ? base[i] + c.input[i] : c.input[i];
        }
    }
    if (c.mode == TweenMode::Slerp) {
        c.endRotation = math::Euler(Vector3(c.end));
    }
    if (c.mode == TweenMode::Shake) {
        c.shakeCachedPoint = -1;
    }
}

Vector3 TweenManager::ShakeOffset(TweenCore& c, float eased) {
    const int n = c.shakePoints;
    const float u = eased * static_cast<float>(n);
    const int segment = static_cast<int>(std::floor(u));
    if (segment >= n || segment < 0) {
        return Vector3(0);
    }
    if (segment < c.shakeCachedPoint || c.shakeCachedPoint < 0) {
        // Start over: the points come from the same seed every time.
        c.shakeRng = c.shakeSeed;
        c.shakeCachedPoint = -1;
        c.shakeTo = Vector3(0);
        c.shakeDirection = Vector3(0);
    }
    const bool planar = c.shakeStrength.z == 0;
    while (c.shakeCachedPoint < segment) {
        const int k = ++c.shakeCachedPoint;
        c.shakeFrom = c.shakeTo;
        if (k == n - 1) {
            c.shakeTo = Vector3(0);  // the last point is the rest position
            continue;
        }
        Vector3 direction;
        if (k == 0) {
            if (planar) {
                const float a = Uniform(c.shakeRng, 0, 360) * math::kDeg2Rad;
                direction = {std::cos(a), std::sin(a), 0};
            } else {
                const float z = Uniform(c.shakeRng, -1, 1);
                const float a = Uniform(c.shakeRng, 0, 360) * math::kDeg2Rad;
                const float r = std::sqrt(std::max(0.0f, 1 - z * z));
                direction = {r * std::cos(a), r * std::sin(a), z};
            }
        } else {
            // The far side of the last point, turned by up to the randomness.
            const float turn = Uniform(c.shakeRng, -c.randomness, c.randomness);
            const Vector3 back = -c.shakeDirection;
            Vector3 axis = math::kForward;
            if (!planar) {
                Vector3 side = glm::cross(back, std::abs(back.y) < 0.9f ? math::kUp : math::kRight);
                side = math::Normalized(side);
                axis = math::AngleAxis(Uniform(c.shakeRng, 0, 360), back) * side;
            }
            direction = math::AngleAxis(turn, axis) * back;
        }
        c.shakeDirection = direction;
        const float fade = c.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(n) : 1.0f;
        c.shakeTo = direction * c.shakeStrength * fade;
    }
    const float local = u - static_cast<float>(segment);
    Vector3 offset = c.shakeFrom + (c.shakeTo - c.shakeFrom) * local;
    if (c.snapping) {
        offset = glm::round(offset);
    }
    return offset;
}

void TweenManager::ApplyValue(TweenCore& c, float eased, float linear) {
    if (c.mode == TweenMode::Shake) {
        const Vector3 offset = ShakeOffset(c, eased);
        if (IsRotation(c.property)) {
            WriteRotation(c, c.startRotation * math::Euler(offset));
        } else {
            WriteVector(c, Vector3(c.start) + offset);
        }
        return;
    }
    if (c.mode == TweenMode::Slerp) {
        WriteRotation(c, glm::slerp(c.startRotation, c.endRotation, eased));
        return;
    }
    Vector4 v = c.start + (c.end - c.start) * eased;
    if (c.mode == TweenMode::Jump) {
        float hop = linear * static_cast<float>(c.jumps);
        hop -= std::floor(hop);
        if (linear >= 1) {
            hop = 0;
        }
        v.y += c.jumpPower * 4 * hop * (1 - hop);
    }
    if (c.property == TweenProperty::Custom) {
        if (c.setter) {
            c.setter(v);
        }
        return;
    }
    if (c.mode == TweenMode::EulerLerp) {
        WriteRotation(c, math::Euler(Vector3(v)));
        return;
    }
    // Only the tweened axes are written, so tweens of other axes of the same vector run alongside.
    Vector3 now = ReadVector(c);
    for (int i = 0; i < 3; ++i) {
        if (c.axisMask & (1u << i)) {
            now[i] = v[i];
        }
    }
    WriteVector(c, now);
}

void TweenManager::Release(uint32_t index) {
    TweenCore& c = Core(index);
    const uint32_t generation = c.generation;
    std::vector<SequenceItem> items = std::move(c.items);
    items.clear();
    c = TweenCore{};
    c.generation = generation;
    c.items = std::move(items);  // keeps its capacity for the next sequence
    if (advancing) {
        deferredFree.push_back(index);
    } else {
        freeSlots.push_back(index);
    }
}

void TweenManager::KillCore(uint32_t index, bool fireOnKill) {
    TweenCore& c = Core(index);
    if (!c.inUse) {
        return;
    }
    c.inUse = false;
    c.generation = NextGeneration(c.generation);
    std::function<void()> onKill = std::move(c.onKill);
    for (const SequenceItem& item : c.items) {
        if (Alive(item.index, item.generation)) {
            KillCore(item.index, false);
        }
    }
    Release(index);
    if (fireOnKill && onKill && silent == 0) {
        onKill();
    }
}

void TweenManager::CompleteCore(uint32_t index) {
    TweenCore& c = Core(index);
    if (c.complete) {
        return;
    }
    if (!TargetsAlive(c)) {
        KillCore(index, false);
        return;
    }
    const uint32_t generation = c.generation;
    const double end = c.loops > 0 ? c.duration * c.loops : c.duration * (c.loop + 1);
    c.elapsed = c.delay + end;
    if (!Goto(index, end, true)) {
        return;
    }
    if (Alive(index, generation) && c.autoKill) {
        KillCore(index, true);
    }
}

void TweenManager::Kill(TweenId id, bool complete) {
    TweenCore* c = Find(id);
    if (!c) {
        return;
    }
    if (c->parent != kNoTween) {
        Log::Warning("Tween: a tween inside a sequence is killed with its sequence, not on its own");
        return;
    }
    if (complete) {
        CompleteCore(id.index);
    }
    if (Alive(id.index, id.generation)) {
        KillCore(id.index, true);
    }
}

void TweenManager::Complete(TweenId id) {
    TweenCore* c = Find(id);
    if (!c) {
        return;
    }
    if (c->parent != kNoTween) {
        Log::Warning("Tween: a tween inside a sequence completes with its sequence, not on its own");
        return;
    }
    CompleteCore(id.index);
}

void TweenManager::Restart(TweenId id) {
    TweenCore* c = Find(id);
    if (!c || c->parent != kNoTween) {
        return;
    }
    if (c->started) {
        c->loop = 0;
        if (c->kind == TweenKind::Sequence) {
            Rewind(id.index);
        } else {
            ++silent;
            ApplyAt(id.index, 0, 0);
            --silent;
        }
    }
    if (!Alive(id.index, id.generation)) {
        return;
    }
    c->elapsed = 0;
    c->loop = 0;
    c->complete = false;
    c->paused = false;
}

bool TweenManager::Nest(TweenId sequence, TweenId child, double at, bool isJoin, bool prepend) {
    TweenCore* s = Find(sequence);
    TweenCore* ch = Find(child);
    if (!s || s->kind != TweenKind::Sequence) {
        return false;
    }
    if (!ch) {
        Log::Warning("Sequence: the tween to add is no longer active");
        return false;
    }
    if (s->started) {
        Log::Warning("Sequence: nothing can be added once the sequence has started");
        return false;
    }
    if (child == sequence || ch->parent != kNoTween || ch->started || ch->elapsed > 0) {
        Log::Warning("Sequence: a tween can join one sequence only, before it has started");
        return false;
    }
    if (ch->loops < 0) {
        Log::Warning("Sequence: an endless tween plays its loop once inside a sequence");
        ch->loops = 1;
    }
    const double span = ch->delay + ch->duration * ch->loops;
    double start = isJoin ? s->lastItemStart : at;
    if (prepend) {
        for (SequenceItem& item : s->items) {
            item.start += span;
        }
        s->duration += span;
        start = 0;
    }
    ch->parent = sequence.index;
    if (!s->hasTarget && ch->hasTarget) {
        s->target = ch->target;
        s->hasTarget = true;
    }
    const SequenceItem item{child.index, child.generation, start, span};
    auto where = std::upper_bound(s->items.begin(), s->items.end(), start,
                                  [](double value, const SequenceItem& other) { return value < other.start; });
    s->items.insert(where, item);
    s->lastItemStart = start;
    s->duration = std::max(s->duration, start + span);
    return true;
}

int TweenManager::ForTarget(const Object& target, TargetAction action, bool complete) {
    int n = 0;
    const size_t count = active.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry e = active[i];
        if (!Alive(e.index, e.generation)) {
            continue;
        }
        TweenCore& c = Core(e.index);
        if (c.parent != kNoTween || !c.hasTarget || c.target.Get() != &target) {
            continue;
        }
        ++n;
        switch (action) {
            case TargetAction::Kill:
                Kill(IdOf(e.index), complete);
                break;
            case TargetAction::Complete:
                CompleteCore(e.index);
                break;
            case TargetAction::Pause:
                c.paused = true;
                break;
            case TargetAction::Play:
                c.paused = false;
                break;
            case TargetAction::Count:
                break;
        }
    }
    return n;
}

int TweenManager::KillAll(bool complete) {
    int n = 0;
    const size_t count = active.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry e = active[i];
        if (Alive(e.index, e.generation) && Core(e.index).parent == kNoTween) {
            Kill(IdOf(e.index), complete);
            ++n;
        }
    }
    return n;
}

}  // namespace engine
