/*
 * Lays out a half circle of multiplier slots and swings an arrow beneath them, keeping track of
 * the slot the arrow is under. Init builds the layout from slotInfoList; PlaySpinning then starts
 * a coroutine that moves the arrow along a sine and hands its x to GetCurrentSelectingItem each
 * frame. StopSpin ends the swing but leaves the current slot in place, so a caller can still read
 * CurrentSlotItem afterwards.
 */
#include "progression/lottery/lottery_meter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"

namespace {

constexpr float kHalfCircle = 180;

}  // namespace

void LotteryMeter::Init() {
    transform().SetLocalRotation(engine::math::Identity());
    MakeLotterySlot();
    myCanvasGroup = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
    if (arrowTrans) arrowTrans->SetLocalRotation(engine::math::Identity());
}

// With three ranges of 60, remaining goes 180, 120, 60: the fills are 1, 2/3 and 1/3, and the
// labels stand at 30, 90 and 150 degrees. Each fill spans its own slot and the ones after it, so
// later backgrounds have to be drawn on top for every colour to show.
void LotteryMeter::MakeLotterySlot() {
    float remaining = kHalfCircle;
    for (size_t i = 0; i < slotInfoList.size(); ++i) {
        const SlotInfo& slot = slotInfoList[i];
        if (i < _slotBackgroundList.size()) {
            if (engine::Image* background = _slotBackgroundList[i].Get()) {
                engine::Transform& t = background->transform();
                t.SetLocalPosition(engine::Vector3(0));
                t.SetLocalRotation(engine::math::Identity());
                t.SetLocalScale(engine::Vector3(1));
                background->SetColor(slot.backgroundColor);
                background->SetFillAmount(std::clamp(remaining / kHalfCircle, 0.0f, 1.0f));
                background->gameObject().SetActive(true);
            }
        }
        LotterySlotItem* label = i < _slotItemList.size() ? _slotItemList[i].Get() : nullptr;
        if (label) {
            label->Init(slot.rate);
            const float theta =
                kHalfCircle - kHalfCircle * std::clamp((remaining - slot.range / 2) / kHalfCircle, 0.0f, 1.0f);
            const float radians = theta * engine::math::kDeg2Rad;
            engine::Transform& t = label->transform();
            t.SetLocalRotation(engine::math::Identity());
            t.SetLocalScale(engine::Vector3(1));
            t.SetLocalPosition({LabelRadius * std::cos(radians), LabelRadius * std::sin(radians), 0});
            // The label's up points away from the centre; then its tilt about x is taken away.
            t.SetLocalEulerAngles({0, 0, theta - 90});
            engine::Vector3 euler = t.localEulerAngles();
            euler.x = 0;
            t.SetLocalEulerAngles(euler);
            label->UpdateOutline(slot.outlineColor);
        }
        // Subtracted even when the slot has no background or label, so the slots after it keep
        // their places.
        remaining -= slot.range;
    }
}

void LotteryMeter::PlaySpinning() {
    if (arrowTrans) arrowTrans->SetLocalRotation(engine::math::Identity());
    // A swing still running would move the same arrow alongside the new one.
    StopCoroutine(spinRoutine);
    isSpinning = true;
    spinRoutine = StartCoroutine(_PlaySpinning());
}

engine::Routine LotteryMeter::_PlaySpinning() {
    float phase = 0;
    while (isSpinning) {
        // Wrapped at a full turn, where the sine repeats, so the phase stays small and keeps its
        // float precision.
        phase = std::fmod(phase + SwingPhaseRate * engine::Time::DeltaTime(), 2 * engine::math::kPi);
        const float x = SwingAmplitude * std::sin(phase);
        if (engine::RectTransform* arrow = arrowTrans.Get()) {
            arrow->SetAnchoredPosition({x, arrow->anchoredPosition().y});
        }
        GetCurrentSelectingItem(x);
        co_await engine::NextFrame{};
    }
}

void LotteryMeter::GetCurrentSelectingItem(float x) {
    for (const auto& ref : _slotItemList) {
        LotterySlotItem* item = ref.Get();
        if (item && item->IsCorrect(x)) {
            _currentSlotItem = ref;
            return;
        }
    }
}

void LotteryMeter::StopSpin() {
    isSpinning = false;
    StopCoroutine(spinRoutine);
    spinRoutine = {};
}
