/*
 * Draws the player's progress through the current rank and animates it when experience is gained.
 * Start reads the stored total, records the resting layout and subscribes to the game's states,
 * which hide, show and rearrange the gauge. Init draws a standing picture from currentExp, while
 * OnUpdateView starts the UpdateView coroutine, which moves currentExp towards a new total and
 * calls RankUp at a threshold. In the second mission mode UpdateIcon also previews the next rank
 * or award skin. updateRoutine tells whether an animation runs, and runCount tells which one is
 * the newest.
 */
#include "screens/rank/rank_gauge.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/scene.h"
#include "engine/time/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "screens/rank/rank_icons.h"
#include "screens/skins/rank_skin_manager.h"
#include "match/actors/model.h"
#include "progression/skins/skin_data.h"
#include "screens/result/result_ui.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Measures of the old layout, in canvas units: its resting place on the second mission mode's title, and the
// gauge and numbers the gauge starts with.
constexpr Vector3 kTitlePosition{218, 0, 0};
constexpr Vector3 kGaugePosition{64, -0.5f, 0};
constexpr Vector3 kNumbersPosition{-30, -0.1f, 0};
// The preview's children stand this much further left when the result screen has no lottery.
constexpr float kPreviewShiftWithoutLottery = -60;
// The result screen's lottery layout.
constexpr Vector2 kLotteryOldSize{-90, 145};
constexpr Vector2 kLotteryGaugeSize{-87, 0};
constexpr float kLotteryGaugeShiftX = -36;
constexpr float kLotteryNumbersScale = 1.6f;
constexpr float kLotteryIconShiftX = 5;
constexpr Vector2 kLotteryIconParentSize{250, 76};
constexpr Vector3 kLotteryIconParentPosition{-285, 0, 0};

bool SecondMissionMode() { return SettingManager::Instance().EnableDailyMission(); }
bool LotteryLayout() { return SecondMissionMode() && SettingManager::Instance().EnableResultLottery(); }

int64_t Threshold(int rank) { return ScoreManager::GetTotalRequreExp(rank); }
// A rank spans from the threshold of the rank below it up to its own. If the totals for ranks 2
// and 3 were 300 and 500, rank 3 would run from 300 to 500, a span of 200; rank 0 starts at 0.
int64_t RankStart(int rank) { return rank <= 0 ? 0 : Threshold(rank - 1); }

engine::RectTransform* RectOf(engine::Component* component) {
    return component ? dynamic_cast<engine::RectTransform*>(&component->transform()) : nullptr;
}
engine::RectTransform* RectOf(engine::GameObject* object) {
    return object ? dynamic_cast<engine::RectTransform*>(&object->transform()) : nullptr;
}
// A missing component, a missing parent and a parent that is no RectTransform all give null, so
// callers need one test.
engine::RectTransform* ParentRectOf(engine::Component* component) {
    return component ? dynamic_cast<engine::RectTransform*>(component->transform().parent()) : nullptr;
}

void SetActive(engine::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

// The next award skin's model: a copy of the skin screen's live model under parent, in place of what stood there.
constexpr Vector3 kAwardModelPosition{-4, -10, -75};
constexpr Vector3 kAwardModelRotation{10, -130, 10};
constexpr float kAwardModelScale = 60;

void DestroyChildren(engine::Transform* parent) {
    if (!parent) return;
    // The walk counts forward, so it relies on Destroy leaving the child list as it is until the
    // loop has ended.
    for (int i = 0; i < parent->childCount(); ++i) engine::Destroy(&parent->GetChild(i)->gameObject());
}

// The copy is made by the source's object name, so that name must be one SkinData::Instantiate
// knows; on null the parent stays empty. The source itself stays where it is.
void PlaceAwardCopy(Model& source, engine::Transform& parent) {
    Model* copy = SkinData::Instantiate(source.gameObject().name(), &parent);
    if (!copy) return;
    copy->SetColor(source.GetColor());
    copy->ShadowCastingModeOff();
    copy->transform().SetLocalPosition(kAwardModelPosition);
    copy->transform().SetLocalEulerAngles(kAwardModelRotation);
    copy->transform().SetLocalScale(Vector3(kAwardModelScale));
    copy->gameObject().SetActive(true);
}

}  // namespace

