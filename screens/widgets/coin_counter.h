#pragma once

#include "engine/core/component.h"
#include "engine/rx/disposable.h"
#include "engine/ui/text.h"

// The coin panel of the level layout: shown on the result, roulette and skin screens, hidden elsewhere. Each time
// it shows, its text takes the score keeper's coin count. Outside the level layout it stays hidden.
class CoinCounter : public engine::Component {
  public:
    engine::Ref<engine::Text> counter;  // authored

    void Start() override;

  private:
    void Show(bool visible);

    engine::rx::CompositeDisposable subscriptions;
};
