#pragma once

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

// The title screen (the lobby) under the screens' canvas: its two layouts, the logo with its hidden character, the
// nickname fields, the offers, the tournament line and the cross-promotion panel, with their authored look. The
// start buttons are "Canvas/TitleUI/OldUI/StartGameButton" (old layout) and "Canvas/TitleUI/NewUI/StartButton".
void BuildTitleScreen(engine::RectTransform& canvas, engine::GameObject& human);
