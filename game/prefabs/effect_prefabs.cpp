#include "game/prefabs/effect_prefabs.h"

#include "engine/render/material.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprites.h"
#include "engine/render/trail_renderer.h"
#include "match/presentation/particle_for_pool.h"
#include "match/presentation/trail_for_pool.h"

namespace EffectPrefabs {
namespace {

constexpr engine::Color kSnow{0.95f, 0.97f, 1.0f, 1.0f};
// Flying snow is shaded blue-grey, so it shows against the white floor it flies over.
constexpr engine::Color kSnowShade{0.55f, 0.68f, 0.88f, 1.0f};
constexpr engine::Color kSea{0.55f, 0.8f, 1.0f, 1.0f};
constexpr engine::Color kFoam{0.92f, 0.97f, 1.0f, 1.0f};
// A wheel's groove in the snow: darker than the floor, as pressed snow in shade.
constexpr engine::Color kTrack{0.58f, 0.68f, 0.84f, 0.9f};

// Particle sizes and counts, in metres at the match camera's distance (about 45 pixels a metre at 540x960): a
// crash's lumps are a hand across, a blow's puffs and the splash's drops larger, so each reads at a glance.
constexpr int kCrashLumps = 28;
constexpr float kCrashLumpSize = 0.42f;
constexpr int kBlowPuffs = 18;
constexpr float kBlowPuffSize = 0.7f;
constexpr int kSplashDrops = 48;
constexpr float kSplashDropSize = 0.6f;

// A one-shot burst: the pooled component starts it when it is rented.
engine::ParticleSystem& Burst(engine::GameObject& object, int count, float lifetime, float speed, float size) {
    auto& ps = object.AddComponent<engine::ParticleSystem>();
    ps.loop = false;
    ps.playOnAwake = false;
    ps.duration = lifetime;
    ps.rateOverTime = 0;
    ps.bursts = {{0.0f, count}};
    ps.startLifetime = {lifetime * 0.6f, lifetime};
    ps.startSpeed = {speed * 0.5f, speed};
    ps.startSize = {size * 0.6f, size};
    ps.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    ps.material = engine::Material::Create(engine::ShaderKind::UnlitTransparent);
    ps.colorOverLifetimeEnd = engine::Color(1, 1, 1, 0);
    return ps;
}

engine::GameObject& Effect(const char* name, engine::Transform* parent) {
    auto& object = engine::GameObject::Create(name, parent);
    return object;
}

}  // namespace

engine::GameObject& SnowballCrash(engine::Transform* parent) {
    auto& object = Effect("SnowballCrashEffect", parent);
    auto& ps = Burst(object, kCrashLumps, 0.6f, 6.0f, kCrashLumpSize);
    ps.shape = engine::ParticleSystem::ShapeType::Sphere;
    ps.radius = 0.3f;
    ps.gravityModifier = 1.2f;
    ps.startColor = kSnow;
    ps.startColorAlt = kSnowShade;
    object.AddComponent<ParticleForPool>();
    return object;
}

engine::GameObject& Blow(engine::Transform* parent) {
    auto& object = Effect("BlowEffect", parent);
    auto& ps = Burst(object, kBlowPuffs, 1.2f, 2.0f, kBlowPuffSize);
    ps.shape = engine::ParticleSystem::ShapeType::Hemisphere;
    ps.radius = 0.5f;
    ps.drag = 0.8f;
    ps.startColor = kSnowShade;
    ps.startColorAlt = kSnow;
    ps.sizeOverLifetimeEnd = 1.8f;
    object.AddComponent<ParticleForPool>();
    return object;
}

engine::GameObject& KnockOut(engine::Transform* parent) {
    auto& object = Effect("KnockOutEffect", parent);
    auto& ps = Burst(object, kSplashDrops, 1.6f, 9.0f, kSplashDropSize);
    ps.shape = engine::ParticleSystem::ShapeType::Cone;
    ps.angle = 20.0f;
    ps.radius = 0.6f;
    ps.gravityModifier = 1.5f;
    ps.startColor = kSea;
    ps.startColorAlt = kFoam;
    object.transform().SetLocalEulerAngles({-90, 0, 0});  // the cone points up, out of the water
    object.AddComponent<ParticleForPool>();
    return object;
}

engine::GameObject& WheelTrail(engine::Transform* parent) {
    auto& object = Effect("WheelTrail", parent);
    auto& trail = object.AddComponent<engine::TrailRenderer>();
    trail.time = 0;  // nothing shows until a match begins
    trail.startWidth = 0.35f;
    trail.endWidth = 0.2f;
    trail.startColor = kTrack;
    trail.endColor = engine::Color(kTrack.r, kTrack.g, kTrack.b, 0);
    trail.SetSharedMaterial(engine::Material::Create(engine::ShaderKind::UnlitTransparent));
    object.AddComponent<TrailForPool>();
    return object;
}

engine::ParticleSystem& Confetti(engine::Transform& parent, int pieces, float seconds, float speed,
                                 engine::Color first, engine::Color second) {
    engine::GameObject& object = engine::GameObject::Create("Confetti", &parent);
    object.transform().SetLocalScale(engine::Vector3(kConfettiCanvasUnitsPerMetre));
    auto& confetti = object.AddComponent<engine::ParticleSystem>();
    confetti.playOnAwake = false;
    confetti.loop = false;
    confetti.duration = seconds;
    confetti.rateOverTime = 0;
    confetti.bursts = {{0.0f, pieces}};
    confetti.startLifetime = engine::MinMaxCurve(seconds, seconds * 1.4f);
    // Out in the screen's plane, then down under gravity, slowed by the air.
    confetti.shape = engine::ParticleSystem::ShapeType::Circle;
    confetti.radius = 0.6f;
    confetti.startSpeed = engine::MinMaxCurve(speed * 0.5f, speed);
    confetti.startSize = engine::MinMaxCurve(0.22f, 0.36f);
    confetti.startRotation = engine::MinMaxCurve(0.0f, 360.0f);
    confetti.angularVelocity = engine::MinMaxCurve(-360.0f, 360.0f);
    confetti.gravityModifier = 1.0f;
    confetti.drag = 0.9f;
    confetti.startColor = first;
    confetti.startColorAlt = second;
    confetti.sizeOverLifetimeEnd = 0.7f;
    confetti.sprite = engine::Sprites::Get("confetti");
    return confetti;
}

}  // namespace EffectPrefabs
