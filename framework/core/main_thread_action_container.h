#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/routine/routine.h"
#include "framework/core/singleton_behaviour.h"

namespace Corvane {

// Runs actions posted from any thread once on the main thread, at the next frame, late frame or physics step.
// Create it on the main thread during start-up, before any worker can post.
class MainThreadActionContainer : public SingletonBehaviour<MainThreadActionContainer> {
public:
    using Action = std::function<void()>;
    using RoutineFactory = std::function<engine::Routine()>;

    // One queue of pending actions; Add from any thread, Invoke on the main thread.
    class ActionContainer {
    public:
        explicit ActionContainer(engine::Component& behaviour) : behaviour(&behaviour) { copied.reserve(16); }

        void Add(Action action);
        // Queues the start of a routine on the container's host.
        void Add(RoutineFactory routine);
        // Runs everything queued before this call; an idle call reads one flag and takes no lock.
        void Invoke();
        bool HasActions() const { return hasActions.load(std::memory_order_acquire); }

    private:
        engine::Component* behaviour;
        std::atomic<bool> hasActions{false};
        std::mutex lock;
        std::vector<Action> actions;
        std::vector<Action> copied;  // the running batch, kept allocated between ticks
    };

    ActionContainer& ActionContainerOnUpdate();
    ActionContainer& ActionContainerOnLateFrame();
    ActionContainer& ActionContainerOnPhysicsStep();

    void AddActionOnUpdate(Action action) { ActionContainerOnUpdate().Add(std::move(action)); }
    void AddActionOnLateFrame(Action action) { ActionContainerOnLateFrame().Add(std::move(action)); }
    void AddActionOnPhysicsStep(Action action) { ActionContainerOnPhysicsStep().Add(std::move(action)); }
    void AddActionOnUpdate(RoutineFactory routine) { ActionContainerOnUpdate().Add(std::move(routine)); }
    void AddActionOnLateFrame(RoutineFactory routine) { ActionContainerOnLateFrame().Add(std::move(routine)); }
    void AddActionOnPhysicsStep(RoutineFactory routine) { ActionContainerOnPhysicsStep().Add(std::move(routine)); }

    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

protected:
    void AwakeValidly() override;

private:
    void EnsureContainers();

    std::unique_ptr<ActionContainer> actionContainerOnUpdate;
    std::unique_ptr<ActionContainer> actionContainerOnLateFrame;
    std::unique_ptr<ActionContainer> actionContainerOnPhysicsStep;
};

}  // namespace Corvane
