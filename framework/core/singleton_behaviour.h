#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/type_name.h"
#include "engine/log/format.h"
#include "engine/log/log.h"

// Base of the scene singletons: one registered component per type, found in the scene or created on demand.
// Derived types put their wake-up work in AwakeValidly, which a duplicate never runs.
template <typename T>
class SingletonBehaviour : public engine::Component {
public:
    // The registered singleton, found or created when there is none (or the registered one was destroyed).
    static T& Instance() {
        if (T* live = instance.Get(); live && !live->IsDestroying()) {
            return *live;
        }
        T* created = CreateInstance();
        if (!created) {
            throw std::logic_error("no scene to hold the singleton " + engine::ShortTypeName<T>());
        }
        return *created;
    }

    static T* CreateInstance() {
        engine::Scene* scene = engine::Scene::Current();
        if (!Live() && scene) {
            if (T* found = scene->FindObjectOfType<T>()) {
                instance = engine::Ref<T>(found);
            }
        }
        const std::string name = engine::ShortTypeName<T>();
        if (!Live() && scene) {
            engine::Log::Info(engine::Format("Create singleton object: {0}", name));
            auto& object = engine::GameObject::Create(name);
            T& component = object.AddComponent<T>();
            instance = engine::Ref<T>(&component);
        }
        if (!Live()) {
            engine::Log::Warning("Can't find singleton object: " + name);
            engine::Log::Error("Can't create singleton object: " + name);
            return nullptr;
        }
        return instance.Get();
    }

    static bool IsInstantiated() { return Live(); }

    bool CheckInstance() {
        if (!Live()) {
            instance = engine::Ref<T>(static_cast<T*>(this));
            return true;
        }
        if (instance.Get() == static_cast<T*>(this)) {
            return true;
        }
        engine::Destroy(this);
        return false;
    }

    void Awake() final {
        if (CheckInstance()) {
            AwakeValidly();
        }
    }

    void KeepAcrossScenes() { gameObject().KeepAcrossScenes(); }

protected:
    virtual void AwakeValidly() {}

private:
    static bool Live() {
        T* live = instance.Get();
        return live && !live->IsDestroying();
    }

    static inline engine::Ref<T> instance;
};
