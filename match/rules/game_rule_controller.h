#pragma once

#include <array>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "engine/rx/disposable.h"
#include "framework/core/singleton_behaviour.h"
#include "match/ai/ai_input_wrapper.h"

class BallHolderController;

// The rules of one match: how many opponents there are; the bots, each with a nickname, a rank near the human's,
// its tuning and a skin, placed on the current arena's shuffled spawn points; every bot's physics step; the
// eliminations, with an event for every character out and one for the winner; the shift to Success when only the
// human is left or to LosePlayer when the human is out; and the orders to the bots as the field thins out.
class GameRuleController : public SingletonBehaviour<GameRuleController> {
public:
    static constexpr int NameCount = 700;
    // Bot nicknames, drawn uniformly; a few occur more than once, which makes them likelier.
    static const std::array<const char*, NameCount> nameList;

    // Opponents under the level layout.
    static constexpr int LevelSettingEnemyNum = 10;
    // A bot's rank: the human's plus an integer from RankSpreadBelow to RankSpreadAbove, at least 0.
    static constexpr int RankSpreadBelow = -10;
    static constexpr int RankSpreadAbove = 9;
    // A bot scatters this far (metres) about its spawn point.
    static constexpr float SpawnScatter = 2;
    // An eliminated bot's object goes this long (seconds) after its fall.
    static constexpr float EliminatedBotLifetime = 2;
    static constexpr const char* PlacingLog = "AI setting";

    // Authored.
    int defaultEnemyNum = 9;                  // opponents outside the level layout
    engine::Ref<BallHolderController> player;  // the human's character
    engine::Prefab EnemyTemplate;              // builds one bot under the given parent

    // Bots homing on the human; the bots count it up and down, each match starts from 0.
    int playerNearAICounter = 0;

    engine::Event<BallHolderController&> OnDeadPlayer;  // every eliminated character
    engine::Event<BallHolderController&> OnWonPlayer;   // the winner

    // Opponents of the current or next match.
    int enemyNum() const { return enemyCount; }
    BallHolderController* Player() const { return player.Get(); }
    int PlayerNum() const { return enemyCount + 1; }
    // The bots of the current match still in play.
    const std::vector<engine::Ref<BallHolderController>>& ActiveEnemies() const { return activeEnemies; }
    // Characters still in play, the human included.
    int NowPlayerCount() const { return nowPlayerCount; }
    // The current arena's spawn points in random order; the first is the human's.
    const std::vector<engine::Ref<engine::Transform>>& ShuffledSpawnPoints() const { return shuffledSpawnPoints; }
    engine::Transform* SpawnPointForPlayer() const;

    // Sets the opponent count for the layout in force; a changed count outside start-up prepares a match again.
    void CheckRankEnemyNum(bool isStart);
    void ChangeAllEnemiesAI(AIInputWrapper::AiType type);
    // Readies a match as Matching starts: its opponent count, the bots, the shuffled spawn points.
    void InitGame();
    // Takes a character out of the match.
    void LosePlayer(BallHolderController& character);

    void Start() override;
    void OnDestroy() override;

private:
    void CreateEnemy();
    void PlaceEnemies();
    void OnHumanDead();
    void LeaveMatch();
    void PhysicsStep();

    int enemyCount = 0;
    int nowPlayerCount = 0;
    std::vector<engine::Ref<BallHolderController>> activeEnemies;
    std::vector<engine::Ref<BallHolderController>> steppingBots;  // reused by every physics step
    std::vector<engine::Ref<engine::Transform>> shuffledSpawnPoints;
    engine::Event<>::Id humanDeadListener = 0;
    engine::rx::CompositeDisposable subscriptions;
};
