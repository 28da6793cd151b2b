#include "match/presentation/sky_culling.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/ray.h"
#include "engine/render/camera.h"

bool SkyCulling::SeaFillsView(const engine::Camera& camera, float seaHeight, float seaHalfSize) {
    const float reach = seaHalfSize - Margin;
    for (const engine::Vector3 corner :
         {engine::Vector3(0, 0, 0), engine::Vector3(1, 0, 0), engine::Vector3(0, 1, 0), engine::Vector3(1, 1, 0)}) {
        const engine::Ray ray = camera.ViewportPointToRay(corner);
        const float drop = ray.origin.y - seaHeight;
        // Level with the horizon or above it, or from under the water: this corner sees past the sea.
        if (drop <= 0 || ray.direction.y >= 0)
            return false;
        const float along = drop / -ray.direction.y;
        if (along > camera.farClipPlane)
            return false;
        const engine::Vector3 at = ray.origin + ray.direction * along;
        if (std::abs(at.x) > reach || std::abs(at.z) > reach)
            return false;
    }
    return true;
}

void SkyCulling::LateUpdate() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera || !camera->skybox)
        return;
    camera->clearFlags = SeaFillsView(*camera, seaHeight, seaHalfSize) ? engine::CameraClearFlags::SolidColor
                                                                       : engine::CameraClearFlags::Skybox;
}
