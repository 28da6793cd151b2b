#pragma once

#include "engine/core/component.h"
#include "engine/rx/disposable.h"
#include "engine/ui/text.h"

// A small display of the number of first places, shown on the title and result screens and hidden while the
// tournament or skin screen is open or a match runs.
class FirstPlaceCounter : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::Text> firstPlaceCounter;

    void Start() override;
    void OnDestroy() override;

private:
    engine::rx::CompositeDisposable subscriptions;
};
