#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/rx/reactive_property.h"
#include "screens/widgets/effect_button_toggle.h"

// A row of toggles acting as exclusive tabs over an observable number: clicking a tab sets the number to the
// tab's value and shows that tab alone as on.
class ButtonTabController : public engine::Component {
  public:
    // Authored, in tab order.
    std::vector<engine::Ref<EffectButtonToggle>> buttons;
    // The tab values given to Init, or none (then tab k has the value k).
    std::optional<std::vector<int>> CustomDefault;

    // Binds the tabs to setting for good; the tab whose value the setting holds starts on. setting must outlive
    // the tabs (the game binds the settings' values, which live for the whole run).
    void Init(engine::rx::ReactiveProperty<int>& setting, std::optional<std::vector<int>> values = std::nullopt);
    // Every tab shows its off design, then toggle its on design.
    void ChangeState(EffectButtonToggle& toggle);
    // Turns on the tab of that value (the last one, should several share it).
    void UpdateValue(int value);

    bool IsBehaviour() const override { return false; }

  private:
    int ValueOf(size_t position) const;
};
