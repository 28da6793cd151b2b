#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ComputeScaleFactor(float width, float height, float dpi) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor;
        case ScaleMode::ScaleWithScreenSize: {
            if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || width <= 0 || height <= 0) {
                return 1.0f;
            }
            const float sx = width / referenceResolution.x;
            const float sy = height / referenceResolution.y;
            switch (screenMatchMode) {
                case ScreenMatchMode::MatchWidthOrHeight: {
                    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
                    return std::pow(2.0f, std::log2(sx) + (std::log2(sy) - std::log2(sx)) * t);
                }
                case ScreenMatchMode::Expand:
                    return std::min(sx, sy);
                case ScreenMatchMode::Shrink:
                    return std::max(sx, sy);
            }
            return 1.0f;
        }
        case ScaleMode::ConstantPhysicalSize: {
            const float screenDpi = dpi > 0 ? dpi : fallbackScreenDPI;
            float perUnit = 1;
            switch (physicalUnit) {
                case Unit::Centimeters:
                    perUnit = 2.54f;
                    break;
                case Unit::Millimeters:
                    perUnit = 25.4f;
                    break;
                case Unit::Inches:
                    perUnit = 1;
                    break;
                case Unit::Points:
                    perUnit = 72;
                    break;
                case Unit::Picas:
                    perUnit = 6;
                    break;
            }
            return screenDpi / perUnit;
        }
    }
    return 1.0f;
}

}  // namespace engine
