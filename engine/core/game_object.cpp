#include "engine/core/game_object.h"

#include <stdexcept>

#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : ownerScene(&scene), objectName(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::CreateWith(std::unique_ptr<Transform> transform, std::string name, Transform* parent) {
    Scene* scene = Scene::Current();
    if (!scene) {
        throw std::logic_error("GameObject created with no scene loaded: " + name);
    }
    auto object = std::unique_ptr<GameObject>(new GameObject(*scene, std::move(name)));
    GameObject& ref = scene->AddObject(std::move(object));
    ref.InstallTransform(std::move(transform));
    scene->AddRoot(*ref.transformComponent);
    if (parent) {
        ref.transformComponent->SetParent(parent, false);
    }
    return ref;
}

void GameObject::InstallTransform(std::unique_ptr<Transform> transform) {
    transformComponent = transform.get();
    transform->owner = this;
    components.insert(components.begin(), std::move(transform));
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner = this;
    Component& ref = *component;
    components.push_back(std::move(component));
    StructureChanged();
    ownerScene->OnComponentAttached(ref);
}

void GameObject::SetLayer(int value) {
    if (value == objectLayer) {
        return;
    }
    objectLayer = value;
    transformComponent->MarkChanged();  // colliders pick the new layer up from the change
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transformComponent; t; t = t->parent()) {
        if (!t->gameObject().isActiveSelf) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool value) {
    if (value == isActiveSelf) {
        return;
    }
    bool wasActive = activeInHierarchy();
    isActiveSelf = value;
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) {
        PropagateActivity(nowActive);
    }
}

void GameObject::PropagateActivity(bool nowActive) {
    ActivityChanged();
    for (GameObject* object : Hierarchy(true)) {
        if (object->IsDestroying()) {
            continue;
        }
        if (nowActive && !object->activeInHierarchy()) {
            continue;  // an inactive child stays asleep
        }
        // Components can be added by the callbacks; walk by index.
        for (size_t i = 0; i < object->components.size(); ++i) {
            Component* c = object->components[i].get();
            if (!c->IsBehaviour() || c->IsDestroying()) {
                continue;
            }
            if (nowActive) {
                if (!c->awoken) {
                    if (ownerScene->assemblyDepth == 0) {
                        ownerScene->Wake(*c);
                    }
                } else {
                    ownerScene->Enable(*c);
                }
            } else {
                ownerScene->Disable(*c);
            }
        }
    }
}

std::vector<GameObject*> GameObject::Hierarchy(bool includeInactive) const {
    std::vector<GameObject*> out;
    std::vector<const Transform*> stack{transformComponent};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        GameObject& object = t->gameObject();
        if (!includeInactive && !object.activeInHierarchy()) {
            continue;
        }
        out.push_back(&object);
        const auto& children = t->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(*it);
        }
    }
    return out;
}

GameObject* GameObject::Find(const std::string& name) {
    Scene* scene = Scene::Current();
    return scene ? scene->Find(name) : nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    Scene* scene = Scene::Current();
    return scene ? scene->FindWithTag(tag) : nullptr;
}

Component::~Component() = default;

Transform& Component::transform() const { return owner->transform(); }

const std::string& Component::name() const { return owner->name(); }

bool Component::isActiveAndEnabled() const { return isEnabled && owner && owner->activeInHierarchy(); }

void Component::SetEnabled(bool value) {
    if (value == isEnabled) {
        return;
    }
    isEnabled = value;
    if (!owner || !awoken || !owner->activeInHierarchy() || IsDestroying()) {
        return;
    }
    if (value) {
        owner->scene().Enable(*this);
    } else {
        owner->scene().Disable(*this);
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return owner->scene().Routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle routine) { owner->scene().Routines().Stop(routine); }

void Component::StopAllCoroutines() { owner->scene().Routines().StopAll(*this); }

}  // namespace engine
