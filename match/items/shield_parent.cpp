/*
 * Treats the parts of a shield as one: Init passes the protected character on, Start spreads the
 * parts by yaw, and Update destroys the whole when none is left.
 */
#include "match/items/shield_parent.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/transform.h"

void ShieldParent::Init(BallHolderController& ballHolder) {
    for (const engine::Ref<ShieldEffect>& part : shield) {
        if (ShieldEffect* effect = part.Get()) {
            effect->Init(ballHolder);
        }
    }
}

void ShieldParent::Start() {
    // Part 0 keeps its authored angle; parts 1 and 2 get 120 and 240 degrees.
    for (size_t i = 1; i < objs.size(); ++i) {
        if (engine::GameObject* part = objs[i].Get()) {
            part->transform().SetLocalEulerAngles({0, kPartSpacing * static_cast<float>(i), 0});
        }
    }
}

void ShieldParent::Update() {
    const bool usedUp = std::none_of(objs.begin(), objs.end(), [](const engine::Ref<engine::GameObject>& part) {
        const engine::GameObject* live = part.Get();
        return live && !live->IsDestroying();
    });
    if (usedUp) {
        engine::Destroy(&gameObject());
    }
}
