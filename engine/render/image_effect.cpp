#include "engine/render/image_effect.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"

namespace engine {
namespace {

template <typename T>
void Put(std::vector<std::pair<std::string, T>>& values, const std::string& name, const T& value) {
    for (auto& [key, v] : values) {
        if (key == name) {
            v = value;
            return;
        }
    }
    values.emplace_back(name, value);
}

template <typename T>
T Get(const std::vector<std::pair<std::string, T>>& values, const std::string& name, T fallback) {
    for (const auto& [key, v] : values) {
        if (key == name) {
            return v;
        }
    }
    return fallback;
}

}  // namespace

std::shared_ptr<const Shader> Shader::Find(const std::string& name) {
    std::ifstream file(Resources::Root() + "/Shaders/" + name + ".frag");
    if (!file) {
        return nullptr;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return std::make_shared<const Shader>(name, text.str());
}

void EffectMaterial::SetFloat(const std::string& name, float value) { Put(floatValues, name, value); }
void EffectMaterial::SetVector(const std::string& name, const Vector4& value) { Put(vectorValues, name, value); }
void EffectMaterial::SetTexture(const std::string& name, const Texture* texture) {
    Put(textureValues, name, texture);
}
float EffectMaterial::GetFloat(const std::string& name) const { return Get(floatValues, name, 0.0f); }
Vector4 EffectMaterial::GetVector(const std::string& name) const { return Get(vectorValues, name, Vector4(0)); }
const Texture* EffectMaterial::GetTexture(const std::string& name) const {
    return Get<const Texture*>(textureValues, name, nullptr);
}

void ImageEffect::OnEnable() {
    attached = GetComponent<Camera>();
    if (Camera* camera = attached.Get()) {
        camera->AddImageEffect(*this);
    }
}

void ImageEffect::OnDisable() {
    if (Camera* camera = attached.Get()) {
        camera->RemoveImageEffect(*this);
    }
    attached.Reset();
}

ImageEffect::~ImageEffect() {
    if (Camera* camera = attached.Get()) {
        camera->RemoveImageEffect(*this);
    }
}

}  // namespace engine
