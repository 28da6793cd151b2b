#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// Sets its canvas's scale factor from the screen: a constant factor, a factor that fits a reference resolution
// (matching the width, the height or a blend of the two in log space), or one from the screen's dots per inch.
class CanvasScaler : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
    enum class Unit { Centimeters, Millimeters, Inches, Points, Picas };

    bool IsBehaviour() const override { return false; }

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 matches the width, 1 the height
    Unit physicalUnit = Unit::Points;
    float fallbackScreenDPI = 96.0f;
    float referencePixelsPerUnit = 100.0f;

    // The scale factor for a screen of that size in pixels.
    float ComputeScaleFactor(float screenWidth, float screenHeight, float dpi) const;
};

}  // namespace engine
