#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/routine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
struct Sprite;
}
class ResultUI;
class RouletteUI;

// The reveal of a won reward: its icon and name spring up, then the re-spin and end buttons; a reward that adds
// experience flies stars from the reveal into the rank gauge. The bonus roulette and the result screen each own
// one and wire its re-spin button themselves.
class RewardFullView : public engine::Component {
  public:
    // One authored row of a reward table: a sector of the wheel and what winning it does.
    struct RewardData {
        // The row's share of the wheel and its chance, 0 to 1.
        float probability = 0;
        // Text keys of the reward's name and of a qualifier shown before it; either may be empty.
        std::string text;
        std::string subText;
        const engine::Sprite* icon = nullptr;
        engine::Color baseColor = engine::Color::White();
        engine::Color textColor = engine::Color::White();
        // Builds the sector (an object carrying a RoulettePart).
        engine::Prefab PartBaseTemplate;
        // What the reward does.
        engine::Event<> action;
        // The sum of the probabilities of the rows before it; set when the wheel is built.
        float accumulationProb = 0;
    };

    // The reveal's timing (seconds) and scales.
    static constexpr float BaseFromScale = 0.5f;
    static constexpr float BaseSeconds = 1.2f;
    static constexpr float IconDelaySeconds = 0.45f;
    static constexpr float IconSeconds = 0.7f;
    static constexpr float ReSpinAfterSeconds = 1.5f;
    static constexpr float ButtonSeconds = 0.4f;
    static constexpr float EndAfterSeconds = 1.0f;
    // The star flight waits this long (game time); at most MaxExternalStars follow the first star.
    static constexpr float StarDelaySeconds = 0.6f;
    static constexpr int MaxExternalStars = 30;

    // Authored.
    engine::Ref<engine::Button> ReSpinButton;
    engine::Ref<engine::Button> EndButton;
    engine::Ref<engine::Transform> RewardViewBase;
    engine::Ref<engine::Transform> RewardViewLight;
    engine::Ref<engine::Image> RewardViewIcon;
    engine::Ref<engine::Text> RewardViewName;
    // Builds one experience star (an object carrying a StarAnimation).
    engine::Prefab ExpStarTemplate;
    engine::Ref<engine::Text> textReSpinButton;
    engine::Ref<engine::Text> textNoThanksButton;
    // Set by the roulette when it starts.
    engine::Ref<RouletteUI> rouletteParentUI;
    // Set by the result screen when it starts.
    engine::Ref<ResultUI> resultParentUI;

    // The reveal of row, a routine the owner starts on this view.
    engine::Routine ShowButtonAnimation(const RewardData& row);
    // Reward action: adds (multiplier - 1) x the last match's experience, then flies the stars.
    void RewardOfAddExp(float multiplier);
    // Flies one star into the rank gauge, which then shows the score keeper's total, and more behind it.
    engine::Routine CollectingStarsAnimation();
    // Launches count stars from start to goal (local positions), one per frame, the first at once.
    engine::Routine AddExternalStar(int count, engine::Vector3 start, engine::Vector3 goal);

    // The qualifier's text, then a space unless the qualifier is empty, then the name's text.
    static std::string RewardName(const RewardData& row);

    void Start() override;

  private:
    void LaunchStar(const engine::Vector3& start, const engine::Vector3& goal, bool updatesGauge);
};
