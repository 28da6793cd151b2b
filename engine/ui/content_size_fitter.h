#pragma once

#include "engine/core/component.h"
#include "engine/ui/layout_interfaces.h"

namespace engine {

// Sizes its own rectangle to what its content asks for (a text's length, a layout group's children).
class ContentSizeFitter : public Component, public ILayoutSelfController {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    ~ContentSizeFitter() override;
    void OnEnable() override;
    void OnDisable() override;

    FitMode horizontalFit() const { return fit[0]; }
    FitMode verticalFit() const { return fit[1]; }
    void SetHorizontalFit(FitMode value);
    void SetVerticalFit(FitMode value);

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

  private:
    void Fit(int axis);
    FitMode fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace engine
