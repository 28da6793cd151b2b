/*
 * Chooses the behaviour that steers a bot, owns it and runs it each frame. ChangeAI resolves a
 * Random request to a concrete kind, swaps the behaviour and initialises it with the body and
 * ground masks that Bind looked up.
 */
#include "match/ai/ai_input_wrapper.h"

#include "engine/core/layer_mask.h"
#include "engine/random/random.h"
#include "match/actors/ball_holder_controller.h"
#include "match/ai/ai_controller_attack_player.h"
#include "match/ai/ai_controller_stay.h"
#include "match/flow/setting_manager.h"
#include "match/progress/score_manager.h"
#include "progression/tournament/tournament_manager.h"

namespace {

// Whether the match is a round of the daily tournament, and which round.
bool IsTournamentBattle() {
    return TournamentManager::IsInstantiated() && TournamentManager::Instance().isTournamentBattle;
}
int TournamentCurrentRound() {
    return TournamentManager::IsInstantiated() ? TournamentManager::Instance().currentRound : 0;
}

}  // namespace

void AIInputWrapper::Bind() {
    // Start and ChangeAI both come through here in either order; a second pass would add a second
    // OnDead listener.
    if (bound) return;
    bound = true;
    body = GetComponent<BallHolderController>();
    if (BallHolderController* character = body.Get()) {
        // A knocked-out bot homes no more, whichever behaviour it had.
        deadListener = character->OnDead.AddListener([this] { behaviour->StopHoming(); });
    }
    normalMask = engine::LayerMask::GetMask({"FieldCollider"});
    fieldMask = engine::LayerMask::GetMask({"FieldCollider", "BreakingField"});
}

void AIInputWrapper::Start() {
    Bind();
    // A behaviour the match chose before the bot's first frame (its placement comes first) stands.
    if (!chosen) {
        ChangeAI(AiType::Random);
    }
}

void AIInputWrapper::ChangeAI(AiType type) {
    // The match may call this before Start, and Init below needs the body and masks.
    Bind();
    chosen = true;
    if (type == AiType::Random) {
        const int plays = ScoreManager::Instance().PlayCount();
        const SettingManager& settings = SettingManager::Instance();
        if (plays <= EasyPlays && settings.EnableSontakuAI()) {
            type = AiType::RandomWalk;
        } else {
            float p = AttackerShare;
            if (IsTournamentBattle()) {
                // Rounds 1 and 2 use the early share of 0.1; round 3 already uses the late 0.5.
                p = TournamentCurrentRound() < TournamentLateRound ? TournamentEarlyAttackerShare
                                                                    : TournamentLateAttackerShare;
            }
            if (settings.EnableIndividualDifficulty()) {
                // Scales the share by past success: a victory rate of 0.5 with a magnification of
                // 1 turns 0.4 into 0.2, and a rate of 0 leaves no attackers.
                p *= ScoreManager::Instance().VictoryRate * settings.AttackPlayerAiMagnification();
            }
            type = engine::Random::Value() < p ? AiType::AttackPlayer : AiType::RandomWalk;
        }
    }
    // Assigning a new behaviour destroys the old one, whose destructor gives back any homing place
    // it held.
    switch (type) {
        case AiType::Stay:
            behaviour = std::make_unique<AIControllerStay>();
            break;
        case AiType::RandomWalk:
            behaviour = std::make_unique<AIControllerRandomWalk>();
            break;
        case AiType::AttackPlayer:
            behaviour = std::make_unique<AIControllerAttackPlayer>();
            break;
        default:
            break;  // an unknown kind re-initialises the current behaviour
    }
    if (type == AiType::Stay || type == AiType::RandomWalk || type == AiType::AttackPlayer) {
        currentType = type;
    }
    if (BallHolderController* character = body.Get()) {
        behaviour->Init(*this, *character, normalMask, fieldMask);
    }
}

void AIInputWrapper::OnDestroy() {
    if (BallHolderController* character = body.Get()) {
        // The listener captures this wrapper, so it must not stay registered on a body that
        // outlives it.
        character->OnDead.RemoveListener(deadListener);
    }
}

void AIInputWrapper::Update() {
    // Without a body the behaviour was never given its wrapper and masks by Init, so it is not
    // run.
    if (body) {
        behaviour->Update();
    }
}
