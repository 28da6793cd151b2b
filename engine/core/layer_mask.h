#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The 32 object layers by name. The engine's own layers are fixed; a game names the others once at start-up.
class LayerMask {
public:
    static constexpr int kCount = 32;

    // The layer's index, or -1 for a name no layer has.
    static int NameToLayer(const std::string& name);
    // The layer's name, or empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<const char*> names);
    // Names a layer; false when the index is out of range or belongs to the engine.
    static bool Define(int layer, const std::string& name);
    static void ResetForTests();
};

}  // namespace engine
