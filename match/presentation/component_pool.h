#pragma once

#include <deque>
#include <functional>
#include <unordered_set>

#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/routine/routine.h"

// Runs step count times, the first at once and then once a frame. (Not a template: clang 14 cannot build
// coroutines in inline code under the address sanitizer.)
engine::Routine OncePerFrame(int count, std::function<void()> step);

// A pool of instances of one template component. A new instance is built from the template under the pool's parent;
// renting activates an idle one (or builds one), returning deactivates it and queues it. An instance is either in
// use or queued, never queued twice: returning one that is already queued is a warning and changes nothing.
template <typename T>
class ComponentPool {
public:
    // The template builds one instance under the parent it is given and returns its root object.
    ComponentPool(engine::Transform* parent, engine::Prefab templatePrefab)
        : parent(parent), templatePrefab(std::move(templatePrefab)) {}
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

    T& Rent() {
        while (!idle.empty()) {
            engine::Ref<T> next = idle.front();
            idle.pop_front();
            if (T* instance = next.Get(); instance && !instance->IsDestroying()) {
                queued.erase(instance->InstanceId());
                instance->gameObject().SetActive(true);
                return *instance;
            }
        }
        T& created = Create();
        created.gameObject().SetActive(true);
        return created;
    }

    void Return(T& instance) {
        if (queued.count(instance.InstanceId()) > 0) {
            engine::Log::Warning("Returned an instance that is already in its pool: " + instance.name());
            return;
        }
        instance.gameObject().SetActive(false);
        queued.insert(instance.InstanceId());
        idle.emplace_back(&instance);
    }

    bool IsQueued(const T& instance) const { return queued.count(instance.InstanceId()) > 0; }
    size_t IdleCount() const { return idle.size(); }
    size_t CreatedCount() const { return created; }

    // Builds count idle instances on host, one per frame, so that start-up does not stall.
    engine::RoutineHandle PreloadAsync(engine::Component& host, int count) {
        return host.StartCoroutine(OncePerFrame(count, [this] { Return(Create()); }));
    }

private:

    T& Create() {
        engine::GameObject& root = engine::Instantiate(templatePrefab, parent);
        T* component = root.GetComponent<T>();
        if (!component) {
            component = &root.AddComponent<T>();
        }
        ++created;
        return *component;
    }

    engine::Transform* parent;
    engine::Prefab templatePrefab;
    std::deque<engine::Ref<T>> idle;
    std::unordered_set<uint64_t> queued;
    size_t created = 0;
};
