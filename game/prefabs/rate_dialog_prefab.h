#pragma once

#include "engine/core/scene.h"

// The rating prompt's dialog template and its registration under the name the rating settings give.
namespace RateDialogPrefab {

inline constexpr const char* TemplateName = "RateDialog";

// A canvas over every screen: a dimming background button that puts the question off, and on it a panel with the
// title and five stars.
engine::GameObject& RateDialog(engine::Transform* parent);

// Registers the template, so the rating prompt can make its dialog.
void Register();

}  // namespace RateDialogPrefab
