#include "engine/physics/physics.h"

#include <array>

#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// Row l: the layers a collider on layer l collides with.
std::array<uint32_t, 32>& Matrix() {
    static std::array<uint32_t, 32> rows = [] {
        std::array<uint32_t, 32> all{};
        all.fill(Physics::kAllLayers);
        return all;
    }();
    return rows;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

}  // namespace

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        return;
    }
    auto& rows = Matrix();
    if (ignore) {
        rows[a] &= ~(1u << b);
        rows[b] &= ~(1u << a);
    } else {
        rows[a] |= 1u << b;
        rows[b] |= 1u << a;
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return ValidLayer(a) && ValidLayer(b) && (Matrix()[a] & (1u << b)) == 0;
}

uint32_t Physics::LayerCollisionMask(int layer) {
    return ValidLayer(layer) ? Matrix()[layer] : 0;
}

void Physics::ResetForTests() {
    Matrix().fill(kAllLayers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      RaycastHit* hit) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->Raycast(origin, direction, maxDistance, layerMask, hit);
}

}  // namespace engine
