/*
 * Creates the bots of a match, places them, steps them and decides when the match is over.
 * Entering Matching fills activeEnemies and shuffles the spawn points, leaving Matching puts the
 * bots on those points, and Back destroys them, so InitGame has to run before PlaceEnemies. Deaths
 * arrive through the OnDead listeners and end up in LosePlayer, which keeps activeEnemies and
 * nowPlayerCount up to date, tells the listeners and shifts to Success when the human is the last
 * one left.
 */
#include "match/rules/game_rule_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/math.h"
#include "engine/log/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/random/random.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/model.h"
#include "match/arena/field_manager.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "progression/skins/skin_manager.h"
#include "screens/ingame/in_game_ui.h"
#include "screens/result/result_ui.h"

namespace {

using S = StateManager;
using engine::Random;
using engine::Vector3;
namespace math = engine::math;

// A random skin model for a bot of that rank, from the skin catalogue.
Model* RandomSkinModelForRank(int rank) {
    // Null without a skin catalogue; CreateEnemy then registers no model for the bot.
    return SkinManager::IsInstantiated() ? SkinManager::Instance().GetRandomSkin(rank) : nullptr;
}

// Rebuilds the in-game display's rows for a changed number of characters.
void ResetInGameUI() {
    if (InGameUI::IsInstantiated()) InGameUI::Instance().ResetUI();
}
// The result screen lays out one row per character as well.
void ResetResultUI() {
    if (ResultUI* result = ResultUI::Find()) result->ResetUI();
}

// A uniformly random point of the unit disc.
engine::Vector2 InsideUnitCircle() {
    const float angle = Random::Range(0.0f, 2 * math::kPi);
    // The square root keeps the density even: half the radius covers a quarter of the area, and a
    // value of 0.25 gives exactly 0.5.
    const float radius = std::sqrt(Random::Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

void SetGravity(BallHolderController& bot, bool on) {
    if (auto* rigid = bot.GetComponent<engine::Rigidbody>()) rigid->useGravity = on;
}

AIInputWrapper* Ai(BallHolderController& bot) { return bot.GetComponent<AIInputWrapper>(); }

}  // namespace

// The first shuffled point belongs to the human, which is why PlaceEnemies starts at index 1. Null
// until InitGame has found a field with points.
engine::Transform* GameRuleController::SpawnPointForPlayer() const {
    return shuffledSpawnPoints.empty() ? nullptr : shuffledSpawnPoints.front().Get();
}

void GameRuleController::Start() {
    enemyCount = defaultEnemyNum;
    CheckRankEnemyNum(true);
    S::Back.OnStart().Subscribe([this] { LeaveMatch(); }).AddTo(subscriptions);
    S::Matching.OnStart().Subscribe([this] { InitGame(); }).AddTo(subscriptions);
    S::Matching.OnEnd().Subscribe([this] { PlaceEnemies(); }).AddTo(subscriptions);
    if (BallHolderController* human = player.Get()) {
        humanDeadListener = human->OnDead.AddListener([this] { OnHumanDead(); });
    }
    engine::rx::Merge(std::vector<engine::rx::Observable<engine::rx::Unit>>{
                          S::Game.OnPhysicsStep(), S::LosePlayer.OnPhysicsStep(), S::Result.OnPhysicsStep()})
        .Subscribe([this] { PhysicsStep(); })
        .AddTo(subscriptions);
}

void GameRuleController::OnDestroy() {
    subscriptions.Dispose();
    // The listener captures this, so it must not stay on a human that outlives the controller.
    if (BallHolderController* human = player.Get()) human->OnDead.RemoveListener(humanDeadListener);
}

// At the start only the count is set. Later a changed count prepares the match again; as InitGame
// may have lowered enemyCount, a difference can show up even with unchanged settings.
void GameRuleController::CheckRankEnemyNum(bool isStart) {
    const int old = enemyCount;
    enemyCount = SettingManager::Instance().EnableLevelSetting() ? LevelSettingEnemyNum : defaultEnemyNum;
    if (enemyCount == old || isStart) return;
    // Both screens lay out one row per character.
    InitGame();
    ResetInGameUI();
    ResetResultUI();
}

void GameRuleController::InitGame() {
    const SettingManager& settings = SettingManager::Instance();
    if (settings.EnableSmallNumberAtFirst()) {
        // The count of this match is also the upper bound of every later one, until CheckRankEnemyNum sets it again.
        const int count = settings.NumberOfPeopleAtFirst() + ScoreManager::Instance().PlayCount();
        // With 2 people at first and 3 matches played the count is 5, or 4 if enemyCount was 4.
        // The inner max keeps the upper bound from falling below 1, which std::clamp requires.
        enemyCount = std::clamp(count, 1, std::max(1, enemyCount));
    }
    playerNearAICounter = 0;
    // Bots left from an earlier preparation stay.
    while (static_cast<int>(activeEnemies.size()) < enemyCount) CreateEnemy();
    nowPlayerCount = enemyCount + 1;

    // Cleared before the early returns, so no points of an earlier field remain when there is none
    // now.
    shuffledSpawnPoints.clear();
    if (!FieldManager::IsInstantiated()) return;
    Field* field = FieldManager::Instance().currentField.Get();
    if (!field) return;
    // Shuffles by giving each point a random key and sorting by the key alone; equal keys keep the
    // field's order.
    std::vector<std::pair<uint64_t, engine::Ref<engine::Transform>>> keyed;
    for (const auto& point : field->SpawnPoints()) keyed.emplace_back(Random::Next(), point);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [key, point] : keyed) shuffledSpawnPoints.push_back(point);
}

void GameRuleController::CreateEnemy() {
    if (!EnemyTemplate) return;
    const int humanRank = ScoreManager::Instance().Rank();
    // The + 1 makes RankSpreadAbove itself reachable, as the upper bound is exclusive. A sum below
    // 0 becomes rank 0.
    const int rank = std::max(0, humanRank + Random::Range(RankSpreadBelow, RankSpreadAbove + 1));
    engine::GameObject& object = engine::Instantiate(EnemyTemplate, &transform());
    // Stays inactive, and below without gravity, until PlaceEnemies has given it a position.
    object.SetActive(false);
    auto* bot = object.GetComponent<BallHolderController>();
    if (!bot) {
        engine::Destroy(&object);
        return;
    }
    bot->PlayerName = nameList[static_cast<size_t>(Random::Range(0, NameCount))];
    engine::Ref<BallHolderController> ref(bot);
    bot->OnDead.AddListener([this, ref] {
        if (BallHolderController* b = ref.Get()) LosePlayer(*b);
    });
    bot->Rank = rank;
    const SettingManager& settings = SettingManager::Instance();
    bot->MoveSensitivityWhenPlayerLose = settings.EnemysMoveSensitivityWhenPlayerLose();
    bot->MoveSensitivityWhenPlayerWin = settings.EnemysMoveSensitivityWhenPlayerWin();
    bot->BlowPowerRateWhenPlayerLose = settings.EnemysBlowPowerRateWhenPlayerLose();
    bot->BlowPowerRateWhenPlayerWin = settings.EnemysBlowPowerRateWhenPlayerWin();
    SetGravity(*bot, false);
    if (Model* model = RandomSkinModelForRank(rank)) model->RegisterController(*bot);
    activeEnemies.emplace_back(bot);
}

void GameRuleController::PlaceEnemies() {
    engine::Log::Info(PlacingLog);
    const size_t n = shuffledSpawnPoints.size();
    // Index 0 is the human's point. With 4 points and 5 bots the indexes run 1, 2, 3, 0, 1, so
    // points are shared once they run out, and the scatter spreads the bots around them. Without
    // points they gather around the origin.
    size_t i = 1;
    for (const auto& ref : activeEnemies) {
        BallHolderController* bot = ref.Get();
        if (!bot) continue;
        engine::Transform* point = n > 0 ? shuffledSpawnPoints[i % n].Get() : nullptr;
        ++i;
        bot->gameObject().SetActive(true);
        bot->transform().SetParent(&transform());
        bot->initAttitude();
        const Vector3 at = point ? point->position() : Vector3(0);
        const engine::Vector2 scatter = InsideUnitCircle() * SpawnScatter;
        bot->initAttitude(Vector3(at.x + scatter.x, 0, at.z + scatter.y),
                          math::AngleAxis(Random::Range(0.0f, 360.0f), math::kUp));
        SetGravity(*bot, true);
        bot->SetSnowBall();
        if (AIInputWrapper* ai = Ai(*bot)) {
            ai->ChangeAI(enemyCount == 1 ? AIInputWrapper::AiType::AttackPlayer : AIInputWrapper::AiType::Random);
        }
    }
}

void GameRuleController::PhysicsStep() {
    // A copy, kept from step to step: a step may knock a bot out of the list.
    steppingBots.assign(activeEnemies.begin(), activeEnemies.end());
    for (const auto& ref : steppingBots) {
        if (BallHolderController* bot = ref.Get()) bot->PhysicsStep();
    }
}

void GameRuleController::ChangeAllEnemiesAI(AIInputWrapper::AiType type) {
    // Walks a copy, so a change to activeEnemies during ChangeAI cannot invalidate the loop.
    const auto bots = activeEnemies;
    for (const auto& ref : bots) {
        if (BallHolderController* bot = ref.Get()) {
            if (AIInputWrapper* ai = Ai(*bot)) ai->ChangeAI(type);
        }
    }
}

void GameRuleController::LosePlayer(BallHolderController& character) {
    // The last character in play is never eliminated.
    if (nowPlayerCount < 2) return;
    --nowPlayerCount;
    BallHolderController* human = player.Get();
    if (&character != human) {
        // Removed before the listeners run and the rest are counted. The object itself lives on
        // for EliminatedBotLifetime, so listeners can still use it.
        std::erase_if(activeEnemies, [&](const auto& ref) { return ref.Get() == &character || !ref; });
        engine::Destroy(&character.gameObject(), EliminatedBotLifetime);
    }
    OnDeadPlayer.Invoke(character);
    // A missing human counts as dead, so Success cannot be reached without one. With three bots
    // and a living human, the first loss sends the last two after the player, and the third shifts
    // to Success.
    const bool humanDead = !human || human->isDead;
    const size_t left = activeEnemies.size();
    if (!humanDead && left == 0) S::Instance().ShiftTo(S::Success);
    if (!humanDead && left == 2) ChangeAllEnemiesAI(AIInputWrapper::AiType::AttackPlayer);
    if (humanDead && left == 1) {
        ChangeAllEnemiesAI(AIInputWrapper::AiType::Stay);
        if (BallHolderController* winner = activeEnemies.front().Get()) OnWonPlayer.Invoke(*winner);
    }
    // After the shift: the start of Success has been handled before the winner is announced.
    if (!humanDead && left == 0 && human) OnWonPlayer.Invoke(*human);
}

void GameRuleController::OnHumanDead() {
    BallHolderController* human = player.Get();
    // With no bots left the human has already won, so a late death must not turn that into a loss.
    if (!human || activeEnemies.empty()) return;
    LosePlayer(*human);
    S::Instance().ShiftTo(S::LosePlayer);
    // Comes after LosePlayer, so it has the last word on the bots' AI.
    ChangeAllEnemiesAI(AIInputWrapper::AiType::RandomWalk);
}

void GameRuleController::LeaveMatch() {
    for (const auto& ref : activeEnemies) {
        if (BallHolderController* bot = ref.Get()) bot->Destroy();
    }
    // Emptied at once, so the next InitGame creates new bots instead of counting these.
    activeEnemies.clear();
}
