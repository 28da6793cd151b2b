#pragma once

#include <string>
#include <vector>

#include "engine/core/scene.h"

// The character skins as authored: each template builds one Model (a body on wheels with a head) under the given
// parent, its feet at the parent's origin and its face towards +z.
namespace SkinPrefabs {

struct Skin {
    std::string name;
    engine::Prefab prefab;
};

// Every skin template, in catalogue order; the first is the default skin.
const std::vector<Skin>& All();
// Registers every template under its skin name, for the code that loads a skin by name.
void Register();

}  // namespace SkinPrefabs
