/*
 * Shows a slot's rate, tints its outline and springs its label up to a large font size when the
 * emphasis starts.
 */
#include "progression/lottery/lottery_slot_item.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

void LotterySlotItem::Init(int value) {
    rate = value;
    // The rate is stored even when there is no label to show it on.
    if (!rateText)
        return;
    rateText->SetText(std::string("x").append(std::to_string(rate)));
    engine::Transform& label = rateText->transform();
    label.SetLocalPosition(engine::Vector3(0));
    label.SetLocalRotation(engine::math::Identity());
    label.SetLocalScale(engine::Vector3(1));
    rateText->gameObject().SetActive(true);
}

void LotterySlotItem::UpdateOutline(const engine::Color& color) {
    if (outLine)
        outLine->effectColor = color;
}

void LotterySlotItem::StartEffect() {
    IsScaling = true;
    IsBlinking = true;
    if (!rateText)
        return;
    // Without overflow the growing text would be held to the label's rectangle.
    rateText->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    rateText->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
    engine::Ref<engine::Text> text = rateText;
    // The tween holds its own reference and checks it on each read and write, so a label destroyed
    // in mid-spring reads as size 0 and is not written.
    engine::tween::To([text] { return text ? static_cast<float>(text->fontSize()) : 0.0f; },
                      [text](float size) {
                          if (engine::Text* live = text.Get())
                              live->SetFontSize(static_cast<int>(size));
                      },
                      static_cast<float>(EffectFontSize), EffectSeconds)
        .SetEase(engine::Ease::OutBounce)
        .SetTarget(*rateText);
}

void LotterySlotItem::StopEffect() {
    IsScaling = false;
    IsBlinking = false;
}
