#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ray.h"

namespace engine {

class Collider;
class Rigidbody;

// The first collider a ray met.
struct RaycastHit {
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;  // metres from the ray's origin
    Ref<Collider> collider;
    Rigidbody* rigidbody = nullptr;
};

// Queries on the current physics world and the layer collision matrix.
class Physics {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    // Whether colliders on layers a and b pass through each other (both ways).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // The layers a collider on layer collides with, as a bit mask.
    static uint32_t LayerCollisionMask(int layer);
    static void ResetForTests();

    // The nearest non-trigger collider on a layer in layerMask that the ray from origin along direction meets
    // within maxDistance metres. Fills hit when given and the ray hit something.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = 1e30f,
                        uint32_t layerMask = kAllLayers, RaycastHit* hit = nullptr);
    static bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance = 1e30f, uint32_t layerMask = kAllLayers) {
        return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit);
    }
};

}  // namespace engine
