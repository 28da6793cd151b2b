/*
 * Puts a shield made from the spawner's template under the character that was touched, tells its
 * parts whom they protect, starts the growing and spinning, and last hands it to the character.
 */
#include "match/items/shield_item.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "match/actors/ball_holder_controller.h"
#include "match/items/battle_item_generator.h"
#include "match/items/shield_parent.h"

namespace tween = engine::tween;

void ShieldItem::OnHitPlayer(engine::Collider& other) {
    BallHolderController* picker = other.GetComponentInParent<BallHolderController>();
    const engine::Prefab& shieldTemplate = BattleItemGenerator::Instance().ShieldEffectTemplate();
    if (!picker || !shieldTemplate) {
        return;
    }
    engine::GameObject& shield = engine::Instantiate(shieldTemplate, &picker->transform());
    if (ShieldParent* parts = shield.GetComponent<ShieldParent>()) {
        parts->Init(*picker);
    }
    engine::Transform& t = shield.transform();
    tween::Scale(t, kShieldScale, kGrowSeconds);
    t.SetLocalRotation(engine::math::Identity());
    // 360 degrees is the same orientation as 0, so Beyond360 is what makes it turn; linear easing
    // joins the endless loops without a pause.
    tween::LocalRotate(t, {0, 360, 0}, kTurnSeconds, engine::RotateMode::Beyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1);
    picker->Shield(&shield);
}
