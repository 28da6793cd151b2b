/*
 * Celebrates a new rank by rolling an icon and a name from the previous rank to the new one. The
 * score manager's rank updates store the rank in rankUpFlag, where zero means nothing is pending,
 * and the start of Title either opens the popup or clears the flag. Open takes the two ranks and
 * starts the Roll coroutine, which paces the animation with waits between tweens. Closing shrinks
 * the popup towards the rank gauge, hides it and then gives a queued skin popup its turn.
 */
#include "screens/popups/rank_up_popup.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/paramater_manager.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "match/presentation/sound_manager.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"
#include "screens/popups/skin_popups.h"
#include "screens/rank/rank_gauge.h"
#include "screens/rank/rank_icons.h"

namespace {

void SetText(const engine::Ref<engine::Text>& text, const char* key) {
    if (text)
        text->SetText(LangLocalizer::Loc(key));
}

// The opponent count follows the new rank (the match rules re-prepare a match when it changes).
void FollowRankWithOpponentCount() {
    // The check for an instance lets the popup work in scenes that have no match rules.
    if (GameRuleController::IsInstantiated()) GameRuleController::Instance().CheckRankEnemyNum(false);
}

// Hands over to the skin popups: in the level layout the skin-button popup when it has an entry queued, otherwise
// the use-skin popup when it has one.
void OpenQueuedSkinPopup(bool levelLayout) {
    if (levelLayout) {
        if (UnLockSkinButtonPopup::IsInstantiated() && UnLockSkinButtonPopup::Instance().ShouldPopup())
            UnLockSkinButtonPopup::Instance().Open();
        // Returns even when nothing was opened, so the use-skin popup is not considered in the
        // level layout.
        return;
    }
    if (UseSkinPopup::IsInstantiated() && UseSkinPopup::Instance().ShouldPopup())
        UseSkinPopup::Instance().Open();
}

}  // namespace

void RankUpPopup::Start() {
    gameObject().SetActive(false);
    if (BlindForRankUpView)
        BlindForRankUpView->gameObject().SetActive(false);
    // Roll shifts the icon by relative moves, so it needs this fixed position to start from and to
    // land on.
    if (RankIconOfRankUp)
        iconDefPos = RankIconOfRankUp->transform().localPosition();
    LangLocalizer::AddActiveChangeListener(*this, [this] {
        SetText(textHeader, "rankup.title");
        SetText(textCloseButton, "rankup.ok");
    });
    StateManager::Title.OnStart()
        .Subscribe([this] {
            if (!SettingManager::Instance().EnableDailyMission()) {
                if (ShouldOpen())
                    Open();
                return;
            }
            // The second mission mode celebrates nothing here, yet the rise is spent: a flag left raised would
            // keep the use-skin popup waiting behind a rank-up that never shows.
            rankUpFlag = 0;
        })
        .AddTo(subscriptions);
    // The current rank arrives at once and is not a rise: only later changes leave the flag raised.
    ScoreManager::Instance().OnUpdateRank().Subscribe([this](int rank) { SetRankUpView(rank); }).AddTo(subscriptions);
    rankUpFlag = 0;
}

void RankUpPopup::OnDestroy() {
    subscriptions.Dispose();
}

std::string RankUpPopup::MakeRankName(int rank) const {
    return RankIcons::Instance().MakeRankName(rank);
}

void RankUpPopup::setForMythic(int rank) {
    if (!mythicRank)
        return;
    const RankIcons& icons = RankIcons::Instance();
    mythicRank->gameObject().SetActive(icons.IsMythic(rank));
    mythicRank->SetText(std::to_string(icons.MythicRankFromRank(rank)));
}

void RankUpPopup::ShowRank(int rank) {
    if (RankName)
        RankName->SetText(MakeRankName(rank));
    if (RankIconOfRankUp)
        RankIconOfRankUp->SetSprite(RankIcons::Instance().GetImageFromIdx(rank));
    setForMythic(rank);
}

float RankUpPopup::StepSlideSeconds(int i) {
    // The slide shortens by 0.03 s per step down to a floor: step 1 takes 0.29 s, step 7 takes
    // 0.11 s, and step 8 would take 0.08 s but is held at 0.1 s. Each slide is shorter than
    // StepSeconds, so it ends before the next step moves the icon.
    return std::max(StepSeconds - StepSlideSpeedUp * static_cast<float>(i), StepSlideShortest);
}

void RankUpPopup::Open() {
    const int to = rankUpFlag;
    const int from = ScoreManager::Instance().prevRank;
    gameObject().SetActive(true);
    // Ends a roll still under way, so that two coroutines do not move the same icon.
    StopAllCoroutines();
    // Both ranks are passed by value, so clearing the flag below does not affect the running roll.
    StartCoroutine(Roll(to, from));
    rankUpFlag = 0;
    FollowRankWithOpponentCount();
}

