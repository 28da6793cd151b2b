#pragma once

#include "engine/core/component.h"
#include "engine/rx/disposable.h"

// The winner's crown: it pops up when the human wins and turns slowly until the player leaves the result.
class CrownMover final : public engine::Component {
  public:
    static constexpr float kShowSeconds = 1;
    static constexpr float kDegreesPerSecond = 90;  // a quarter turn per second

    void Start() override;
    void OnDestroy() override;

  private:
    void Show();
    void Spin();

    engine::rx::CompositeDisposable subscriptions;
};
