#pragma once

#include "engine/ui/rect_transform.h"

// The skin screen under the screens' canvas: the carousel of the old layout and the tier-paged grid of the level
// layout, sharing one page-snapping scroll view, the preview, the colour row and the unlock hint. Its back button is
// "Canvas/SkinUI/Screen/Wrap/BackButton", the use button
// "Canvas/SkinUI/Screen/Wrap/UseButton".
void BuildSkinScreen(engine::RectTransform& canvas);
