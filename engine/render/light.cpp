#include "engine/render/light.h"

#include "engine/render/component_registry.h"

namespace engine {

Light::~Light() {
    ComponentRegistry<Light>::Remove(this);
}
void Light::OnEnable() {
    ComponentRegistry<Light>::Add(this);
}
void Light::OnDisable() {
    ComponentRegistry<Light>::Remove(this);
}

Light* Light::Sun() {
    for (Light* l : ComponentRegistry<Light>::Items()) {
        if (l->type == LightType::Directional) {
            return l;
        }
    }
    return nullptr;
}

}  // namespace engine
