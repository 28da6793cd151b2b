#include "match/flow/state_manager.h"

#include "engine/log/log.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "match/progress/score_manager.h"
#include "services/rating/rate_manager.h"

namespace {

// The wait between losing for good and the result screen, in game time.
constexpr double kLoseToResultSeconds = 1.0;

}  // namespace

StateManager::State::State(std::string stateName) : name(std::move(stateName)), streams(std::make_unique<Streams>()) {}

bool operator>(StateManager::State& a, StateManager::State& b) {
    a.nextStates.insert(&b);
    return true;
}

bool operator<(StateManager::State& a, StateManager::State& b) { return b > a; }

void StateManager::State::ShiftTo(State& next) {
    if (!CanShiftTo(next)) {
        return;
    }
    engine::Log::Info("state: " + name + " -> " + next.name);
    streams->end.OnNext();
    current = &next;
    next.streams->start.OnNext();
}

void StateManager::ShiftTo(State& next) {
    if (current) {
        current->ShiftTo(next);
    }
}

void StateManager::DeclareTransitions() {
    // In the order the table is declared: a > b lets a shift to b, a < b lets b shift to a.
    struct Declaration {
        State* a;
        bool greater;
        State* b;
    };
    const Declaration table[] = {
        {&Init, true, &Title},           {&Title, true, &SkinUI},       {&Title, false, &SkinUI},
        {&Title, true, &SettingUI},      {&Title, false, &SettingUI},   {&Title, true, &StatisticsUI},
        {&Title, false, &StatisticsUI},  {&Title, true, &TournamentUI}, {&Title, false, &TournamentUI},
        {&Title, true, &Matching},       {&TournamentUI, true, &Matching}, {&Matching, true, &CountDown},
        {&CountDown, true, &Game},       {&Game, true, &LosePlayer},    {&Game, true, &Success},
        {&LosePlayer, true, &Result},    {&Success, true, &Result},     {&Result, true, &RouletteUI},
        {&Result, true, &Back},          {&RouletteUI, true, &Back},    {&Back, true, &Title},
        {&TournamentUI, true, &RouletteUI},
    };
    for (const Declaration& d : table) {
        static_cast<void>(d.greater ? *d.a > *d.b : *d.a < *d.b);
    }
}

void StateManager::AwakeValidly() {
    current = &Init;  // entering Init fires nothing
    DeclareTransitions();
}

void StateManager::Start() {
    // The first entry into Title (the one that follows Init) adds the remote texts and asks for the installation
    // token.
    Title.OnStart().First().Subscribe([] { LangLocalizer::SetupRemoteConfigLocalizations(); }).AddTo(subscriptions);
    Title.OnStart().First().Subscribe([] { SettingManager::LogFirebaseInstanceID(); }).AddTo(subscriptions);

    LosePlayer.OnStart()
        .Delay(kLoseToResultSeconds)
        .Subscribe([] { StateManager::Instance().ShiftTo(Result); })
        .AddTo(subscriptions);

    Back.OnStart().Subscribe([] { StateManager::Instance().ShiftTo(Title); }).AddTo(subscriptions);

    // A win ends with the rating prompt once enough matches were played (the count includes the match just won).
    Success.OnEnd().Subscribe([] { OfferRating(); }).AddTo(subscriptions);
}

void StateManager::OfferRating() {
    // Without the score keeper and the settings there is no match to judge; creating them here would start them
    // in the middle of a shift.
    if (!ScoreManager::IsInstantiated() || !SettingManager::IsInstantiated()) {
        return;
    }
    const ScoreManager& score = ScoreManager::Instance();
    if (score.playerOrder == 1 && score.PlayCount() >= SettingManager::Instance().PlayCountForFistRating()) {
        Corvane::Store::Rate::RateManager::Instance().ShowRateDialog();
    }
}

void StateManager::Update() {
    if (current) current->FireUpdate();
}

void StateManager::FixedUpdate() {
    if (current) current->FirePhysicsStep();
}

void StateManager::LateUpdate() {
    if (current) current->FireLateFrame();
}

void StateManager::OnDestroy() { subscriptions.Dispose(); }

void StateManager::ResetForTests() {
    for (State* s : {&Init, &Title, &SkinUI, &SettingUI, &StatisticsUI, &TournamentUI, &Matching, &CountDown, &Game,
                     &LosePlayer, &Success, &Result, &RouletteUI, &Back}) {
        s->streams = std::make_unique<State::Streams>();
        s->nextStates.clear();
    }
    current = nullptr;
}
