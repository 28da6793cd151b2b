#pragma once

#include "engine/ui/rect_transform.h"

// The frame-rate readout in the top-left corner of the screen canvas; development builds only.
void BuildFrameRateReadout(engine::RectTransform& canvas);
