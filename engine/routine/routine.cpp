#include "engine/routine/routine.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/time/time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // A failing routine ends; the frame goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("Routine stopped by an exception: ") + e.what(), "in a routine");
    } catch (...) {
        Log::Exception("Routine stopped by an exception", "in a routine");
    }
}

namespace {
int64_t Frame() { return Time::FrameCount(); }
}  // namespace

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    queuedFrame = Frame();
    return {false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(EndOfFrame) {
    wait = WaitKind::EndOfFrame;
    queuedFrame = Frame();
    return {false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextPhysicsStep) {
    wait = WaitKind::NextPhysicsStep;
    queuedFrame = Frame();
    return {false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Seconds w) {
    wait = WaitKind::Seconds;
    queuedFrame = Frame();
    due = Time::TimeAsDouble() + w.seconds;
    return {false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(SecondsRealtime w) {
    wait = WaitKind::SecondsRealtime;
    queuedFrame = Frame();
    due = Time::UnscaledTimeAsDouble() + w.seconds;
    return {false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Until w) {
    if (!w.condition || w.condition()) {
        wait = WaitKind::None;
        return {true};
    }
    wait = WaitKind::Until;
    queuedFrame = Frame();
    condition = std::move(w.condition);
    return {false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(While w) {
    if (!w.condition || !w.condition()) {
        wait = WaitKind::None;
        return {true};
    }
    wait = WaitKind::While;
    queuedFrame = Frame();
    condition = std::move(w.condition);
    return {false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine child) {
    if (!child || !scheduler || !host) {
        return {true};
    }
    uint64_t id = scheduler->StartChild(*host, std::move(child));
    if (id == 0) {
        return {true};  // the child ended in its first step
    }
    wait = WaitKind::Child;
    childId = id;
    return {false};
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
    if (!routine) {
        return {};
    }
    if (!host.isActiveAndEnabled() || host.IsDestroying()) {
        Log::Warning("Routine not started: its host '" + host.name() + "' is inactive or disabled");
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->id = nextId++;
    entry->handle = routine.Release();
    entry->host = Ref<Component>(&host);
    auto& promise = entry->handle.promise();
    promise.scheduler = this;
    promise.host = &host;
    Entry* raw = entry.get();
    const uint64_t id = raw->id;
    entries.push_back(std::move(entry));
    ++running;
    Step(*raw);
    --running;
    Compact();
    return {id};
}

uint64_t RoutineScheduler::StartChild(Component& host, Routine child) {
    auto entry = std::make_unique<Entry>();
    entry->id = nextId++;
    entry->handle = child.Release();
    entry->host = Ref<Component>(&host);
    auto& promise = entry->handle.promise();
    promise.scheduler = this;
    promise.host = &host;
    Entry* raw = entry.get();
    entries.push_back(std::move(entry));
    ++running;
    bool alive = Step(*raw);
    --running;
    return alive ? raw->id : 0;
}

bool RoutineScheduler::Step(Entry& entry) {
    if (entry.finished) {
        return false;
    }
    Component* host = entry.host.Get();
    if (!host || host->IsDestroying() || !host->isActiveAndEnabled()) {
        entry.finished = true;
        return false;
    }
    entry.handle.promise().wait = WaitKind::None;
    entry.handle.resume();
    if (entry.handle.done()) {
        entry.finished = true;
        // A parent waiting on this routine goes on at once.
        uint64_t id = entry.id;
        for (size_t i = 0; i < entries.size(); ++i) {
            Entry* parent = entries[i].get();
            if (!parent->finished && parent->handle.promise().wait == WaitKind::Child &&
                parent->handle.promise().childId == id) {
                Step(*parent);
            }
        }
        return false;
    }
    return !entry.finished;
}

bool RoutineScheduler::Ready(const Entry& entry, WaitKind phase) const {
    const auto& p = entry.handle.promise();
    switch (phase) {
        case WaitKind::EndOfFrame:
            return p.wait == WaitKind::EndOfFrame;
        case WaitKind::NextPhysicsStep:
            return p.wait == WaitKind::NextPhysicsStep;
        default:
            break;
    }
    if (Frame() <= p.queuedFrame) {
        return false;
    }
    switch (p.wait) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            return Time::TimeAsDouble() >= p.due;
        case WaitKind::SecondsRealtime:
            return Time::UnscaledTimeAsDouble() >= p.due;
        case WaitKind::Until:
            return p.condition();
        case WaitKind::While:
            return !p.condition();
        default:
            return false;
    }
}

void RoutineScheduler::RunPhase(WaitKind phase) {
    ++running;
    // Routines started during this pass already ran their first step; each entry steps at most once per pass.
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* entry = entries[i].get();
        if (entry->finished) {
            continue;
        }
        Component* host = entry->host.Get();
        if (!host || host->IsDestroying() || !host->isActiveAndEnabled()) {
            entry->finished = true;
            continue;
        }
        if (Ready(*entry, phase)) {
            Step(*entry);
        }
    }
    --running;
    Compact();
}

void RoutineScheduler::AfterUpdate() { RunPhase(WaitKind::NextFrame); }
void RoutineScheduler::AfterPhysicsStep() { RunPhase(WaitKind::NextPhysicsStep); }
void RoutineScheduler::AtEndOfFrame() { RunPhase(WaitKind::EndOfFrame); }

void RoutineScheduler::Compact() {
    if (running > 0) {
        return;
    }
    auto it = std::remove_if(entries.begin(), entries.end(), [](const std::unique_ptr<Entry>& e) {
        if (e->finished) {
            e->handle.destroy();
            return true;
        }
        return false;
    });
    entries.erase(it, entries.end());
}

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) const {
    for (const auto& e : entries) {
        if (e->id == id) {
            return e.get();
        }
    }
    return nullptr;
}

void RoutineScheduler::Stop(RoutineHandle routine) {
    if (Entry* e = Find(routine.id)) {
        e->finished = true;
        // its running children end with it
        if (e->handle.promise().wait == WaitKind::Child) {
            Stop({e->handle.promise().childId});
        }
    }
    Compact();
}

void RoutineScheduler::StopAll(const Component& host) {
    for (auto& e : entries) {
        if (e->handle.promise().host == &host) {
            e->finished = true;
        }
    }
    Compact();
}

void RoutineScheduler::StopEverything() {
    for (auto& e : entries) {
        e->finished = true;
    }
    int saved = running;
    running = 0;
    Compact();
    running = saved;
}

bool RoutineScheduler::IsRunning(RoutineHandle routine) const {
    Entry* e = Find(routine.id);
    return e && !e->finished;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (const auto& e : entries) {
        n += e->finished ? 0 : 1;
    }
    return n;
}

}  // namespace engine
