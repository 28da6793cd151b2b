#pragma once

#include <string>

#include "engine/core/scene.h"

namespace engine {

// The object templates the game ships, by name, for code that loads a template by name rather than holding it
// (the templates at the root of the resources folder). A prefab is registered once, at start-up.
class PrefabRegistry {
  public:
    // Registers (or replaces) the template of that name.
    static void Register(const std::string& name, Prefab prefab);
    // The template of that name, or none.
    static const Prefab* Find(const std::string& name);
    static void Remove(const std::string& name);
    static void Clear();
};

}  // namespace engine
