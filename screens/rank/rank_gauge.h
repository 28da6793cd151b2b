#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/routine/routine.h"
#include "engine/rx/disposable.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/core/singleton_behaviour.h"
#include "screens/skins/rank_skin_manager.h"

class ResultUI;

// The player's rank icon and the progress through the current rank (experience gained in the rank over the
// experience the rank needs), on the title and result screens. It animates from the total it shows to a new one:
// the fill starts slowly and speeds up, and every threshold it crosses raises the shown rank with confetti and a
// pop of the gauge. The shown rank never goes down.
class RankGauge : public SingletonBehaviour<RankGauge> {
public:
    // At full speed the fill moves this share of a rank per second (a whole rank in the second mission mode).
    static constexpr float FillRate = 0.4f;
    static constexpr float FillRateSecondMissionMode = 1.0f;
    // The speed factor starts here and grows by a growing acceleration (per second, per second squared) up to 1.
    static constexpr float StartSpeed = 0.01f;
    static constexpr float StartAcceleration = 0.01f;
    static constexpr float AccelerationGrowth = 0.5f;
    // A waiting callback runs this many seconds into the animation at the latest.
    static constexpr float CallbackSeconds = 3.0f;
    // The pop at a rank up: this much larger in PopUpSeconds, back in PopDownSeconds.
    static constexpr float PopScale = 1.2f;
    static constexpr float PopUpSeconds = 0.3f;
    static constexpr float PopDownSeconds = 0.2f;
    // The next-rank preview bobs up this far and back, each way in BobSeconds.
    static constexpr float BobHeight = 25.0f;
    static constexpr float BobSeconds = 0.4f;

    // Authored: the old layout (the default display).
    engine::Ref<engine::GameObject> oldUI;
    engine::Ref<engine::Image> rankIcon;
    engine::Ref<engine::Image> gauge;
    engine::Ref<engine::Text> nowExpText;
    engine::Ref<engine::Text> requreExpText;
    engine::Ref<engine::Text> mythicRank;
    // The new layout.
    engine::Ref<engine::GameObject> newUI;
    engine::Ref<engine::Image> rankIconNew;
    engine::Ref<engine::Image> gaugeNew;
    engine::Ref<engine::Text> nowExpTextNew;
    engine::Ref<engine::Text> requreExpTextNew;
    engine::Ref<engine::Text> mythicRankNew;
    // The next-rank preview.
    engine::Ref<engine::Image> NextImageParent;
    engine::Ref<engine::Image> NextRankIcon;
    engine::Ref<engine::Text> NextMythicRank;
    engine::Ref<engine::Image> SkinIconFrame;
    engine::Ref<engine::RectTransform> SkinParent;
    // The long-term target.
    engine::Ref<engine::RectTransform> LongTargetPanret;
    engine::Ref<engine::Image> LongTargetRankIcon;
    engine::Ref<engine::RectTransform> LongTargetSkinParent;
    // The award table and the next-award bar.
    engine::Ref<::RankSkinManager> rankSkinManager;
    engine::Ref<::NextSkinGauge> nextSkinGauge;
    // Effects and frames.
    engine::Ref<engine::ParticleSystem> Confetti;
    engine::Ref<engine::RectTransform> GaugeFrame;

    const engine::Ref<engine::Image>& RankIcon() const { return rankIcon; }
    const engine::Ref<engine::Text>& MythicRank() const { return mythicRank; }
    int Rank() const { return rank; }
    ::RankSkinManager* RankSkinManager() const { return rankSkinManager.Get(); }
    ::NextSkinGauge* NextSkinGauge() const { return nextSkinGauge.Get(); }
    // The total experience the gauge shows.
    float CurrentExp() const { return currentExp; }

    // Shows the score keeper's rank and the shown total's progress through it.
    void Init();
    // Shows the stored experience and rank at once, unless an animation is still taking the gauge there.
    void ShowStored();
    // In the level layout, switches the display to the new layout.
    void SetNewUI();
    // Hides the first-place counter beside the gauge.
    void FirstPlaceSet();
    // The second mission mode's header of the result screen: the next-rank preview.
    void ShowResult();
    void UpdateIcon();
    // The second mission mode's title display.
    void ShowTitle();
    // Animates the shown total towards next; callback (when given) runs once, at the end or CallbackSeconds into
    // the animation, whichever comes first. A call stops the running animation where it stands.
    void OnUpdateView(int next, std::function<void()> callback = {});

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine UpdateView(int next, uint64_t run);
    void RankUp(int64_t& req, int64_t& prev, const engine::Vector3& popScale);
    void ShowProgress(int64_t req, int64_t prev, int shown);
    void RunWaitingCallback();
    void ShowLotteryLayout();
    void UpdateNextSkin();
    void HideLotteryLayout();

    int rank = 0;
    float currentExp = 0;
    // The award rank the long-term target shows (-1: none yet).
    int beforeLongRank = -1;
    // The result screen, whose rank image flips at every rank reached; none outside the game's scene.
    engine::Ref<ResultUI> resultUI;
    engine::RoutineHandle updateRoutine;
    // Counts the animations started, so one started from inside another's callback is the one kept.
    uint64_t runCount = 0;
    std::function<void()> rankUpCallback;
    engine::rx::CompositeDisposable subscriptions;

    // The old layout's measures, restored when the result screen's lottery layout ends.
    struct Measures {
        engine::Vector2 oldSize{0};
        engine::Vector2 gaugeSize{0};
        engine::Vector3 gaugePosition{0};
        engine::Vector3 numbersPosition{0};
        engine::Vector2 numbersAnchored{0};
        engine::Vector3 iconPosition{0};
        engine::Vector2 iconParentSize{0};
        engine::Vector3 iconParentPosition{0};
    };
    Measures defaults;
};
