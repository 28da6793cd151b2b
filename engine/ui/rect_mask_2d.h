#pragma once

#include "engine/core/component.h"

namespace engine {

// Clips what is drawn below it to its rectangle (a scroll view's viewport), and takes no pointer hits outside it.
class RectMask2D : public Component {
  public:
    bool IsBehaviour() const override { return false; }
};

}  // namespace engine
