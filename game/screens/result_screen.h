#pragma once

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

// The result screen under the screens' canvas, as the object named "ResultUI" beside the in-game display: both
// layouts with their headers, the finishing-order list, the experience and knock-out texts, the reward, spare-life
// and continue buttons, the screen's own reward view and the lottery meter. human is the human's body.
void BuildResultScreen(engine::RectTransform& canvas, engine::GameObject& human);
