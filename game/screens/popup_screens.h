#pragma once

#include "engine/ui/rect_transform.h"

// The rank-up popup over its dimming blind, above the screens' panels.
void BuildRankUpPopup(engine::RectTransform& canvas);

// The achievement popup on a canvas of its own that sorts above the screens (and above the result screen during
// Result).
void BuildActivePopup(engine::RectTransform& canvas);

// The skin-button popup of the level layout and the use-skin popup, each over its blind, above the screens.
void BuildSkinPopups(engine::RectTransform& canvas);
