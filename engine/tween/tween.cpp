#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_manager.h"

namespace engine {

using detail::kNoTween;
using detail::TweenCore;
using detail::TweenKind;

namespace {

TweenCore* Resolve(TweenId id) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Find(id) : nullptr;
}

// Timing of a tween inside a sequence belongs to the sequence.
bool TimingEditable(TweenCore* c, const char* what) {
    if (!c) {
        return false;
    }
    if (c->parent != kNoTween) {
        Log::Warning(std::string("Tween: ") + what + " of a tween inside a sequence is ignored");
        return false;
    }
    return true;
}

TweenManager* ManagerOrError() {
    TweenManager* m = TweenManager::Current();
    if (!m) {
        Log::Error("Tween: no tween manager is running; the tween is ignored");
    }
    return m;
}

}  // namespace

template <typename Self>
bool TweenHandle<Self>::IsActive() const {
    return Resolve(id) != nullptr;
}

template <typename Self>
bool TweenHandle<Self>::IsPlaying() const {
    const TweenCore* c = Resolve(id);
    return c && !c->paused && !c->complete;
}

template <typename Self>
bool TweenHandle<Self>::IsComplete() const {
    const TweenCore* c = Resolve(id);
    return c && c->complete;
}

template <typename Self>
float TweenHandle<Self>::Duration(bool includeLoops) const {
    const TweenCore* c = Resolve(id);
    if (!c) {
        return 0;
    }
    return static_cast<float>(includeLoops && c->loops > 1 ? c->duration * c->loops : c->duration);
}

template <typename Self>
float TweenHandle<Self>::Elapsed() const {
    const TweenCore* c = Resolve(id);
    return c ? static_cast<float>(c->elapsed) : 0.0f;
}

template <typename Self>
int TweenHandle<Self>::CompletedLoops() const {
    const TweenCore* c = Resolve(id);
    if (!c) {
        return 0;
    }
    return c->complete && c->loops > 0 ? c->loops : c->loop;
}

