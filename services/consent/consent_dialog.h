#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"

namespace Corvane::Consent {

// The consent dialog: a dimming background, a panel with a privacy-policy link and an accept button (there is no
// refuse button), and a spinning activity indicator for the waits around it. Children are found by path on first
// use. Durations are seconds of scaled game time; 0 applies the end state at once.
class ConsentDialog : public engine::Component {
  public:
    static constexpr float kIndicatorStepDegrees = 30;
    static constexpr float kIndicatorStepSeconds = 0.1f;
    // Wider than tall for a portrait screen, as the template was authored against.
    static inline const engine::Vector2 ReferenceResolutionForPortrait{800, 450};
    static inline const engine::Vector2 ReferenceResolutionForSquare{900, 900};
    static inline const engine::Vector2 ReferenceResolutionForLandscape{1600, 900};

    // The dialog made from the registered template of that name, or built plainly when there is none.
    static ConsentDialog& Create(const std::string& templateName);

    void Awake() override;

    engine::Button* PrivacyPolicyButton();
    engine::Button* AcceptButton();
    engine::CanvasGroup* Background();
    engine::CanvasGroup* Dialog();
    engine::GameObject* Indicator();

    void ShowBackgrond(float duration);
    void HideBackground(float duration, bool destroys = true);
    void ShowDialog(float duration);
    void HideDialog(float duration);
    void ShowIndicator();
    void HideIndicator();

  private:
    void Find();
    void SetButtonsInteractable(bool value);
    engine::RoutineHandle Fade(engine::CanvasGroup* group, float from, float to, float duration,
                               std::function<void()> done);

    bool found = false;
    engine::Ref<engine::CanvasGroup> background;
    engine::Ref<engine::CanvasGroup> dialog;
    engine::Ref<engine::Button> privacyPolicyButton;
    engine::Ref<engine::Button> acceptButton;
    engine::Ref<engine::GameObject> indicator;
    engine::RoutineHandle rotateIndicator;
    engine::RoutineHandle backgroundFade;
    engine::RoutineHandle dialogFade;
};

}  // namespace Corvane::Consent
