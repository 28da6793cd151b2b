#pragma once

#include "engine/core/component.h"
#include "engine/render/particle_system.h"
#include "engine/routine/routine.h"
#include "engine/rx/disposable.h"
#include "engine/ui/canvas_group.h"

// The victory display of the won match: confetti, the victory sound and a header that drops into place; 3 s of
// game time after the win it moves on to the result screen.
class SuccessUI : public engine::Component {
  public:
    // Game seconds from the win to the result screen.
    static constexpr float SecondsToResult = 3.0f;

    // Authored.
    engine::Ref<engine::ParticleSystem> Confetti;
    engine::Ref<engine::CanvasGroup> HeaderCanvasGroup;
    engine::Ref<engine::Transform> HeaderTransform;

    void Start() override;
    void OnDestroy() override;

  private:
    void OnSuccessStart();

    engine::RoutineHandle toResult;
    engine::rx::CompositeDisposable subscriptions;
};
