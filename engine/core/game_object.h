#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// A named object in the scene; owns its components, the first of which is its transform.
class GameObject final : public Object {
public:
    // A new object in the current scene, under parent when given. TTransform may be a RectTransform.
    template <typename TTransform = Transform>
    static GameObject& Create(std::string name, Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return objectName; }
    void SetName(std::string value) { objectName = std::move(value); }
    const std::string& tag() const { return objectTag; }
    void SetTag(std::string value) { objectTag = std::move(value); }
    bool CompareTag(const std::string& value) const { return objectTag == value; }
    int layer() const { return objectLayer; }
    void SetLayer(int value);

    Transform& transform() const { return *transformComponent; }
    Scene& scene() const { return *ownerScene; }

    bool activeSelf() const { return isActiveSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    // Kept when another scene would load; the game has one scene, so this only marks the object.
    void KeepAcrossScenes() { keptAcrossScenes = true; }
    bool IsKeptAcrossScenes() const { return keptAcrossScenes; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components) {
            if (auto* match = dynamic_cast<T*>(c.get()); match && !c->IsDestroying()) {
                return match;
            }
        }
        return nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components) {
            if (auto* match = dynamic_cast<T*>(c.get()); match && !c->IsDestroying()) {
                found.push_back(match);
            }
        }
        return found;
    }

    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        for (GameObject* object : Hierarchy(includeInactive)) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        for (GameObject* object : Hierarchy(includeInactive)) {
            for (T* c : object->GetComponents<T>()) {
                found.push_back(c);
            }
        }
        return found;
    }

    template <typename T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // This object and its descendants in depth-first order (parents before children).
    std::vector<GameObject*> Hierarchy(bool includeInactive) const;

    // Grows whenever a component is added or goes (or is asked to go), an object is re-parented or an object's
    // activity changes.
    static uint64_t StructureVersion() { return structureVersion; }
    // The same but for activity: a lookup that follows the hierarchy whatever is active (a collider's body) keeps
    // its answer until this grows.
    static uint64_t HierarchyVersion() { return hierarchyVersion; }

    // The first active object of that name in the current scene.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);

private:
    friend class Scene;
    friend class Transform;

    GameObject(Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    void InstallTransform(std::unique_ptr<Transform> transform);
    static GameObject& CreateWith(std::unique_ptr<Transform> transform, std::string name, Transform* parent);
    // Runs OnEnable/OnDisable (and a first Awake) below this object after its effective activity changed.
    void PropagateActivity(bool nowActive);
    static void StructureChanged() {
        ++structureVersion;
        ++hierarchyVersion;
    }
    static void ActivityChanged() { ++structureVersion; }

    static inline uint64_t structureVersion = 1;
    static inline uint64_t hierarchyVersion = 1;

    Scene* ownerScene;
    std::string objectName;
    std::string objectTag = "Untagged";
    int objectLayer = 0;
    bool isActiveSelf = true;
    bool keptAcrossScenes = false;
    Transform* transformComponent = nullptr;
    std::vector<std::unique_ptr<Component>> components;
};

template <typename T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}

template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
