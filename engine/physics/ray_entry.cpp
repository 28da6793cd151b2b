#include "engine/physics/ray_entry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <btBulletCollisionCommon.h>

namespace engine {
namespace {

// Exact intersections in closed form, cheaper than Bullet's iterative convex cast, which stops up to a centimetre
// short of the surface.

bool EntersBox(const btVector3& half, const btVector3& from, const btVector3& d, RayEntry& entry) {
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int axis = -1;
    float side = 0;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            if (from[i] < -half[i] || from[i] > half[i]) {
                return false;  // parallel to this pair of faces and outside them
            }
            continue;
        }
        const float inverse = 1.0f / d[i];
        float near = (-half[i] - from[i]) * inverse;
        float far = (half[i] - from[i]) * inverse;
        float nearSide = -1;  // the face at -half[i] is met first when moving towards +
        if (near > far) {
            std::swap(near, far);
            nearSide = 1;
        }
        if (near > enter) {
            enter = near;
            axis = i;
            side = nearSide;
        }
        exit = std::min(exit, far);
    }
    if (axis < 0 || enter > exit || enter < 0 || enter > 1) {
        return false;  // missed, started inside, or beyond the end
    }
    entry.fraction = enter;
    entry.normal = btVector3(0, 0, 0);
    entry.normal[axis] = side;
    return true;
}

// The first root in [0, 1] of |from + t d - centre|² = r², for a start outside the sphere.
bool EntersSphere(const btVector3& centre, float radius, const btVector3& from, const btVector3& d, float& t) {
    const btVector3 m = from - centre;
    const float a = d.length2();
    const float b = m.dot(d);
    const float c = m.length2() - radius * radius;
    const float discriminant = b * b - a * c;
    if (a == 0 || discriminant < 0) {
        return false;
    }
    t = (-b - std::sqrt(discriminant)) / a;
    return t >= 0 && t <= 1;
}

bool EntersBall(float radius, const btVector3& from, const btVector3& d, RayEntry& entry) {
    float t = 0;
    if (from.length2() < radius * radius || !EntersSphere(btVector3(0, 0, 0), radius, from, d, t)) {
        return false;
    }
    entry.fraction = t;
    entry.normal = (from + d * t).normalized();
    return true;
}

// A capsule along y: a cylinder of halfHeight either side of the centre, capped by half spheres.
bool EntersCapsule(float radius, float halfHeight, const btVector3& from, const btVector3& d, RayEntry& entry) {
    const btVector3 axisPoint(0, std::clamp(from.y(), -halfHeight, halfHeight), 0);
    if ((from - axisPoint).length2() < radius * radius) {
        return false;  // starts inside
    }
    // From outside, the first entry into the whole is the first into one of its parts.
    float best = 2;
    btVector3 normal;
    const float a = d.x() * d.x() + d.z() * d.z();
    if (a > 0) {
        const float b = from.x() * d.x() + from.z() * d.z();
        const float c = from.x() * from.x() + from.z() * from.z() - radius * radius;
        const float discriminant = b * b - a * c;
        if (discriminant >= 0) {
            const float t = (-b - std::sqrt(discriminant)) / a;
            const btVector3 p = from + d * t;
            if (t >= 0 && t <= 1 && std::abs(p.y()) <= halfHeight) {
                best = t;
                normal = btVector3(p.x(), 0, p.z()).normalized();
            }
        }
    }
    for (const float y : {halfHeight, -halfHeight}) {
        const btVector3 centre(0, y, 0);
        float t = 0;
        if (EntersSphere(centre, radius, from, d, t) && t < best) {
            best = t;
            normal = (from + d * t - centre).normalized();
        }
    }
    if (best > 1) {
        return false;
    }
    entry.fraction = best;
    entry.normal = normal;
    return true;
}

}  // namespace

bool RayEntryKnown(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE ||
           (type == CAPSULE_SHAPE_PROXYTYPE && static_cast<const btCapsuleShape&>(shape).getUpAxis() == 1);
}

bool RayEnters(const btCollisionShape& shape, const btVector3& from, const btVector3& to, RayEntry& entry) {
    const btVector3 d = to - from;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return EntersBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), from, d, entry);
        case SPHERE_SHAPE_PROXYTYPE:
            return EntersBall(static_cast<const btSphereShape&>(shape).getRadius(), from, d, entry);
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            return capsule.getUpAxis() == 1 && EntersCapsule(capsule.getRadius(), capsule.getHalfHeight(), from, d, entry);
        }
        default:
            return false;
    }
}

}  // namespace engine