void RankGauge::Start() {
    resultUI = engine::Ref<ResultUI>(ResultUI::Find());
    // Must come before Init, which draws from currentExp.
    currentExp = static_cast<float>(ScoreManager::Instance().Exp());
    Init();

    StateManager::TournamentUI.OnStart().Subscribe([this] { gameObject().SetActive(false); }).AddTo(subscriptions);
    StateManager::TournamentUI.OnEnd().Subscribe([this] { gameObject().SetActive(true); }).AddTo(subscriptions);
    // CountDown has no matching OnEnd here: the gauge stays hidden through the match until Result
    // starts. Hiding also runs OnDisable, which drops a running animation.
    StateManager::CountDown.OnStart().Subscribe([this] { gameObject().SetActive(false); }).AddTo(subscriptions);
    StateManager::Result.OnStart().Subscribe([this] { gameObject().SetActive(true); }).AddTo(subscriptions);
    StateManager::SkinUI.OnStart().Subscribe([this] { gameObject().SetActive(false); }).AddTo(subscriptions);
    StateManager::SkinUI.OnEnd().Subscribe([this] { gameObject().SetActive(true); }).AddTo(subscriptions);

    // The two moves are relative and cancel out, so the endless loop returns to its starting
    // height without drifting.
    if (NextImageParent) {
        engine::Transform& bob = NextImageParent->transform();
        engine::Sequence::Create()
            .Append(engine::tween::LocalMoveY(bob, BobHeight, BobSeconds).SetRelative().SetEase(engine::Ease::OutQuart))
            .Append(engine::tween::LocalMoveY(bob, -BobHeight, BobSeconds).SetRelative().SetEase(engine::Ease::InQuart))
            .SetLoops(-1);
        SetActive(NextImageParent.Get(), false);
    }
    // The manager picks the next award before nextSkinGauge is initialised from it.
    UpdateNextSkin();
    if (nextSkinGauge && rankSkinManager) nextSkinGauge->GaugeInit(*rankSkinManager);
    StateManager::Title.OnStart().Subscribe([this] { ShowTitle(); }).AddTo(subscriptions);

    engine::RectTransform* gaugeRect = RectOf(gauge.Get());
    engine::RectTransform* numbers = ParentRectOf(nowExpText.Get());
    engine::RectTransform* iconParent = ParentRectOf(rankIcon.Get());
    // The resting layout is recorded before the Result subscriptions below exist, so the lottery
    // layout cannot have altered it yet; HideLotteryLayout writes these values back.
    if (engine::RectTransform* old = RectOf(oldUI.Get())) defaults.oldSize = old->sizeDelta();
    if (rankIcon) defaults.iconPosition = rankIcon->transform().localPosition();
    if (iconParent) {
        defaults.iconParentSize = iconParent->sizeDelta();
        defaults.iconParentPosition = iconParent->localPosition();
    }
    if (gaugeRect) {
        // The gauge is put in its place first and then read back, so defaults hold the placed
        // values rather than the authored ones.
        gaugeRect->SetSizeDelta({0, 0});
        gaugeRect->SetLocalPosition(kGaugePosition);
        defaults.gaugeSize = gaugeRect->sizeDelta();
        defaults.gaugePosition = gaugeRect->localPosition();
    }
    if (numbers) {
        numbers->SetLocalPosition(kNumbersPosition);
        defaults.numbersPosition = numbers->localPosition();
        // Read after the move above, since the anchored position changes with the local one.
        defaults.numbersAnchored = numbers->anchoredPosition();
    }
    // Done once at start, because the shift is relative: a child at x 20 goes to -40, and a second
    // pass would take it to -100.
    if (SecondMissionMode() && !SettingManager::Instance().EnableResultLottery() && NextImageParent) {
        engine::Transform& preview = NextImageParent->transform();
        for (int i = 0; i < preview.childCount(); ++i) {
            engine::Transform* child = preview.GetChild(i);
            Vector3 at = child->localPosition();
            child->SetLocalPosition({at.x + kPreviewShiftWithoutLottery, at.y, at.z});
        }
    }
    StateManager::Result.OnStart().Subscribe([this] { ShowLotteryLayout(); }).AddTo(subscriptions);
    StateManager::Result.OnEnd().Subscribe([this] { HideLotteryLayout(); }).AddTo(subscriptions);
}

