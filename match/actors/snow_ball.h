#pragma once

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/rx/disposable.h"

class BallHolderController;
class SnowBallGuide;

// The ball a character rolls in front of it and shoots. It grows with the distance it rolls (bigger balls more
// slowly), flies straight on when shot, settles clashes with other balls by size, blows away the character it
// hits, and crashes back into its pool; it is never destroyed.
class SnowBall final : public engine::Component {
  public:
    static constexpr const char* Tag = "SnowBall";

    // Authored.
    engine::Ref<engine::Transform> mainCamera;      // crash effects are placed toward it; the main camera if empty
    engine::Ref<engine::Transform> modelTransform;  // the visible model, turned as the ball rolls
    float speed = 0.28f;                            // metres a shot ball travels per physics step

    // This ball's caution marker on the HUD, if it has one.
    engine::Ref<SnowBallGuide> snowBallGuide;
    // The holder's anchor while the ball is held; empty once shot or bounced.
    engine::Ref<engine::Transform> HolderAnchor;

    // Growth per metre rolled: 0.2 while held, 0.3 once shot.
    float SizeUpRatio() const { return sizeUpRatio; }
    void SetSizeUpRatio(float value) { sizeUpRatio = value; }
    // Metres moved per physics step; zero while held.
    const engine::Vector3& AccelDirection() const { return accelDirection; }
    void SetAccelDirection(const engine::Vector3& value) { accelDirection = value; }
    // The ball's uniform scale.
    float Size() const { return size; }
    void SetSize(float value);
    BallHolderController* owner() const { return ballOwner.Get(); }
    // Whether the ball belongs to the human's character.
    bool IsPlayer() const;
    engine::Rigidbody* rigid();

    // Prepares a ball just rented from the pool for a holder: it sits at the anchor from the next physics step.
    void Init(BallHolderController& owner, engine::Transform& anchor, float size);
    // Grows by a rolled distance in metres.
    void UpdateSize(float distance);
    // Plays the crash effect, returns the ball to its pool and tells its owner.
    void Crash(bool playSound);
    // Takes the anchor's position and rotation.
    void Move(engine::Transform& holder);
    // Back to the pool at the origin, with its caution marker; the owner is not told.
    void ReturnToPool();

    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

    // The outcome of a clash for this ball against a ball of otherSize.
    enum class ClashOutcome { Survives, Breaks, Bounces };
    static ClashOutcome DecideClash(float ownSize, float otherSize, bool bounce);

  private:
    void OnHitSnowBall(SnowBall& other, const engine::Collision& collision);
    void Bounce(const SnowBall& other, const engine::Collision& collision);
    void OnHitPlayer(BallHolderController* character);
    void PlayCrashEffect(const engine::Vector3& at);
    engine::Vector3 CameraForward() const;
    bool IsInPool() const;

    float sizeUpRatio = 0.2f;
    engine::Vector3 accelDirection{0};
    float size = 1;
    engine::Ref<BallHolderController> ballOwner;
    engine::Vector3 prevPos{0};
    // The ball's own motion in the last physics step, m/s: it is placed at its anchor or along its flight, not
    // pushed, so its body's velocity does not show it.
    engine::Vector3 movement{0};
    bool arriving = false;  // the first step after Init takes the ball from where it was parked to its anchor
    engine::Ref<engine::Rigidbody> rigidBody;
    bool isInited = false;
    bool isEasy = false;
    // The ball whose clash with this one was last settled, and the physics time of it.
    uint64_t clashPartner = 0;
    double clashAt = -1;
    engine::rx::CompositeDisposable subscriptions;
};
