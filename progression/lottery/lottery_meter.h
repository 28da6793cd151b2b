#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/routine/routine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "progression/lottery/lottery_slot_item.h"

// The lottery's half-circle of multiplier slots and the arrow that swings left and right beneath it; the slot
// whose stretch of the swing holds the arrow is the one selected.
class LotteryMeter : public engine::Component {
  public:
    // One slot, in slot order from the right end of the half circle.
    struct SlotInfo {
        float range = 0;  // the slot's share of the half circle, degrees
        int rate = 1;     // the multiplier
        engine::Color backgroundColor = engine::Color::White();
        engine::Color outlineColor = engine::Color::White();
    };

    // The labels stand this far (canvas units) from the centre of the half circle.
    static constexpr float LabelRadius = 270;
    // The arrow swings this far (canvas units) either side of the middle; its phase grows this fast (radians per
    // second), one whole swing there and back in pi seconds.
    static constexpr float SwingAmplitude = 450;
    static constexpr float SwingPhaseRate = 2;

    // Authored.
    std::vector<SlotInfo> slotInfoList;
    engine::Ref<engine::RectTransform> arrowTrans;
    std::vector<engine::Ref<engine::Image>> _slotBackgroundList;
    std::vector<engine::Ref<LotterySlotItem>> _slotItemList;

    void Init();
    // Lays the slots' backgrounds and labels out around the half circle.
    void MakeLotterySlot();
    // Swings the arrow from the middle until StopSpin.
    void PlaySpinning();
    void StopSpin();
    // The first slot, in list order, whose stretch holds x becomes the current one; none keeps the last.
    void GetCurrentSelectingItem(float x);
    bool IsSpinning() const { return isSpinning; }
    LotterySlotItem* CurrentSlotItem() const { return _currentSlotItem.Get(); }

  private:
    engine::Routine _PlaySpinning();

    engine::Ref<engine::CanvasGroup> myCanvasGroup;
    engine::Ref<LotterySlotItem> _currentSlotItem;
    bool isSpinning = false;
    engine::RoutineHandle spinRoutine;
};
