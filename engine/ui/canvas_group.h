#pragma once

#include "engine/core/component.h"

namespace engine {

class Transform;

// Fades, disables and lets clicks through a whole branch of the interface: its alpha multiplies every graphic
// below it, interactable false disables the controls below it, blocksRaycasts false lets pointer hits pass
// through to what lies behind. Groups nest (their values combine) unless ignoreParentGroups.
class CanvasGroup : public Component {
  public:
    bool IsBehaviour() const override { return false; }

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Whether the groups above a transform (its own included) let its controls be used.
    static bool AllowsInteraction(const Transform& transform);
    // Whether the groups above a transform let pointer hits stop there.
    static bool AllowsRaycasts(const Transform& transform);
};

}  // namespace engine
