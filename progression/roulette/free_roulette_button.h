#pragma once

#include "engine/core/component.h"

// The result screen's free roulette button: shown only in the level layout.
class FreeRouletteButton : public engine::Component {
  public:
    void Start() override;
};
