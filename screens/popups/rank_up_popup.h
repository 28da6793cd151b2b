#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/rx/disposable.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/core/singleton_behaviour.h"

// Celebrates a rise of the rank on the title screen: the icon and name roll from the rank before the last match
// through every rank passed to the new one; closing it flies it into the rank gauge and hands over to the skin
// popups. Any rise of the rank after start-up raises the flag; the next start of Title opens it, except in the
// second mission mode.
class RankUpPopup : public SingletonBehaviour<RankUpPopup> {
  public:
    // The opening (seconds): the blind fades in while the popup grows from OpenScale with a bounce.
    static constexpr float BlindSeconds = 0.5f;
    static constexpr float OpenScale = 0.2f;
    static constexpr float OpenSeconds = 0.6f;
    // The roll, in seconds and roll units: the old rank shows, slides out to the left, then every rank passed
    // slides through from the right, each slide shorter than the one before, one every StepSeconds.
    static constexpr float FirstWaitSeconds = 0.5f;
    static constexpr float SlideOut = -2;
    static constexpr float SlideOutSeconds = 0.25f;
    static constexpr float AfterSlideOutSeconds = 0.5f;
    static constexpr float StepJump = 4;
    static constexpr float StepSeconds = 0.32f;
    static constexpr float StepSlideSpeedUp = 0.03f;
    static constexpr float StepSlideShortest = 0.1f;
    // The new rank lands LandingWaitSeconds after the last step, its icon bouncing from LandingScale; the sound
    // follows SoundDelaySeconds later.
    static constexpr float LandingWaitSeconds = 0.2f;
    static constexpr float LandingScale = 1.5f;
    static constexpr float LandingSeconds = 1.0f;
    static constexpr float SoundDelaySeconds = 0.5f;
    // The close: the popup shrinks into the rank gauge while the blind goes.
    static constexpr float CloseScale = 0.2f;
    static constexpr float CloseSeconds = 0.5f;

    // Authored.
    engine::Ref<engine::CanvasGroup> BlindForRankUpView;
    engine::Ref<engine::Image> RankIconOfRankUp;
    engine::Ref<engine::Text> RankName;
    engine::Ref<engine::Text> mythicRank;
    engine::Ref<engine::Text> textHeader;
    engine::Ref<engine::Text> textCloseButton;
    // Local units of the icon's parent that one unit of the roll moves the icon.
    float rollUnit = 1;

    // The listener of the score keeper's rank: the rank to celebrate.
    void SetRankUpView(int rank) { rankUpFlag = rank; }
    bool ShouldOpen() const { return rankUpFlag > 0; }
    // Shows the popup and rolls to the flagged rank, then clears the flag.
    void Open();
    std::string MakeRankName(int rank) const;
    // The top-tier number shows exactly for the top tier's ranks.
    void setForMythic(int rank);
    void OnClickCloseRankUp();

    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine Roll(int to, int from);
    engine::Routine PlaySoundLater();
    void ShowRank(int rank);
    // The slide's length for step i of the roll (seconds).
    static float StepSlideSeconds(int i);

    int rankUpFlag = 0;
    engine::Vector3 iconDefPos{0};
    engine::rx::CompositeDisposable subscriptions;
};
