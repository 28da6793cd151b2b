#include "services/loading/dialog_view.h"

#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/resources/prefab_registry.h"
#include "framework/core/behaviour_extensions.h"

namespace Corvane {

namespace BE = BehaviourExtensions;

DialogView& DialogView::Instance() {
    if (DialogView* live = instance.Get(); live && !live->IsDestroying()) {
        return *live;
    }
    DialogView* view = nullptr;
    if (const engine::Prefab* prefab = engine::PrefabRegistry::Find(TemplateName)) {
        engine::GameObject& made = engine::Instantiate(*prefab);
        view = made.GetComponent<DialogView>();
        if (!view) {
            engine::Log::Error("The template \"DialogView\" has no DialogView; the overlay shows nothing");
            view = &made.AddComponent<DialogView>();
        }
    } else {
        // Without its template the overlay still answers, showing nothing, rather than failing its callers.
        engine::Log::Error("No template \"DialogView\"; the overlay shows nothing");
        view = &engine::GameObject::Create(TemplateName).AddComponent<DialogView>();
    }
    instance = view;
    return *view;
}

bool DialogView::Exists() {
    DialogView* live = instance.Get();
    return live && !live->IsDestroying();
}

void DialogView::Show() {
    ShowBackgrond(kShowSeconds);
    ShowIndicator();
}

void DialogView::Hide() {
    HideBackground(0, false);
    HideIndicator();
}

void DialogView::StopFade() {
    if (fadeRoutine) {
        StopCoroutine(fadeRoutine);
        fadeRoutine = {};
    }
}

void DialogView::ShowBackgrond(float duration) {
    StopFade();
    engine::CanvasGroup* group = background.Get();
    if (!group) {
        return;
    }
    group->gameObject().SetActive(true);
    group->alpha = 0;
    if (duration <= 0) {
        group->alpha = 1;
        return;
    }
    engine::Ref<engine::CanvasGroup> fading(group);
    fadeRoutine = BE::DoOnEveryUpdate(
        *this, duration,
        [fading, duration](float elapsed) {
            if (fading)
                fading->alpha = elapsed / duration;
        },
        [this, fading] {
            fadeRoutine = {};
            if (fading)
                fading->alpha = 1;
        });
}

void DialogView::HideBackground(float duration, bool destroys) {
    StopFade();
    engine::CanvasGroup* group = background.Get();
    if (group) {
        group->alpha = 1;
    }
    if (duration <= 0 || !group) {
        EndHide(destroys);
        return;
    }
    engine::Ref<engine::CanvasGroup> fading(group);
    fadeRoutine = BE::DoOnEveryUpdate(
        *this, duration,
        [fading, duration](float elapsed) {
            if (fading)
                fading->alpha = 1 - elapsed / duration;
        },
        [this, destroys] {
            fadeRoutine = {};
            EndHide(destroys);
        });
}

void DialogView::EndHide(bool destroys) {
    if (engine::CanvasGroup* group = background.Get()) {
        group->alpha = 0;
        group->gameObject().SetActive(false);
    }
    if (destroys) {
        engine::Destroy(&gameObject());
    }
}

void DialogView::ShowIndicator() {
    HideIndicator();
    engine::RectTransform* spinner = indicator.Get();
    if (!spinner) {
        return;
    }
    spinner->gameObject().SetActive(true);
    engine::Ref<engine::RectTransform> turning(spinner);
    rotateIndicatorRoutine = BE::DoRepeatedly(*this, kIndicatorStepSeconds, true, [turning](int) {
        if (turning)
            turning->Rotate(engine::Vector3(0, 0, -kIndicatorStepDegrees));
    });
}

void DialogView::HideIndicator() {
    if (rotateIndicatorRoutine) {
        StopCoroutine(rotateIndicatorRoutine);
        rotateIndicatorRoutine = {};
    }
    if (engine::RectTransform* spinner = indicator.Get()) {
        spinner->gameObject().SetActive(false);
    }
}

void DialogView::OnDestroy() {
    if (instance.Get() == this) {
        instance.Reset();
    }
}

}  // namespace Corvane
