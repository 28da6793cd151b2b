#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/component_registry.h"
#include "engine/render/sprites.h"
#include "engine/time/time.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;
// Each system draws from its own sequence, so effects never disturb the game's seeded random numbers.
uint32_t nextSeed = 0x9e3779b9u;
}  // namespace

ParticleSystem::ParticleSystem() : randomState(nextSeed) {
    nextSeed = nextSeed * 1664525u + 1013904223u;
}

ParticleSystem::~ParticleSystem() {
    ComponentRegistry<ParticleSystem>::Remove(this);
}

float ParticleSystem::Random01() {
    // xorshift32
    uint32_t x = randomState ? randomState : 0x6d2b79f5u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    randomState = x;
    return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Awake() {
    if (playOnAwake) {
        Play(false);
    }
}

void ParticleSystem::OnEnable() {
    ComponentRegistry<ParticleSystem>::Add(this);
}

void ParticleSystem::OnDisable() {
    ComponentRegistry<ParticleSystem>::Remove(this);
}

void ParticleSystem::LateUpdate() {
    Simulate(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleSystem::Play(bool withChildren) {
    if (static_cast<int>(particles.size()) < maxParticles) {
        particles.resize(static_cast<size_t>(std::max(maxParticles, 0)));
    }
    if (!playing || stoppedEmitting) {
        playTime = 0;
        emitCarry = 0;
    }
    playing = true;
    stoppedEmitting = false;
    if (withChildren) {
        for (ParticleSystem* child : gameObject().GetComponentsInChildren<ParticleSystem>(true)) {
            if (child != this) {
                child->Play(false);
            }
        }
    }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    stoppedEmitting = true;
    if (clear) {
        count = 0;
        playing = false;
    } else if (count == 0) {
        playing = false;
    }
    if (withChildren) {
        for (ParticleSystem* child : gameObject().GetComponentsInChildren<ParticleSystem>(true)) {
            if (child != this) {
                child->Stop(false, clear);
            }
        }
    }
}

void ParticleSystem::Clear(bool withChildren) {
    count = 0;
    if (withChildren) {
        for (ParticleSystem* child : gameObject().GetComponentsInChildren<ParticleSystem>(true)) {
            if (child != this) {
                child->Clear(false);
            }
        }
    }
}

void ParticleSystem::Emit(int howMany) {
    if (static_cast<int>(particles.size()) < maxParticles) {
        particles.resize(static_cast<size_t>(std::max(maxParticles, 0)));
    }
    Spawn(howMany);
}

Matrix4 ParticleSystem::SimulationToWorld() const {
    return simulationSpace == SimulationSpace::Local ? transform().localToWorldMatrix() : Matrix4(1.0f);
}

void ParticleSystem::Spawn(int howMany) {
    const bool world = simulationSpace == SimulationSpace::World;
    Matrix4 toWorld = world ? transform().localToWorldMatrix() : Matrix4(1.0f);
    for (int n = 0; n < howMany && count < static_cast<int>(particles.size()); ++n) {
        Particle& p = particles[static_cast<size_t>(count++)];
        Vector3 pos(0);
        Vector3 dir(0, 0, 1);
        float u = Random01() * 2.0f * math::kPi;
        switch (shape) {
            case ShapeType::Point:
                dir = math::Normalized(Vector3(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1));
                break;
            case ShapeType::Sphere:
            case ShapeType::Hemisphere: {
                float z = Random01() * 2 - 1;
                float rxy = std::sqrt(std::max(0.0f, 1 - z * z));
                dir = Vector3(rxy * std::cos(u), rxy * std::sin(u), z);
                if (shape == ShapeType::Hemisphere) {
                    dir.z = std::abs(dir.z);
                }
                pos = dir * (radius * std::cbrt(Random01()));
                break;
            }
            case ShapeType::Cone: {
                float r = radius * std::sqrt(Random01());
                pos = Vector3(r * std::cos(u), r * std::sin(u), 0);
                float spread = std::tan(std::clamp(angle, 0.0f, 89.0f) * math::kDeg2Rad);
                float edge = radius > 0 ? r / radius : 0;
                dir = math::Normalized(Vector3(std::cos(u) * spread * edge, std::sin(u) * spread * edge, 1));
                break;
            }
            case ShapeType::Circle: {
                float r = radius * std::sqrt(Random01());
                dir = Vector3(std::cos(u), std::sin(u), 0);
                pos = dir * r;
                break;
            }
            case ShapeType::Box:
                pos = Vector3((Random01() - 0.5f) * boxSize.x, (Random01() - 0.5f) * boxSize.y,
                              (Random01() - 0.5f) * boxSize.z);
                dir = Vector3(0, 0, 1);
                break;
        }
        float speed = Range(startSpeed);
        Vector3 velocity = dir * speed;
        if (world) {
            pos = Vector3(toWorld * Vector4(pos, 1.0f));
            velocity = Vector3(toWorld * Vector4(velocity, 0.0f));
        }
        p.position = pos;
        p.velocity = velocity;
        p.age = 0;
        p.lifetime = std::max(Range(startLifetime), 1e-3f);
        p.size = Range(startSize);
        p.rotation = Range(startRotation);
        p.angularVelocity = Range(angularVelocity);
        p.color = Color::Lerp(startColor, startColorAlt, Random01());
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) {
        return;
    }
    // Age and move the living particles; the dead give their place to the last one.
    Vector3 gravity(0, -kGravity * gravityModifier, 0);
    if (simulationSpace == SimulationSpace::Local && gravityModifier != 0) {
        gravity = transform().InverseTransformDirection(gravity);
    }
    float keep = std::max(0.0f, 1.0f - drag * dt);
    for (int i = 0; i < count;) {
        Particle& p = particles[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles[static_cast<size_t>(--count)];
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
    if (!playing) {
        return;
    }
    float before = playTime;
    playTime += dt;
    if (!stoppedEmitting) {
        float emitFrom = std::max(before - startDelay, 0.0f);
        float emitTo = playTime - startDelay;
        if (emitTo > 0) {
            float span = std::min(emitTo, loop ? emitTo : duration) - std::min(emitFrom, loop ? emitFrom : duration);
            emitCarry += std::max(span, 0.0f) * rateOverTime;
            int whole = static_cast<int>(emitCarry);
            emitCarry -= static_cast<float>(whole);
            Spawn(whole);
            // Bursts at their time within each cycle; the windows [from, to) of successive frames join up, so
            // each burst fires once.
            if (!bursts.empty() && duration > 0) {
                int firstCycle = loop ? static_cast<int>(std::floor(emitFrom / duration)) : 0;
                int lastCycle = loop ? static_cast<int>(std::floor(emitTo / duration)) : 0;
                lastCycle = std::min(lastCycle, firstCycle + 100);
                for (int k = firstCycle; k <= lastCycle; ++k) {
                    for (const Burst& b : bursts) {
                        if (b.time > duration) {
                            continue;
                        }
                        float at = static_cast<float>(k) * duration + b.time;
                        if (at >= emitFrom && at < emitTo) {
                            Spawn(b.count);
                        }
                    }
                }
            }
        }
        if (!loop && emitTo >= duration) {
            stoppedEmitting = true;
        }
    }
    if (stoppedEmitting && count == 0) {
        playing = false;
    }
}

BlendMode ParticleSystem::blendMode() const {
    return material && material->shader == ShaderKind::Additive ? BlendMode::Additive : BlendMode::Alpha;
}

int ParticleSystem::AppendQuads(const Matrix4& toSpace, const Vector3& right, const Vector3& up,
                                std::vector<UIVertex>& vertices, std::vector<uint32_t>& indices) const {
    const Sprite* s = sprite ? sprite : Sprites::Get("circle_soft");
    const Color tint = material ? material->color() : Color::White();
    // Sizes follow the scale of the space the particles live in.
    float scale = glm::length(Vector3(toSpace[0]));
    for (int i = 0; i < count; ++i) {
        const Particle& p = particles[static_cast<size_t>(i)];
        float t = p.age / p.lifetime;
        Color c = p.color * tint * Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
        float half = p.size * math::LerpUnclamped(1.0f, sizeOverLifetimeEnd, t) * 0.5f * scale;
        Vector3 centre = Vector3(toSpace * Vector4(p.position, 1.0f));
        float a = p.rotation * math::kDeg2Rad;
        float ca = std::cos(a), sa = std::sin(a);
        Vector3 r = (right * ca + up * sa) * half;
        Vector3 u = (up * ca - right * sa) * half;
        uint32_t base = static_cast<uint32_t>(vertices.size());
        uint32_t packed = c.ToRgba8();
        vertices.push_back({centre - r - u, {s->uv.x, s->uv.y}, packed});
        vertices.push_back({centre - r + u, {s->uv.x, s->uv.w}, packed});
        vertices.push_back({centre + r + u, {s->uv.z, s->uv.w}, packed});
        vertices.push_back({centre + r - u, {s->uv.z, s->uv.y}, packed});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return count;
}

}  // namespace engine
