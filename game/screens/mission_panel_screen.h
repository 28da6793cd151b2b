#pragma once

#include "engine/ui/rect_transform.h"

// The mission panel under the screens' canvas, above the title and result screens: its dimming backdrop and tap
// area, the header, the three mission rows with their gauges, stars and skip buttons, and the next button.
void BuildMissionPanel(engine::RectTransform& canvas);