template <typename Self>
Self& TweenHandle<Self>::SetEase(Ease ease) {
    if (TweenCore* c = Resolve(id)) {
        c->ease = ease;
    }
    return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenHandle<Self>::SetDelay(float seconds) {
    TweenCore* c = Resolve(id);
    if (TimingEditable(c, "the delay")) {
        c->delay = std::max(0.0f, seconds);
    }
    return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenHandle<Self>::SetLoops(int loops, LoopType type) {
    TweenCore* c = Resolve(id);
    if (TimingEditable(c, "the loops")) {
        c->loops = loops < 0 ? -1 : std::max(loops, 1);
        c->loopType = type;
    }
    return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenHandle<Self>::SetRelative(bool relative) {
    if (TweenCore* c = Resolve(id)) {
        c->relative = relative;
    }
    return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenHandle<Self>::SetUpdate(bool unscaled) {
    if (TweenCore* c = Resolve(id)) {
        c->unscaled = unscaled;
    }
    return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenHandle<Self>::SetAutoKill(bool autoKill) {
    if (TweenCore* c = Resolve(id)) {
        c->autoKill = autoKill;
    }
    return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenHandle<Self>::SetTarget(Object& target) {
    if (TweenCore* c = Resolve(id)) {
        c->target = Ref<Object>(&target);
        c->hasTarget = true;
    }
    return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenHandle<Self>::OnStart(std::function<void()> callback) {
    if (TweenCore* c = Resolve(id)) {
        c->onStart = std::move(callback);
    }
    return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenHandle<Self>::OnUpdate(std::function<void()> callback) {
    if (TweenCore* c = Resolve(id)) {
        c->onUpdate = std::move(callback);
    }
    return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenHandle<Self>::OnStepComplete(std::function<void()> callback) {
    if (TweenCore* c = Resolve(id)) {
        c->onStepComplete = std::move(callback);
    }
    return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenHandle<Self>::OnComplete(std::function<void()> callback) {
    if (TweenCore* c = Resolve(id)) {
        c->onComplete = std::move(callback);
    }
    return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenHandle<Self>::OnKill(std::function<void()> callback) {
    if (TweenCore* c = Resolve(id)) {
        c->onKill = std::move(callback);
    }
    return static_cast<Self&>(*this);
}

template <typename Self>
void TweenHandle<Self>::Kill(bool complete) {
    if (TweenManager* m = TweenManager::Current()) {
        m->Kill(id, complete);
    }
}

template <typename Self>
void TweenHandle<Self>::Complete() {
    if (TweenManager* m = TweenManager::Current()) {
        m->Complete(id);
    }
}

template <typename Self>
void TweenHandle<Self>::Pause() {
    TweenCore* c = Resolve(id);
    if (TimingEditable(c, "pausing")) {
        c->paused = true;
    }
}

template <typename Self>
void TweenHandle<Self>::Play() {
    TweenCore* c = Resolve(id);
    if (TimingEditable(c, "playing")) {
        c->paused = false;
    }
}

template <typename Self>
void TweenHandle<Self>::TogglePause() {
    TweenCore* c = Resolve(id);
    if (TimingEditable(c, "pausing")) {
        c->paused = !c->paused;
    }
}

template <typename Self>
void TweenHandle<Self>::Restart() {
    if (TweenManager* m = TweenManager::Current()) {
        m->Restart(id);
    }
}

template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

Sequence Sequence::Create() {
    TweenManager* m = ManagerOrError();
    if (!m) {
        return {};
    }
    TweenCore* c = nullptr;
    return Sequence(m->Create(c, TweenKind::Sequence));
}

namespace {

double SequenceEnd(TweenId id) {
    const TweenCore* c = Resolve(id);
    return c ? c->duration : 0.0;
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    if (TweenManager* m = TweenManager::Current()) {
        m->Nest(id, tween.Id(), SequenceEnd(id), false, false);
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (TweenManager* m = TweenManager::Current()) {
        m->Nest(id, tween.Id(), 0, true, false);
    }
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (TweenManager* m = TweenManager::Current()) {
        m->Nest(id, tween.Id(), std::max(0.0f, atSeconds), false, false);
    }
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    if (TweenManager* m = TweenManager::Current()) {
        m->Nest(id, tween.Id(), 0, false, true);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenCore* c = Resolve(id);
    if (c && !c->started) {
        c->duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    TweenCore* c = Resolve(id);
    if (c && !c->started && seconds > 0) {
        for (auto& item : c->items) {
            item.start += seconds;
        }
        c->lastItemStart += seconds;
        c->duration += seconds;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(static_cast<float>(SequenceEnd(id)), std::move(callback));
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    TweenManager* m = TweenManager::Current();
    TweenCore* s = Resolve(id);
    if (!m || !s || s->started) {
        return *this;
    }
    const double keepJoin = s->lastItemStart;
    TweenCore* c = nullptr;
    TweenId child = m->Create(c, TweenKind::Callback);
    c->onComplete = std::move(callback);
    if (!m->Nest(id, child, std::max(0.0f, atSeconds), false, false)) {
        m->Kill(child, false);
    }
    // A callback is not a tween to join.
    if (TweenCore* again = Resolve(id)) {
        again->lastItemStart = keepJoin;
    }
    return *this;
}

namespace tween {

Tween ToPacked(std::function<Vector4()> getter, std::function<void(const Vector4&)> setter, const Vector4& end,
               float duration) {
    TweenManager* m = ManagerOrError();
    if (!m) {
        return {};
    }
    TweenCore* c = nullptr;
    const TweenId id = m->Create(c, TweenKind::Tweener);
    c->property = detail::TweenProperty::Custom;
    c->mode = detail::TweenMode::Lerp;
    c->getter = std::move(getter);
    c->setter = std::move(setter);
    c->input = end;
    c->duration = std::max(0.0f, duration);
    return Tween(id);
}

Tween Float(float from, float to, float duration, std::function<void(float)> onStep) {
    return ToPacked([from] { return Vector4(from, 0, 0, 0); },
                    [onStep = std::move(onStep)](const Vector4& v) {
                        if (onStep)
                            onStep(v.x);
                    },
                    Vector4(to, 0, 0, 0), duration);
}

Tween Int(int from, int to, float duration, std::function<void(int)> onStep) {
    return ToPacked([from] { return Vector4(static_cast<float>(from), 0, 0, 0); },
                    [onStep = std::move(onStep)](const Vector4& v) {
                        if (onStep)
                            onStep(TweenValue<int>::Unpack(v));
                    },
                    Vector4(static_cast<float>(to), 0, 0, 0), duration);
}

Tween DelayedCall(float seconds, std::function<void()> callback, bool unscaled) {
    TweenManager* m = ManagerOrError();
    if (!m) {
        return {};
    }
    TweenCore* c = nullptr;
    const TweenId id = m->Create(c, TweenKind::Callback);
    c->delay = std::max(0.0f, seconds);
    c->unscaled = unscaled;
    c->onComplete = std::move(callback);
    return Tween(id);
}

int Kill(const Object& target, bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->ForTarget(target, TargetAction::Kill, complete) : 0;
}

int Complete(const Object& target) {
    TweenManager* m = TweenManager::Current();
    return m ? m->ForTarget(target, TargetAction::Complete, false) : 0;
}

int Pause(const Object& target) {
    TweenManager* m = TweenManager::Current();
    return m ? m->ForTarget(target, TargetAction::Pause, false) : 0;
}

int Play(const Object& target) {
    TweenManager* m = TweenManager::Current();
    return m ? m->ForTarget(target, TargetAction::Play, false) : 0;
}

bool IsTweening(const Object& target) {
    TweenManager* m = TweenManager::Current();
    return m && m->ForTarget(target, TargetAction::Count, false) > 0;
}

int KillAll(bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillAll(complete) : 0;
}

int ActiveCount() {
    TweenManager* m = TweenManager::Current();
    return m ? m->ActiveCount() : 0;
}

}  // namespace tween
}  // namespace engine
