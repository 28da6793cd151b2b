/*
 * Draws one mission row and plays its animations. Init binds the row to a slot and UpdateStatus
 * writes the slot's present state, keeping the shown progress in beforeValue. On the result,
 * UpdateStatusAnimation counts from that value to the new one, marks a reached mission, flies its
 * stars and reports to the panel. A skip goes from the rewarded ad through the mission manager and
 * the panel back to UpdateInit, which flips the row over to the new mission. Delayed steps hold
 * references and check them, because the row may be gone by the time they run.
 */
#include "progression/missions/mission_gauge.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/time/date_time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/shadow.h"
#include "engine/ui/ui_tweens.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "match/progress/score_manager.h"
#include "progression/missions/mission_complete_ui.h"
#include "progression/missions/mission_manager.h"
#include "screens/rank/rank_gauge.h"
#include "screens/rank/star_animation.h"
#include "services/ads/ad_controller.h"

namespace {

using engine::Vector3;

// The share of the target at which the result shows a row as reached: at its target only, never short of it.
float Ratio(const Mission& m) {
    const int target = m.missionObject ? m.missionObject->targetValue : 0;
    // A missing mission or a target of 0 gives an empty gauge instead of a division by zero; 7 of
    // 10 gives 0.7.
    return target > 0 ? static_cast<float>(m.value) / static_cast<float>(target) : 0.0f;
}
int Target(const Mission& m) { return m.missionObject ? m.missionObject->targetValue : 0; }
bool Reached(const Mission& m) { return m.missionObject && m.value >= m.missionObject->targetValue; }

}  // namespace

std::string MissionGauge::CountText(int value, int target) {
    return " (" + std::to_string(value) + "/" + std::to_string(target) + ")";
}

std::string MissionGauge::LimitText(const engine::DateTime& now) {
    // At 21:30:00 the next midnight is 2 hours 30 minutes away, so the text ends in 02:30:00.
    const engine::DateTime midnight = now.Date() + engine::TimeSpan::FromDays(1);
    return LangLocalizer::Loc("mission.limit") + (midnight - now).Duration().ToString(TimerFormat);
}

void MissionGauge::Init(Mission& m, int i) {
    mission = &m;
    index = i;
    // Init runs again at each matching start, so the listeners are added on the first call only;
    // otherwise one click would ask for several ads.
    if (!skipBound) {
        if (SkipButton) SkipButton->onClick.AddListener([this] { OnClickSkip(); });
        LangLocalizer::AddActiveChangeListener(*this, [this] { ApplyLanguage(); });
        skipBound = true;
    }
    // The lottery layout restyles the gauge; nothing here restores the authored look if the
    // setting is turned off later.
    if (SettingManager::Instance().EnableResultLottery() && GaugeImage) {
        if (MissionCompleteUI::IsInstantiated()) GaugeImage->SetSprite(MissionCompleteUI::Instance().gaugeSprite);
        if (ColorBackground) GaugeImage->SetColor(ColorBackground->color());
        if (GaugeText) {
            GaugeText->SetColor(engine::Color::White());
            for (engine::Outline* outline : GaugeText->gameObject().GetComponents<engine::Outline>()) {
                outline->SetEnabled(false);
            }
        }
    }
    UpdateStatus();
}

// Writes the whole row from its slot and resets the flags that ApplyLanguage relies on, so both
// must change together. A row without a mission keeps what it shows.
void MissionGauge::UpdateStatus() {
    Mission* m = mission.Get();
    if (!m || !m->missionObject) return;
    if (MissionIcon && MissionCompleteUI::IsInstantiated()) {
        MissionIcon->SetSprite(MissionCompleteUI::Instance().GetMissionIcon(m->missionObject->missionType));
    }
    if (GaugeImage) GaugeImage->SetFillAmount(Ratio(*m));
    if (MissionText) MissionText->SetText(m->GetDescription());
    showsLimit = false;
    showsComplete = m->IsComplete();
    if (GaugeText) {
        GaugeText->SetText(showsComplete ? LangLocalizer::Loc("mission.complete") : CountText(m->value, Target(*m)));
    }
    if (StarValueText) StarValueText->SetText(std::to_string(m->missionObject->rewardScore));
    // The next result timeline counts up from this number.
    beforeValue = m->value;
    showsNext = false;
    if (TextSkipButton) TextSkipButton->SetText(SkipText);
    ShowSkipButton(ScoreManager::Instance().PlayCount() > SkipHiddenUpToPlays);
}