// A hidden gauge's animation stops where it stands.
void RankGauge::OnDisable() { updateRoutine = {}; }

// The subscriptions capture this and keep working while the gauge is inactive, so they end here
// and not in OnDisable.
void RankGauge::OnDestroy() { subscriptions.Dispose(); }

// Jumps to the stored total, but leaves a running animation alone, as it is already on its way to
// its own target.
void RankGauge::ShowStored() {
    if (updateRoutine) {
        return;
    }
    currentExp = static_cast<float>(ScoreManager::Instance().Exp());
    Init();
}

// Draws without animating. With a rank spanning 300 to 500 and currentExp at 350.7, gained is 50,
// the texts read 50 and 200, and the fill is 0.25.
void RankGauge::Init() {
    rank = ScoreManager::Instance().Rank();
    const int64_t req = Threshold(rank);
    const int64_t prev = RankStart(rank);
    // Negative when currentExp still lies below the start of the score keeper's rank; the text is
    // then held at 0.
    const int64_t gained = static_cast<int64_t>(std::floor(currentExp)) - prev;
    if (nowExpText) nowExpText->SetText(std::to_string(std::max<int64_t>(gained, 0)));
    if (requreExpText) requreExpText->SetText(std::to_string(req - prev));
    // The image keeps the fill within 0..1.
    if (gauge) gauge->SetFillAmount(req == prev ? 1.0f : static_cast<float>(gained) / static_cast<float>(req - prev));
    const RankIcons& icons = RankIcons::Instance();
    if (rankIcon) rankIcon->SetSprite(icons.GetImageFromIdx(rank));
    if (mythicRank) {
        mythicRank->gameObject().SetActive(icons.IsMythic(rank));
        mythicRank->SetText(std::to_string(icons.MythicRankFromRank(rank)));
    }
    SetActive(LongTargetPanret.Get(), false);
}

// Points the shared widget references at the new layout, so all later drawing goes there, and ends
// with Init because the new widgets have not been drawn yet. Without the level setting nothing
// changes.
void RankGauge::SetNewUI() {
    if (!SettingManager::Instance().EnableLevelSetting()) {
        return;
    }
    rankIcon = rankIconNew;
    gauge = gaugeNew;
    nowExpText = nowExpTextNew;
    requreExpText = requreExpTextNew;
    mythicRank = mythicRankNew;
    if (oldUI) oldUI->SetActive(false);
    if (newUI) newUI->SetActive(true);
    FirstPlaceSet();
    Init();
}

// Hides the siblings called FirstPlaceCounter. They are found by object name, so renaming one in
// the scene would leave it visible without an error.
void RankGauge::FirstPlaceSet() {
    engine::Transform* parent = transform().parent();
    if (!parent) {
        return;
    }
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::GameObject& sibling = parent->GetChild(i)->gameObject();
        if (sibling.name() == "FirstPlaceCounter") {
            sibling.SetActive(false);
        }
    }
}

void RankGauge::ShowResult() {
    if (!SecondMissionMode()) {
        return;
    }
    SetActive(NextImageParent.Get(), true);
    // Must precede UpdateIcon, which asks the manager for the next award's rank.
    UpdateNextSkin();
    UpdateIcon();
}

