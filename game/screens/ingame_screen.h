#pragma once

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

// The match displays under the screens' canvas: the matching screen, the HUD with its clock, kill pop, half-time
// panel and revive offer, the praise banner, the countdown with its tutorial popup and the victory display. human is
// the human's body.
void BuildInGameScreens(engine::RectTransform& canvas, engine::GameObject& human);
