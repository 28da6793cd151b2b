#pragma once

#include <cstdint>
#include <memory>

#include "match/actors/snow_ball_input.h"
#include "match/ai/ai_controller_random_walk.h"

// A bot's steering input. It owns one behaviour and runs it every frame; the behaviour writes the direction that
// the bot's body follows in the physics steps, exactly as the human's swipe does for the human.
class AIInputWrapper : public ISnowBallInput {
public:
    enum class AiType { Random = 0, Stay = 1, RandomWalk = 2, AttackPlayer = 3 };

    // The share of Random choices that become attackers in a normal match, and in a tournament's first rounds and
    // later ones.
    static constexpr float AttackerShare = 0.4f;
    static constexpr float TournamentEarlyAttackerShare = 0.1f;
    static constexpr float TournamentLateAttackerShare = 0.5f;
    static constexpr int TournamentLateRound = 3;
    // With the go-easy switch on, the first plays (play count up to this) meet only random walkers.
    static constexpr int EasyPlays = 2;

    // Replaces the behaviour; Random picks an attacker or a random walker.
    void ChangeAI(AiType type);
    // The kind ChangeAI last chose (Random resolved), for the match and tests.
    AiType CurrentType() const { return currentType; }
    AIControllerRandomWalk& ai() const { return *behaviour; }
    BallHolderController* character() const { return body.Get(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Bind();

    // Until the wrapper starts, a random walker holds the place.
    std::unique_ptr<AIControllerRandomWalk> behaviour = std::make_unique<AIControllerRandomWalk>();
    AiType currentType = AiType::RandomWalk;
    bool chosen = false;
    bool bound = false;
    engine::Ref<BallHolderController> body;
    uint64_t deadListener = 0;
    uint32_t normalMask = 0;
    uint32_t fieldMask = 0;
};