engine::Routine RankUpPopup::Roll(int to, int from) {
    engine::Transform& popup = transform();
    // Tweens left from an earlier opening or closing would compete with the new ones for the same
    // scale and position.
    engine::tween::Kill(popup);
    if (BlindForRankUpView) {
        engine::CanvasGroup& blind = *BlindForRankUpView;
        engine::tween::Kill(blind);
        blind.gameObject().SetActive(true);
        blind.alpha = 0;
        engine::tween::Fade(blind, 1, BlindSeconds);
    }
    popup.SetLocalScale(engine::Vector3(OpenScale));
    engine::tween::Scale(popup, 1, OpenSeconds).SetEase(engine::Ease::OutBack);
    // Closing moves the popup to the rank gauge, so each opening brings it back to its parent's
    // position.
    if (engine::Transform* parent = popup.parent())
        popup.SetPosition(parent->position());
    engine::Transform* icon = RankIconOfRankUp ? &RankIconOfRankUp->transform() : nullptr;
    if (icon) {
        engine::tween::Kill(*icon);
        icon->SetLocalPosition(iconDefPos);
        icon->SetLocalScale(engine::Vector3(1));
    }
    ShowRank(from);
    co_await engine::Seconds{FirstWaitSeconds};

    // The move is relative: with a roll unit of 1 the icon ends 2 units left of its resting place,
    // which is where the steps below take over.
    if (icon)
        engine::tween::LocalMoveX(*icon, SlideOut * rollUnit, SlideOutSeconds)
            .SetRelative()
            .SetEase(engine::Ease::InExpo);
    co_await engine::Seconds{AfterSlideOutSeconds};

    // Only the ranks in between pass here; the new rank lands after the loop. From 3 to 6 the loop
    // shows 4 and 5, and for a rise of one rank it does not run at all.
    for (int i = 1; i < to - from; ++i) {
        ShowRank(from + i);
        if (icon) {
            engine::Vector3 at = icon->localPosition();
            // The jump of 4 units takes the icon from -2 to +2 around its resting place, and the
            // slide brings it back to -2, ready for the next step.
            at.x += StepJump * rollUnit;
            icon->SetLocalPosition(at);
            engine::tween::LocalMoveX(*icon, -StepJump * rollUnit, StepSlideSeconds(i)).SetRelative();
        }
        co_await engine::Seconds{StepSeconds};
    }

    co_await engine::Seconds{LandingWaitSeconds};
    ShowRank(to);
    if (icon) {
        // The icon is still off to the left at this point, so it is put back on its resting place
        // before it bounces.
        engine::tween::Kill(*icon);
        icon->SetLocalPosition(iconDefPos);
        icon->SetLocalScale(engine::Vector3(LandingScale));
        engine::tween::Scale(*icon, 1, LandingSeconds).SetEase(engine::Ease::OutBounce);
    }
    co_await engine::Seconds{SoundDelaySeconds};
    // For a rise from 3 to 6 the waits add up to 0.5 + 0.5 + 2 x 0.32 + 0.2 = 1.84 s before the
    // landing, and the sound follows at about 2.34 s.
    SoundManager::Rank_Up.Play(1.0f);
}

void RankUpPopup::OnClickCloseRankUp() {
    engine::Transform& popup = transform();
    engine::tween::Scale(popup, CloseScale, CloseSeconds).SetEase(engine::Ease::InBack);
    // Without a gauge the popup shrinks where it stands.
    if (RankGauge::IsInstantiated()) {
        engine::tween::Move(popup, RankGauge::Instance().transform().position(), CloseSeconds)
            .SetEase(engine::Ease::InQuint);
    }
    // The callback runs after the closing time, when the popup may already be destroyed; the Ref
    // lets it notice that and do nothing.
    engine::Ref<RankUpPopup> self(this);
    auto done = [self] {
        RankUpPopup* live = self.Get();
        if (!live)
            return;
        if (live->BlindForRankUpView)
            live->BlindForRankUpView->gameObject().SetActive(false);
        live->gameObject().SetActive(false);
        // Comes after this popup and its blind are hidden, so the next popup does not open
        // underneath them.
        OpenQueuedSkinPopup(ParamaterManager::Instance().UseNewUI());
    };
    if (BlindForRankUpView) {
        engine::tween::Fade(*BlindForRankUpView, 1, CloseSeconds).OnComplete(done);
    } else {
        // With no blind to fade, a plain delay of the same length keeps the popup visible until
        // its shrinking is done.
        engine::tween::DelayedCall(CloseSeconds, done);
    }
}
