/*
 * Runs the bonus wheel from screen entry to reward. Start ties the object to the RouletteUI state,
 * and the end of Init builds the wheel. StartSpinRoulette clears the old reveal and calls
 * SpinRoulette, which draws the row first and then computes the angle that lands on it, so the
 * animation never decides the result. When the second tween completes, OnSpinEnd starts the reveal
 * and invokes the row's action. The spinning flag, set at the draw and cleared there, keeps spins
 * from overlapping.
 */
#include "progression/roulette/roulette_ui.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/random/random.h"
#include "engine/time/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "match/actors/ball_holder_controller.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "progression/roulette/roulette_part.h"
#include "services/ads/ad_controller.h"

namespace {

void SetActive(engine::Component* component, bool active) {
    if (component)
        component->gameObject().SetActive(active);
}

}  // namespace

void RouletteUI::Start() {
    gameObject().SetActive(false);
    if (rewardFullView)
        rewardFullView->rouletteParentUI = engine::Ref<RouletteUI>(this);
    LangLocalizer::AddActiveChangeListener(*this, [this] {
        if (textStartSpinButton)
            textStartSpinButton->SetText(LangLocalizer::Loc("roulette.startspin"));
        if (rewardFullView && rewardFullView->textReSpinButton) {
            rewardFullView->textReSpinButton->SetText(LangLocalizer::Loc("roulette.respin"));
        }
    });
    StateManager::RouletteUI.OnStart()
        .Subscribe([this] {
            gameObject().SetActive(true);
            if (RewardFullView* view = rewardFullView.Get()) {
                SetActive(view->EndButton.Get(), false);
                SetActive(view->ReSpinButton.Get(), false);
                SetActive(view->RewardViewBase.Get(), false);
            }
            // Kept hidden until StartButtonEntry has moved it below its place.
            SetActive(StartSpinButton.Get(), false);
            StartCoroutine(StartButtonEntry());
        })
        .AddTo(subscriptions);
    StateManager::RouletteUI.OnEnd().Subscribe([this] { gameObject().SetActive(false); }).AddTo(subscriptions);
    StateManager::RouletteUI.OnPhysicsStep()
        .Subscribe([this] {
            if (rewardFullView && rewardFullView->RewardViewLight) {
                rewardFullView->RewardViewLight->Rotate({0, 0, LightDegreesPerSecond * engine::Time::FixedDeltaTime()});
            }
        })
        .AddTo(subscriptions);
    StateManager::Init.OnEnd().Subscribe([this] { InitRouletteParts(); }).AddTo(subscriptions);

    if (StartSpinButton)
        StartSpinButton->onClick.AddListener([this] { StartSpinRoulette(); });
    if (rewardFullView && rewardFullView->ReSpinButton) {
        // The ad may finish after this object is gone, so the callback holds a Ref and tests it
        // instead of using this.
        engine::Ref<RouletteUI> self(this);
        rewardFullView->ReSpinButton->onClick.AddListener([self] {
            // A failed or cancelled ad leaves the reveal and its buttons as they are.
            AdController::Instance().ShowRewardBeforeSpineRoulette(
                [self] {
                    if (RouletteUI* live = self.Get())
                        live->StartSpinRoulette();
                },
                [] {});
        });
    }
}

// The state handlers capture this directly, so they must be dropped before the object goes.
void RouletteUI::OnDestroy() {
    subscriptions.Dispose();
}

const std::vector<RouletteUI::RewardData>& RouletteUI::Rewards() const {
    static const std::vector<RewardData> none;
    return _rewards ? *_rewards : none;
}

// A set _rewards also marks the wheel as built, which lets both the end of Init and each spin call
// this. It points at a member table, and drawn points into that table, so the rows must not be
// added, removed or moved afterwards.
void RouletteUI::InitRouletteParts() {
    if (_rewards)
        return;
    _rewards = SettingManager::Instance().ConfirmedResultReward() ? &rewardsForTest : &rewards;
    float sum = 0;
    for (RewardData& row : *_rewards) {
        // Shares of 0.5, 0.3 and 0.2 get starts of 0, 0.5 and 0.8. This runs before the check for
        // a wheel because the target angle needs the sums too.
        row.accumulationProb = sum;
        sum += row.probability;
    }
    if (!rouletteRotaterBase)
        return;
    for (const RewardData& row : *_rewards) {
        if (!row.PartBaseTemplate)
            continue;
        engine::GameObject& sector = engine::Instantiate(row.PartBaseTemplate, rouletteRotaterBase.Get());
        sector.SetActive(true);
        if (RoulettePart* part = sector.GetComponent<RoulettePart>())
            part->Set(row);
    }
    if (!roulettePartitionTemplate)
        return;
    for (const RewardData& row : *_rewards) {
        engine::GameObject& divider = engine::Instantiate(roulettePartitionTemplate, rouletteRotaterBase.Get());
        divider.SetActive(true);
        // Each divider sits where its row's sector begins: a start of 0.5 turns it to -180
        // degrees.
        divider.transform().SetLocalEulerAngles({0, 0, -360 * row.accumulationProb});
    }
}

// With shares 0.5, 0.3 and 0.2, p = 0.5 draws row 0 and p = 0.6 draws row 1. The final return
// covers sums that fall short of p; an empty table also gives 0, so callers must check for that
// before indexing.
size_t RouletteUI::DrawIndex(const std::vector<RewardData>& table, float p) {
    float sum = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        sum += table[i].probability;
        if (p <= sum)
            return i;
    }
    return 0;
}

