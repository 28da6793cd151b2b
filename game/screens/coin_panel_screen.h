#pragma once

#include "engine/ui/rect_transform.h"

// The coin panel of the level layout, at the top right of the screens' canvas above the screens' panels: a coin
// with the coin count.
void BuildCoinPanel(engine::RectTransform& canvas);
