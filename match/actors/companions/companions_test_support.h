#pragma once

// For tests of the characters' companions: the match scene of the characters' tests with a HUD camera looking
// down at the arena from behind its south edge. Header only.

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "match/actors/actors_test_support.h"

namespace companions_testing {

// The HUD camera, 10 m up and 10 m back from the arena's centre, looking at it.
inline engine::Camera& HudCamera() {
    auto& object = engine::GameObject::Create("HudCamera");
    object.transform().SetPosition({0, 10, -10});
    object.transform().LookAt(engine::Vector3(0));
    return object.AddComponent<engine::Camera>();
}

inline float ScreenWidth() {
    return static_cast<float>(engine::Platform::Values().screenWidth);
}
inline float ScreenHeight() {
    return static_cast<float>(engine::Platform::Values().screenHeight);
}

}  // namespace companions_testing
