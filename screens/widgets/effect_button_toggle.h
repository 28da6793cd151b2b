#pragma once

#include "engine/core/game_object.h"
#include "engine/rx/reactive_property.h"
#include "screens/widgets/effect_button.h"

// An effect button that switches an observable flag: each click flips the flag and shows the matching design
// (contents shown for on or for off, and the colours of base and cap).
class EffectButtonToggle : public EffectButton {
  public:
    // Authored; each optional.
    engine::Ref<engine::GameObject> ContentsOfOn;
    engine::Ref<engine::GameObject> ContentsOfOff;
    engine::Color OnColorCap = engine::Color::White();
    engine::Color OnColorBase = engine::Color::White();
    engine::Color OffColorCap = engine::Color::White();
    engine::Color OffColorBase = engine::Color::White();
    bool enableChangeDesign = true;

    // Binds the toggle to state for good and shows its current value. state must outlive the toggle (the game
    // binds the settings' flags, which live for the whole run).
    void Init(engine::rx::ReactiveProperty<bool>& state);
    // Shows the on or the off design.
    void ChangeContents(bool on);
};
