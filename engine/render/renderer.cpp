#include "engine/render/renderer.h"

namespace engine {

Material* Renderer::GetMaterial(int index) {
    if (index < 0 || static_cast<size_t>(index) >= sharedMaterials.size()) {
        return nullptr;
    }
    ownCopy.resize(sharedMaterials.size(), false);
    auto& slot = sharedMaterials[static_cast<size_t>(index)];
    if (!slot) {
        slot = std::make_shared<Material>();
        ownCopy[static_cast<size_t>(index)] = true;
    } else if (!ownCopy[static_cast<size_t>(index)]) {
        slot = std::make_shared<Material>(*slot);
        ownCopy[static_cast<size_t>(index)] = true;
    }
    return slot.get();
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (int i = 0; i < materialCount(); ++i) {
        out.push_back(GetMaterial(i));
    }
    return out;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty()) {
        sharedMaterials.push_back(std::move(m));
    } else {
        sharedMaterials[0] = std::move(m);
    }
    ownCopy.assign(sharedMaterials.size(), false);
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    sharedMaterials = std::move(list);
    ownCopy.assign(sharedMaterials.size(), false);
}

}  // namespace engine
