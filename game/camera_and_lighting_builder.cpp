#include "game/camera_and_lighting_builder.h"

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "match/presentation/camera_rig.h"
#include "match/presentation/camera_state.h"
#include "match/presentation/lighting_controller.h"
#include "game/game_layers.h"
#include "match/presentation/cross_flare.h"

namespace {

// The title view looks over the whole arena; the in-game view is an offset from the human's body (metres, degrees).
// Brightness above which the glow layer shines: the lit gold of the crown, and the moon.
constexpr float kGlowCutoff = 0.55f;
const CameraState::CameraSetting kTitleView{{0, 30, -27}, {48, 0, 0}, 50};
const CameraState::CameraSetting kInGameView{{0, 25, -22}, {48, 0, 0}, 50};
constexpr engine::Color kSky{0.62f, 0.8f, 0.95f, 1.0f};
// The sun shines down from behind the camera's left.
const engine::Vector3 kSunAngles{50, 30, 0};

// The sea lies just above the kill zone and well below the floor (metres).
constexpr float kSeaHeight = -5.0f;
constexpr float kSeaSize = 400.0f;

struct TimeOfDay {
    const char* name;
    engine::Color sun;
    engine::Color sea;
    engine::Color ambient;
    engine::Color scenery;  // the icebergs' tint
};
const TimeOfDay kDay{
    "Day", {1.0f, 0.98f, 0.92f, 1}, {0.12f, 0.36f, 0.62f, 1}, {0.45f, 0.48f, 0.55f, 1}, {0.95f, 0.97f, 1.0f, 1}};
const TimeOfDay kEvening{
    "Evening", {1.0f, 0.66f, 0.4f, 1}, {0.32f, 0.3f, 0.52f, 1}, {0.42f, 0.34f, 0.38f, 1}, {1.0f, 0.82f, 0.72f, 1}};
const TimeOfDay kNight{
    "Night", {0.45f, 0.55f, 0.85f, 1}, {0.06f, 0.1f, 0.24f, 1}, {0.18f, 0.2f, 0.3f, 1}, {0.55f, 0.62f, 0.8f, 1}};

// Icebergs round the arena, well out of reach (metres: x, z, radius, height).
struct Iceberg {
    float x, z, radius, height;
};
constexpr Iceberg kIcebergs[] = {
    {-44, 40, 6, 7}, {38, 52, 5, 5}, {56, 6, 7, 8}, {-52, -4, 5, 6}, {10, 80, 9, 10}, {-30, 70, 5, 4},
};

engine::GameObject& BuildScenery(const TimeOfDay& time, engine::Transform& parent) {
    auto& set = engine::GameObject::Create(std::string(time.name) + "Objects", &parent);
    auto ice = engine::Material::Create(engine::ShaderKind::Lit, time.scenery);
    for (const Iceberg& berg : kIcebergs) {
        auto& object = engine::CreateMeshObject(
            "Iceberg", engine::Meshes::Frustum(berg.radius, berg.radius * 0.35f, berg.height, 7), ice,
            &set.transform());
        object.transform().SetPosition(engine::Vector3(berg.x, kSeaHeight + berg.height * 0.5f, berg.z));
    }
    if (&time == &kNight) {
        auto& moon = engine::CreateMeshObject(
            "Moon", engine::Meshes::Sphere(6),
            engine::Material::Create(engine::ShaderKind::Unlit, engine::Color(0.95f, 0.95f, 0.85f, 1)),
            &set.transform());
        moon.transform().SetPosition(engine::Vector3(-60, 55, 140));
        moon.SetLayer(GameLayers::Glow);
    }
    return set;
}

}  // namespace

engine::Camera& BuildCameraAndLighting() {
    auto& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = kSky;
    auto& flare = cameraObject.AddComponent<CrossFlare>();
    flare.m_layerMask = 1u << GameLayers::Glow;
    flare.m_lumCutoff = kGlowCutoff;
    auto& rig = cameraObject.AddComponent<CameraRig>();
    auto& state = engine::GameObject::Create("CameraState").AddComponent<CameraState>();
    state.camera = &camera;
    state.cameraRig = &rig;
    state.InTitleSetting = kTitleView;
    state.InGameSetting = kInGameView;
    if (engine::GameObject* human = engine::GameObject::Find("Player"))
        state.Player = &human->transform();

    auto& sunObject = engine::GameObject::Create("Directional Light");
    sunObject.transform().SetEulerAngles(kSunAngles);
    auto& sun = sunObject.AddComponent<engine::Light>();

    auto water = engine::Material::Create(engine::ShaderKind::Lit, kDay.sea);
    engine::CreateMeshObject("Sea", engine::Meshes::Plane(kSeaSize), water)
        .transform()
        .SetPosition(engine::Vector3(0, kSeaHeight, 0));

    auto& lighting = engine::GameObject::Create("LightingController").AddComponent<LightingController>();
    lighting.Light = &sun;
    lighting.WaterMaterial = water;
    auto& scenery = engine::GameObject::Create("Scenery");
    auto setting = [&scenery](const TimeOfDay& time) {
        LightingController::LightSetting s;
        s.MiscObjecs = &BuildScenery(time, scenery.transform());
        s.SunColor = time.sun;
        s.SeaColor = time.sea;
        s.Ambient = time.ambient;
        return s;
    };
    lighting.Day = setting(kDay);
    lighting.Evening = setting(kEvening);
    lighting.Night = setting(kNight);
    return camera;
}
