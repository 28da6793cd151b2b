/*
 * Drives the tournament screen from the state TournamentUI: the state's start event opens the
 * screen and its end event closes it. What is shown is read from TournamentManager at each
 * opening, so the screen keeps no copy of the round or the reward. Open either shows the
 * invitation to play or starts a once-a-second coroutine, which writes the time left and also
 * polls the manager for a change of state. Start has to run first, since it connects the events
 * and clicks to these methods.
 */
#include "progression/tournament/tournament_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/time/date_time.h"
#include "match/actors/model.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/state_manager.h"
#include "screens/title/title_ui.h"
#include "services/ads/ad_controller.h"

namespace {

using S = StateManager;

TournamentManager& Tournament() {
    return TournamentManager::Instance();
}

void SetActive(const engine::Component* component, bool active) {
    if (component) {
        component->gameObject().SetActive(active);
    }
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

// Round 1 and not finished gives true; round 2, or round 1 already finished, gives false and so
// gets a countdown.
bool OpenAndNotStarted(const TournamentManager& tournament) {
    return tournament.currentRound == 1 && !tournament.isFinished;
}

}  // namespace

void TournamentUI::Start() {
    gameObject().SetActive(false);
    ApplyLanguage();
    LangLocalizer::AddActiveChangeListener(*this, [this] { ApplyLanguage(); });
    // The callbacks capture this, so they are tied to subscriptions, which OnDestroy disposes of.
    S::TournamentUI.OnStart().Subscribe([this] { Open(); }).AddTo(subscriptions);
    S::TournamentUI.OnEnd().Subscribe([this] { Close(); }).AddTo(subscriptions);
    if (StartButton) {
        StartButton->onClick.AddListener([this] { OnClickStart(); });
    }
    if (ReStartButton) {
        ReStartButton->onClick.AddListener([this] { OnClickReStart(); });
    }
    if (GetRewardButton) {
        GetRewardButton->onClick.AddListener([this] { OnClickGetReward(); });
    }
    if (CloseButton) {
        // The click just asks for the title state. Hiding is left to the state's end event, so the
        // screen closes the same way whatever ends the state.
        CloseButton->onClick.AddListener([] { S::Instance().ShiftTo(S::Title); });
    }
}

void TournamentUI::OnDestroy() {
    subscriptions.Dispose();
}

void TournamentUI::ApplyLanguage() {
    SetText(textRound1.Get(), LangLocalizer::Loc("tournament.roundx", "1"));
    SetText(textRound2.Get(), LangLocalizer::Loc("tournament.roundx", "2"));
    SetText(textQuaterFinal.Get(), LangLocalizer::Loc("tournament.quaterfinal"));
    SetText(textSemiFinal.Get(), LangLocalizer::Loc("tournament.semifinal"));
    SetText(textFinal.Get(), LangLocalizer::Loc("tournament.final"));
    SetText(textPrize.Get(), LangLocalizer::Loc("tournament.prize") + " : ");
    SetText(textClaim.Get(), LangLocalizer::Loc("tournament.claim"));
    SetText(textStartButton.Get(), LangLocalizer::Loc("tournament.start"));
    SetText(textReStartButton.Get(), LangLocalizer::Loc("tournament.challengeagain"));
    SetText(textCloseButton.Get(), LangLocalizer::Loc("tournament.close"));
}

void TournamentUI::OnClickStart() {
    TitleUI::Instance().OnClickStartButton();
    Tournament().StartBattle();
}

void TournamentUI::OnClickReStart() {
    // The ad may finish after this screen has been destroyed, so the callback holds a Ref and
    // looks the object up again instead of capturing this.
    engine::Ref<TournamentUI> self(this);
    AdController::Instance().ShowRewardWhenRestartTournament(
        [self] {
            TournamentManager& tournament = Tournament();
            // The manager is reset and saved whether or not the screen still exists; only the
            // repaint depends on it. Round 1 and not finished is what OpenAndNotStarted tests, so
            // the Open below shows the invitation and stops a running countdown.
            tournament.isFinished = false;
            tournament.isStillGetReward = false;
            tournament.currentRound = 1;
            tournament.SaveSetting();
            if (TournamentUI* live = self.Get()) {
                live->Open();
            }
        },
        [] {});
}

void TournamentUI::OnClickGetReward() {
    TournamentManager& tournament = Tournament();
    // One claim per won tournament: the button is gone once it is made.
    if (!tournament.isVictoryTournament() || tournament.isStillGetReward) {
        return;
    }
    tournament.GetReward();
    // The flag is read again after the claim, so the button follows what GetReward left there.
    SetActive(GetRewardButton.Get(), !tournament.isStillGetReward);
}

// Can run on a screen that is already open, as after a restart, so its steps set their state
// outright.
void TournamentUI::Open() {
    gameObject().SetActive(true);
    TournamentManager& tournament = Tournament();
    if (OpenAndNotStarted(tournament)) {
        ShowCanPlay();
    } else if (!timerRoutine) {
        StartTimer();
    }
    // Painted after StartTimer, because the first tick calls CheckState and the panels should show
    // the result.
    UpdateStatus();

    if (engine::Transform* anchor = RewardAnchor.Get()) {
        // The model goes at the end of the frame: every one there, so a second opening in a frame leaves one.
        for (int i = 0; i < anchor->childCount(); ++i) {
            engine::Destroy(&anchor->GetChild(i)->gameObject());
        }
        if (tournament.HasSpecialRewardLeft()) {
            // The index is used without a check of its own and relies on HasSpecialRewardLeft
            // having returned true.
            const auto& prize = tournament.SpecialRewards[static_cast<size_t>(tournament.specialRewardClearedIndex)];
            if (prize) {
                if (Model* model = SkinData::Instantiate(prize->GetSkinTemplate(), anchor)) {
                    engine::Transform& shown = model->transform();
                    // The pose is set after parenting, so it is relative to the anchor and
                    // replaces whatever the template brought along.
                    shown.SetLocalEulerAngles(RewardEuler);
                    shown.SetLocalScale(engine::Vector3(RewardScale));
                    shown.SetLocalPosition(engine::Vector3(0));
                }
            }
        }
    }
    if (NormalReward) {
        // The normal reward and the special prize exclude each other.
        NormalReward->SetActive(!tournament.HasSpecialRewardLeft());
    }
    if (EffectButton* claim = GetRewardButton.Get()) {
        // The button is visible before a victory too, in its disabled colours; OnClickGetReward
        // ignores clicks until the tournament is won.
        claim->gameObject().SetActive(!tournament.isStillGetReward);
        if (tournament.isVictoryTournament()) {
            claim->SetColor(ActiveClaimButtonColorBase, ActiveClaimButtonColorCap);
        } else {
            claim->SetColor(DisableClaimButtonColorBase, DisableClaimButtonColorCap);
        }
    }
}

void TournamentUI::Close() {
    gameObject().SetActive(false);
    StopTimer();
}

void TournamentUI::UpdateStatus() {
    const TournamentManager& tournament = Tournament();
    engine::Log::Info(engine::Format("tournament finished: {0}", tournament.isFinished ? "True" : "False"));
    SetActive(StartButton.Get(), !tournament.isFinished);
    SetActive(ReStartButton.Get(), tournament.isFinished);
    const int current = tournament.currentRound;
    // Rounds count from 1 and the arrays from 0. With currentRound 3, panels 1 and 2 are cleared
    // with a check, 3 is active without a mark, and 4 and 5 are locked.
    for (int r = 1; r <= TournamentManager::RoundCount; ++r) {
        const size_t i = static_cast<size_t>(r - 1);
        engine::Image* panel = RoundPanels[i].Get();
        engine::Image* checker = RoundCheckers[i].Get();
        if (r < current) {
            if (panel) {
                // The final gets its cleared colour only when currentRound has gone past
                // RoundCount.
                panel->SetColor(r == TournamentManager::RoundCount ? ClearedFinalPanelColor : ClearedPanelColor);
            }
            if (checker) {
                checker->gameObject().SetActive(true);
                checker->SetSprite(spriteCheck);
            }
        } else if (r == current) {
            if (panel) {
                // The round in which a tournament ended is drawn as disabled, since it can't be
                // played.
                panel->SetColor(tournament.isFinished ? DisablePanelColor : ActivePanelColor);
            }
            SetActive(checker, false);
        } else {
            if (panel) {
                panel->SetColor(DisablePanelColor);
            }
            if (checker) {
                checker->gameObject().SetActive(true);
                checker->SetSprite(spriteLocker);
            }
        }
    }
    for (size_t i = 0; i < RoundArrows.size(); ++i) {
        if (engine::Image* arrow = RoundArrows[i].Get()) {
            // Arrow i leaves the panel of round i + 1 and lights once that round is passed: with
            // currentRound 3, arrows 0 and 1 are lit.
            arrow->SetColor(static_cast<int>(i) < current - 1 ? ActiveArrowColor : DisablePanelColor);
        }
    }
}

void TournamentUI::StartTimer() {
    // The first tick runs inside the start and may already end the countdown.
    timerEnded = false;
    const engine::RoutineHandle started = StartCoroutine(TimerUpdater());
    // A countdown that ended in its first tick must not leave its handle here, or Open and
    // TimerRunning would take it for a running one.
    timerRoutine = timerEnded ? engine::RoutineHandle{} : started;
}

void TournamentUI::StopTimer() {
    if (timerRoutine) {
        StopCoroutine(timerRoutine);
    }
    // Cleared as well as stopped, because Open starts a countdown only when the handle is empty.
    timerRoutine = {};
}

void TournamentUI::ShowCanPlay() {
    SetText(timer.Get(), LangLocalizer::Loc("tournament.canplay"));
    // Without the stop, the next tick would write the time left over the invitation.
    StopTimer();
}

engine::Routine TournamentUI::TimerUpdater() {
    while (true) {
        TournamentManager& tournament = Tournament();
        const engine::DateTime now = engine::Clock::Now();
        const std::string left = TitleUI::TournamentTimerText(now, tournament.isFinished, tournament.FinishTime());
        SetText(timer.Get(), tournament.isFinished ? LangLocalizer::Loc("tournament.next") + " : " + left : left);
        // Checked after the text is written, so that the invitation below can replace the time
        // within the same pass.
        if (tournament.CheckState()) {
            UpdateStatus();
            // The day ended while the screen was open: the new tournament waits for its start, with no countdown.
            if (OpenAndNotStarted(tournament)) {
                SetText(timer.Get(), LangLocalizer::Loc("tournament.canplay"));
                // The routine is ending itself, so it clears the handle instead of stopping it.
                // The flag covers the first tick, when StartTimer has not stored the handle yet.
                timerRoutine = {};
                timerEnded = true;
                co_return;
            }
        }
        co_await engine::SecondsRealtime{TimerSeconds};
    }
}
