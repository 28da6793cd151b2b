#pragma once

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

// The bonus roulette under the screens' canvas: the wheel with its two reward tables, the start button and the
// roulette's own reward reveal. player is the human's object, which a spare-life reward goes to.
void BuildRouletteScreen(engine::RectTransform& canvas, engine::GameObject& player);
