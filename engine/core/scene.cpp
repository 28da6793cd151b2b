#include "engine/core/scene.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/time/time.h"

namespace engine {
namespace {
Scene* currentScene = nullptr;
}

Scene::Scene(std::string name) : sceneName(std::move(name)), previous(currentScene) { currentScene = this; }

Scene::~Scene() {
    routines.StopEverything();
    // Children go with their roots; no callbacks run during the teardown.
    for (auto& object : objects) {
        object->Invalidate();
        for (auto& c : object->components) {
            c->Invalidate();
        }
    }
    for (auto& object : objects) {
        auto& comps = object->components;
        while (comps.size() > 1) {
            comps.pop_back();
        }
    }
    objects.clear();
    if (currentScene == this) {
        currentScene = previous;
    }
}

Scene* Scene::Current() { return currentScene; }

Scene::AssemblyScope::AssemblyScope(Scene& s) : scene(s) { ++scene.assemblyDepth; }

Scene::AssemblyScope::~AssemblyScope() {
    if (--scene.assemblyDepth == 0) {
        scene.WakePending();
    }
}

void Scene::BeginLoad() { ++assemblyDepth; }

void Scene::FinishLoad() {
    if (assemblyDepth > 0 && --assemblyDepth == 0) {
        WakePending();
    }
    loaded = true;
    auto hooks = std::move(afterWakeHooks);
    afterWakeHooks.clear();
    for (auto& hook : hooks) {
        hook();
    }
}

GameObject& Scene::AddObject(std::unique_ptr<GameObject> object) {
    GameObject& ref = *object;
    objects.push_back(std::move(object));
    return ref;
}

void Scene::AddRoot(Transform& t) { roots.push_back(&t); }

void Scene::RemoveRoot(Transform& t) { roots.erase(std::remove(roots.begin(), roots.end(), &t), roots.end()); }

int Scene::RootIndexOf(const Transform& t) const {
    auto it = std::find(roots.begin(), roots.end(), &t);
    return it == roots.end() ? -1 : static_cast<int>(it - roots.begin());
}

void Scene::SetRootIndex(Transform& t, int index) {
    RemoveRoot(t);
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, &t);
}

void Scene::OnComponentAttached(Component& component) {
    if (!component.IsBehaviour()) {
        return;
    }
    component.attachOrder = attachedBehaviours++;
    behaviours.push_back(&component);
    if (assemblyDepth > 0) {
        pendingWake.emplace_back(&component);
        return;
    }
    if (component.gameObject().activeInHierarchy()) {
        Wake(component);
    }
}

void Scene::WakePending() {
    // Components added while these wake join the list and wake in turn.
    for (size_t i = 0; i < pendingWake.size(); ++i) {
        Component* c = pendingWake[i].Get();
        if (c && !c->awoken && !c->IsDestroying() && c->gameObject().activeInHierarchy()) {
            Wake(*c);
        }
    }
    pendingWake.clear();
}

void Scene::Wake(Component& component) {
    if (component.awoken) {
        return;
    }
    component.awoken = true;
    component.Awake();
    if (component.IsDestroying()) {
        return;
    }
    Enable(component);
}

void Scene::Enable(Component& component) {
    if (component.enabledCalled || !component.isEnabled || component.IsDestroying() ||
        !component.gameObject().activeInHierarchy()) {
        return;
    }
    component.enabledCalled = true;
    Listen(component);
    component.OnEnable();
    if (!component.started) {
        QueueStart(component);
    }
}

void Scene::Disable(Component& component) {
    if (!component.enabledCalled) {
        return;
    }
    component.enabledCalled = false;
    Unlisten(component);
    routines.StopAll(component);
    component.OnDisable();
}

void Scene::QueueStart(Component& component) { startQueue.emplace_back(&component); }

void Scene::RunStarts() {
    // Components woken by a Start start in this same pass.
    for (size_t i = 0; i < startQueue.size(); ++i) {
        Component* c = startQueue[i].Get();
        if (c && !c->started && !c->IsDestroying() && c->enabledCalled) {
            c->started = true;
            c->Start();
        }
    }
    startQueue.clear();
}

