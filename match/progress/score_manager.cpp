#include "match/progress/score_manager.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/saturating.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "framework/stage/stage_score_manager.h"
#include "framework/storage/key_value_store.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/snow_ball.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "match/rules/game_rule_controller.h"
#include "screens/title/title_ui.h"
#include "services/ads/ad_controller.h"
#include "services/analytics/snowball_event_manager.h"

namespace {

using Corvane::Storages::KeyValueStore;

bool SecondMissionMode() { return SettingManager::IsInstantiated() && SettingManager::Instance().EnableDailyMission(); }

// A stored float that is not a number or infinite is bad input: it is reported and read as 0.
float FiniteOrZero(float value, const char* key) {
    if (std::isfinite(value)) {
        return value;
    }
    engine::Log::Warning(engine::Format("{0} in {1} is not a finite number; reading 0", key, ScoreManager::StoreName));
    return 0;
}

}  // namespace

void ScoreManager::AwakeValidly() {
    store = &KeyValueStore::Get(StoreName);
    RPExp.SetValue(store->GetInt(Keys::exp, 0));
    BestOrder = store->GetInt(Keys::bestOrder, DefaultBestOrder);
    RPTopCount.SetValue(store->GetInt(Keys::topCount, 0));
    RPTotalKillCount.SetValue(store->GetInt(Keys::totalKill, 0));
    RPMaxSnowballSizeRate.SetValue(FiniteOrZero(store->GetFloat(Keys::ballSizeRate, 0), Keys::ballSizeRate));
    RPTotalRunLength.SetValue(FiniteOrZero(store->GetFloat(Keys::runLength, 0), Keys::runLength));
    RPMaxBlowDistance.SetValue(FiniteOrZero(store->GetFloat(Keys::maxBlowDistance, 0), Keys::maxBlowDistance));
    RPTotalBlowDistance.SetValue(FiniteOrZero(store->GetFloat(Keys::totalBlowDistance, 0), Keys::totalBlowDistance));
    VictoryRate = FiniteOrZero(store->GetFloat(Keys::victoryRate, 0), Keys::victoryRate);
    stageScoreManager = &Corvane::StageSystem::StageScoreManager::Default();
    table = &ExpTable::Normal();
    RPRank.SetValue(GetRankFromExp(Exp()));
}

void ScoreManager::Start() {
    StateManager::CountDown.OnStart().Subscribe([this] { OnCountDownStart(); }).AddTo(subscriptions);
    StateManager::Game.OnStart().Subscribe([this] { OnGameStart(); }).AddTo(subscriptions);
    StateManager::Game.OnUpdate().Subscribe([this] { OnGameFrame(); }).AddTo(subscriptions);
    StateManager::LosePlayer.OnStart().Subscribe([this] { OnLoseStart(); }).AddTo(subscriptions);
    StateManager::Success.OnStart().Subscribe([this] { OnSuccessStart(); }).AddTo(subscriptions);
    StateManager::Result.OnStart().Subscribe([this] { OnResultStart(); }).AddTo(subscriptions);
    StateManager::Back.OnStart().Subscribe([this] { SaveScore(); }).AddTo(subscriptions);
    SubscribeToMatch();
    ResetRankExp();
}

