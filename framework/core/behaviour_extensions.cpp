#include "framework/core/behaviour_extensions.h"

#include <algorithm>

#include "engine/time/time.h"

namespace Corvane::BehaviourExtensions {
namespace {

using engine::EndOfFrame;
using engine::NextFrame;
using engine::NextPhysicsStep;
using engine::Seconds;
using engine::SecondsRealtime;
using engine::Time;

double Now() { return Time::TimeAsDouble(); }
double PhysicsNow() { return Time::FixedTimeAsDouble(); }

RoutineHandle Run(Component& host, Routine routine) { return host.StartCoroutine(std::move(routine)); }

}  // namespace

Routine DoOnNextFrameRoutine(Action action) {
    co_await NextFrame{};
    action();
}

Routine DoOnEndOfFrameRoutine(Action action) {
    co_await EndOfFrame{};
    action();
}

Routine DoOnNextPhysicsStepRoutine(Action action) {
    co_await NextPhysicsStep{};
    action();
}

Routine DoAfterFramesRoutine(int frames, Action action) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame{};
    }
    action();
}

Routine DoAfterSecondsRoutine(float seconds, Action action) {
    co_await Seconds{seconds};
    action();
}

Routine DoAfterSecondsOnEndOfFrameRoutine(float seconds, Action action) {
    co_await Seconds{seconds};
    co_await EndOfFrame{};
    action();
}

Routine DoAfterSecondsOnPhysicsStepRoutine(float seconds, Action action) {
    co_await Seconds{seconds};
    co_await NextPhysicsStep{};
    action();
}

Routine DoAfterSecondsRealtimeRoutine(float seconds, Action action) {
    co_await SecondsRealtime{seconds};
    action();
}

Routine DoRepeatedlyRoutine(float interval, bool immediate, int times, CountAction action) {
    int count = 0;
    if (immediate) {
        count = 1;
        action(count);
    }
    // A negative count of times never matches, so the repetition lasts as long as its host.
    while (count != times) {
        co_await Seconds{interval};
        ++count;
        action(count);
    }
}

Routine DoOnEveryUpdateRoutine(ElapsedAction update) {
    const double start = Now();
    for (;;) {
        update(static_cast<float>(Now() - start));
        co_await NextFrame{};
    }
}

Routine DoOnEveryUpdateRoutine(float seconds, ElapsedAction update, Action finish) {
    const double end = Now() + seconds;
    for (;;) {
        const double now = Now();
        if (now > end) {
            if (finish) finish();
            co_return;
        }
        update(seconds - static_cast<float>(std::max(end - now, 0.0)));
        co_await NextFrame{};
    }
}

Routine DoOnEveryEndOfFrameRoutine(ElapsedAction update) {
    const double start = Now();
    for (;;) {
        co_await EndOfFrame{};
        update(static_cast<float>(Now() - start));
    }
}

Routine DoOnEveryEndOfFrameRoutine(float seconds, ElapsedAction update, Action finish) {
    const double end = Now() + seconds;
    for (;;) {
        co_await EndOfFrame{};
        const double now = Now();
        if (now > end) {
            if (finish) finish();
            co_return;
        }
        update(seconds - static_cast<float>(std::max(end - now, 0.0)));
    }
}

Routine DoOnEveryPhysicsStepRoutine(ElapsedAction update) {
    const double start = PhysicsNow();
    for (;;) {
        co_await NextPhysicsStep{};
        update(static_cast<float>(PhysicsNow() - start));
    }
}

Routine DoOnEveryPhysicsStepRoutine(float seconds, ElapsedAction update, Action finish) {
    const double end = PhysicsNow() + seconds;
    for (;;) {
        co_await NextPhysicsStep{};
        const double now = PhysicsNow();
        if (now > end) {
            if (finish) finish();
            co_return;
        }
        update(seconds - static_cast<float>(std::max(end - now, 0.0)));
    }
}

Routine DoRepeatedlyOnUpdateInSecondsRoutine(float seconds, CycleAction update, CountAction finish) {
    int cycles = 0;
    double cycleEnd = Now() + seconds;
    for (;;) {
        const double now = Now();
        update(cycles, seconds - static_cast<float>(std::max(cycleEnd - now, 0.0)));
        if (now >= cycleEnd) {
            ++cycles;
            if (finish) finish(cycles);
            cycleEnd += seconds;  // the next cycle starts in this same frame
        }
        co_await NextFrame{};
    }
}

Routine DoAfterFlagActivatedRoutine(Flag flag, Action activated) {
    for (;;) {
        co_await NextFrame{};
        if (flag()) {
            activated();
            co_return;
        }
    }
}

Routine DoAfterFlagActivatedRoutine(Flag flag, FlagAction activated, float timeout) {
    const double deadline = Now() + timeout;
    for (;;) {
        co_await NextFrame{};
        // The flag wins over a deadline that passes in the same frame.
        if (flag()) {
            activated(true);
            co_return;
        }
        if (Now() > deadline) {
            activated(false);
            co_return;
        }
    }
}

RoutineHandle DoOnNextFrame(Component& host, Action action) {
    if (!action) return {};
    return Run(host, DoOnNextFrameRoutine(std::move(action)));
}

