#include "engine/routine/routine.h"

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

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

// Free routine frames by size class: each class holds blocks of up to (class + 1) * kFrameGrain bytes, linked
// through their first bytes. Larger frames go to the heap directly. Per thread, as routines run on the thread
// that hosts them; a thread's blocks go back to the heap when it ends.
constexpr std::size_t kFrameGrain = 64;     // bytes
constexpr std::size_t kFrameClasses = 32;  // up to 2 KiB
struct FreeFrame {
    FreeFrame* next;
};

std::size_t ClassBytes(std::size_t sizeClass) { return (sizeClass + 1) * kFrameGrain; }

// Frames freed after the pool went (by objects that outlive the thread's pool) go straight back to the heap.
thread_local bool framePoolGone = false;

struct FramePool {
    FreeFrame* free[kFrameClasses] = {};

    ~FramePool() {
        framePoolGone = true;
        for (std::size_t sizeClass = 0; sizeClass < kFrameClasses; ++sizeClass) {
            while (FreeFrame* block = free[sizeClass]) {
                Unpoison(block, ClassBytes(sizeClass));
                free[sizeClass] = block->next;
                ::operator delete(block);
            }
        }
    }

    static void Poison([[maybe_unused]] FreeFrame* block, [[maybe_unused]] std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
        // A resumed frame that was already destroyed reads freed memory, as it would from the heap.
        ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(block) + sizeof(FreeFrame), bytes - sizeof(FreeFrame));
#endif
    }
    static void Unpoison([[maybe_unused]] FreeFrame* block, [[maybe_unused]] std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
        ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#endif
    }
};

thread_local FramePool framePool;

std::size_t FrameClass(std::size_t size) { return (size + kFrameGrain - 1) / kFrameGrain - 1; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t sizeClass = FrameClass(size);
    if (sizeClass >= kFrameClasses || framePoolGone) {
        return ::operator new(size);
    }
    if (FreeFrame* block = framePool.free[sizeClass]) {
        framePool.free[sizeClass] = block->next;
        FramePool::Unpoison(block, ClassBytes(sizeClass));
        return block;
    }
    return ::operator new(ClassBytes(sizeClass));
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t sizeClass = FrameClass(size);
    if (sizeClass >= kFrameClasses || framePoolGone) {
        ::operator delete(frame);
        return;
    }
    auto* block = static_cast<FreeFrame*>(frame);
    block->next = framePool.free[sizeClass];
    framePool.free[sizeClass] = block;
    FramePool::Poison(block, ClassBytes(sizeClass));
}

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
    auto entry = NewEntry();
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
    auto entry = NewEntry();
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

std::unique_ptr<RoutineScheduler::Entry> RoutineScheduler::NewEntry() {
    if (spareEntries.empty()) {
        return std::make_unique<Entry>();
    }
    std::unique_ptr<Entry> entry = std::move(spareEntries.back());
    spareEntries.pop_back();
    entry->finished = false;
    return entry;
}

void RoutineScheduler::Compact() {
    if (running > 0) {
        return;
    }
    // Stable: the entries left keep their order, which is the order they step in.
    size_t kept = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->finished) {
            entries[i]->handle.destroy();
            entries[i]->handle = nullptr;
            entries[i]->host.Reset();
            spareEntries.push_back(std::move(entries[i]));
        } else {
            if (kept != i) {
                entries[kept] = std::move(entries[i]);
            }
            ++kept;
        }
    }
    entries.resize(kept);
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
