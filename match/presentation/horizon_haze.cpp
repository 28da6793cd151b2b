#include "match/presentation/horizon_haze.h"

#include <algorithm>

void HorizonHaze::LateUpdate() {
    const engine::Transform* eye = viewer.Get();
    if (!eye)
        return;
    const engine::Vector3 at = eye->position();
    // A viewer at the water's level would shrink the sheet to nothing; a metre keeps it a sheet.
    const float scale = std::max(at.y - seaHeight, 1.0f) / ReferenceHeight;
    transform().SetPosition({at.x, seaHeight + Lift, at.z});
    transform().SetLocalScale({scale, 1, scale});
}
