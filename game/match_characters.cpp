#include "game/match_characters.h"

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/prefabs/character_prefabs.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/input_director.h"
#include "match/actors/shoot_controller.h"
#include "match/actors/swipe_controller.h"

engine::GameObject& BuildMatchCharacters() {
    auto& rules = engine::GameObject::Create("GameRuleController");
    // The objects that precede the characters under the match rules' object (the characters start at the fourth
    // child): the steering marker, the crane arm's place and the winner's crown's place.
    auto& director = engine::GameObject::Create("InputDirector", &rules.transform()).AddComponent<InputDirector>();
    engine::GameObject::Create("RescueArm", &rules.transform());
    engine::GameObject::Create("Crown", &rules.transform());

    engine::GameObject& human = CharacterPrefabs::Character(
        &rules.transform(), BallHolderController::HumanName,
        [](engine::GameObject& body) -> ISnowBallInput& { return body.AddComponent<SwipeController>(); });
    human.AddComponent<ShootController>();
    auto* holder = human.GetComponent<BallHolderController>();
    holder->MoveSensitivity = CharacterPrefabs::kHumanMoveSensitivity;
    holder->initAttitude();
    // Outside a match the human stands still; the match moves it once the countdown starts.
    human.GetComponent<engine::Rigidbody>()->isKinematic = true;
    director.input = holder->input;
    return human;
}
