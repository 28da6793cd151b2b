#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

// What a routine waits for between two of its steps. Every wait but EndOfFrame and NextPhysicsStep lasts at least
// until the next frame; Until and While that already hold do not wait at all.
struct NextFrame {};
struct EndOfFrame {};
struct NextPhysicsStep {};
struct Seconds {
    float seconds;  // game time: the time scale stretches it
};
struct SecondsRealtime {
    float seconds;
};
struct Until {
    std::function<bool()> condition;
};
struct While {
    std::function<bool()> condition;
};

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, NextPhysicsStep, Seconds, SecondsRealtime, Until, While, Child };

class RoutineScheduler;

// A C++ coroutine hosted by a component: the game's routines are functions returning Routine that co_await the
// waits above, or another Routine (which then runs as a child; the parent goes on when it ends).
class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double due = 0;
        int64_t queuedFrame = 0;
        std::function<bool()> condition;
        Routine* pendingChild = nullptr;  // set while co_await of a child routine is being set up
        uint64_t childId = 0;
        RoutineScheduler* scheduler = nullptr;
        Component* host = nullptr;

        // Routine frames come from a pool of blocks kept for reuse, so that starting a routine in play costs no
        // heap call once a routine of its size has run before.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(NextFrame);
        Awaiter await_transform(EndOfFrame);
        Awaiter await_transform(NextPhysicsStep);
        Awaiter await_transform(Seconds wait);
        Awaiter await_transform(SecondsRealtime wait);
        Awaiter await_transform(Until wait);
        Awaiter await_transform(While wait);
        Awaiter await_transform(Routine child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(handle); }
    Handle Release() { return std::exchange(handle, nullptr); }

private:
    Handle handle;
};

// Runs the routines of a scene at the points of the frame where their waits end.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts a routine on host and runs its first step now; empty when it finished in that step or the host cannot
    // run routines (inactive or disabled).
    RoutineHandle Start(Component& host, Routine routine);
    void Stop(RoutineHandle routine);
    void StopAll(const Component& host);
    void StopEverything();
    bool IsRunning(RoutineHandle routine) const;
    size_t Count() const;

    // Frame points, called by the loop.
    void AfterUpdate();
    void AfterPhysicsStep();
    void AtEndOfFrame();

private:
    friend struct Routine::promise_type;
    struct Entry {
        uint64_t id;
        Routine::Handle handle;
        Ref<Component> host;
        bool finished = false;
    };

    // Runs one step; marks the entry finished when the routine ends. Returns whether it is still running.
    bool Step(Entry& entry);
    bool Ready(const Entry& entry, WaitKind phase) const;
    void RunPhase(WaitKind phase);
    void Compact();
    Entry* Find(uint64_t id) const;
    uint64_t StartChild(Component& host, Routine child);

    // Takes a finished entry for reuse, or makes one.
    std::unique_ptr<Entry> NewEntry();

    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<std::unique_ptr<Entry>> spareEntries;  // finished, kept for the next start
    uint64_t nextId = 1;
    int running = 0;  // nesting depth of phases and starts, so removal waits until nothing iterates
};

}  // namespace engine
