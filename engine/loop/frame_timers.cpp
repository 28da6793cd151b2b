#include "engine/loop/frame_timers.h"

#include "engine/time/time.h"

namespace engine {
namespace {

struct Timer {
    FrameTimers::Id id;
    int64_t dueFrame;  // -1 when timed
    double dueTime;
    bool unscaled;
    std::function<void()> callback;
};

struct Timers {
    std::vector<Timer> pending;
    std::vector<Timer> running;
    FrameTimers::Id nextId = 1;
};

Timers& The() {
    static Timers timers;
    return timers;
}

}  // namespace

FrameTimers::Id FrameTimers::AfterFrames(int frames, std::function<void()> callback) {
    auto& t = The();
    Id id = t.nextId++;
    int64_t due = Time::FrameCount() + (frames < 1 ? 1 : frames);
    t.pending.push_back({id, due, 0, false, std::move(callback)});
    return id;
}

FrameTimers::Id FrameTimers::AfterSeconds(double seconds, std::function<void()> callback, bool unscaled) {
    auto& t = The();
    Id id = t.nextId++;
    double now = unscaled ? Time::UnscaledTimeAsDouble() : Time::TimeAsDouble();
    t.pending.push_back({id, -1, now + seconds, unscaled, std::move(callback)});
    return id;
}

void FrameTimers::Cancel(Id id) {
    auto& t = The();
    for (auto* list : {&t.pending, &t.running}) {
        for (auto& timer : *list) {
            if (timer.id == id) {
                timer.callback = nullptr;
            }
        }
    }
}

void FrameTimers::Tick() {
    auto& t = The();
    if (t.pending.empty()) {
        return;
    }
    // Callbacks may add timers; those wait for a later tick.
    t.running.swap(t.pending);
    const int64_t frame = Time::FrameCount();
    for (size_t i = 0; i < t.running.size(); ++i) {
        Timer& timer = t.running[i];
        if (!timer.callback) {
            continue;
        }
        bool due = timer.dueFrame >= 0
                       ? frame >= timer.dueFrame
                       : (timer.unscaled ? Time::UnscaledTimeAsDouble() : Time::TimeAsDouble()) >= timer.dueTime;
        if (due) {
            auto callback = std::move(timer.callback);
            timer.callback = nullptr;
            callback();
        } else {
            t.pending.push_back(std::move(timer));
        }
    }
    t.running.clear();
}

void FrameTimers::Clear() {
    auto& t = The();
    t.pending.clear();
    t.running.clear();
}

size_t FrameTimers::Pending() {
    size_t n = 0;
    for (auto& timer : The().pending) {
        n += timer.callback ? 1 : 0;
    }
    return n;
}

}  // namespace engine
