#pragma once

#include "engine/ui/image.h"

namespace ImageExtentions {

// Keeps the image's red, green and blue and gives it this alpha.
inline void SetOpacity(engine::Image& image, float alpha) {
    image.SetColor(image.color().WithAlpha(alpha));
}

}  // namespace ImageExtentions
