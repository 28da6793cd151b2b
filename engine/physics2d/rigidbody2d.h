#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class ForceMode2D {
    Force,    // spread over the next physics step: changes the velocity by force / mass × step
    Impulse,  // at once: changes the velocity by force / mass
};

// A body in the x-y plane on an object (a screen element, in practice): gravity, velocity, forces and torque move
// its transform's world x and y and turn it about the z axis, once per physics step. Nothing collides.
// Units are the world's: for an element of an overlay canvas, pixels; angles in degrees.
class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    Vector2 velocity{0};
    float angularVelocity = 0;  // degrees per second, counter-clockwise positive
    float gravityScale = 1;
    float mass = 1;
    float inertia = 1;  // about the body's position, in mass × length²
    float drag = 0;     // per second
    float angularDrag = 0.05f;
    bool simulated = true;
    bool isKinematic = false;  // moves by its velocities only; forces and gravity do not act on it

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    // A force applied at a world point: off the body's position it also turns the body.
    void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    Vector2 position() const;
    float rotation() const;  // degrees about z

    // One physics step of stepSeconds; the 2D physics system calls it for every active body.
    void Step(float stepSeconds, Vector2 gravity);

    void OnEnable() override;
    void OnDisable() override;

    // The bodies that are enabled on active objects, in the order they were enabled.
    static const std::vector<Rigidbody2D*>& Active();

private:
    void Unlist();

    Vector2 force{0};
    float torque = 0;
};

}  // namespace engine