// Previews what comes after the gauge's own rank. At rank 4 with the next award at rank 5, the
// award's model replaces the rank icon; with the award at rank 8, the icon of rank 5 shows and the
// long-term target points to 8.
void RankGauge::UpdateIcon() {
    if (!SecondMissionMode()) {
        return;
    }
    const RankIcons& icons = RankIcons::Instance();
    if (NextRankIcon) {
        // An earlier call may have hidden this parent in favour of an award skin, so it is shown
        // again before the choice is made anew.
        if (engine::Transform* parent = NextRankIcon->transform().parent()) parent->gameObject().SetActive(true);
        NextRankIcon->SetSprite(icons.GetImageFromIdx(rank + 1));
    }
    if (NextMythicRank) {
        NextMythicRank->gameObject().SetActive(icons.IsMythic(rank + 1));
        NextMythicRank->SetText(std::to_string(icons.MythicRankFromRank(rank + 1)));
    }
    SetActive(SkinIconFrame.Get(), false);
    ::RankSkinManager* awards = rankSkinManager.Get();
    // An empty award table shows no award.
    if (!awards || !awards->HasAwards()) return;
    // Passes the rank the gauge has reached on screen; the award rank read next depends on this
    // call having been made.
    awards->UpdateNextSkinAnimation(rank);
    const int awardRank = awards->GetNextSkinRank();
    if (awardRank == rank + 1) {
        if (NextRankIcon) {
            if (engine::Transform* parent = NextRankIcon->transform().parent()) parent->gameObject().SetActive(false);
        }
        DestroyChildren(SkinParent.Get());
        SetActive(SkinIconFrame.Get(), true);
        if (Model* award = awards->GetNextSkinTemplate(); award && SkinParent) PlaceAwardCopy(*award, *SkinParent);
    }
    // The long-term target is rebuilt only when its rank changes, which spares destroying and
    // copying the model on each call.
    if (awardRank != beforeLongRank) {
        Model* award = awards->GetNextSkinTemplate();
        // Until the skin screen has its entries there is no model to copy: the long-term target waits for one.
        if (award || !LongTargetSkinParent) {
            beforeLongRank = awardRank;
        }
        // The icon is set even while the model is still awaited.
        if (LongTargetRankIcon) LongTargetRankIcon->SetSprite(icons.GetImageFromIdx(awardRank));
        DestroyChildren(LongTargetSkinParent.Get());
        if (award && LongTargetSkinParent) PlaceAwardCopy(*award, *LongTargetSkinParent);
    }
}

void RankGauge::UpdateNextSkin() {
    if (rankSkinManager) rankSkinManager->UpdateNextSkin();
}

void RankGauge::ShowTitle() {
    if (!SecondMissionMode()) {
        return;
    }
    SetActive(NextImageParent.Get(), false);
    if (oldUI) {
        oldUI->SetActive(true);
        oldUI->transform().SetLocalPosition(kTitlePosition);
    }
    SetActive(LongTargetPanret.Get(), false);
}

// next is a total of experience, not a gain. The new animation goes on from wherever currentExp
// stands. Passing no callback keeps one that is still waiting, while a new callback replaces it.
void RankGauge::OnUpdateView(int next, std::function<void()> callback) {
    StopCoroutine(updateRoutine);
    updateRoutine = {};
    if (callback) {
        rankUpCallback = std::move(callback);
    }
    if (SecondMissionMode()) SetActive(NextImageParent.Get(), true);
    // Numbers the animations so that an older one can tell it has been overtaken. If run 5 calls
    // back in its first step and that starts run 6, runCount is 6 when run 5 returns here, and the
    // handle of run 6 stays.
    const uint64_t run = ++runCount;
    engine::RoutineHandle started = StartCoroutine(UpdateView(next, run));
    // A callback run in the first step may have started a newer animation already; that one is kept.
    if (run == runCount) {
        updateRoutine = started;
    }
}

