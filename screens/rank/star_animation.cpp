/*
 * Flies one star along a two-leg tween sequence: an eased burst to a random point near the start,
 * then the run to the goal. PlayLocal and Play differ in coordinate space and in whether the
 * arrival makes a sound. Both end in Arrive, which notifies the listeners and destroys the star's
 * object.
 */
#include "screens/rank/star_animation.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/random/random.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "match/presentation/sound_manager.h"

engine::Vector3 StarAnimation::BurstOffset() const {
    // A point spread evenly over the unit disc.
    const float angle = engine::Random::Range(0.0f, 2.0f * engine::math::kPi);
    // The square root keeps points even by area: a draw of 0.25 gives half the radius, and that
    // inner half holds a quarter of the disc.
    const float radius = std::sqrt(engine::Random::Value());
    return {std::cos(angle) * radius * startCircleDistance, std::sin(angle) * radius * startCircleDistance, 0};
}

void StarAnimation::PlayLocal(const engine::Vector3& start, const engine::Vector3& goal) {
    engine::Transform& star = transform();
    star.SetLocalPosition(start);
    // The flight outlasts this call, so the callback goes through a Ref, which yields null once
    // the star is destroyed.
    engine::Ref<StarAnimation> self(this);
    engine::Sequence::Create()
        .Append(engine::tween::LocalMove(star, start + BurstOffset(), BurstSeconds).SetEase(engine::Ease::OutQuint))
        .Append(engine::tween::LocalMove(star, goal, FlySeconds))
        .OnComplete([self] {
            if (StarAnimation* live = self.Get()) live->Arrive(true);
        });
}

void StarAnimation::Play(const engine::Vector3& start, const engine::Vector3& goal) {
    engine::Transform& star = transform();
    star.SetPosition(start);
    engine::Ref<StarAnimation> self(this);
    engine::Sequence::Create()
        .Append(engine::tween::Move(star, start + BurstOffset(), BurstSeconds).SetEase(engine::Ease::OutQuint))
        .Append(engine::tween::Move(star, goal, FlySeconds))
        .OnComplete([self] {
            if (StarAnimation* live = self.Get()) live->Arrive(false);
        });
}

void StarAnimation::Arrive(bool withSound) {
    // Listeners run before the destroy, so they can still read the star's position at the goal.
    OnComplete.Invoke();
    engine::Destroy(&gameObject());
    if (withSound) SoundManager::EXP_Get.Play(1.0f);
}
