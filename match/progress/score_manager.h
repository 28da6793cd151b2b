#pragma once

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/rx/disposable.h"
#include "engine/rx/reactive_property.h"
#include "framework/core/singleton_behaviour.h"
#include "match/progress/exp_table.h"

namespace Corvane::Storages {
class KeyValueStore;
}
namespace Corvane::StageSystem {
class StageScoreManager;
}

// The human player's progress: experience and the rank it gives, first places, lifetime statistics, the victory
// rate, the finishing order of the current match and the per-match values that missions and achievements watch.
// It turns a finishing order and knock-outs into experience, adapts the match length to the player's results,
// reports every match to the per-stage play records and sends the game-result events. Stored in "DefaultKVS".
class ScoreManager : public SingletonBehaviour<ScoreManager> {
public:
    static constexpr const char* StoreName = "DefaultKVS";
    struct Keys {
        static constexpr const char* exp = "Exp";
        static constexpr const char* rank = "Rank";
        static constexpr const char* bestOrder = "BestOrder";
        static constexpr const char* topCount = "orderCount";
        static constexpr const char* totalKill = "totalKillCount";
        static constexpr const char* ballSizeRate = "ballSizeRate";
        static constexpr const char* runLength = "runlength";
        static constexpr const char* maxBlowDistance = "maxblowdistance";
        static constexpr const char* totalBlowDistance = "totalblowdistance";
        static constexpr const char* victoryRate = "victoryrate";
    };

    enum class Rank { Bronze = 0, Silver, Gold, Diamond, Expert, Master, Legend, Mythic };
    // The tier keys, bronze to mythic.
    static constexpr std::array<const char*, 8> RankNames = {"bronze", "silver", "gold",   "diamond",
                                                             "expert", "master", "legend", "mythic"};

    static constexpr int DefaultBestOrder = 10;
    // playerOrder while the order of the current match is not known.
    static constexpr int OrderNotKnown = INT_MAX;
    // Experience of a match: (experience of the order + knock-outs x per-knock-out + base) x factor.
    static constexpr int ExpBase = 10;
    static constexpr int ExpFactor = 2;
    static constexpr int ExpPerKill = 10;
    static constexpr int ExpPerKillSecondMissionMode = 3;
    // The dynamic match length, in seconds: longer by a step after a bad loss, shorter by a step after a win.
    static constexpr int DynamicTimeStep = 5;
    static constexpr int DynamicTimeLongest = 60;
    static constexpr int DynamicTimeShortest = 40;
    // Finishing orders up to this one leave the match length as it is after a loss.
    static constexpr int DynamicTimeKeptUpToOrder = 3;
    // The per-stage record that counts every match; the match number is the stage of the second report.
    static constexpr int AllMatchesStage = 0;
    static constexpr const char* StageMetaDataStore = "Normal.MetaData";

    // The human's object, authored.
    engine::Ref<engine::GameObject> player;

    // Plain values that screens and features read.
    int prevRank = 0;
    // The human's finishing order in the current or last match: 1 for a win, OrderNotKnown until known.
    int playerOrder = OrderNotKnown;
    int BestOrder = DefaultBestOrder;
    int currentExp = 0;
    float VictoryRate = 0;
    // Unscaled seconds at the start of Game.
    float GameStartTime = 0;
    int LifeSaverCount = 0;
    float PrevRate = 0;
    int PrevTimeOfOnePlay = 0;

    // Raised for each character added to the finishing order.
    engine::Event<engine::GameObject&> OnAddPlayerName;

    // Observable values.
    engine::rx::Observable<int> OnUpdateExp() const { return RPExp.AsObservable(); }
    engine::rx::Observable<int> OnUpdateRank() const { return RPRank.AsObservable(); }
    engine::rx::Observable<int> OnUpdateTopCount() const { return RPTopCount.AsObservable(); }
    engine::rx::Observable<int> OnUpdateKillPerOneGame() const { return RPkillPerOneGame.AsObservable(); }
    engine::rx::Observable<int> OnUpdateTotalKill() const { return RPTotalKillCount.AsObservable(); }
    engine::rx::Observable<float> OnUpdateMaxSnowballSizeRate() const { return RPMaxSnowballSizeRate.AsObservable(); }
    engine::rx::Observable<float> OnUpdateRunLength() const { return RPTotalRunLength.AsObservable(); }
    engine::rx::Observable<float> OnUpdateMaxBlowDistance() const { return RPMaxBlowDistance.AsObservable(); }
    engine::rx::Observable<float> OnUpdateTotalBlowDistance() const { return RPTotalBlowDistance.AsObservable(); }
    engine::rx::Observable<int> OnUnlockAchivement() const { return RPUnlockAchivement.AsObservable(); }
    engine::rx::Observable<int> OnRevive() const { return RPRevive.AsObservable(); }
    engine::rx::Observable<int> OnUpdateRankGauge() const { return RPRankGauge.AsObservable(); }

