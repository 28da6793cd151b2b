#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/rx/disposable.h"
#include "match/actors/ball_holder_controller.h"
#include "match/presentation/trail_for_pool.h"

// The visible skin of a character. Mounted on a character's body it follows the body, takes the body's colour and
// draws wheel trails from its anchors, which it leaves behind when the body is blown away and renews after. The
// skin screens use its placement and silhouette operations to show a skin on its own.
class Model : public engine::Component {
  public:
    static constexpr float DefaultTrailWidth = 0.1f;
    // A cast-off trail stays on the ground this long (seconds) before it goes back to its pool.
    static constexpr float CastOffSeconds = 6.0f;

    // Authored.
    std::vector<engine::Ref<engine::Transform>> trailAnchors;
    float trailWidth = DefaultTrailWidth;  // per unit of body scale
    int bodyMaterialIndex = 0;             // negative: no colourable body

    // The trails this model holds: attached to it and in use.
    const std::vector<engine::Ref<TrailForPool>>& Trails() const { return trails; }

    // The body the model is mounted on.
    engine::Ref<BallHolderController> controller;

    // Puts the model on a body, keeping its local placement: its trails then follow the body's blows, landings,
    // knock-out and growth, and new ones are attached whenever a countdown starts.
    void RegisterController(BallHolderController& body);

    void SetColor(const engine::Color& color);
    engine::Color GetColor();

    // Rents one trail per anchor, drawing nothing until the match begins.
    void SetTrail();
    // The body was blown away: the held trails stay where they are and fade; new ones follow at once.
    void CastOffTrail(const engine::Vector3& blowDir);
    // The body landed: its trails draw again.
    void ReactiveTrail();
    // The body is out, or the model goes: the held trails stay and fade; none are held any more.
    void returnAllTrail();
    // The body knocked somebody out: trails as wide as the body now is.
    void FitTrailWidth();

    void ShadowCastingModeOff();
    // Every material of the model and below painted black: a silhouette for a skin not yet owned.
    void SetupShadow();
    void SetupTransformSkinSelectButton();
    void SetupTransformRoulette();

    void OnDestroy() override;

  private:
    void RemoveControllerHandlers();
    float BodyScale() const;

    // The handlers added to the body's events, removed when the model goes.
    engine::Event<engine::Vector3>::Id jumpingHandler = 0;
    engine::Event<>::Id landingHandler = 0;
    engine::Event<>::Id deadHandler = 0;
    engine::Event<int, BallHolderController&>::Id killHandler = 0;
    std::vector<engine::Ref<TrailForPool>> trails;
    engine::rx::CompositeDisposable rxEvent;
};
