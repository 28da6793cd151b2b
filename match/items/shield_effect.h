#pragma once

#include "engine/core/component.h"
#include "engine/physics/collider.h"

class BallHolderController;

// One part of a character's shield: it stops the first enemy ball that touches it, and is used up doing so. The
// character's own balls pass through.
class ShieldEffect final : public engine::Component {
  public:
    engine::Ref<BallHolderController> ballHolderController;  // the character it protects

    void Init(BallHolderController& ballholder);

    void OnTriggerEnter(engine::Collider& other) override;

  private:
    bool used = false;  // two balls in one step: the part stops one
};
