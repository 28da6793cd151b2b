#pragma once

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine::ExecuteEvents {

// Calls fn on every enabled component of target that implements Handler; returns whether any did.
template <typename Handler, typename Data>
bool Execute(GameObject* target, Data& data, void (Handler::*fn)(Data&)) {
    if (!target || !IsAlive(target) || !target->activeInHierarchy()) {
        return false;
    }
    // Gathered first: a handler may add components to the object.
    Handler* found[16];
    int n = 0;
    for (const auto& c : target->Components()) {
        Component* component = c.get();
        if (n == 16 || component->IsDestroying() || !component->enabled()) {
            continue;
        }
        if (auto* h = dynamic_cast<Handler*>(component)) {
            found[n++] = h;
        }
    }
    for (int i = 0; i < n; ++i) {
        (found[i]->*fn)(data);
    }
    return n > 0;
}

template <typename Handler>
bool CanHandle(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (!c->IsDestroying() && c->enabled() && dynamic_cast<Handler*>(c.get())) {
            return true;
        }
    }
    return false;
}

// The object itself or its nearest ancestor that handles the event, or none.
template <typename Handler>
GameObject* GetEventHandler(GameObject* root) {
    for (Transform* t = root ? &root->transform() : nullptr; t; t = t->parent()) {
        if (CanHandle<Handler>(t->gameObject())) {
            return &t->gameObject();
        }
    }
    return nullptr;
}

// Sends the event to the nearest object from root upwards that handles it; returns that object, or none.
template <typename Handler, typename Data>
GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (Handler::*fn)(Data&)) {
    for (Transform* t = root ? &root->transform() : nullptr; t; t = t->parent()) {
        if (Execute<Handler>(&t->gameObject(), data, fn)) {
            return &t->gameObject();
        }
    }
    return nullptr;
}

}  // namespace engine::ExecuteEvents
