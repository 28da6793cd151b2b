#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/routine/routine.h"

namespace engine {

// A function that builds an object tree with its authored values and returns its root.
using Prefab = std::function<GameObject&(Transform* parent)>;

// The one loaded scene: owns its objects, runs their life cycle and hosts their routines.
class Scene {
public:
    explicit Scene(std::string name = "Main");
    // Tears the scene down without calling the components back.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* Current();
    const std::string& name() const { return sceneName; }

    // While an assembly scope is open, new components wait to wake until the outermost scope closes, so that the
    // values authored on them are in place when they wake and every component wakes before any starts.
    class AssemblyScope {
    public:
        explicit AssemblyScope(Scene& scene);
        ~AssemblyScope();
        AssemblyScope(const AssemblyScope&) = delete;
        AssemblyScope& operator=(const AssemblyScope&) = delete;

    private:
        Scene& scene;
    };

    // Scene loading: BeginLoad opens the assembly; FinishLoad wakes everything built, then runs the hooks that
    // come after wake and before start.
    void BeginLoad();
    void FinishLoad();
    bool IsLoaded() const { return loaded; }
    void AddAfterWakeHook(std::function<void()> hook) { afterWakeHooks.push_back(std::move(hook)); }

    RoutineScheduler& Routines() { return routines; }

    // Frame phases, in the order the loop calls them.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // Deferred destroys whose time has come, then the tidy-up of the frame.
    void RunDestroys();
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();

    // Destroys at the end of the frame, or after delay seconds of game time.
    void Destroy(Object& object, float delay = 0);
    // Destroys now; not for use while the scene runs a phase.
    void DestroyImmediate(Object& object);

    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& object : objects) {
            if (object->IsDestroying() || (!includeInactive && !object->activeInHierarchy())) {
                continue;
            }
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& object : objects) {
            if (object->IsDestroying() || (!includeInactive && !object->activeInHierarchy())) {
                continue;
            }
            for (T* c : object->GetComponents<T>()) {
                found.push_back(c);
            }
        }
        return found;
    }

    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    const std::vector<Transform*>& Roots() const { return roots; }
    size_t ObjectCount() const { return objects.size(); }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    GameObject& AddObject(std::unique_ptr<GameObject> object);
    void OnComponentAttached(Component& component);
    void Wake(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    void QueueStart(Component& component);
    void DestroyNow(Object& object);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void WakePending();
    // The enabled components that take one per-frame call, in attach order. A pass over it calls those that
    // were attached before the pass began and come after the component being called when they are enabled.
    struct PhaseList {
        struct Slot {
            uint64_t order;
            Component* component;  // none once disabled or found to leave the call out
        };
        std::vector<Slot> slots;
        uint8_t phase;
        bool hasGaps = false;
    };
    void RunPhase(PhaseList& list, void (Component::*call)());
    // Enters or removes a component in the phase lists as it is enabled or disabled.
    void Listen(Component& component);
    void Unlisten(Component& component);
    void Insert(PhaseList& list, Component& component);
    // Drops from the list of every scripted component those that are going, before their memory goes.
    void ForgetDestroying();
    void CloseGaps();
    int RootIndexOf(const Transform& t) const;
    void SetRootIndex(Transform& t, int index);
    void AddRoot(Transform& t);
    void RemoveRoot(Transform& t);

    struct DelayedDestroy {
        std::shared_ptr<ObjectHandle> target;
        double due;
    };

    std::string sceneName;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Transform*> roots;
    std::vector<Component*> behaviours;  // every scripted component, in the order they were attached
    uint64_t attachedBehaviours = 0;
    PhaseList fixedUpdaters{{}, Component::FixedUpdatePhase};
    PhaseList updaters{{}, Component::UpdatePhase};
    PhaseList lateUpdaters{{}, Component::LateUpdatePhase};
    PhaseList* runningList = nullptr;  // the list a pass goes over, and where it is
    size_t runningAt = 0;
    uint64_t runningBefore = 0;  // the pass calls components attached before this count
    std::vector<Ref<Component>> startQueue;
    std::vector<Ref<Component>> pendingWake;
    std::vector<std::shared_ptr<ObjectHandle>> destroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<std::function<void()>> afterWakeHooks;
    RoutineScheduler routines;
    int assemblyDepth = 0;
    bool loaded = false;
    bool behavioursHaveGaps = false;
    Scene* previous = nullptr;
};

// Builds a prefab under parent; its components wake once the whole tree is built.
GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// Destroys an object or component of the current scene at the end of the frame (or after delay seconds).
void Destroy(Object* object, float delay = 0);

template <typename TTransform>
GameObject& GameObject::Create(std::string name, Transform* parent) {
    return CreateWith(std::make_unique<TTransform>(), std::move(name), parent);
}

}  // namespace engine
