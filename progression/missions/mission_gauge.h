#pragma once

#include <functional>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progression/missions/mission.h"

class MissionCompleteUI;

namespace engine {
class DateTime;
}

// One row of the mission panel: the slot's icon, description, progress gauge, star reward and skip button. In the
// result it counts its progress up from what it showed at the match start and flies its stars when the mission is
// reached; a skip flips it over to the slot's new mission.
class MissionGauge : public engine::Component {
  public:
    // The result timeline, seconds: a first wait, the count-up (in-quart) and a pause before the outcome.
    static constexpr float FirstWaitSeconds = 0.5f;
    static constexpr float CountSeconds = 1.0f;
    static constexpr float AfterCountSeconds = 0.5f;
    // A slot already complete before this result ends its animation after this long.
    static constexpr float AlreadyCompleteSeconds = 0.1f;
    // The row's pop when its mission is reached: up to PopScale and back, each way PopSeconds.
    static constexpr float PopScale = 1.2f;
    static constexpr float PopSeconds = 0.2f;
    // The star flight: a wait, then one star and one more per frame, at most MaxExtraStars more.
    static constexpr float StarDelaySeconds = 0.6f;
    static constexpr int MaxExtraStars = 30;
    // The flip to a new mission: a quarter turn away (in-quart), then back from the other side (linear).
    static constexpr float FlipOutSeconds = 0.8f;
    static constexpr float FlipInSeconds = 0.4f;
    // Skip buttons show only once the player has played more than this many matches.
    static constexpr int SkipHiddenUpToPlays = 2;
    // The skip button's literal text while the mission is not complete.
    static constexpr const char* SkipText = "SKIP";
    static constexpr const char* TimerFormat = "hh\\:mm\\:ss";

    static constexpr engine::Color SkipBackground{0.7735849f, 0.2537738f, 0.2371841f, 1};
    static constexpr engine::Color SkipCap{1, 0.3189068f, 0.2971698f, 1};
    static constexpr engine::Color CompleteBackground{215 / 255.0f, 95 / 255.0f, 44 / 255.0f, 1};
    static constexpr engine::Color CompleteCap{242 / 255.0f, 131 / 255.0f, 37 / 255.0f, 1};

    // Authored.
    engine::Ref<engine::Image> MissionIcon;
    engine::Ref<engine::Image> BackgroundImage;
    engine::Ref<engine::Image> GaugeImage;
    engine::Ref<engine::Text> MissionText;
    engine::Ref<engine::Text> StarValueText;
    engine::Ref<engine::Text> GaugeText;
    engine::Ref<engine::Button> SkipButton;
    engine::Ref<engine::Text> TextSkipButton;
    engine::Ref<engine::Image> SkipButtonBackground;
    engine::Ref<engine::Image> SkipButtonCap;
    engine::Ref<engine::Image> ColorBackground;
    // The panel the row belongs to.
    engine::Ref<MissionCompleteUI> panel;

    engine::Ref<Mission> mission;
    int index = 0;
    // The progress the row showed last.
    int beforeValue = 0;

    void Init(Mission& m, int i);
    void UpdateStatus();
    void UpdateStatusAnimation(float waitTime);
    void UpdateInit(Mission& m, bool isComplete);
    void UpdateMissionAnimation();
    void SettingTimer();
    void StopTimer();
    void SetSkipButtonColor(bool complete);
    void ShowSkipButton(bool show);
    // Writes the row's texts again in the current language, as they stand: the description (or a completed slot's
    // countdown), the completed gauge text and the skip button's next text.
    void ApplyLanguage();
    // The gauge text while counting: " (value/target)".
    static std::string CountText(int value, int target);
    // The countdown of a completed slot: to the midnight after now.
    static std::string LimitText(const engine::DateTime& now);

  private:
    void OnClickSkip();
    void StartStarFlight();
    engine::Routine CollectingStarsAnimation();
    engine::Routine TimerUpdater();
    engine::Vector3 StarStart() const;

    bool skipBound = false;
    // Which localised texts the row shows now, so a language change writes the same ones again.
    bool showsLimit = false;
    bool showsComplete = false;
    bool showsNext = false;
    engine::RoutineHandle timerRoutine;
    std::function<void()> starEndCallback;
};
