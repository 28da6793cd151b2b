#include "game/camera_and_lighting_builder.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/game_layers.h"
#include "game/prefabs/art_textures.h"
#include "match/presentation/camera_rig.h"
#include "match/presentation/camera_state.h"
#include "match/presentation/cross_flare.h"
#include "match/presentation/horizon_haze.h"
#include "match/presentation/lighting_controller.h"
#include "match/presentation/sky_culling.h"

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
// The sea's ripples repeat every this many metres; its grid has this many cells a side, for the shading below.
constexpr float kSeaTile = 9.0f;
constexpr int kSeaCells = 24;
// Near the arena the water is shallow over the ice shelf and brighter; out at sea it is deep (a multiplier of the
// time of day's sea colour, by the distance from the arena's middle in metres).
constexpr float kShelfRadius = 28.0f;
constexpr float kDeepRadius = 70.0f;
constexpr engine::Color kShelfWater{1.0f, 1.0f, 1.0f, 1};
constexpr engine::Color kDeepWater{0.72f, 0.78f, 0.86f, 1};
// The sea draws after the arena, the characters and the icebergs, so the water they cover is never shaded.
constexpr int kSeaQueue = engine::Material::kOpaqueQueue + 50;

struct TimeOfDay {
    const char* name;
    engine::Color sun;
    engine::Color sea;
    engine::Color ambient;
    engine::Color scenery;   // the icebergs' tint
    engine::Color skyAbove;  // the sky high up, as the far water mirrors it
    engine::Color horizon;   // the sky's haze at the horizon, where the water meets it
};
const TimeOfDay kDay{"Day",
                     {1.0f, 0.98f, 0.92f, 1},
                     {0.12f, 0.36f, 0.62f, 1},
                     {0.45f, 0.48f, 0.55f, 1},
                     {0.95f, 0.97f, 1.0f, 1},
                     {0.42f, 0.64f, 0.92f, 1},
                     {0.84f, 0.92f, 0.99f, 1}};
const TimeOfDay kEvening{"Evening",
                         {1.0f, 0.66f, 0.4f, 1},
                         {0.32f, 0.3f, 0.52f, 1},
                         {0.42f, 0.34f, 0.38f, 1},
                         {1.0f, 0.82f, 0.72f, 1},
                         {0.55f, 0.45f, 0.7f, 1},
                         {1.0f, 0.72f, 0.5f, 1}};
const TimeOfDay kNight{"Night",
                       {0.45f, 0.55f, 0.85f, 1},
                       {0.06f, 0.1f, 0.24f, 1},
                       {0.18f, 0.2f, 0.3f, 1},
                       {0.55f, 0.62f, 0.8f, 1},
                       {0.08f, 0.12f, 0.3f, 1},
                       {0.26f, 0.32f, 0.56f, 1}};

// The haze over the far sea, by the angle under the horizon at which the camera sees the water (degrees): clear
// water from kHazeClear up, the sky's colour mirrored from there to kHazeSky, its horizon haze from kHazeHorizon
// on, thickest at kHazeThick. The match and title views look down at 48 degrees over 50, so their top edge is at
// 23 degrees under the horizon: the top of the frame is where the water turns to sky.
constexpr float kHazeClear = 44.0f;
constexpr float kHazeSky = 35.0f;
constexpr float kHazeHorizon = 27.0f;
constexpr float kHazeThick = 6.0f;
constexpr float kHazeMirror = 0.55f;  // how much of the sky the water mirrors where the haze begins
constexpr int kHazeRings = 24;
constexpr int kHazeSegments = 48;

// Icebergs round the arena, well out of reach (metres: x, z, radius, height).
struct Iceberg {
    float x, z, radius, height;
};
constexpr Iceberg kIcebergs[] = {
    {-44, 40, 6, 7}, {38, 52, 5, 5}, {56, 6, 7, 8}, {-52, -4, 5, 6}, {10, 80, 9, 10}, {-30, 70, 5, 4},
};

// The sea: a flat grid, textured with ripples and shaded from the shallow shelf round the arena to the deep.
std::shared_ptr<engine::Mesh> SeaMesh() {
    auto mesh = std::make_shared<engine::Mesh>("Sea");
    const float cell = kSeaSize / static_cast<float>(kSeaCells);
    const float half = kSeaSize * 0.5f;
    for (int z = 0; z <= kSeaCells; ++z) {
        for (int x = 0; x <= kSeaCells; ++x) {
            const engine::Vector3 p(static_cast<float>(x) * cell - half, 0, static_cast<float>(z) * cell - half);
            mesh->vertices.push_back(p);
            mesh->normals.emplace_back(0, 1, 0);
            mesh->uv.emplace_back(p.x / kSeaTile, p.z / kSeaTile);
            const float depth = engine::math::InverseLerp(kShelfRadius, kDeepRadius, std::sqrt(p.x * p.x + p.z * p.z));
            mesh->colors.push_back(engine::Color::Lerp(kShelfWater, kDeepWater, depth));
        }
    }
    std::vector<uint32_t> triangles;
    const auto row = static_cast<uint32_t>(kSeaCells + 1);
    for (uint32_t z = 0; z < static_cast<uint32_t>(kSeaCells); ++z) {
        for (uint32_t x = 0; x < static_cast<uint32_t>(kSeaCells); ++x) {
            const uint32_t a = z * row + x, b = a + 1, c = a + row, d = c + 1;
            // Clockwise seen from above.
            triangles.insert(triangles.end(), {a, c, d, a, d, b});
        }
    }
    mesh->SetTriangles(std::move(triangles), 0);
    mesh->RecalculateBounds();
    return mesh;
}

