#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/render_backend.h"

namespace engine {

struct Sprite;

// A value drawn uniformly between two bounds for each particle (equal bounds: a constant).
struct MinMaxCurve {
    float min = 0;
    float max = 0;
    MinMaxCurve() = default;
    MinMaxCurve(float constant) : min(constant), max(constant) {}
    MinMaxCurve(float lo, float hi) : min(lo), max(hi) {}
};

// Emits, moves and draws camera-facing particles: a burst of snow, sparks, confetti. It runs on game time (or
// real time when asked) in the late frame, whether or not anything draws it.
class ParticleSystem : public Component {
  public:
    enum class SimulationSpace { Local, World };
    enum class ShapeType { Point, Sphere, Hemisphere, Cone, Circle, Box };
    struct Burst {
        float time = 0;
        int count = 0;
    };
    struct Particle {
        Vector3 position{0};
        Vector3 velocity{0};
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;         // degrees about the view axis
        float angularVelocity = 0;  // degrees per second
        Color color = Color::White();
    };

    ParticleSystem();
    ~ParticleSystem() override;

    // Main values.
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0;
    MinMaxCurve startLifetime{5.0f};
    MinMaxCurve startSpeed{5.0f};
    MinMaxCurve startSize{1.0f};
    MinMaxCurve startRotation{0.0f};
    MinMaxCurve angularVelocity{0.0f};
    Color startColor = Color::White();
    Color startColorAlt = Color::White();  // each particle's colour lies between the two
    float gravityModifier = 0;             // times the scene's gravity, 9.81 down
    float drag = 0;                        // velocity lost per second, as a fraction
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool useUnscaledTime = false;
    // Emission.
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;
    // Shape: where particles start and which way they fly.
    ShapeType shape = ShapeType::Cone;
    float radius = 1.0f;
    float angle = 25.0f;  // cone half-angle, degrees
    Vector3 boxSize{1.0f};
    // Over the lifetime: a colour multiplier from start to end and the size reached at the end.
    Color colorOverLifetimeStart = Color::White();
    Color colorOverLifetimeEnd = Color::White();
    float sizeOverLifetimeEnd = 1.0f;
    // Drawing: the blend comes from the material's shader (additive or alpha); the picture from the sprite.
    std::shared_ptr<Material> material;
    const Sprite* sprite = nullptr;  // none: the soft circle

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Advances by a time step (the late frame calls it with the frame's time).
    void Simulate(float seconds);

    bool isPlaying() const { return playing; }
    bool isEmitting() const { return playing && !stoppedEmitting; }
    bool IsAlive() const { return playing || count > 0; }
    int particleCount() const { return count; }
    float time() const { return playTime; }
    const Particle& GetParticle(int index) const { return particles[static_cast<size_t>(index)]; }

    // Appends camera-facing quads to a vertex list: toSpace maps the particles' space to the space of the
    // vertices, right and up are that space's screen axes. Returns the number of quads.
    int AppendQuads(const Matrix4& toSpace, const Vector3& right, const Vector3& up, std::vector<UIVertex>& vertices,
                    std::vector<uint32_t>& indices) const;
    // The matrix from the particles' space to world space.
    Matrix4 SimulationToWorld() const;
    BlendMode blendMode() const;

    uint64_t drawnInCanvasFrame = 0;

  private:
    void Spawn(int howMany);
    float Random01();
    float Range(const MinMaxCurve& c) { return c.min + (c.max - c.min) * Random01(); }

    std::vector<Particle> particles;
    int count = 0;
    bool playing = false;
    bool stoppedEmitting = false;
    float playTime = 0;
    float emitCarry = 0;
    uint32_t randomState;
};

}  // namespace engine
