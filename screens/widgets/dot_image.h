#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

// One page-indicator dot: white when its page is shown, grey otherwise.
class DotImage : public engine::Component {
  public:
    static constexpr engine::Color kUnselectedColor{0.5f, 0.5f, 0.5f, 1};

    engine::Ref<engine::Image> image;  // authored

    engine::Image* Image() const { return image.Get(); }
    void Selected();
    void UnSelected();

    bool IsBehaviour() const override { return false; }
};