RoutineHandle DoOnEndOfFrame(Component& host, Action action) {
    if (!action) return {};
    return Run(host, DoOnEndOfFrameRoutine(std::move(action)));
}

RoutineHandle DoOnNextPhysicsStep(Component& host, Action action) {
    if (!action) return {};
    return Run(host, DoOnNextPhysicsStepRoutine(std::move(action)));
}

RoutineHandle DoAfterFrames(Component& host, int frames, Action action) {
    if (!action) return {};
    if (frames <= 0) {
        action();
        return {};
    }
    return Run(host, DoAfterFramesRoutine(frames, std::move(action)));
}

RoutineHandle DoAfterSeconds(Component& host, float seconds, Action action) {
    if (!action) return {};
    if (seconds <= 0) {
        action();
        return {};
    }
    return Run(host, DoAfterSecondsRoutine(seconds, std::move(action)));
}

RoutineHandle DoAfterSecondsOnEndOfFrame(Component& host, float seconds, Action action) {
    if (!action) return {};
    if (seconds <= 0) {
        action();
        return {};
    }
    return Run(host, DoAfterSecondsOnEndOfFrameRoutine(seconds, std::move(action)));
}

RoutineHandle DoAfterSecondsOnPhysicsStep(Component& host, float seconds, Action action) {
    if (!action) return {};
    if (seconds <= 0) {
        action();
        return {};
    }
    return Run(host, DoAfterSecondsOnPhysicsStepRoutine(seconds, std::move(action)));
}

RoutineHandle DoAfterSecondsRealtime(Component& host, float seconds, Action action) {
    if (!action) return {};
    if (seconds <= 0) {
        action();
        return {};
    }
    return Run(host, DoAfterSecondsRealtimeRoutine(seconds, std::move(action)));
}

RoutineHandle DoRepeatedly(Component& host, float interval, CountAction action) {
    return DoRepeatedly(host, interval, true, -1, std::move(action));
}

RoutineHandle DoRepeatedly(Component& host, float interval, bool immediate, CountAction action) {
    return DoRepeatedly(host, interval, immediate, -1, std::move(action));
}

RoutineHandle DoRepeatedly(Component& host, float interval, bool immediate, int times, CountAction action) {
    if (times == 0 || !action || interval <= 0) return {};
    return Run(host, DoRepeatedlyRoutine(interval, immediate, times, std::move(action)));
}

RoutineHandle DoOnEveryUpdate(Component& host, ElapsedAction update) {
    if (!update) return {};
    return Run(host, DoOnEveryUpdateRoutine(std::move(update)));
}

RoutineHandle DoOnEveryUpdate(Component& host, float seconds, ElapsedAction update, Action finish) {
    if (seconds <= 0) {
        if (finish) finish();
        return {};
    }
    if (!update) return DoAfterSeconds(host, seconds, std::move(finish));
    return Run(host, DoOnEveryUpdateRoutine(seconds, std::move(update), std::move(finish)));
}

RoutineHandle DoOnEveryEndOfFrame(Component& host, ElapsedAction update) {
    if (!update) return {};
    return Run(host, DoOnEveryEndOfFrameRoutine(std::move(update)));
}

RoutineHandle DoOnEveryEndOfFrame(Component& host, float seconds, ElapsedAction update, Action finish) {
    if (seconds <= 0) {
        if (finish) finish();
        return {};
    }
    if (!update) return DoAfterSecondsOnEndOfFrame(host, seconds, std::move(finish));
    return Run(host, DoOnEveryEndOfFrameRoutine(seconds, std::move(update), std::move(finish)));
}

RoutineHandle DoOnEveryPhysicsStep(Component& host, ElapsedAction update) {
    if (!update) return {};
    return Run(host, DoOnEveryPhysicsStepRoutine(std::move(update)));
}

RoutineHandle DoOnEveryPhysicsStep(Component& host, float seconds, ElapsedAction update, Action finish) {
    if (seconds <= 0) {
        if (finish) finish();
        return {};
    }
    if (!update) return DoAfterSecondsOnPhysicsStep(host, seconds, std::move(finish));
    return Run(host, DoOnEveryPhysicsStepRoutine(seconds, std::move(update), std::move(finish)));
}

RoutineHandle DoRepeatedlyOnUpdateInSeconds(Component& host, float seconds, CycleAction update, CountAction finish) {
    if (seconds <= 0) return {};
    if (!update) return DoRepeatedly(host, seconds, false, -1, std::move(finish));
    return Run(host, DoRepeatedlyOnUpdateInSecondsRoutine(seconds, std::move(update), std::move(finish)));
}

RoutineHandle DoAfterFlagActivated(Component& host, Flag flag, Action activated) {
    if (!flag || !activated) return {};
    if (flag()) {
        activated();
        return {};
    }
    return Run(host, DoAfterFlagActivatedRoutine(std::move(flag), std::move(activated)));
}

RoutineHandle DoAfterFlagActivated(Component& host, Flag flag, FlagAction activated, float timeout) {
    if (!flag || !activated) return {};
    if (flag()) {
        activated(true);
        return {};
    }
    return Run(host, DoAfterFlagActivatedRoutine(std::move(flag), std::move(activated), timeout));
}

}  // namespace Corvane::BehaviourExtensions
