#include "engine/core/layer_mask.h"

#include <array>

namespace engine {
namespace {

// The layers every scene has, as in the engine the game was written for.
constexpr int kFirstUserLayer = 8;

std::array<std::string, LayerMask::kCount> Defaults() {
    std::array<std::string, LayerMask::kCount> names{};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, LayerMask::kCount>& Names() {
    static std::array<std::string, LayerMask::kCount> names = Defaults();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i) {
        if (names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

uint32_t LayerMask::GetMask(std::initializer_list<const char*> names) {
    uint32_t mask = 0;
    for (const char* name : names) {
        int layer = NameToLayer(name);
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

bool LayerMask::Define(int layer, const std::string& name) {
    if (layer < kFirstUserLayer || layer >= kCount) return false;
    Names()[static_cast<size_t>(layer)] = name;
    return true;
}

void LayerMask::ResetForTests() { Names() = Defaults(); }

}  // namespace engine
