#include "match/flow/state_manager.h"

#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"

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
    Init > Title;
    Title > SkinUI, Title < SkinUI;
    Title > SettingUI, Title < SettingUI;
    Title > StatisticsUI, Title < StatisticsUI;
    Title > TournamentUI, Title < TournamentUI;
    Title > Matching;
    TournamentUI > Matching;
    Matching > CountDown;
    CountDown > Game;
    Game > LosePlayer;
    Game > Success;
    LosePlayer > Result;
    Success > Result;
    Result > RouletteUI;
    Result > Back;
    RouletteUI > Back;
    Back > Title;
    TournamentUI > RouletteUI;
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

    // The end of Success opens the rating prompt after enough plays; it subscribes here once the score keeper and
    // the rating service stand.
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
