#include "framework/core/main_thread_action_container.h"

#include "engine/log/log.h"

namespace Corvane {

void MainThreadActionContainer::ActionContainer::Add(Action action) {
    if (!action) {
        return;
    }
    std::lock_guard guard(lock);
    actions.push_back(std::move(action));
    hasActions.store(true, std::memory_order_seq_cst);
}

void MainThreadActionContainer::ActionContainer::Add(RoutineFactory routine) {
    if (!routine) {
        return;
    }
    engine::Component* host = behaviour;
    Add(Action([host, routine = std::move(routine)] { host->StartCoroutine(routine()); }));
}

void MainThreadActionContainer::ActionContainer::Invoke() {
    if (!hasActions.load(std::memory_order_acquire)) {
        return;
    }
    copied.clear();
    {
        std::lock_guard guard(lock);
        copied.swap(actions);
        hasActions.store(false, std::memory_order_seq_cst);
    }
    // Actions added while these run wait for the next tick of the same kind.
    for (auto& action : copied) {
        try {
            action();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("A queued action failed: ") + e.what());
        } catch (...) {
            engine::Log::Error("A queued action failed");
        }
    }
    // The two lists trade places each tick and keep their capacity, so a busy queue stops allocating.
    copied.clear();
}

void MainThreadActionContainer::EnsureContainers() {
    if (!actionContainerOnUpdate) {
        actionContainerOnUpdate = std::make_unique<ActionContainer>(*this);
        actionContainerOnLateFrame = std::make_unique<ActionContainer>(*this);
        actionContainerOnPhysicsStep = std::make_unique<ActionContainer>(*this);
    }
}

void MainThreadActionContainer::AwakeValidly() { EnsureContainers(); }

MainThreadActionContainer::ActionContainer& MainThreadActionContainer::ActionContainerOnUpdate() {
    EnsureContainers();
    return *actionContainerOnUpdate;
}

MainThreadActionContainer::ActionContainer& MainThreadActionContainer::ActionContainerOnLateFrame() {
    EnsureContainers();
    return *actionContainerOnLateFrame;
}

MainThreadActionContainer::ActionContainer& MainThreadActionContainer::ActionContainerOnPhysicsStep() {
    EnsureContainers();
    return *actionContainerOnPhysicsStep;
}

void MainThreadActionContainer::Update() { ActionContainerOnUpdate().Invoke(); }
void MainThreadActionContainer::LateUpdate() { ActionContainerOnLateFrame().Invoke(); }
void MainThreadActionContainer::FixedUpdate() { ActionContainerOnPhysicsStep().Invoke(); }

}  // namespace Corvane
