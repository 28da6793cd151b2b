#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

struct SkinUIData;

// The unlock hint of a skin on the skin screen: its achievement's text, progress text and progress bar.
class AchievementGauge : public engine::Component {
  public:
    // Authored.
    engine::Ref<engine::GameObject> gaugeBase;  // holds the bar
    engine::Ref<engine::Image> gauge;           // filled by the achievement's ratio
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::Text> ratioText;

    static constexpr engine::Color DoneGrey{0.5f, 0.5f, 0.5f, 1};

    // Shows the entry's unlock text and its achievement's progress; a skin won through the after-win gauge shows
    // no progress under the level layout (it is not earned by the achievement).
    void UpdateStatus(const SkinUIData& uiData);
    // Shows or hides the bar and the progress text together.
    void SetGaugeActive(bool enabled);
    // Greys the text of a completed achievement when the tuning asks for it; the level layout keeps its colour.
    void SetDescriptionActive(bool active);
};

// An object shown only in the level layout's screens.
class AchievementDescription : public engine::Component {
  public:
    void Start() override;
};
