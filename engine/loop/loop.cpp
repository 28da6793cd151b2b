#include "engine/loop/loop.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/loop/frame_timers.h"
#include "engine/platform/platform.h"
#include "engine/storage/preference_store.h"
#include "engine/time/time.h"

namespace engine {

Loop::Loop(Scene& scene) : theScene(&scene) {
    Time::Reset();
    FrameTimers::Clear();
}

Loop::~Loop() { FrameTimers::Clear(); }

void Loop::RemoveSystem(FrameSystem& system) {
    systems.erase(std::remove(systems.begin(), systems.end(), &system), systems.end());
}

void Loop::FixedSteps() {
    TimeState& t = Time::Mutable();
    // Steps whose start lies within the game time reached this frame; the step length never changes.
    while (t.fixedTime + Time::kFixedDeltaTime <= t.time + 1e-9) {
        t.fixedTime += Time::kFixedDeltaTime;
        t.inFixedStep = true;
        theScene->RunFixedUpdate();
        for (FrameSystem* s : systems) {
            s->Simulate(Time::kFixedDeltaTime);
        }
        for (FrameSystem* s : systems) {
            s->AfterSimulate();
        }
        theScene->Routines().AfterPhysicsStep();
        t.inFixedStep = false;
    }
}

void Loop::Frame(float realSeconds) {
    TimeState& t = Time::Mutable();
    if (realSeconds < 0) {
        realSeconds = 0;
    }
    t.frameCount += 1;
    t.unscaledDeltaTime = realSeconds;
    t.unscaledTime += realSeconds;
    t.deltaTime = std::min(realSeconds, Time::kMaximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;

    for (FrameSystem* s : systems) {
        s->BeginFrame();
    }
    theScene->RunStarts();
    FixedSteps();
    theScene->RunStarts();
    theScene->RunUpdate();
    theScene->Routines().AfterUpdate();
    FrameTimers::Tick();
    for (FrameSystem* s : systems) {
        s->AdvanceTweens();
    }
    theScene->RunLateUpdate();
    for (FrameSystem* s : systems) {
        s->Render();
    }
    theScene->Routines().AtEndOfFrame();
    theScene->RunDestroys();
    for (FrameSystem* s : systems) {
        s->EndFrame();
    }
}

void Loop::RunFrames(long frames, float frameSeconds) {
    for (long i = 0; i < frames && !QuitRequested(); ++i) {
        Frame(frameSeconds);
    }
}

void Loop::RunSeconds(float seconds, float frameSeconds) {
    const double end = Time::UnscaledTimeAsDouble() + seconds - 1e-9;
    while (Time::UnscaledTimeAsDouble() < end && !QuitRequested()) {
        Frame(frameSeconds);
    }
}

void Loop::SetPaused(bool value) {
    if (value == paused) {
        return;
    }
    paused = value;
    theScene->BroadcastApplicationPause(value);
    if (value) {
        PreferenceStore::Save();  // the platform flushes the preferences whenever the application pauses
    }
}

void Loop::Quit() {
    theScene->BroadcastApplicationQuit();
    PreferenceStore::Save();  // and when it quits
    Platform::Quit();
}

bool Loop::QuitRequested() const { return Platform::Values().quitRequested; }

}  // namespace engine