// Raises currentExp a little each frame until it reaches next. The step is a share of the rank's
// span, so a wide rank fills in the same time as a narrow one: at full speed, a rate of 1 and a
// frame of 1/60 second, a span of 200 gains about 3.3.
engine::Routine RankGauge::UpdateView(int next, uint64_t run) {
    int64_t req = Threshold(rank);
    int64_t prev = RankStart(rank);
    const float rate = SecondMissionMode() ? FillRateSecondMissionMode : FillRate;
    float timer = 0;
    float up = StartSpeed;
    float accel = StartAcceleration;
    engine::RectTransform* popped = RectOf(oldUI.Get());
    // Taken once per run, so that several rank-ups in a row all return to the same scale instead
    // of a half-popped one.
    const Vector3 popScale = popped ? popped->localScale() : Vector3(1);

    // A target at or below currentExp skips the loop, and the lines after it set the final state
    // at once.
    while (currentExp < static_cast<float>(next)) {
        const float dt = engine::Time::DeltaTime();
        // Never past the target: a frame's step must not cross a threshold the total does not reach.
        currentExp = std::min(currentExp + up * rate * dt * static_cast<float>(req - prev), static_cast<float>(next));
        // The speed factor climbs with a growing acceleration and is capped at 1, so the fill
        // starts gently and then runs evenly.
        if (up < 1) {
            up += accel * dt;
            accel += AccelerationGrowth * dt;
            up = std::min(up, 1.0f);
        }
        // Reaching the threshold exactly already counts as the next rank. One rank is passed per
        // frame, and RankUp rewrites req and prev, so the lines below draw within the new rank.
        if (currentExp >= static_cast<float>(req)) {
            RankUp(req, prev, popScale);
        }
        int64_t shown = static_cast<int64_t>(std::floor(currentExp)) - prev;
        // The rank may be ahead of currentExp, as when Init took a newer rank from the score
        // keeper; the count then jumps to the start of that rank.
        if (shown < 0) {
            currentExp = static_cast<float>(prev);
            shown = 0;
        }
        ShowProgress(req, prev, static_cast<int>(shown));
        timer += dt;
        // A long animation does not hold the callback back until its end. Later frames find
        // nothing waiting and do nothing.
        if (timer > CallbackSeconds) {
            RunWaitingCallback();
        }
        co_await engine::NextFrame{};
    }

    currentExp = static_cast<float>(next);
    ShowProgress(req, prev, static_cast<int>(std::max<int64_t>(next - prev, 0)));
    // Only the newest run may clear the handle, and it does so before the callback, which may
    // start another animation or call ShowStored.
    if (run == runCount) {
        updateRoutine = {};
    }
    // Covers animations that ended before CallbackSeconds had passed.
    RunWaitingCallback();
    UpdateNextSkin();
}

// Moves the gauge up one rank and hands the new bounds back through req and prev. The rank is
// raised first, because everything after it, UpdateIcon included, reads the new value.
void RankGauge::RankUp(int64_t& req, int64_t& prev, const Vector3& popScale) {
    ++rank;
    ScoreManager::Instance().SetRankGauge(rank);
    req = Threshold(rank);
    prev = RankStart(rank);
    const RankIcons& icons = RankIcons::Instance();
    if (rankIcon) rankIcon->SetSprite(icons.GetImageFromIdx(rank));
    // Set here as well because UpdateIcon returns early outside the second mission mode.
    if (NextRankIcon) NextRankIcon->SetSprite(icons.GetImageFromIdx(rank + 1));
    const bool mythic = icons.IsMythic(rank);
    if (mythicRank) {
        mythicRank->gameObject().SetActive(mythic);
        mythicRank->SetText(std::to_string(icons.MythicRankFromRank(rank)));
    }
    UpdateIcon();
    if (ResultUI* result = resultUI.Get()) {
        result->ChangeRankIcon(rankIcon ? rankIcon->sprite() : nullptr,
                               mythic && mythicRank ? mythicRank->text() : std::string());
    }
    if (Confetti) Confetti->Play();
    if (engine::RectTransform* popped = RectOf(oldUI.Get())) {
        // Stops a pop still running from the previous rank, which would otherwise pull the scale
        // against this one.
        engine::tween::Kill(*popped);
        engine::Sequence::Create()
            .Append(engine::tween::Scale(*popped, popScale * PopScale, PopUpSeconds))
            .Append(engine::tween::Scale(*popped, popScale, PopDownSeconds));
    }
}

