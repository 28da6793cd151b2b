#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"

// One multiplier label of the lottery meter ("x2", "x3", ...) and the stretch of the arrow's swing that selects it.
class LotterySlotItem : public engine::Component {
  public:
    // The label's spring when its effect starts: to this font size in EffectSeconds.
    static constexpr int EffectFontSize = 200;
    static constexpr float EffectSeconds = 0.5f;

    // Authored.
    engine::Ref<engine::Text> rateText;
    engine::Ref<engine::Outline> outLine;
    // The arrow's horizontal anchored positions (canvas units) that select this slot, both included.
    float minRange = 0;
    float maxRange = 0;

    int rate = 0;
    bool IsScaling = false;
    bool IsBlinking = false;

    // Stores the rate and shows "x" and the rate; the ranges stay as authored.
    void Init(int rate);
    bool IsCorrect(float position) const { return minRange <= position && position <= maxRange; }
    void UpdateOutline(const engine::Color& color);
    // The label's emphasis, for scene bindings.
    void StartEffect();
    void StopEffect();
};
