#pragma once

#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"
#include "services/cross_promotion/cross_promotion_ad_player.h"

// The cross-promotion panel under the title screen's full-screen rectangle: a frame in the safe area with the
// clip in its middle and the app's title below, the whole of it a button. It waits for the title screen: nothing
// plays until Play, and Hide leaves it in place but invisible and letting taps through. position: the middle of the
// frame, in canvas units of the 1080x1920 reference from the middle of the screen.
Corvane::CrossPromotion::CrossPromotionAdPlayer& BuildCrossPromotionPanel(engine::RectTransform& parent,
                                                                          engine::Vector2 position);
