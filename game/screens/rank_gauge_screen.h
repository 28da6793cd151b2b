#pragma once

#include "engine/ui/rect_transform.h"

// The rank icons: the engine's rank sprites, one per rank below the top tier and the top tier's.
void BuildRankIcons();

// The rank gauge under the screens' canvas, beneath the screens' panels, with its old and new layouts, the
// next-rank preview, the long-term target and the confetti; beside it the first-place count.
void BuildRankGauge(engine::RectTransform& canvas);