void MissionGauge::ApplyLanguage() {
    Mission* m = mission.Get();
    if (!m || !m->missionObject) return;
    // The flags pick the text, so a language change during a countdown rewrites the countdown and
    // not the description.
    if (MissionText) MissionText->SetText(showsLimit ? LimitText(engine::Clock::Now()) : m->GetDescription());
    if (GaugeText && showsComplete) GaugeText->SetText(LangLocalizer::Loc("mission.complete"));
    if (TextSkipButton && showsNext) TextSkipButton->SetText(LangLocalizer::Loc("tournament.next"));
}

void MissionGauge::ShowSkipButton(bool show) {
    if (SkipButton) SkipButton->gameObject().SetActive(show);
}

void MissionGauge::SetSkipButtonColor(bool complete) {
    if (SkipButtonBackground) SkipButtonBackground->SetColor(complete ? CompleteBackground : SkipBackground);
    if (SkipButtonCap) SkipButtonCap->SetColor(complete ? CompleteCap : SkipCap);
}

void MissionGauge::UpdateStatusAnimation(float waitTime) {
    SetSkipButtonColor(false);
    Mission* m = mission.Get();
    if (!m || !m->missionObject) {
        // A row with nothing to play must still report, because the panel waits for the reports of
        // all its rows.
        engine::tween::DelayedCall(AlreadyCompleteSeconds, [] {
            if (MissionCompleteUI::IsInstantiated()) MissionCompleteUI::Instance().AnimationEnd();
        });
        return;
    }
    engine::Ref<MissionGauge> self(this);
    // Complete here means completed before this result, since the panel starts the rows before it
    // checks for completion. Such a row shows its countdown and skips the count-up and the stars.
    if (m->IsComplete()) {
        showsNext = true;
        if (TextSkipButton) TextSkipButton->SetText(LangLocalizer::Loc("tournament.next"));
        SetSkipButtonColor(true);
        SettingTimer();
        engine::tween::DelayedCall(AlreadyCompleteSeconds, [] {
            if (MissionCompleteUI::IsInstantiated()) MissionCompleteUI::Instance().AnimationEnd();
        }).SetTarget(gameObject());
        return;
    }
    // The timeline reads the slot when it plays: the completion check runs right after it is built.
    const int from = beforeValue;
    auto counter = std::make_shared<int>(from);
    engine::Sequence sequence = engine::Sequence::Create();
    sequence.SetTarget(gameObject());
    // With the stagger, the third row starts counting after 0.5 + 1.0 = 1.5 seconds.
    sequence.AppendInterval(FirstWaitSeconds + waitTime);
    sequence.AppendCallback([self, counter, from] {
        MissionGauge* row = self.Get();
        Mission* slot = row ? row->mission.Get() : nullptr;
        if (!slot) return;
        const int target = Target(*slot);
        // The number stops at the target: a value of 12 with a target of 10 counts up to 10.
        const int to = std::min(slot->value, target);
        if (row->GaugeImage) {
            engine::tween::FillAmount(*row->GaugeImage, Ratio(*slot), CountSeconds)
                .SetEase(engine::Ease::InQuart)
                .SetTarget(row->gameObject());
        }
        engine::tween::Int(from, to, CountSeconds, [self, counter, target](int v) {
            *counter = v;
            if (MissionGauge* live = self.Get()) {
                live->showsComplete = false;
                if (live->GaugeText) live->GaugeText->SetText(CountText(v, target));
            }
        })
            .SetEase(engine::Ease::InQuart)
            .SetTarget(row->gameObject());
    });
    // The tweens started above run beside the sequence, so this wait covers their 1 second and
    // adds the half-second pause.
    sequence.AppendInterval(CountSeconds + AfterCountSeconds);
    sequence.AppendCallback([self, counter] {
        MissionGauge* row = self.Get();
        Mission* slot = row ? row->mission.Get() : nullptr;
        if (row && slot) {
            const int target = Target(*slot);
            *counter = std::min(slot->value, target);
            row->showsComplete = false;
            // Writes the final number outright, so the row ends on it whatever the last tween step
            // showed.
            if (row->GaugeText) row->GaugeText->SetText(CountText(*counter, target));
            // Compares the progress itself and not the slot's complete flag. An unreached row
            // skips this block but still reports below.
            if (Reached(*slot)) {
                row->showsComplete = true;
                row->showsNext = true;
                if (row->GaugeText) row->GaugeText->SetText(LangLocalizer::Loc("mission.complete"));
                if (row->TextSkipButton) row->TextSkipButton->SetText(LangLocalizer::Loc("tournament.next"));
                row->SetSkipButtonColor(true);
                if (engine::Image* back = row->BackgroundImage.Get()) {
                    engine::Sequence::Create()
                        .Append(engine::tween::Scale(back->transform(), PopScale, PopSeconds))
                        .Append(engine::tween::Scale(back->transform(), 1, PopSeconds));
                }
                row->StartStarFlight();
            }
        }
        // Reported even when the row or slot is gone, otherwise the panel's count would stay
        // short.
        if (MissionCompleteUI::IsInstantiated()) MissionCompleteUI::Instance().AnimationEnd();
    });
}

