#include "engine/physics2d/rigidbody2d.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace engine {
namespace {

std::vector<Rigidbody2D*>& List() {
    static std::vector<Rigidbody2D*> bodies;
    return bodies;
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    Unlist();
}

const std::vector<Rigidbody2D*>& Rigidbody2D::Active() {
    return List();
}

void Rigidbody2D::OnEnable() {
    if (std::find(List().begin(), List().end(), this) == List().end()) {
        List().push_back(this);
    }
}

void Rigidbody2D::OnDisable() {
    Unlist();
}

void Rigidbody2D::Unlist() {
    auto& bodies = List();
    bodies.erase(std::remove(bodies.begin(), bodies.end(), this), bodies.end());
}

void Rigidbody2D::AddForce(Vector2 f, ForceMode2D mode) {
    if (isKinematic) {
        return;
    }
    if (mode == ForceMode2D::Impulse) {
        velocity += f / std::max(mass, 1e-6f);
    } else {
        force += f;
    }
}

void Rigidbody2D::AddForceAtPosition(Vector2 f, Vector2 at, ForceMode2D mode) {
    AddForce(f, mode);
    const Vector2 r = at - position();
    AddTorque(r.x * f.y - r.y * f.x, mode);
}

void Rigidbody2D::AddTorque(float t, ForceMode2D mode) {
    if (isKinematic) {
        return;
    }
    if (mode == ForceMode2D::Impulse) {
        angularVelocity += t / std::max(inertia, 1e-6f) * math::kRad2Deg;
    } else {
        torque += t;
    }
}

Vector2 Rigidbody2D::position() const {
    const Vector3 p = transform().position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return transform().eulerAngles().z;
}

void Rigidbody2D::Step(float dt, Vector2 gravity) {
    if (!simulated) {
        force = Vector2(0);
        torque = 0;
        return;
    }
    if (!isKinematic) {
        // Semi-implicit Euler: the new velocity moves the body, as in most game integrators.
        const Vector2 acceleration = gravity * gravityScale + force / std::max(mass, 1e-6f);
        velocity += acceleration * dt;
        angularVelocity += torque / std::max(inertia, 1e-6f) * math::kRad2Deg * dt;
        velocity *= 1.0f / (1.0f + dt * std::max(drag, 0.0f));
        angularVelocity *= 1.0f / (1.0f + dt * std::max(angularDrag, 0.0f));
    }
    force = Vector2(0);
    torque = 0;
    Transform& t = transform();
    Vector3 p = t.position();
    p.x += velocity.x * dt;
    p.y += velocity.y * dt;
    const float turn = angularVelocity * dt;
    if (turn != 0) {
        t.SetPositionAndRotation(p, math::AngleAxis(turn, math::kForward) * t.rotation());
    } else {
        t.SetPosition(p);
    }
}

}  // namespace engine
