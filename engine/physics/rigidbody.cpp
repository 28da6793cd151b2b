#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace engine {

void Rigidbody::SetVelocity(const Vector3& value) {
    linearVelocity = value;
    wakeRequested = true;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    spin = value;
    wakeRequested = true;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic) {
        return;
    }
    const float m = std::max(mass, 1e-6f);
    switch (mode) {
        case ForceMode::Force: pendingForce += force; break;
        case ForceMode::Acceleration: pendingForce += force * m; break;
        case ForceMode::Impulse: linearVelocity += force / m; break;
        case ForceMode::VelocityChange: linearVelocity += force; break;
    }
    wakeRequested = true;
}

Vector3 Rigidbody::position() const {
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::MovePosition(const Vector3& position) {
    transform().SetPosition(position);
    wakeRequested = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    transform().SetRotation(rotation);
    wakeRequested = true;
}

}  // namespace engine