void MissionGauge::StartStarFlight() {
    StartCoroutine(CollectingStarsAnimation());
}

// Adds up local positions from the star text through the row and up to two parents, to get a point
// the star can use under the panel. Rotation and scale are left out, so the sum holds only while
// those levels are unrotated and at scale 1.
Vector3 MissionGauge::StarStart() const {
    Vector3 start = transform().localPosition();
    if (engine::Transform* parent = transform().parent()) {
        start += parent->localPosition();
        if (engine::Transform* grand = parent->parent()) start += grand->localPosition();
    }
    if (StarValueText) start += StarValueText->transform().localPosition();
    return start;
}

engine::Routine MissionGauge::CollectingStarsAnimation() {
    // The goal is read before the wait and the start after it, so the stars leave from where the
    // row stands once the delay is over.
    const Vector3 goal = RankGauge::IsInstantiated() ? RankGauge::Instance().transform().localPosition() : Vector3(0);
    co_await engine::Seconds{StarDelaySeconds};
    if (!MissionCompleteUI::IsInstantiated()) co_return;
    MissionCompleteUI& panel = MissionCompleteUI::Instance();
    const Vector3 start = StarStart();
    // The captured references point to locals of this coroutine, which live on across its waits;
    // the lambda must not outlive it.
    auto launch = [&panel, &start, &goal](bool first) {
        if (!panel.ExpStarTemplate) return;
        engine::GameObject& object = engine::Instantiate(panel.ExpStarTemplate, &panel.transform());
        object.SetActive(true);
        StarAnimation* star = object.GetComponent<StarAnimation>();
        if (!star) return;
        // Only the first star carries the follow-up, so the rank gauge is updated once per flight,
        // and the continue buttons wait for that update.
        if (first) {
            engine::Ref<MissionCompleteUI> owner(&panel);
            star->OnComplete.AddListener([owner] {
                auto show = [owner] {
                    if (MissionCompleteUI* live = owner.Get()) live->ResultUIShowContinueButton();
                };
                if (RankGauge::IsInstantiated()) {
                    RankGauge::Instance().OnUpdateView(ScoreManager::Instance().Exp(), show);
                } else {
                    show();
                }
            });
        }
        star->PlayLocal(start, goal);
    };
    launch(true);
    // One star has already left, so an experience of 5 sends 4 more and 50 sends the limit of 30.
    // At 0 the lower bound keeps the count from going negative.
    const int more = std::clamp(ScoreManager::Instance().currentExp - 1, 0, MaxExtraStars);
    for (int i = 0; i < more; ++i) {
        co_await engine::NextFrame{};
        launch(false);
    }
    if (starEndCallback) {
        // Taken out of the member before the call, so it runs once and may itself set a new
        // callback.
        std::function<void()> callback = std::move(starEndCallback);
        starEndCallback = {};
        callback();
    }
}

