#pragma once

#include <vector>

namespace engine {

class Scene;

// A system that takes part in the frame (physics, tweens, input, rendering). Each hook has a fixed place in the
// frame; the loop calls the systems in the order they were added.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void BeginFrame() {}                 // input is read
    virtual void Simulate(float /*stepSeconds*/) {}  // inside each fixed step, after FixedUpdate
    virtual void AfterSimulate() {}              // contact callbacks of the step
    virtual void AdvanceTweens() {}              // after Update and the routines
    virtual void Render() {}                     // after LateUpdate
    virtual void EndFrame() {}                   // after the end-of-frame routines and destroys
};

// The frame: input, fixed steps (FixedUpdate, simulate, contacts, routines waiting for the step), Start of new
// components, Update, routines, frame timers, tweens, LateUpdate, render, end of frame (routines, destroys).
class Loop {
public:
    explicit Loop(Scene& scene);
    ~Loop();
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    void AddSystem(FrameSystem& system) { systems.push_back(&system); }
    void RemoveSystem(FrameSystem& system);

    // Runs one frame that took realSeconds of wall time.
    void Frame(float realSeconds);
    // Runs frames of a fixed length, without sleeping.
    void RunFrames(long frames, float frameSeconds = 1.0f / 60.0f);
    // Runs fixed-length frames until at least seconds of real (unscaled) time have passed.
    void RunSeconds(float seconds, float frameSeconds = 1.0f / 60.0f);

    void SetPaused(bool paused);
    void Quit();
    bool QuitRequested() const;

    Scene& scene() { return *theScene; }

private:
    void FixedSteps();

    Scene* theScene;
    std::vector<FrameSystem*> systems;
    bool paused = false;
};

}  // namespace engine
