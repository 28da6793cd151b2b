#include "game/prefabs/effect_prefabs.h"

#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "match/presentation/particle_for_pool.h"
#include "match/presentation/trail_for_pool.h"

namespace EffectPrefabs {
namespace {

constexpr engine::Color kSnow{0.95f, 0.97f, 1.0f, 1.0f};
constexpr engine::Color kSnowShade{0.78f, 0.86f, 0.97f, 1.0f};
constexpr engine::Color kSea{0.55f, 0.8f, 1.0f, 1.0f};
constexpr engine::Color kTrack{0.82f, 0.88f, 0.96f, 0.85f};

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
    auto& ps = Burst(object, 24, 0.6f, 6.0f, 0.35f);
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
    auto& ps = Burst(object, 16, 1.2f, 2.0f, 0.6f);
    ps.shape = engine::ParticleSystem::ShapeType::Hemisphere;
    ps.radius = 0.5f;
    ps.drag = 0.8f;
    ps.startColor = kSnow;
    ps.startColorAlt = engine::Color::White();
    ps.sizeOverLifetimeEnd = 1.8f;
    object.AddComponent<ParticleForPool>();
    return object;
}

engine::GameObject& KnockOut(engine::Transform* parent) {
    auto& object = Effect("KnockOutEffect", parent);
    auto& ps = Burst(object, 40, 1.6f, 9.0f, 0.45f);
    ps.shape = engine::ParticleSystem::ShapeType::Cone;
    ps.angle = 20.0f;
    ps.radius = 0.6f;
    ps.gravityModifier = 1.5f;
    ps.startColor = kSea;
    ps.startColorAlt = engine::Color::White();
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

}  // namespace EffectPrefabs