void MissionGauge::SettingTimer() {
    // Stopping the old loop first keeps the row at one countdown, however often this is called.
    StopTimer();
    timerRoutine = StartCoroutine(TimerUpdater());
}

void MissionGauge::StopTimer() {
    if (timerRoutine) StopCoroutine(timerRoutine);
    timerRoutine = {};
}

engine::Routine MissionGauge::TimerUpdater() {
    for (;;) {
        Mission* m = mission.Get();
        // The loop keeps running while the slot is not complete but writes nothing, so it cannot
        // overwrite the description of a new mission.
        if (m && m->IsComplete() && MissionText) {
            showsLimit = true;
            MissionText->SetText(LimitText(engine::Clock::Now()));
        }
        // Real time keeps the countdown in step with the clock even when game time is scaled or
        // paused.
        co_await engine::SecondsRealtime{1};
    }
}

void MissionGauge::OnClickSkip() {
    if (!AdController::IsInstantiated()) return;
    engine::Ref<MissionGauge> self(this);
    // The second callback ignores whatever it is given, so the slot changes only through the
    // first.
    AdController::Instance().ShowRewardSkipMission(
        [self] {
            MissionGauge* row = self.Get();
            Mission* slot = row ? row->mission.Get() : nullptr;
            if (!row || !slot || !MissionManager::IsInstantiated()) return;
            // Must be read before the reset, which puts a new mission in the slot and evaluates
            // its completion afresh.
            const bool wasComplete = slot->IsComplete();
            MissionManager::Instance().RewardResetMission(row->index);
            if (MissionCompleteUI::IsInstantiated()) MissionCompleteUI::Instance().UpdateGauge(row->index, wasComplete);
        },
        [](auto&&...) {});
}

// A slot that was complete flips at once, since its reward was paid earlier. Otherwise the skip
// has just paid the reward, so the stars fly first and the flip waits in starEndCallback until the
// last of them is launched.
void MissionGauge::UpdateInit(Mission& m, bool isComplete) {
    if (isComplete) {
        mission = &m;
        UpdateMissionAnimation();
        return;
    }
    engine::Ref<MissionGauge> self(this);
    engine::Ref<Mission> next(&m);
    starEndCallback = [self, next] {
        MissionGauge* row = self.Get();
        if (!row) return;
        row->mission = next;
        row->UpdateMissionAnimation();
    };
    StartStarFlight();
}

// Swaps the content while the row stands edge-on. It turns from 0 to 90 degrees, jumps to -90,
// takes the new texts there and turns on to 0, so the change is not seen and the turn seems to
// continue in one direction.
void MissionGauge::UpdateMissionAnimation() {
    ShowSkipButton(false);
    engine::Ref<MissionGauge> self(this);
    engine::tween::LocalRotate(transform(), Vector3(0, 90, 0), FlipOutSeconds)
        .SetEase(engine::Ease::InQuart)
        .OnComplete([self] {
            MissionGauge* row = self.Get();
            if (!row) return;
            row->transform().SetLocalEulerAngles(Vector3(0, -90, 0));
            row->UpdateStatus();
            // UpdateStatus may have shown the button again, and it must stay hidden until the row
            // faces the player, or a second skip could start during the flip.
            row->ShowSkipButton(false);
            engine::tween::LocalRotate(row->transform(), Vector3(0, 0, 0), FlipInSeconds)
                .SetEase(engine::Ease::Linear)
                .OnComplete([self] {
                    if (MissionGauge* live = self.Get()) {
                        live->SetSkipButtonColor(false);
                        live->ShowSkipButton(true);
                    }
                });
        });
}
