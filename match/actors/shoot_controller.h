#pragma once

#include "engine/core/component.h"
#include "engine/rx/disposable.h"

class BallHolderController;

// Lifting the finger during a match shoots the held ball of the character on the same object.
class ShootController final : public engine::Component {
  public:
    void Start() override;

  private:
    engine::Ref<BallHolderController> player;
    engine::rx::CompositeDisposable subscriptions;
};