engine::Routine RouletteUI::StartButtonEntry() {
    co_await engine::Seconds{ButtonEntryDelaySeconds};
    if (!StartSpinButton)
        co_return;
    engine::Transform& button = StartSpinButton->transform();
    engine::tween::Kill(button);
    // Shifted down by the same distance that the relative tween then climbs, so the button ends at
    // the place it had before.
    engine::Vector3 at = button.localPosition();
    at.y -= ButtonEntryDistance;
    button.SetLocalPosition(at);
    StartSpinButton->gameObject().SetActive(true);
    engine::tween::LocalMoveY(button, ButtonEntryDistance, ButtonEntrySeconds)
        .SetRelative()
        .SetEase(engine::Ease::OutBack);
}

void RouletteUI::StartSpinRoulette() {
    // A tap while the wheel turns starts nothing: one spin, one reward.
    if (spinning)
        return;
    if (RewardFullView* view = rewardFullView.Get()) {
        // The routine was started on the view, so it is stopped there. Left running, it would pop
        // the reveal's buttons up in the middle of the new spin.
        if (buttonAnimationRoutine)
            view->StopCoroutine(buttonAnimationRoutine);
        buttonAnimationRoutine = {};
        SetActive(view->ReSpinButton.Get(), false);
        SetActive(view->EndButton.Get(), false);
        SetActive(view->RewardViewBase.Get(), false);
    }
    // True for the first spin after entry; on a re-spin the button is already inactive.
    if (StartSpinButton && StartSpinButton->gameObject().activeSelf()) {
        engine::Transform& button = StartSpinButton->transform();
        engine::Ref<engine::Button> ref = StartSpinButton;
        engine::tween::LocalMoveY(button, -ButtonExitDistance, ButtonExitSeconds)
            .SetRelative()
            .SetEase(engine::Ease::InBack)
            .OnComplete([ref] {
                engine::Button* live = ref.Get();
                if (!live)
                    return;
                engine::Vector3 at = live->transform().localPosition();
                // Undoes the exit move before hiding, so the next entry starts from the original
                // height and not 600 units lower.
                at.y += ButtonExitDistance;
                live->transform().SetLocalPosition(at);
                live->gameObject().SetActive(false);
            });
    }
    SpinRoulette();
}

// The angle is also kept in a field, so the tweens can count past 360 and still run when no wheel
// is set.
void RouletteUI::SetWheelAngle(float degrees) {
    wheelAngle = degrees;
    if (rouletteRotaterBase)
        rouletteRotaterBase->SetLocalEulerAngles({0, 0, degrees});
}

void RouletteUI::SpinRoulette() {
    InitRouletteParts();
    if (_rewards->empty())
        return;
    const RewardData& reward = (*_rewards)[DrawIndex(*_rewards, engine::Random::Value())];
    drawn = &reward;
    spinning = true;

    const int turns = engine::Random::Range(MinTurns, MaxTurns);
    const float f = StopMargin + (1 - 2 * StopMargin) * engine::Random::Value();
    // Sectors lie at negative angles, so a positive turn brings the drawn point round to zero. For
    // a start of 0.5, a share of 0.3, f = 0.5 and 12 turns this is 360 * 0.65 + 4320 = 4554
    // degrees.
    targetAngle = 360 * (reward.accumulationProb + f * reward.probability) + 360.0f * static_cast<float>(turns);

    float start = rouletteRotaterBase ? rouletteRotaterBase->localEulerAngles().z : wheelAngle;
    // Brought into 0 to 360, so 750 becomes 30 and -30 becomes 330. The target is absolute and at
    // least 12 turns, so the wheel always runs forward and its old angle doesn't shift the
    // landing.
    start = std::fmod(start, 360.0f);
    if (start < 0)
        start += 360;
    wheelAngle = start;

    engine::Ref<RouletteUI> self(this);
    auto get = [self] {
        RouletteUI* live = self.Get();
        return live ? live->wheelAngle : 0.0f;
    };
    auto set = [self](float a) {
        if (RouletteUI* live = self.Get())
            live->SetWheelAngle(a);
    };
    // For a target of 4554 the run-up reaches 1821.6 degrees. The second tween is delayed by
    // exactly the run-up time, so the two don't write the angle at once; a spin takes 8.4 s in
    // all.
    engine::tween::To<float>(get, set, RunUpShare * targetAngle, RunUpSeconds)
        .SetEase(engine::Ease::InQuad)
        .SetTarget(*this);
    engine::tween::To<float>(get, set, targetAngle, SlowDownSeconds)
        .SetDelay(RunUpSeconds)
        .SetEase(engine::Ease::OutExpo)
        .SetTarget(*this)
        .OnComplete([self] {
            if (RouletteUI* live = self.Get())
                live->OnSpinEnd();
        });
}

// The handle is stored so that the next spin can stop a reveal still in progress. The action runs
// even when there is no view to show it.
void RouletteUI::OnSpinEnd() {
    spinning = false;
    if (!drawn)
        return;
    if (RewardFullView* view = rewardFullView.Get()) {
        buttonAnimationRoutine = view->StartCoroutine(view->ShowButtonAnimation(*drawn));
    }
    drawn->action.Invoke();
}

void RouletteUI::RewardOfAddLife() {
    if (BallHolderController* human = player.Get())
        human->LifeCount += 1;
}

// The experience is credited even without a view; the stars run on the view, which owns their
// template.
void RouletteUI::RewardOfAddExp(float multiplier) {
    ScoreManager::Instance().AddExtExp(multiplier);
    if (RewardFullView* view = rewardFullView.Get())
        view->StartCoroutine(view->CollectingStarsAnimation());
}
