#pragma once

#include <cstdint>
#include <string>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/routine/routine.h"
#include "engine/rx/disposable.h"
#include "match/actors/snow_ball_input.h"

class SnowBall;
class RescueArm;

// The body of every character in a match, the human's and each bot's. It moves from its steering input, holds one
// snowball in front of it and makes a new one after each loss, shoots it, takes the force of enemy balls, falls into
// the dead area and is carried back by a spare life or knocked out, credits the knock-out to whoever blew it away,
// and grows when it knocks somebody out.
class BallHolderController final : public engine::Component {
  public:
    // Every character's tag, and the name of the human's object.
    static constexpr const char* Tag = "Player";
    static constexpr const char* HumanName = "Player";

    // Authored.
    engine::Ref<engine::Transform> snowBallHoldPos;  // where the held ball sits
    engine::Ref<ISnowBallInput> input;
    float MoveSensitivity = 1;    // metres per physics step at full steering and speed factor 1
    float RotateSensitivity = 1;  // share of the turn toward the steering taken each step (1: at once)
    float DefScale = 1;
    engine::Ref<RescueArm> RescueObject;  // the crane arm that carries the human back

    // Read and written by the match, the screens and the score keeper.
    std::string PlayerName;
    int Rank = 0;
    bool isDead = false;
    int killCount = 0;
    int LifeCount = 0;
    bool isFallGround = false;  // the human touched the field within the last 0.5 s
    engine::Ref<SnowBall> heldBall;
    engine::Ref<BallHolderController> lastBlowPlayer;
    float MoveSensitivityWhenPlayerLose = 1;
    float MoveSensitivityWhenPlayerWin = 1;
    float BlowPowerRateWhenPlayerLose = 1;
    float BlowPowerRateWhenPlayerWin = 1;
    float InvincibleTime = 0;  // seconds left
    engine::Ref<engine::GameObject> shield;

    // Events; listeners run in the order they were added.
    engine::Event<> OnDead;
    engine::Event<engine::Vector3> OnJumping;  // the force applied, m/s² for one step
    engine::Event<> OnLanding;
    engine::Event<int, BallHolderController&> OnKillPlayer;  // on the blower: the victim's kill count, the victim
    engine::Event<> OnHitSnowballToSnowball;
    engine::Event<> OnHitSnowballToPlayer;
    engine::Event<> OnRevive;
    engine::Event<float> OnRun;  // horizontal metres moved in the step
    // On the blower while its victim flies: the flight distance so far, its growth in this step, the victim.
    engine::Event<float, float, BallHolderController&> OnBlowingOtherPlayer;

    bool IsInvincible() const { return InvincibleTime > 0; }
    bool IsShield() const { return isShield; }
    bool IsPlayer() const { return gameObject().name() == HumanName; }
    bool IsStanding() const { return isStanding; }
    bool IsRescued() const { return isRescued; }
    engine::Rigidbody* rigidbody() const { return rigid.Get(); }

    // One physics step: invincibility, the ground check and the movement. The human's controller and the match
    // rules call it while a match runs.
    void PhysicsStep();
    // A held ball of size 0.6 after 0.5 s.
    void SetSnowBall();
    void MakeSnowBall(float size, float delayTime);
    void Shoot();
    void OnHitBySnowBall(const engine::Vector3& shotDir, float snowballSize, BallHolderController* blowPlayer);
    void OnDestroyOwnsBall(SnowBall& destroiedBall);
    void HitSnowballToEnemy() { OnHitSnowballToPlayer.Invoke(); }
    void Fall();
    // Grows by 0.5 per count in 0.3 s; on unscaled time with isIndenpendentUpdate.
    void Grow(float sizeCount, bool isIndenpendentUpdate = false);
    void startInvincibleSpan(float seconds) { InvincibleTime = seconds; }
    void Shield(engine::GameObject* shieldObj);
    void initAttitude();
    void initAttitude(const engine::Vector3& position, const engine::Quaternion& rotation);
    void Destroy();

    // The speed factor of the movement for this character now.
    float SpeedFactor() const;

    // Smallest ball that can be shot, and the sizes of new balls.
    static constexpr float kShootableSize = 0.6f;
    static constexpr float kPlacedBallSize = 0.6f;
    // Yaw of the characters' resting pose, degrees.
    static constexpr float kRestingYaw = 135.0f;

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    void GroundCheck();
    void Movement();
    void OnKilledSomeone(int enemyKillCount);
    void Rescue();
    void ReturnHeldBallToPool();
    void GrowBody(BallHolderController& body, float amount, bool unscaled);
    engine::Routine MakingSnowBall(float size, float delayTime);
    engine::Routine ClearFallGroundLater(uint64_t token);

    bool isStanding = true;
    bool isRescued = false;
    bool isShield = false;
    bool awaitingRevive = false;
    uint32_t onGroundConditionLayerMask = 0;
    engine::Vector3 BlowedPoint{0};
    float prevBlowedDistance = 0;
    engine::Ref<BallHolderController> blowPlayerForBlowingDistance;
    engine::RoutineHandle snowballMakingReserve;
    engine::Ref<engine::Rigidbody> rigid;
    uint64_t fallGroundToken = 0;
    engine::rx::CompositeDisposable subscriptions;
};
