#pragma once

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/rx/disposable.h"
#include "framework/core/singleton_behaviour.h"
#include "framework/vibration/vibration_manager.h"

class BallHolderController;
class Model;

// Takes the human's character through a match: names and ranks it as matching starts, places it on its spawn point
// facing the middle of the arena as the countdown starts, steps it while the match is played and parks it when the
// match is left. It turns the character's events into haptic feedback, shows a knock-out effect where the human
// knocked someone out, and swaps the character's skin model. Lives on the human's "Player" object.
class PlayerStateController : public SingletonBehaviour<PlayerStateController> {
public:
    static constexpr const char* DefaultNameFormat = "Player {0}";
    static constexpr int DefaultNameMin = 1;
    static constexpr int DefaultNameMax = 999;  // inclusive
    // Blows stronger than these (force length, m/s² for one step) give heavier feedback.
    static constexpr float MediumImpactForce = 1500;
    static constexpr float HeavyImpactForce = 3000;
    static constexpr float KnockoutEffectSeconds = 4;

    using VibrationType = Corvane::Vibration::VibrationManager::VibrationType;
    // The feedback for being blown away with that force.
    static VibrationType ImpactFor(const engine::Vector3& force);

    BallHolderController* Player() const;
    Model* SkinModel() const;

    // Growth bought before a match (the title's size-up reward): the countdown puts the body back to its default
    // size and into the arena, so the growth and its invincibility are given there, once, instead of to the body
    // standing in the matching display's tile.
    void ReserveGrowthForCountDown(float sizeCount, float invincibleSeconds);

    // Replaces the human's skin model: the previous one's object goes.
    void ChangeSkin(Model& newModel);
    // The knock-out effect at enemy, looking at the human, when the tuning asks for it.
    void SpawnKnockoutEffect(BallHolderController& enemy);

    void OnDestroy() override;

protected:
    void AwakeValidly() override;

private:
    void OnMatchingStart();
    void OnCountDownStart();
    void OnBackEnd();
    void SetKinematic(bool value);

    engine::Ref<BallHolderController> player;
    engine::Ref<Model> skinModel;
    float reservedGrowth = 0;           // size steps
    float reservedInvincibleSeconds = 0;
    engine::rx::CompositeDisposable subscriptions;
    engine::Event<engine::Vector3>::Id jumpingListener = 0;
    engine::Event<>::Id hitPlayerListener = 0;
    engine::Event<>::Id hitBallListener = 0;
    engine::Event<>::Id deadListener = 0;
    engine::Event<int, BallHolderController&>::Id killListener = 0;
};
