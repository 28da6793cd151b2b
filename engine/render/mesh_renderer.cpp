#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/component_registry.h"
#include "engine/render/mesh_filter.h"

namespace engine {

MeshRenderer::~MeshRenderer() {
    ComponentRegistry<MeshRenderer>::Remove(this);
}

void MeshRenderer::OnEnable() {
    ComponentRegistry<MeshRenderer>::Add(this);
}

void MeshRenderer::OnDisable() {
    ComponentRegistry<MeshRenderer>::Remove(this);
}

MeshFilter* MeshRenderer::filter() const {
    if (!cachedFilter) {
        cachedFilter = gameObject().GetComponent<MeshFilter>();
    }
    return cachedFilter.Get();
}

Mesh* MeshRenderer::mesh() const {
    MeshFilter* f = filter();
    return f ? f->mesh() : nullptr;
}

GameObject& CreateMeshObject(std::string name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                             Transform* parent) {
    GameObject& object = GameObject::Create(std::move(name), parent);
    object.AddComponent<MeshFilter>(std::move(mesh));
    object.AddComponent<MeshRenderer>(std::move(material));
    return object;
}

}  // namespace engine
