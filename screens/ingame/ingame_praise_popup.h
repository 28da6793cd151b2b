#pragma once

#include <limits>

#include "engine/core/component.h"
#include "engine/rx/disposable.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

class BallHolderController;

// The banner on the HUD that slides in when the human blows a character away, showing the victim's name and how
// far it is flying, and when the human knocks a character out.
class IngamePraisePopup : public engine::Component {
  public:
    // Authored.
    engine::Ref<engine::Text> status;
    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Text> meter;

    // Seconds of display left, counted in the match's physics steps.
    float blowMeterTimer = 0;
    float defeatingOverrideTimer = 0;
    float maxDistancePerOnce = 0;
    engine::Ref<BallHolderController> currentBlowingEnemy;

    void ActiveDefeatedPopup(BallHolderController& enemy);
    void ActiveBlowingPopup(BallHolderController& enemy, float distance);

    void Awake() override;
    void OnDestroy() override;

  private:
    void SlideIn();
    void SlideOut();
    void RestartSlideIn();
    void StepDisplayTime();
    void Reset();

    engine::Vector3 defPos{0};
    engine::Tween deactiveTweener;
    bool hasDeactiveTweener = false;
    engine::rx::CompositeDisposable subscriptions;
};
