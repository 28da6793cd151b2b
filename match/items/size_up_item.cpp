/*
 * Grows the character that took the item, then moves the item's effect onto it and has the effect
 * swell, hold and shrink away.
 */
#include "match/items/size_up_item.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "match/actors/ball_holder_controller.h"

namespace tween = engine::tween;

void SizeUpItem::OnHitPlayer(engine::Collider& other) {
    BallHolderController* picker = other.GetComponentInParent<BallHolderController>();
    if (!picker) {
        return;
    }
    picker->Grow(kGrowCount, true);
    engine::ParticleSystem* effect = ItemEffect.Get();
    if (!effect) {
        return;
    }
    engine::Transform& t = effect->transform();
    // The effect has to leave the item here: BattleItemBase destroys the item right after this
    // hook, and its children would go with it.
    t.SetParent(&picker->transform(), false);
    t.SetLocalPosition({0, kEffectHeight, 0});
    t.SetLocalScale(engine::Vector3(0));
    effect->Play();
    // The callback runs 0.2 + 0.3 + 0.1 = 0.6 s later; the Ref tells it whether the effect still
    // exists.
    engine::Ref<engine::GameObject> shown = &effect->gameObject();
    engine::Sequence::Create()
        .Append(tween::Scale(t, kEffectScale, kEffectInSeconds))
        .AppendInterval(kEffectHoldSeconds)
        .Append(tween::Scale(t, 0, kEffectOutSeconds))
        .AppendCallback([shown] {
            if (engine::GameObject* object = shown.Get()) {
                engine::Destroy(object);
            }
        });
}
