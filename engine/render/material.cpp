#include "engine/render/material.h"

namespace engine {

Material::Material(ShaderKind kind, Color main) : shader(kind), mainColor(main) {}

int Material::renderQueue() const {
    if (IsTransparent()) {
        return kTransparentQueue;
    }
    return chosenQueue > 0 ? chosenQueue : kOpaqueQueue;
}

void Material::SetColor(const std::string& property, const Color& value) {
    if (property == "_Color") {
        mainColor = value;
        return;
    }
    if (property == "_EmissionColor") {
        emission = value;
    }
    for (auto& [key, c] : colors) {
        if (key == property) {
            c = value;
            return;
        }
    }
    colors.emplace_back(property, value);
}

Color Material::GetColor(const std::string& property) const {
    if (property == "_Color") {
        return mainColor;
    }
    for (const auto& [key, c] : colors) {
        if (key == property) {
            return c;
        }
    }
    return Color::Clear();
}

bool Material::HasColor(const std::string& property) const {
    if (property == "_Color") {
        return true;
    }
    for (const auto& entry : colors) {
        if (entry.first == property) {
            return true;
        }
    }
    return false;
}

void Material::SetFloat(const std::string& property, float value) {
    for (auto& [key, f] : floats) {
        if (key == property) {
            f = value;
            return;
        }
    }
    floats.emplace_back(property, value);
}

float Material::GetFloat(const std::string& property, float fallback) const {
    for (const auto& [key, f] : floats) {
        if (key == property) {
            return f;
        }
    }
    return fallback;
}

}  // namespace engine
