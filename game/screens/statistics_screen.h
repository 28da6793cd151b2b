#pragma once

#include "engine/ui/rect_transform.h"

// The statistics screen under the screens' canvas, with its authored look and row template.
void BuildStatisticsScreen(engine::RectTransform& canvas);
