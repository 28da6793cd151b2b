#pragma once

#include "engine/ui/rect_transform.h"

// The screens' canvas: an overlay scaled from a 1080x1920 portrait reference.
engine::RectTransform& BuildScreenCanvas();

// The settings screen under the screens' canvas, with its authored look.
void BuildSettingScreen(engine::RectTransform& canvas);