void Scene::Listen(Component& component) {
    for (PhaseList* list : {&fixedUpdaters, &updaters, &lateUpdaters}) {
        if (!(component.unusedPhases & list->phase)) {
            Insert(*list, component);
        }
    }
}

void Scene::Insert(PhaseList& list, Component& component) {
    auto at = std::lower_bound(list.slots.begin(), list.slots.end(), component.attachOrder,
                               [](const PhaseList::Slot& slot, uint64_t order) { return slot.order < order; });
    if (at != list.slots.end() && at->order == component.attachOrder) {
        at->component = &component;
        return;
    }
    const size_t index = static_cast<size_t>(at - list.slots.begin());
    list.slots.insert(at, {component.attachOrder, &component});
    // One placed at or before the component being called waits for the next pass, as the pass has gone by it.
    if (&list == runningList && index <= runningAt) {
        ++runningAt;
    }
}

void Scene::Unlisten(Component& component) {
    for (PhaseList* list : {&fixedUpdaters, &updaters, &lateUpdaters}) {
        auto at = std::lower_bound(list->slots.begin(), list->slots.end(), component.attachOrder,
                                   [](const PhaseList::Slot& slot, uint64_t order) { return slot.order < order; });
        if (at != list->slots.end() && at->component == &component) {
            at->component = nullptr;
            list->hasGaps = true;
        }
    }
}

void Scene::RunPhase(PhaseList& list, void (Component::*call)()) {
    runningList = &list;
    runningBefore = attachedBehaviours;
    for (runningAt = 0; runningAt < list.slots.size(); ++runningAt) {
        const PhaseList::Slot slot = list.slots[runningAt];
        Component* c = slot.component;
        if (!c || slot.order >= runningBefore || !c->started || !c->enabledCalled || c->IsDestroying()) {
            continue;
        }
        (c->*call)();
        // The call may have entered components before this one (runningAt follows this one's slot) or taken this
        // one out (its slot is empty then, and it is not looked at again).
        if (list.slots[runningAt].component == c && (c->unusedPhases & list.phase)) {
            list.slots[runningAt].component = nullptr;
            list.hasGaps = true;
        }
    }
    runningList = nullptr;
    if (list.hasGaps) {
        std::erase_if(list.slots, [](const PhaseList::Slot& slot) { return slot.component == nullptr; });
        list.hasGaps = false;
    }
}

void Scene::RunFixedUpdate() { RunPhase(fixedUpdaters, &Component::FixedUpdate); }

void Scene::RunUpdate() { RunPhase(updaters, &Component::Update); }

void Scene::RunLateUpdate() { RunPhase(lateUpdaters, &Component::LateUpdate); }

void Scene::BroadcastApplicationPause(bool paused) {
    const size_t count = behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = behaviours[i];
        if (c && c->awoken && !c->IsDestroying()) {
            c->OnApplicationPause(paused);
        }
    }
}

void Scene::BroadcastApplicationQuit() {
    const size_t count = behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = behaviours[i];
        if (c && c->awoken && !c->IsDestroying()) {
            c->OnApplicationQuit();
        }
    }
}

void Scene::Destroy(Object& object, float delay) {
    if (object.IsDestroying()) {
        return;
    }
    if (delay > 0) {
        delayedDestroys.push_back({object.Handle(), Time::TimeAsDouble() + delay});
        return;
    }
    object.destroying = true;
    GameObject::StructureChanged();
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        // Its components and children get no further callbacks from now on.
        for (GameObject* o : go->Hierarchy(true)) {
            o->destroying = true;
            for (auto& c : o->components) {
                c->destroying = true;
            }
        }
    }
    destroyQueue.push_back(object.Handle());
}

