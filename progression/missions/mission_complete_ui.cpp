/*
 * Runs the mission panel over its rows and decides when the result screen may continue. Init hands
 * each row its slot from the mission manager, ShowTitle opens the panel as a list to look at, and
 * ShowResult starts the row timelines and then has the manager settle the missions. Each row
 * reports back through AnimationEnd. The continue buttons come from the last report when no
 * mission was completed, and otherwise from the end of a row's star flight.
 */
#include "progression/missions/mission_complete_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "progression/missions/mission_manager.h"
#include "screens/rank/rank_gauge.h"
#include "screens/result/result_ui.h"

namespace {

using Type = MissionObject::MissionType;

void SetActive(engine::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

}  // namespace

void MissionCompleteUI::Start() {
    gameObject().SetActive(false);
    if (NextButton) NextButton->onClick.AddListener([this] { OnClickNextButton(); });
    // Laying the rows out again at matching makes each one remember its progress at that moment,
    // which is where the result's count-up starts.
    StateManager::Matching.OnStart().Subscribe([this] { Init(); }).AddTo(subscriptions);
    LangLocalizer::AddActiveChangeListener(*this, [this] {
        if (textHeader) textHeader->SetText(LangLocalizer::Loc("mission.header"));
    });
    if (TapAreaButton) TapAreaButton->onClick.AddListener([this] { Hide(); });
}

void MissionCompleteUI::OnDestroy() {
    // The subscribed callback holds a raw pointer to this panel, so it must be gone before the
    // panel is.
    subscriptions.Dispose();
}

void MissionCompleteUI::Init() {
    if (!MissionManager::IsInstantiated()) return;
    const auto& slots = MissionManager::Instance().MissionList();
    for (int i = 0; i < RowCount; ++i) {
        MissionGauge* row = MissionGaugeList[static_cast<size_t>(i)].Get();
        Mission* mission = slots[static_cast<size_t>(i)].Get();
        // A missing row or slot is passed over, and the others keep their own index.
        if (row && mission) row->Init(*mission, i);
    }
}

void MissionCompleteUI::Hide() {
    for (const engine::Ref<MissionGauge>& row : MissionGaugeList) {
        // The countdown loop has no end of its own, so hiding has to stop it.
        if (MissionGauge* live = row.Get()) live->StopTimer();
    }
    gameObject().SetActive(false);
}

void MissionCompleteUI::ShowTitle() {
    if (MissionArea) MissionArea->SetLocalPosition(TitleAreaPosition);
    SetActive(BackgroundImage.Get(), true);
    SetActive(TapAreaButton.Get(), true);
    // On the title the next button closes the panel; on the result the screen's own continue buttons lead on.
    SetActive(NextButton.Get(), true);
    gameObject().SetActive(true);
    for (const engine::Ref<MissionGauge>& row : MissionGaugeList) {
        MissionGauge* live = row.Get();
        if (!live) continue;
        if (live->mission && live->mission->IsComplete()) live->SettingTimer();
        // Skipping is not offered from the title, even where the row's own status update had shown
        // the button.
        live->ShowSkipButton(false);
    }
}

void MissionCompleteUI::ShowPlayStart() {
    if (!ScoreManager::Instance().IsFirstPlay()) ShowTitle();
}

void MissionCompleteUI::ShowResult() {
    animationEndCount = 0;
    const bool lottery = SettingManager::Instance().EnableResultLottery();
    if (MissionArea) MissionArea->SetLocalPosition(lottery ? LotteryAreaPosition : ResultAreaPosition);
    SetActive(BackgroundImage.Get(), false);
    SetActive(TapAreaButton.Get(), false);
    SetActive(NextButton.Get(), false);
    gameObject().SetActive(true);
    for (int i = 0; i < RowCount; ++i) {
        if (MissionGauge* row = MissionGaugeList[static_cast<size_t>(i)].Get()) {
            // The rows must start before the completion check below: a row that finds its slot
            // complete takes the short path, so checking first would lose the count-up of a
            // mission completed by this match. The extra waits are 0, 0.5 and 1 second.
            row->UpdateStatusAnimation(RowStaggerSeconds * static_cast<float>(i));
        }
    }
    if (!MissionManager::IsInstantiated()) {
        animationCompleteCount = 0;
        return;
    }
    animationCompleteCount = MissionManager::Instance().CheckComplete();
    // Must follow the check, which marks the slots just completed so that this call leaves them in
    // place.
    MissionManager::Instance().CheckResetMission();
}

void MissionCompleteUI::UpdateGauge(int index, bool isComplete) {
    if (index < 0 || index >= RowCount || !MissionManager::IsInstantiated()) return;
    MissionGauge* row = MissionGaugeList[static_cast<size_t>(index)].Get();
    Mission* mission = MissionManager::Instance().MissionList()[static_cast<size_t>(index)].Get();
    if (row && mission) row->UpdateInit(*mission, isComplete);
}

void MissionCompleteUI::AnimationEnd() {
    ++animationEndCount;
    // Runs past the guard once, on the third report, and only if this result completed nothing;
    // otherwise the first star of a completed row brings the buttons.
    if (animationEndCount != RowCount || animationCompleteCount > 0) return;
    if (!RankGauge::IsInstantiated()) {
        ResultUIShowContinueButton();
        return;
    }
    engine::Ref<MissionCompleteUI> self(this);
    RankGauge::Instance().OnUpdateView(ScoreManager::Instance().Exp(), [self] {
        if (MissionCompleteUI* live = self.Get()) live->ResultUIShowContinueButton();
    });
}

void MissionCompleteUI::OnClickNextButton() {
    Hide();
    StateManager::Instance().ShiftTo(StateManager::Back);
}

void MissionCompleteUI::ResultUIShowContinueButton() {
    // The authored reference wins, and the search is the fallback.
    ResultUI* result = resultUI ? resultUI.Get() : ResultUI::Find();
    if (result) result->ShowNewUIContinueButton();
}

const engine::Sprite* MissionCompleteUI::GetMissionIcon(Type type) const {
    int at = -1;
    switch (type) {
        case Type::HitSnowBallPlayer:
        case Type::LargeSnowBall: at = 0; break;
        case Type::KillPlayer:
        case Type::OnePlayKillPlayer: at = 1; break;
        case Type::PlayGames:
        case Type::SkinGet:
        case Type::RouletSpin:
        case Type::PlayLifeSaver: at = 2; break;
        case Type::FirstPlace:
        case Type::FirstPlaceBronze: at = 3; break;
        case Type::RunLength: at = 4; break;
    }
    // A type without an icon, or an icon list that is too short, gives null instead of an
    // out-of-range read.
    if (at < 0 || static_cast<size_t>(at) >= MissionIconList.size()) return nullptr;
    return MissionIconList[static_cast<size_t>(at)];
}
