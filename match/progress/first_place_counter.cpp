#include "match/progress/first_place_counter.h"

#include <string>

#include "engine/core/game_object.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"

void FirstPlaceCounter::Start() {
    engine::Ref<engine::GameObject> self(&gameObject());
    auto show = [self](bool visible) {
        return [self, visible] {
            if (self) self->SetActive(visible);
        };
    };
    for (StateManager::State* state : {&StateManager::TournamentUI, &StateManager::CountDown, &StateManager::SkinUI}) {
        state->OnStart().Subscribe(show(false)).AddTo(subscriptions);
    }
    for (StateManager::State* state : {&StateManager::TournamentUI, &StateManager::SkinUI}) {
        state->OnEnd().Subscribe(show(true)).AddTo(subscriptions);
    }
    for (StateManager::State* state : {&StateManager::Result, &StateManager::Title}) {
        state->OnStart().Subscribe(show(true)).AddTo(subscriptions);
    }
    ScoreManager::Instance()
        .OnUpdateTopCount()
        .Subscribe([this](int count) {
            if (firstPlaceCounter) firstPlaceCounter->SetText(std::to_string(count));
        })
        .AddTo(subscriptions);
}

void FirstPlaceCounter::OnDestroy() { subscriptions.Dispose(); }
