#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class ForceMode {
    Force,           // newtons, spread over the next physics step
    Acceleration,    // m/s², spread over the next physics step whatever the mass
    Impulse,         // newton-seconds, at once
    VelocityChange,  // m/s, at once whatever the mass
};

// Bit flags that hold a body's motion along or about world axes.
namespace RigidbodyConstraints {
    constexpr uint32_t None = 0;
    constexpr uint32_t FreezePositionX = 1 << 1;
    constexpr uint32_t FreezePositionY = 1 << 2;
    constexpr uint32_t FreezePositionZ = 1 << 3;
    constexpr uint32_t FreezeRotationX = 1 << 4;
    constexpr uint32_t FreezeRotationY = 1 << 5;
    constexpr uint32_t FreezeRotationZ = 1 << 6;
    constexpr uint32_t FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
    constexpr uint32_t FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
    constexpr uint32_t FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

// Makes the collider on its object move under gravity, forces and contacts, once per physics step.
class Rigidbody final : public Component {
public:
    bool IsBehaviour() const override { return false; }

    float mass = 1;          // kg
    float drag = 0;          // per second: the velocity shrinks by 1 / (1 + drag × step) each step
    float angularDrag = 0.05f;
    bool useGravity = true;
    std::optional<Vector3> gravity;  // m/s²; replaces the world's gravity for this body when set
    bool isKinematic = false;  // moved only by its transform; going kinematic drops the velocities
    uint32_t constraints = RigidbodyConstraints::None;

    Vector3 velocity() const { return linearVelocity; }
    void SetVelocity(const Vector3& value);
    Vector3 angularVelocity() const { return spin; }  // radians per second
    void SetAngularVelocity(const Vector3& value);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    Vector3 position() const;
    Quaternion rotation() const;
    // Both take effect at once: the transform is moved and the body follows before the next step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    // Wakes a body that went to sleep.
    void WakeUp() { wakeRequested = true; }

private:
    friend class PhysicsWorld;

    Vector3 linearVelocity{0};
    Vector3 spin{0};
    Vector3 pendingForce{0};  // newtons for the next step
    bool wakeRequested = false;
};

}  // namespace engine