// The text shows whole points while the fill uses the fractional currentExp, so the bar moves
// smoothly between them: at 350.5 in a span from 300 to 500 the text is 50 and the fill 0.2525.
void RankGauge::ShowProgress(int64_t req, int64_t prev, int shown) {
    if (nowExpText) nowExpText->SetText(std::to_string(shown));
    if (requreExpText) requreExpText->SetText(std::to_string(req - prev));
    if (gauge) {
        gauge->SetFillAmount(req == prev ? 1.0f
                                         : (currentExp - static_cast<float>(prev)) / static_cast<float>(req - prev));
    }
}

void RankGauge::RunWaitingCallback() {
    if (!rankUpCallback) {
        return;
    }
    // Taken out and cleared before the call, so it runs once and a callback that registers a new
    // one through OnUpdateView does not have it erased afterwards.
    auto callback = std::move(rankUpCallback);
    rankUpCallback = nullptr;
    callback();
}

// The gauge and the icon are shifted from where they stand, the gauge from x 64 to 28, so
// HideLotteryLayout has to put them back before the next result or the shifts would add up.
void RankGauge::ShowLotteryLayout() {
    if (!LotteryLayout()) {
        return;
    }
    if (GaugeFrame) GaugeFrame->gameObject().SetActive(true);
    if (engine::RectTransform* old = RectOf(oldUI.Get())) old->SetSizeDelta(kLotteryOldSize);
    if (engine::RectTransform* gaugeRect = RectOf(gauge.Get())) {
        gaugeRect->SetSizeDelta(kLotteryGaugeSize);
        Vector3 at = gaugeRect->localPosition();
        gaugeRect->SetLocalPosition({at.x + kLotteryGaugeShiftX, at.y, at.z});
    }
    if (engine::RectTransform* numbers = ParentRectOf(nowExpText.Get())) {
        // Centres the numbers across and keeps their recorded height.
        numbers->SetAnchoredPosition({0, defaults.numbersAnchored.y});
        numbers->SetLocalScale(Vector3(kLotteryNumbersScale));
    }
    if (rankIcon) {
        Vector3 at = rankIcon->transform().localPosition();
        rankIcon->transform().SetLocalPosition({at.x + kLotteryIconShiftX, at.y, at.z});
    }
    if (engine::RectTransform* iconParent = ParentRectOf(rankIcon.Get())) {
        iconParent->SetSizeDelta(kLotteryIconParentSize);
        iconParent->SetLocalPosition(kLotteryIconParentPosition);
    }
}

// Undoes ShowLotteryLayout from the values Start recorded. Both test the same settings, so these
// must not change while the result screen is up.
void RankGauge::HideLotteryLayout() {
    engine::RectTransform* gaugeRect = RectOf(gauge.Get());
    if (LotteryLayout()) {
        if (GaugeFrame) GaugeFrame->gameObject().SetActive(false);
        if (engine::RectTransform* old = RectOf(oldUI.Get())) old->SetSizeDelta(defaults.oldSize);
        if (gaugeRect) {
            gaugeRect->SetSizeDelta(defaults.gaugeSize);
            gaugeRect->SetLocalPosition(defaults.gaugePosition);
        }
        if (engine::RectTransform* numbers = ParentRectOf(nowExpText.Get())) {
            numbers->SetLocalPosition(defaults.numbersPosition);
            numbers->SetAnchoredPosition(defaults.numbersAnchored);
            numbers->SetLocalScale(Vector3(1));
        }
        if (rankIcon) rankIcon->transform().SetLocalPosition(defaults.iconPosition);
        if (engine::RectTransform* iconParent = ParentRectOf(rankIcon.Get())) {
            iconParent->SetSizeDelta(defaults.iconParentSize);
            iconParent->SetLocalPosition(defaults.iconParentPosition);
        }
    }
    // Applies without the lottery layout too, and matches the zero size that Start gave the gauge.
    if (gaugeRect) gaugeRect->SetSizeDelta({0, 0});
}