void ScoreManager::SubscribeToMatch() {
    // The handlers hold the keeper by reference, so a keeper gone before the match or the human hears nothing.
    const engine::Ref<ScoreManager> self(this);
    if (GameRuleController::IsInstantiated()) {
        GameRuleController& rules = GameRuleController::Instance();
        rules.OnDeadPlayer.AddListener([self](BallHolderController& character) {
            if (ScoreManager* keeper = self.Get()) {
                keeper->OnDeadPlayer(character.gameObject(), GameRuleController::Instance().PlayerNum());
            }
        });
        rules.OnWonPlayer.AddListener([self](BallHolderController& character) {
            if (ScoreManager* keeper = self.Get()) keeper->OnWonPlayer(character.gameObject());
        });
    }
    engine::GameObject* object = player.Get();
    BallHolderController* human = object ? object->GetComponent<BallHolderController>() : nullptr;
    if (!human) return;
    human->OnKillPlayer.AddListener([self](int, BallHolderController&) {
        if (ScoreManager* keeper = self.Get()) keeper->OnKillPlayer();
    });
    human->OnRun.AddListener([self](float distance) {
        if (ScoreManager* keeper = self.Get()) keeper->OnRun(distance);
    });
    human->OnRevive.AddListener([self] {
        if (ScoreManager* keeper = self.Get()) keeper->OnPlayerRevive();
    });
    human->OnBlowingOtherPlayer.AddListener([self](float distance, float gain, BallHolderController&) {
        if (ScoreManager* keeper = self.Get()) keeper->OnBlowingOtherPlayer(distance, gain);
    });
}

void ScoreManager::OnDestroy() { subscriptions.Dispose(); }

void ScoreManager::ResetForTests() { table = &ExpTable::Normal(); }

int ScoreManager::PlayCount() const {
    auto record = stageScoreManager->GetScoreSet(AllMatchesStage);
    return record ? record->playCount : 0;
}

int ScoreManager::MaxKillPer1Game() const {
    auto record = stageScoreManager->GetScoreSet(AllMatchesStage);
    return record ? static_cast<int>(record->bestScore) : 0;
}

float ScoreManager::currentPlayTime() const { return engine::Time::UnscaledTime() - GameStartTime; }

int ScoreManager::CalcExp(int killCount, int order) {
    const int perKill = SecondMissionMode() ? ExpPerKillSecondMissionMode : ExpPerKill;
    return (table->ExpByOrder(order) + killCount * perKill + ExpBase) * ExpFactor;
}

int64_t ScoreManager::GetTotalRequreExp(int rank) { return table->TotalRequireExp(rank); }

int ScoreManager::GetRankFromExp(int64_t exp) { return table->RankFromExp(exp); }

void ScoreManager::AddExp(int exp, bool isAddTop) {
    const int before = Exp();
    const int after = engine::SaturatingAdd(before, exp);
    engine::Log::Info(engine::Format("add exp : {0} -({1})> {2}", before, exp, after));
    RPExp.SetValue(after);
    int rank = Rank();
    while (after >= GetTotalRequreExp(rank)) {
        ++rank;
    }
    RPRank.SetValue(rank);
    if (isAddTop) {
        CountFirstPlace();
    }
}

void ScoreManager::CountFirstPlace() {
    // playerOrder stays 1 from a win until the next countdown; the win counts once however many awards follow.
    if (playerOrder == 1 && !firstPlaceCounted) {
        firstPlaceCounted = true;
        RPTopCount.SetValue(engine::SaturatingAdd(TopCount(), 1));
    }
}

int ScoreManager::AddExtExp(float mul) {
    const float extra = mul - 1;
    if (!(extra >= 1)) {
        return 0;
    }
    const int amount = static_cast<int>(extra * static_cast<float>(currentExp));
    AddExp(amount, true);
    SaveScore();
    return amount;
}

int ScoreManager::AddRewardExp(int exp) {
    AddExp(exp, true);
    SaveScore();
    return exp;
}

void ScoreManager::AddDailyMissionExp(int exp) {
    AddExp(exp, true);
    SaveScore();
}

void ScoreManager::AddLotteryExp(int exp) {
    AddExp(exp, false);
    SaveScore();
}

void ScoreManager::SaveScore() {
    store->SetMultiKeysScope([this] {
        store->Set(Keys::exp, Exp());
        store->Set(Keys::rank, Rank());
        store->Set(Keys::topCount, TopCount());
        store->Set(Keys::totalKill, TotalKillCount());
        store->Set(Keys::runLength, TotalRunLength());
        store->Set(Keys::victoryRate, VictoryRate);
        store->Set(Keys::totalBlowDistance, TotalBlowDistance());
        if (playerOrder < BestOrder) {
            BestOrder = playerOrder;
            store->Set(Keys::bestOrder, BestOrder);
        }
        if (MaxSnowballSizeRate() > store->GetFloat(Keys::ballSizeRate, 0)) {
            store->Set(Keys::ballSizeRate, MaxSnowballSizeRate());
        }
        if (MaxBlowDistance() > store->GetFloat(Keys::maxBlowDistance, 0)) {
            store->Set(Keys::maxBlowDistance, MaxBlowDistance());
        }
    });
}

