#pragma once

#include "engine/core/scene.h"

// The small things that go with the characters, as authored: the crane arm of a rescue, the winner's crown, and
// the HUD's name label and edge arrow (templates the in-game display creates its labels and arrows from).
namespace CompanionPrefabs {

// The crane arm, hanging from its parent (which follows the human); carries RescueArm.
engine::GameObject& RescueCrane(engine::Transform* parent);
// The crown model; carries CrownMover.
engine::GameObject& Crown(engine::Transform* parent);
// A name label: the name, the rank icon and the top-tier number; carries NameAnchor.
engine::GameObject& NameLabel(engine::Transform* parent);
// An edge arrow with the opponent's name under it; carries DirectionGuide.
engine::GameObject& DirectionArrow(engine::Transform* parent);

}  // namespace CompanionPrefabs
