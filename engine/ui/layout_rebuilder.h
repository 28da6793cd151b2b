#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Scene;
class Component;

// Runs the layout components: every layout group and size fitter of the scene, widths then heights, inner
// elements' sizes asked for before outer ones are placed. It runs only when something a layout depends on has
// changed (a text, a size, a layout value, the children of a group), so a steady frame costs a few checks.
class LayoutRebuilder {
  public:
    static void MarkDirty();
    static bool IsDirty();
    // Lays the scene out when needed; returns whether it did.
    static bool Update(Scene& scene);
    static void Rebuild(Scene& scene);
    // How many times the layout has run (for tests and benchmarks).
    static long rebuildCount();

  private:
    struct Entry {
        Component* component;
        int depth;
    };
    static uint64_t Signature(Scene& scene);
};

}  // namespace engine
