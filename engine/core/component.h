#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Routine;
struct Collision;
class Collider;

// A started routine; empty when nothing was started.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// A scripted component on a game object. Its life: Awake (when its object is first active), OnEnable, Start (before
// its first frame), then Update / FixedUpdate / LateUpdate while active and enabled, OnDisable, OnDestroy.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    // Starts a routine hosted by this component; its first step runs inside this call.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle routine);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

    // Whether this type takes the per-frame calls at all (the transform and data-only components do not).
    virtual bool IsBehaviour() const { return true; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;

    // The per-frame calls. A type overrides those it needs (publicly); the base versions note that the type leaves
    // the call out, and the scene stops making it. They are private so that no override can call them by name.
    enum Phase : uint8_t { FixedUpdatePhase = 1, UpdatePhase = 2, LateUpdatePhase = 4 };
    virtual void Update() { unusedPhases |= UpdatePhase; }
    virtual void FixedUpdate() { unusedPhases |= FixedUpdatePhase; }
    virtual void LateUpdate() { unusedPhases |= LateUpdatePhase; }

    GameObject* owner = nullptr;
    uint64_t attachOrder = 0;  // the scene's count of scripted components when this one was attached
    uint8_t unusedPhases = 0;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable ran and OnDisable has not yet
};

}  // namespace engine
