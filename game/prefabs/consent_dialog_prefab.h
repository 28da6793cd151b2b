#pragma once

#include "engine/core/scene.h"

// The consent dialog's template and its registration under the name the consent settings give.
namespace ConsentDialogPrefab {

// A canvas over every screen: a background that dims the screen, a panel with the title, the explanation, the
// privacy-policy link and the accept button, in the player's language, and the spinning indicator.
engine::GameObject& ConsentDialog(engine::Transform* parent);

// Registers the template before the consent flow can need it.
void Register();

}  // namespace ConsentDialogPrefab