void ScoreManager::SetRankGauge(int rank) {
    engine::Log::Info(engine::Format("set {0}", rank));
    RPRankGauge.SetValue(rank);
}

int ScoreManager::AddCoin(int coin) {
    const int before = CoinCount();
    const int after = engine::SaturatingAdd(before, coin);
    engine::Log::Info(engine::Format("add coin : {0} -({1})> {2}", before, coin, after));
    RPCoinCount.SetValue(after);
    return CoinCount();
}

int ScoreManager::AddCoinWithSave(int coin) {
    const int count = AddCoin(coin);
    SaveScore();
    return count;
}

enum ScoreManager::Rank ScoreManager::GetRankEnum(int number) {
    return static_cast<enum Rank>(std::clamp(number, 0, static_cast<int>(Rank::Mythic)));
}

std::string ScoreManager::RankNameFromRank(int rank) {
    return RankNames[static_cast<size_t>(GetRankEnum(rank / ExpTable::StepsPerTier))];
}

void ScoreManager::DeleteData() {
    store->RemoveAll();
    stageScoreManager->DeleteStageData(0);
    stageScoreManager->DeleteStageData(1);
    KeyValueStore::Get(StageMetaDataStore).RemoveAll();
}

void ScoreManager::ResetRankExp() {
    if (!SecondMissionMode()) {
        return;
    }
    engine::Log::Info("Reset Exp");
    table = &ExpTable::SecondMissionMode();
    RPRank.SetValue(GetRankFromExp(Exp()));
    if (TitleUI::IsInstantiated()) TitleUI::Instance().RankGaugeInit();
}

void ScoreManager::OnCountDownStart() {
    RPkillPerOneGame.SetValue(0);
    RPMaxSnowballSizeRate.SetValue(0);
    ranking.clear();
    playerOrder = OrderNotKnown;
    firstPlaceCounted = false;
}

void ScoreManager::OnGameStart() {
    stageScoreManager->StartStage(AllMatchesStage);
    stageScoreManager->StartStage(PlayCount());
    GameStartTime = engine::Time::UnscaledTime();
    const BallHolderController* human = Human();
    LifeSaverCount = human ? human->LifeCount : 0;
    if (AdController::IsInstantiated()) AdController::Instance().SetGameTimeSec(0);
}

const BallHolderController* ScoreManager::Human() const {
    const engine::GameObject* object = player.Get();
    return object ? object->GetComponent<BallHolderController>() : nullptr;
}

void ScoreManager::OnGameFrame() {
    const BallHolderController* human = Human();
    if (!human) return;
    const SnowBall* ball = human->heldBall.Get();
    const float height = human->transform().localScale().y;
    if (height > 0) ObserveSnowballSizeRate((ball ? ball->Size() : 0.0f) / height);
}

void ScoreManager::OnLoseStart() {
    const SettingManager& settings = SettingManager::Instance();
    PrevTimeOfOnePlay = settings.TimeOfOnePlayNew();
    PrevRate = VictoryRate;
    const int match = PlayCount();
    stageScoreManager->Fail(AllMatchesStage);
    stageScoreManager->Fail(match);
    UpdateVictoryRate(0);
    if (settings.UseDynamicTimeOfOnePlay() && playerOrder > DynamicTimeKeptUpToOrder) {
        SettingManager::Instance().RPTimeSetting.SetValue(
            std::min(DynamicTimeLongest, settings.TimeOfOnePlayNew() + DynamicTimeStep));
    }
}

