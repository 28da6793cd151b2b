#pragma once

#include "engine/core/component.h"
#include "engine/ui/layout_interfaces.h"

namespace engine {

// Sizes a layout should give its object, overriding what its graphics ask for (a negative value: no say), or
// keeps the object out of its parent's layout altogether.
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
  public:
    void OnEnable() override;
    void OnDisable() override;

    bool ignoreLayout() const override { return ignore; }
    void SetIgnoreLayout(bool value);
    float minWidth() const override { return values[0]; }
    float minHeight() const override { return values[1]; }
    float preferredWidth() const override { return values[2]; }
    float preferredHeight() const override { return values[3]; }
    float flexibleWidth() const override { return values[4]; }
    float flexibleHeight() const override { return values[5]; }
    int layoutPriority() const override { return priority; }
    void SetMinWidth(float v) { Set(0, v); }
    void SetMinHeight(float v) { Set(1, v); }
    void SetPreferredWidth(float v) { Set(2, v); }
    void SetPreferredHeight(float v) { Set(3, v); }
    void SetFlexibleWidth(float v) { Set(4, v); }
    void SetFlexibleHeight(float v) { Set(5, v); }
    void SetLayoutPriority(int v);

  private:
    void Set(int index, float value);
    bool ignore = false;
    float values[6] = {-1, -1, -1, -1, -1, -1};
    int priority = 1;
};

}  // namespace engine
