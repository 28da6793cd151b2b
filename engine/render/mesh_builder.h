#pragma once

#include <memory>

#include "engine/render/mesh.h"

namespace engine {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

// Meshes built in code. Sizes follow the engine the game was written for: a unit cube, a sphere of diameter 1, a
// capsule and a cylinder 2 high and 1 across, a 10 by 10 plane facing up, a unit quad facing the default camera.
// Faces wind clockwise seen from outside.
namespace Meshes {

std::shared_ptr<Mesh> Box(const Vector3& size = Vector3(1));
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int ringsPerCap = 8);
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// A cylinder whose top and bottom radii differ; a top radius of 0 makes a cone.
std::shared_ptr<Mesh> Frustum(float bottomRadius, float topRadius, float height, int segments = 24);
// A prism with flat sides: 3 sides make a triangular prism, 6 a hexagonal one. Its axis is y.
std::shared_ptr<Mesh> Prism(int sides, float radius = 0.5f, float height = 1.0f);
std::shared_ptr<Mesh> Torus(float majorRadius = 0.5f, float minorRadius = 0.15f, int segments = 24, int sides = 12);
std::shared_ptr<Mesh> Plane(float size = 10.0f);
std::shared_ptr<Mesh> Quad(float size = 1.0f);

// One shared instance per primitive type, built on first use.
std::shared_ptr<Mesh> Primitive(PrimitiveType type);

}  // namespace Meshes
}  // namespace engine
