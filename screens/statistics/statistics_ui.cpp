/*
 * Builds a row per statistic and slides the panel in and out with the screen's state. Start pairs
 * each label key with a function that reads the value, and Refresh later runs those functions, so
 * a row changes on screen only at a Refresh: once in Start and again at each Open. The object is
 * inactive while hidden, and the state subscriptions made in Start are what bring it back.
 */
#include "screens/statistics/statistics_ui.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/state_manager.h"
#include "engine/text/number_text.h"
#include "match/progress/score_manager.h"
#include "screens/rank/rank_icons.h"

namespace {

ScoreManager& Score() { return ScoreManager::Instance(); }

}  // namespace

void StatisticsUI::Start() {
    gameObject().SetActive(false);
    if (Base) {
        engine::Vector3 at = Base->localPosition();
        // The offset is added to the authored x, while Close aims at HiddenX itself. The two
        // hidden places agree for a panel authored at x = 0: 0 + 800 = 800.
        Base->SetLocalPosition({at.x + HiddenX, at.y, at.z});
    }
    StateManager::StatisticsUI.OnStart().Subscribe([this] { Open(); }).AddTo(subscriptions);
    StateManager::StatisticsUI.OnEnd().Subscribe([this] { Close(); }).AddTo(subscriptions);

    // The order of these calls is the order of the rows.
    AddElement("common.rankdef", [] { return RankIcons::Instance().MakeRankName(Score().Rank()); });
    AddElement("statistics.playcount", [] { return std::to_string(Score().PlayCount()); });
    AddElement("statistics.bestorder", [] { return std::to_string(Score().BestOrder); });
    AddElement("statistics.victory", [] { return std::to_string(Score().TopCount()); });
    AddElement("statistics.exp", [] { return std::to_string(Score().Exp()); });
    AddElement("statistics.totalkill", [] { return std::to_string(Score().TotalKillCount()); });
    AddElement("statistics.killperone", [] { return std::to_string(Score().MaxKillPer1Game()); });
    AddElement("statistics.maxballsize", [] { return std::string("x").append(engine::FormatTenths(Score().MaxSnowballSizeRate())); });
    AddElement("statistics.totalrunlength", [] { return engine::FormatTenths(Score().TotalRunLength()) + "m"; });
    AddElement("statistics.maxblowdistance", [] { return engine::FormatTenths(Score().MaxBlowDistance()) + "m"; });
    AddElement("statistics.totalblowdistance", [] { return engine::FormatTenths(Score().TotalBlowDistance()) + "m"; });
    Refresh();

    for (auto* button : {BackButton.Get(), BackButtonPanel.Get()}) {
        if (button) button->onClick.AddListener([] { StateManager::Instance().ShiftTo(StateManager::Title); });
    }
}

void StatisticsUI::OnDestroy() { subscriptions.Dispose(); }

void StatisticsUI::AddElement(std::string langKey, std::function<std::string()> getValue) {
    engine::Ref<StatisticsElement> row;
    if (elementTemplate) {
        engine::GameObject& object = engine::Instantiate(elementTemplate, elementBase.Get());
        row = engine::Ref<StatisticsElement>(object.GetComponent<StatisticsElement>());
    }
    // Without a template the entry is still stored, with an empty row that Refresh passes over.
    elements.emplace_back(std::move(langKey), std::move(getValue), row);
}

void StatisticsUI::Refresh() {
    for (const elementData& element : elements) {
        if (StatisticsElement* row = element.uiInstance.Get()) {
            row->UpdateStatus(LangLocalizer::Loc(element.langKey), element.getValue());
        }
    }
}

// Each slide stops the one before and aims at a rest position, so opening and closing quickly never leaves the
// panel between them.
void StatisticsUI::Open() {
    gameObject().SetActive(true);
    Refresh();
    if (!Base) return;
    // The old tween must go first, or a closing slide could still finish and hide the screen just
    // opened.
    engine::tween::Kill(*Base);
    engine::tween::LocalMoveX(*Base, ShownX, MoveSeconds).SetEase(engine::Ease::OutBack);
}

void StatisticsUI::Close() {
    if (!Base) {
        gameObject().SetActive(false);
        return;
    }
    engine::tween::Kill(*Base);
    engine::Ref<StatisticsUI> self(this);
    // The object stays active until the slide ends, since hiding it now would cut the movement
    // off. The reference is checked then because the screen may be gone.
    engine::tween::LocalMoveX(*Base, HiddenX, MoveSeconds).SetEase(engine::Ease::InBack).OnComplete([self] {
        if (StatisticsUI* live = self.Get()) live->gameObject().SetActive(false);
    });
}
