#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, in world space.
struct ContactPoint {
    Vector3 point{0};
    Vector3 normal{0};  // unit, pointing from the other collider towards the receiving one
    float separation = 0;  // metres; negative while the colliders overlap
};

// What a collider that began touching another learns about the contact.
struct Collision {
    Ref<Collider> collider;  // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if it has one
    // The other body's velocity minus the receiving one's, taken before the step that brought them together (m/s).
    Vector3 relativeVelocity{0};
    std::vector<ContactPoint> contacts;

    // The other collider's object and transform; empty once it is destroyed.
    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
