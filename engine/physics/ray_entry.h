#pragma once

#include <LinearMath/btVector3.h>

class btCollisionShape;

namespace engine {

// Where a ray first enters a shape from outside.
struct RayEntry {
    float fraction = 1;  // of the way from the ray's start to its end
    btVector3 normal{0, 0, 0};  // outward, unit length, in the shape's frame
};

// Whether RayEnters answers for this shape: the box, sphere and capsule the colliders build.
bool RayEntryKnown(const btCollisionShape& shape);

// Whether the segment from → to, in the shape's own frame, enters the shape, and where. A segment that starts
// inside the shape does not enter it, as with Bullet's own ray test.
bool RayEnters(const btCollisionShape& shape, const btVector3& from, const btVector3& to, RayEntry& entry);

}  // namespace engine