void Scene::RunDestroys() {
    if (!delayedDestroys.empty()) {
        const double now = Time::TimeAsDouble();
        std::vector<DelayedDestroy> due;
        for (auto it = delayedDestroys.begin(); it != delayedDestroys.end();) {
            if (now >= it->due) {
                due.push_back(*it);
                it = delayedDestroys.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& d : due) {
            if (d.target->target) {
                Destroy(*d.target->target);
            }
        }
    }
    // Destroy callbacks may destroy more; those go in the same pass.
    for (size_t i = 0; i < destroyQueue.size(); ++i) {
        if (Object* target = destroyQueue[i]->target) {
            DestroyNow(*target);
        }
    }
    destroyQueue.clear();
    CloseGaps();
}

void Scene::ForgetDestroying() {
    for (Component*& c : behaviours) {
        if (c && c->IsDestroying()) {
            c = nullptr;
            behavioursHaveGaps = true;
        }
    }
}

void Scene::CloseGaps() {
    if (behavioursHaveGaps) {
        std::erase(behaviours, nullptr);
        behavioursHaveGaps = false;
    }
}

void Scene::DestroyImmediate(Object& object) {
    object.destroying = true;
    DestroyNow(object);
    CloseGaps();
}

void Scene::DestroyNow(Object& object) {
    GameObject::StructureChanged();
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyObjectNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c)) {
            DestroyObjectNow(c->gameObject());  // a transform goes only with its object
        } else {
            DestroyComponentNow(*c);
        }
    }
}

void Scene::DestroyComponentNow(Component& component) {
    if (!component.handle->target) {
        return;
    }
    routines.StopAll(component);
    if (component.enabledCalled) {
        component.enabledCalled = false;
        component.OnDisable();
    }
    if (component.awoken) {
        component.OnDestroy();
    }
    component.destroying = true;
    Unlisten(component);
    ForgetDestroying();
    GameObject& owner = component.gameObject();
    component.Invalidate();
    auto& comps = owner.components;
    comps.erase(std::remove_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == &component; }),
                comps.end());
}

void Scene::DestroyObjectNow(GameObject& object) {
    if (!object.handle->target) {
        return;
    }
    std::vector<GameObject*> tree = object.Hierarchy(true);
    for (GameObject* o : tree) {
        o->destroying = true;
        for (auto& c : o->components) {
            c->destroying = true;
        }
    }
    // Callbacks, parents before children.
    for (GameObject* o : tree) {
        for (size_t i = 0; i < o->components.size(); ++i) {
            Component* c = o->components[i].get();
            routines.StopAll(*c);
            if (c->enabledCalled) {
                c->enabledCalled = false;
                c->OnDisable();
            }
            if (c->awoken) {
                c->OnDestroy();
            }
        }
    }
    Transform& root = object.transform();
    if (root.parent()) {
        root.DetachFromParent();
    } else {
        RemoveRoot(root);
    }
    ForgetDestroying();
    for (GameObject* o : tree) {
        for (auto& c : o->components) {
            Unlisten(*c);
            c->Invalidate();
        }
        o->Invalidate();
    }
    // Free children before parents are gone from the list; the list owns them all.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = *it;
        auto pos = std::find_if(objects.begin(), objects.end(), [o](const auto& p) { return p.get() == o; });
        if (pos != objects.end()) {
            // Drop scripted components before the transform they may reach in their destructors.
            while (o->components.size() > 1) {
                o->components.pop_back();
            }
            objects.erase(pos);
        }
    }
}

GameObject* Scene::Find(const std::string& name) const {
    for (const auto& object : objects) {
        if (object->name() == name && !object->IsDestroying() && object->activeInHierarchy()) {
            return object.get();
        }
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
    for (const auto& object : objects) {
        if (object->tag() == tag && !object->IsDestroying() && object->activeInHierarchy()) {
            return object.get();
        }
    }
    return nullptr;
}

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
    Scene* scene = Scene::Current();
    Scene::AssemblyScope scope(*scene);
    return prefab(parent);
}

GameObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    Scene* scene = Scene::Current();
    Scene::AssemblyScope scope(*scene);
    GameObject& root = prefab(parent);
    root.transform().SetPositionAndRotation(position, rotation);
    return root;
}

void Destroy(Object* object, float delay) {
    if (object && object->Handle()->target && Scene::Current()) {
        Scene::Current()->Destroy(*object, delay);
    }
}

}  // namespace engine
