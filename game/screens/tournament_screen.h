#pragma once

#include "engine/ui/rect_transform.h"

// The tournament screen under the screens' canvas: the five round panels with their arrows and checkers, the prize
// with its claim button, the countdown, and the start, restart and close buttons.
void BuildTournamentScreen(engine::RectTransform& canvas);