// The haze sheet of a time of day: rings round a viewer HorizonHaze::ReferenceHeight over the middle, each at the
// distance where that viewer sees the water at its angle under the horizon.
std::shared_ptr<engine::Mesh> HazeMesh(const TimeOfDay& time) {
    auto mesh = std::make_shared<engine::Mesh>(std::string(time.name) + "Haze");
    for (int ring = 0; ring <= kHazeRings; ++ring) {
        const float angle =
            engine::math::Lerp(kHazeClear, kHazeThick, static_cast<float>(ring) / static_cast<float>(kHazeRings));
        const float radius = HorizonHaze::ReferenceHeight / std::tan(angle * engine::math::kDeg2Rad);
        const float mirrored = engine::math::InverseLerp(kHazeClear, kHazeSky, angle);
        const float haze = engine::math::InverseLerp(kHazeSky, kHazeHorizon, angle);
        engine::Color color = engine::Color::Lerp(time.skyAbove, time.horizon, haze * haze * (3 - 2 * haze));
        color.a = engine::math::Lerp(mirrored * kHazeMirror, 1.0f, haze);
        for (int segment = 0; segment < kHazeSegments; ++segment) {
            const float turn = 2.0f * engine::math::kPi * static_cast<float>(segment) / kHazeSegments;
            mesh->vertices.emplace_back(std::sin(turn) * radius, 0, std::cos(turn) * radius);
            mesh->normals.emplace_back(0, 1, 0);
            mesh->colors.push_back(color);
        }
    }
    std::vector<uint32_t> triangles;
    const auto segments = static_cast<uint32_t>(kHazeSegments);
    for (uint32_t ring = 0; ring < static_cast<uint32_t>(kHazeRings); ++ring) {
        for (uint32_t segment = 0; segment < segments; ++segment) {
            const uint32_t a = ring * segments + segment, b = ring * segments + (segment + 1) % segments;
            const uint32_t c = a + segments, d = b + segments;
            // Clockwise seen from above: the turn runs from +z towards +x, outwards is the next ring.
            triangles.insert(triangles.end(), {a, c, d, a, d, b});
        }
    }
    mesh->SetTriangles(std::move(triangles), 0);
    mesh->RecalculateBounds();
    return mesh;
}

engine::GameObject& BuildScenery(const TimeOfDay& time, engine::Transform& parent, engine::Transform& camera) {
    auto& set = engine::GameObject::Create(std::string(time.name) + "Objects", &parent);
    auto& haze =
        engine::CreateMeshObject("HorizonHaze", HazeMesh(time),
                                 engine::Material::Create(engine::ShaderKind::UnlitTransparent), &set.transform());
    auto& follow = haze.AddComponent<HorizonHaze>();
    follow.viewer = &camera;
    follow.seaHeight = kSeaHeight;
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
    camera.clearFlags = engine::CameraClearFlags::Skybox;
    auto& flare = cameraObject.AddComponent<CrossFlare>();
    flare.m_layerMask = 1u << GameLayers::Glow;
    flare.m_lumCutoff = kGlowCutoff;
    auto& rig = cameraObject.AddComponent<CameraRig>();
    // After the rig, so that it looks at where the rig has put the camera in this frame.
    auto& skyCulling = cameraObject.AddComponent<SkyCulling>();
    skyCulling.seaHeight = kSeaHeight;
    skyCulling.seaHalfSize = kSeaSize * 0.5f;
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
    camera.skybox = ArtTextures::Sky(-sunObject.transform().forward());

    auto water = engine::Material::Create(engine::ShaderKind::Lit, kDay.sea);
    water->mainTexture = ArtTextures::SeaWater();
    water->SetRenderQueue(kSeaQueue);
    engine::CreateMeshObject("Sea", SeaMesh(), water).transform().SetPosition(engine::Vector3(0, kSeaHeight, 0));

    auto& lighting = engine::GameObject::Create("LightingController").AddComponent<LightingController>();
    lighting.Light = &sun;
    lighting.WaterMaterial = water;
    auto& scenery = engine::GameObject::Create("Scenery");
    auto setting = [&scenery, &cameraObject](const TimeOfDay& time) {
        LightingController::LightSetting s;
        s.MiscObjecs = &BuildScenery(time, scenery.transform(), cameraObject.transform());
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
