/*
 * Plays the reveal of a won row and the flight of experience stars. ShowButtonAnimation is a timed
 * routine: it springs up the base and icon, waits, pops the re-spin button, waits again and pops
 * the end button, then has both possible owners drop their handle to it. RewardOfAddExp credits
 * the experience first and then starts CollectingStarsAnimation, so the gauge reads the new total
 * when the first star lands. Authored references are tested before use, so a view with parts left
 * out still runs.
 */
#include "progression/roulette/reward_full_view.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "progression/roulette/roulette_ui.h"
#include "screens/result/result_ui.h"
#include "screens/rank/rank_gauge.h"
#include "screens/rank/star_animation.h"

namespace {

std::string TextOf(const std::string& key) {
    return key.empty() ? std::string() : LangLocalizer::Loc(key);
}

// An earlier tween is killed first, or it would go on writing the scale. Scale 0 is set before
// activation so the button doesn't flash at full size.
void Pop(engine::Transform& transform, float seconds, bool outBack) {
    engine::tween::Kill(transform);
    transform.SetLocalScale(engine::Vector3(0));
    transform.gameObject().SetActive(true);
    engine::Tween grow = engine::tween::Scale(transform, 1, seconds);
    if (outBack)
        grow.SetEase(engine::Ease::OutBack);
}

}  // namespace

std::string RewardFullView::RewardName(const RewardData& row) {
    const std::string qualifier = TextOf(row.subText);
    return qualifier + (row.subText.empty() ? "" : " ") + TextOf(row.text);
}

void RewardFullView::Start() {
    LangLocalizer::AddActiveChangeListener(*this, [this] {
        if (textNoThanksButton)
            textNoThanksButton->SetText(LangLocalizer::Loc("roulette.nothanks"));
    });
    if (EndButton)
        EndButton->onClick.AddListener([] { StateManager::Instance().ShiftTo(StateManager::Back); });
}

// With the authored timings the re-spin button appears after 1.5 s and the end button at 2.5 s.
engine::Routine RewardFullView::ShowButtonAnimation(const RewardData& row) {
    // The row outlives the reveal: it belongs to the owner's authored table.
    const RewardData* shown = &row;
    if (RewardViewIcon) {
        RewardViewIcon->SetSprite(shown->icon);
        // Hidden until its own tween is set up below, so the new icon isn't seen at its old scale
        // when the base turns active.
        RewardViewIcon->gameObject().SetActive(false);
    }
    if (RewardViewName)
        RewardViewName->SetText(RewardName(*shown));
    if (RewardViewBase) {
        engine::Transform& base = *RewardViewBase;
        engine::tween::Kill(base);
        base.SetLocalScale(engine::Vector3(BaseFromScale));
        base.gameObject().SetActive(true);
        engine::tween::Scale(base, 1, BaseSeconds).SetEase(engine::Ease::OutElastic);
    }
    if (RewardViewIcon) {
        engine::Transform& icon = RewardViewIcon->transform();
        engine::tween::Kill(icon);
        icon.SetLocalScale(engine::Vector3(0));
        icon.gameObject().SetActive(true);
        engine::tween::Scale(icon, 1, IconSeconds).SetEase(engine::Ease::OutBack).SetDelay(IconDelaySeconds);
    }
    co_await engine::Seconds{ReSpinAfterSeconds};

    if (ReSpinButton)
        Pop(ReSpinButton->transform(), ButtonSeconds, true);
    co_await engine::Seconds{EndAfterSeconds};

    if (EndButton)
        Pop(EndButton->transform(), ButtonSeconds, false);
    // The routine is about to finish, so the owners forget their handles and won't try to stop a
    // finished routine later.
    if (RouletteUI* roulette = rouletteParentUI.Get())
        roulette->ResetButtonAnimationRoutine();
    if (ResultUI* result = resultParentUI.Get())
        result->ResetButtonAnimationRoutine();
}

void RewardFullView::RewardOfAddExp(float multiplier) {
    ScoreManager::Instance().AddExtExp(multiplier);
    StartCoroutine(CollectingStarsAnimation());
}

void RewardFullView::LaunchStar(const engine::Vector3& start, const engine::Vector3& goal, bool updatesGauge) {
    if (!ExpStarTemplate)
        return;
    engine::GameObject& object = engine::Instantiate(ExpStarTemplate, &transform());
    object.SetActive(true);
    StarAnimation* star = object.GetComponent<StarAnimation>();
    if (!star)
        return;
    if (updatesGauge) {
        // The gauge is looked up again on landing, since it may have gone during the flight.
        star->OnComplete.AddListener([] {
            if (RankGauge::IsInstantiated())
                RankGauge::Instance().OnUpdateView(ScoreManager::Instance().Exp());
        });
    }
    star->PlayLocal(start, goal);
}

engine::Routine RewardFullView::CollectingStarsAnimation() {
    co_await engine::Seconds{StarDelaySeconds};
    const engine::Vector3 start = RewardViewBase ? RewardViewBase->localPosition() : engine::Vector3(0);
    const engine::Vector3 goal =
        RankGauge::IsInstantiated() ? RankGauge::Instance().transform().localPosition() : engine::Vector3(0);
    LaunchStar(start, goal, true);
    // One star is already flying, hence the minus 1: 0 experience gives no more stars, 10 gives 9,
    // and 50 is capped at 30.
    const int more = std::clamp(ScoreManager::Instance().currentExp - 1, 0, MaxExternalStars);
    co_await AddExternalStar(more, start, goal);
}

// The positions are taken by value because the routine keeps using them after it suspends.
engine::Routine RewardFullView::AddExternalStar(int count, engine::Vector3 start, engine::Vector3 goal) {
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            co_await engine::NextFrame{};
        LaunchStar(start, goal, false);
    }
}