    int Exp() const { return RPExp.Value(); }
    int Rank() const { return RPRank.Value(); }
    std::string RankName() const { return RankNameFromRank(Rank()); }
    int TopCount() const { return RPTopCount.Value(); }
    int CoinCount() const { return RPCoinCount.Value(); }
    int TotalKillCount() const { return RPTotalKillCount.Value(); }
    int KillPerOneGame() const { return RPkillPerOneGame.Value(); }
    float MaxSnowballSizeRate() const { return RPMaxSnowballSizeRate.Value(); }
    float TotalRunLength() const { return RPTotalRunLength.Value(); }
    float MaxBlowDistance() const { return RPMaxBlowDistance.Value(); }
    float TotalBlowDistance() const { return RPTotalBlowDistance.Value(); }
    int RankGauge() const { return RPRankGauge.Value(); }
    // Plays of every match (0 when there is none) and the most knock-outs in one won match.
    int PlayCount() const;
    int MaxKillPer1Game() const;
    // Unscaled seconds since Game started.
    float currentPlayTime() const;
    const std::vector<engine::Ref<engine::GameObject>>& OrderOfName() const { return ranking; }
    bool IsFirstPlay() const { return PlayCount() <= 0; }
    // During and after the first match.
    bool IsFirstResult() const { return PlayCount() == 1; }
    bool IsHigherRankSilver() const { return Rank() > 4; }
    bool IsHigherRankGoald() const { return Rank() > 9; }

    // Experience of a match with that many knock-outs and that finishing order.
    static int CalcExp(int killCount, int order);
    // Total experience needed to leave rank, under the tables in use.
    static int64_t GetTotalRequreExp(int rank);
    static int GetRankFromExp(int64_t exp);
    // The tables in use: the normal ones, or the second mission mode's once ResetRankExp has switched.
    static const ExpTable& CurrentTable() { return *table; }

    // Adds experience and raises the rank; with isAddTop, a won match also counts its first place (once).
    void AddExp(int exp, bool isAddTop);
    // Adds (mul - 1) x the last match's experience when mul - 1 is at least 1; returns the amount added.
    int AddExtExp(float mul);
    int AddRewardExp(int exp);
    void AddDailyMissionExp(int exp);
    void AddLotteryExp(int exp);
    void SaveScore();
    void SetRankGauge(int rank);
    int AddCoin(int coin);
    int AddCoinWithSave(int coin);
    bool HasCoin(int coin) const { return CoinCount() >= coin; }
    void AddRevive() { RPRevive.SetValue(RPRevive.Value() + 1); }
    void AddAchivementCount() { RPUnlockAchivement.SetValue(RPUnlockAchivement.Value() + 1); }
    enum Rank GetRankEnum() const { return GetRankEnum(Rank() / ExpTable::StepsPerTier); }
    static enum Rank GetRankEnum(int number);
    static std::string RankNameFromRank(int rank);
    // Removes every stored score and the per-stage records of the first two stages.
    void DeleteData();
    // In the second mission mode, switches to its tables and derives the rank again (it may go down).
    void ResetRankExp();

    // What happens to the characters during a match. The character is the object that carries it.
    void OnDeadPlayer(engine::GameObject& character, int playerNum);
    void OnWonPlayer(engine::GameObject& character);
    void OnKillPlayer();
    void OnRun(float distance);
    void OnPlayerRevive() { AddRevive(); }
    void OnBlowingOtherPlayer(float distance, float gain);
    void OnAchivementUnlock() { AddAchivementCount(); }
    // The held ball's size over the character's height; the largest of a match is kept.
    void ObserveSnowballSizeRate(float ratio);

    void Start() override;
    void OnDestroy() override;

    // Back to the normal tables and no per-stage records, as at the start of the process; for tests.
    static void ResetForTests();

protected:
    void AwakeValidly() override;

private:
    void OnCountDownStart();
    void OnGameStart();
    void OnLoseStart();
    void OnSuccessStart();
    void OnResultStart();
    void UpdateVictoryRate(float victory);
    void CountFirstPlace();
    // The match rules' eliminations and winner, and what the human does in a match.
    void SubscribeToMatch();
    void AddToRanking(engine::GameObject& character);

    static inline const ExpTable* table = &ExpTable::Normal();

    engine::rx::ReactiveProperty<int> RPExp{0};
    engine::rx::ReactiveProperty<int> RPRank{0};
    engine::rx::ReactiveProperty<int> RPTopCount{0};
    engine::rx::ReactiveProperty<int> RPkillPerOneGame{0};
    engine::rx::ReactiveProperty<int> RPTotalKillCount{0};
    engine::rx::ReactiveProperty<float> RPMaxSnowballSizeRate{0};
    engine::rx::ReactiveProperty<float> RPTotalRunLength{0};
    engine::rx::ReactiveProperty<float> RPMaxBlowDistance{0};
    engine::rx::ReactiveProperty<float> RPTotalBlowDistance{0};
    engine::rx::ReactiveProperty<int> RPCoinCount{0};
    engine::rx::ReactiveProperty<int> RPUnlockAchivement{0};
    engine::rx::ReactiveProperty<int> RPRevive{0};
    engine::rx::ReactiveProperty<int> RPRankGauge{0};

    Corvane::Storages::KeyValueStore* store = nullptr;
    // The default per-stage play records: every match is stage 0 and stage N, N the match's number.
    Corvane::StageSystem::StageScoreManager* stageScoreManager = nullptr;
    std::vector<engine::Ref<engine::GameObject>> ranking;
    // Whether the current match's first place has been counted.
    bool firstPlaceCounted = false;
    engine::rx::CompositeDisposable subscriptions;
};
