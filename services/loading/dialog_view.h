#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace Corvane {

// The modal loading overlay: it dims the screen and spins an activity indicator while the game waits (for an
// advertisement, say). It is made on demand from the template "DialogView" and kept for reuse. Fades and spin
// steps run on this component in game time, so a slowed game slows them too.
class DialogView : public engine::Component {
  public:
    static constexpr const char* TemplateName = "DialogView";
    static constexpr float kShowSeconds = 0.5f;
    static constexpr float kIndicatorStepDegrees = 30;  // turned clockwise at each step
    static constexpr float kIndicatorStepSeconds = 0.1f;

    // Set on the template.
    engine::Ref<engine::CanvasGroup> background;  // the dimming layer
    engine::Ref<engine::RectTransform> indicator;
    engine::RoutineHandle rotateIndicatorRoutine;  // while the indicator spins

    // The overlay, made from its template when there is none.
    static DialogView& Instance();
    static bool Exists();

    void Show();
    // Hides at once; the overlay stays for later use.
    void Hide();
    // Shows the dimming layer from alpha 0, fading to 1 over duration seconds.
    void ShowBackgrond(float duration = kShowSeconds);
    // Fades the dimming layer from 1 to 0 over duration seconds (at once for 0), then hides it and, when destroys,
    // destroys the overlay.
    void HideBackground(float duration = 0, bool destroys = false);
    void ShowIndicator();
    void HideIndicator();

    void OnDestroy() override;

  private:
    void EndHide(bool destroys);
    void StopFade();

    engine::RoutineHandle fadeRoutine;
    static inline engine::Ref<DialogView> instance;
};

}  // namespace Corvane
