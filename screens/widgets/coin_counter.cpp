#include "screens/widgets/coin_counter.h"

#include <string>

#include "match/flow/paramater_manager.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"

void CoinCounter::Start() {
    Show(false);
    if (!ParamaterManager::Instance().UseNewUI()) {
        return;
    }
    using S = StateManager;
    auto on = [this](const engine::rx::Observable<engine::rx::Unit>& stream, bool visible) {
        stream.Subscribe([this, visible](engine::rx::Unit) { Show(visible); }).AddTo(subscriptions);
    };
    on(S::Title.OnStart(), false);
    on(S::Result.OnStart(), true);
    on(S::Result.OnEnd(), false);
    on(S::RouletteUI.OnStart(), true);
    on(S::RouletteUI.OnEnd(), false);
    on(S::SkinUI.OnStart(), true);
    on(S::SkinUI.OnEnd(), false);
}

void CoinCounter::Show(bool visible) {
    if (visible) {
        if (engine::Text* text = counter.Get()) {
            text->SetText(std::to_string(ScoreManager::Instance().CoinCount()));
        }
    }
    gameObject().SetActive(visible);
}
