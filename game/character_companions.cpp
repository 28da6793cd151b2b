#include "game/character_companions.h"

#include "engine/core/position_constraint.h"
#include "engine/core/transform.h"
#include "game/prefabs/companion_prefabs.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/companions/rescue_arm.h"

namespace {

// Where the crown rides, in the human body's space (so it stays on top as the body grows), metres.
constexpr float kCrownHeight = 1.27f;

// The named place under the match rules' object, made when the scene has none.
engine::GameObject& Place(engine::Transform* rules, const char* name) {
    if (rules) {
        if (engine::Transform* found = rules->Find(name)) {
            return found->gameObject();
        }
    }
    return engine::GameObject::Create(name, rules);
}

}  // namespace

void BuildCharacterCompanions(engine::GameObject& human) {
    engine::Transform* rules = human.transform().parent();

    engine::GameObject& armPlace = Place(rules, "RescueArm");
    auto& follow = armPlace.AddComponent<engine::PositionConstraint>();
    follow.source = &human.transform();
    auto* arm = CompanionPrefabs::RescueCrane(&armPlace.transform()).GetComponent<RescueArm>();
    arm->playerConstraint = &follow;
    if (auto* holder = human.GetComponent<BallHolderController>()) {
        holder->RescueObject = arm;
    }

    auto& crownPoint = engine::GameObject::Create("CrownPoint", &human.transform());
    crownPoint.transform().SetLocalPosition({0, kCrownHeight, 0});
    engine::GameObject& crownPlace = Place(rules, "Crown");
    auto& ride = crownPlace.AddComponent<engine::PositionConstraint>();
    ride.source = &crownPoint.transform();
    ride.constraintActive = true;
    CompanionPrefabs::Crown(&crownPlace.transform());
}
