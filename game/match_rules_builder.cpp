/*
 * Wires a match around an existing human character: the rules component receives the opponent
 * count, the human and a function that makes one bot, so building the rules creates no bot by
 * itself.
 */
#include "game/match_rules_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/prefabs/character_prefabs.h"
#include "match/actors/ball_holder_controller.h"
#include "match/ai/ai_input_wrapper.h"
#include "match/rules/game_rule_controller.h"
#include "match/rules/player_state_controller.h"

namespace {

// Opponents of a match outside the level layout.
constexpr int kDefaultEnemyNum = 9;
constexpr const char* kEnemyName = "Enemy";

// One bot: a character body steered by its behaviour, as fast as the human.
engine::GameObject& Enemy(engine::Transform* parent) {
    engine::GameObject& body =
        CharacterPrefabs::Character(parent, kEnemyName, [](engine::GameObject& object) -> ISnowBallInput& {
            return object.AddComponent<AIInputWrapper>();
        });
    // Character must already have put a BallHolderController on the body, since the pointer is
    // used without a check.
    body.GetComponent<BallHolderController>()->MoveSensitivity = CharacterPrefabs::kHumanMoveSensitivity;
    return body;
}

}  // namespace

void BuildMatchRules(engine::GameObject& human) {
    engine::Transform* parent = human.transform().parent();
    // A human without a parent gets a new object for the rules, so parent it before this call.
    engine::GameObject& object = parent ? parent->gameObject() : engine::GameObject::Create("GameRuleController");
    auto& rules = object.AddComponent<GameRuleController>();
    // With these 9 bots the human makes 10 players.
    rules.defaultEnemyNum = kDefaultEnemyNum;
    rules.player = human.GetComponent<BallHolderController>();
    rules.EnemyTemplate = Enemy;
    human.AddComponent<PlayerStateController>();
}