void ScoreManager::OnSuccessStart() {
    const SettingManager& settings = SettingManager::Instance();
    PrevTimeOfOnePlay = settings.TimeOfOnePlayNew();
    PrevRate = VictoryRate;
    const int match = PlayCount();
    const BallHolderController* human = Human();
    // Spare lives used in this match; never negative, even if a life was given during the match.
    const int continues = std::max(0, LifeSaverCount - (human ? human->LifeCount : LifeSaverCount));
    stageScoreManager->Success(AllMatchesStage, KillPerOneGame(), continues);
    stageScoreManager->Success(match, KillPerOneGame(), continues);
    playerOrder = 1;
    UpdateVictoryRate(1);
    if (settings.UseDynamicTimeOfOnePlay()) {
        SettingManager::Instance().RPTimeSetting.SetValue(
            std::max(DynamicTimeShortest, settings.TimeOfOnePlayNew() - DynamicTimeStep));
    }
}

void ScoreManager::OnResultStart() {
    const SettingManager& settings = SettingManager::Instance();
    prevRank = Rank();
    currentExp = CalcExp(KillPerOneGame(), playerOrder);
    if (settings.EnableDailyMission() && settings.EnableResultLottery()) {
        // The lottery meter adds this match's experience; the win itself still counts.
        CountFirstPlace();
    } else {
        AddExp(currentExp, true);
    }
    SaveScore();
    const int seconds = static_cast<int>(currentPlayTime());
    SnowballEventManager::SendEventGameResult(PlayCount(), seconds, KillPerOneGame(), playerOrder, prevRank, PrevRate,
                                              PrevTimeOfOnePlay);
    SnowballEventManager::SendEventPlayerStatus(PlayCount(), Exp(), Rank(), VictoryRate);
    if (AdController::IsInstantiated()) AdController::Instance().SetGameTimeSec(seconds);
}

void ScoreManager::UpdateVictoryRate(float victory) {
    // A window below one match would make the average undefined.
    const int window = std::max(1, SettingManager::Instance().VictoryRateDilutionCount());
    const int n = std::max(1, std::min(PlayCount(), window));
    const float rate = victory / static_cast<float>(n) + VictoryRate * (1.0f - 1.0f / static_cast<float>(n));
    if (!std::isfinite(rate)) {
        engine::Log::Warning(engine::Format("victory rate {0} is not finite; keeping {1}", rate, VictoryRate));
        return;
    }
    VictoryRate = rate;
}

void ScoreManager::AddToRanking(engine::GameObject& character) {
    for (const auto& entry : ranking) {
        if (entry.Get() == &character) {
            return;
        }
    }
    ranking.emplace_back(&character);
    OnAddPlayerName.Invoke(character);
}

void ScoreManager::OnDeadPlayer(engine::GameObject& character, int playerNum) {
    if (player.Get() == &character) {
        playerOrder = playerNum - static_cast<int>(ranking.size());
    }
    AddToRanking(character);
}

void ScoreManager::OnWonPlayer(engine::GameObject& character) { AddToRanking(character); }

void ScoreManager::OnKillPlayer() {
    RPkillPerOneGame.SetValue(engine::SaturatingAdd(KillPerOneGame(), 1));
    RPTotalKillCount.SetValue(engine::SaturatingAdd(TotalKillCount(), 1));
}

void ScoreManager::OnRun(float distance) { RPTotalRunLength.SetValue(TotalRunLength() + distance); }

void ScoreManager::OnBlowingOtherPlayer(float distance, float gain) {
    if (distance > MaxBlowDistance()) {
        RPMaxBlowDistance.SetValue(distance);
    }
    if (gain > 0) {
        RPTotalBlowDistance.SetValue(TotalBlowDistance() + gain);
    }
}

void ScoreManager::ObserveSnowballSizeRate(float ratio) {
    if (ratio > MaxSnowballSizeRate()) {
        RPMaxSnowballSizeRate.SetValue(ratio);
    }
}
