#include "services/consent/consent_dialog.h"

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/resources/prefab_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/core/behaviour_extensions.h"
#include "framework/ui/screen_utility.h"

namespace Corvane::Consent {
namespace {

namespace BE = BehaviourExtensions;

// The plain dialog used when no template is registered: above every screen.
constexpr int kSortingOrder = 1000;
constexpr engine::Color kDimming{0, 0, 0, 0.6f};
constexpr engine::Color kPanelColor{0.96f, 0.97f, 1.0f, 1};
constexpr engine::Color kButtonColor{0.25f, 0.5f, 0.95f, 1};
const engine::Vector2 kPanelSize{700, 380};
const engine::Vector2 kButtonSize{300, 90};
const engine::Vector2 kPrivacyPolicyPosition{0, 40};
const engine::Vector2 kAcceptPosition{0, -110};
const engine::Vector2 kIndicatorSize{96, 96};

engine::RectTransform& Element(const char* name, engine::Transform& parent, engine::Vector2 size,
                               engine::Vector2 position = engine::Vector2(0)) {
    auto& object = engine::GameObject::Create<engine::RectTransform>(name, &parent);
    auto& rect = static_cast<engine::RectTransform&>(object.transform());
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

void AddButton(const char* name, engine::Transform& parent, engine::Vector2 position) {
    auto& rect = Element(name, parent, kButtonSize, position);
    auto& image = rect.gameObject().AddComponent<engine::Image>();
    image.SetSprite("white");
    image.SetColor(kButtonColor);
    rect.gameObject().AddComponent<engine::Button>();
}

engine::GameObject& BuildPlain() {
    auto& root = engine::GameObject::Create<engine::RectTransform>("ConsentDialog");
    root.AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;

    auto& background = Element("Background", root.transform(), {0, 0});
    background.Stretch();
    auto& dim = background.gameObject().AddComponent<engine::Image>();
    dim.SetSprite("white");
    dim.SetColor(kDimming);
    background.gameObject().AddComponent<engine::CanvasGroup>();

    auto& panel = Element("Dialog", root.transform(), kPanelSize);
    auto& panelImage = panel.gameObject().AddComponent<engine::Image>();
    panelImage.SetSprite("white");
    panelImage.SetColor(kPanelColor);
    panel.gameObject().AddComponent<engine::CanvasGroup>();
    AddButton("PrivacyPolicy Button", panel, kPrivacyPolicyPosition);
    AddButton("Accept Button", panel, kAcceptPosition);

    auto& indicator = Element("Indicator", root.transform(), kIndicatorSize);
    auto& spinner = indicator.gameObject().AddComponent<engine::Image>();
    spinner.SetSprite("white");
    return root;
}

}  // namespace

ConsentDialog& ConsentDialog::Create(const std::string& templateName) {
    if (const engine::Prefab* prefab = engine::PrefabRegistry::Find(templateName)) {
        engine::GameObject& made = engine::Instantiate(*prefab);
        if (auto* dialog = made.GetComponent<ConsentDialog>())
            return *dialog;
        engine::Log::Error("The template \"" + templateName + "\" has no ConsentDialog; a plain dialog is used");
        engine::Destroy(&made);
    }
    return BuildPlain().AddComponent<ConsentDialog>();
}

void ConsentDialog::Awake() {
    if (auto* scaler = gameObject().GetComponent<engine::CanvasScaler>()) {
        using Format = ScreenUtility::ScreenFormat;
        switch (ScreenUtility::GetScreenFormat()) {
            case Format::Portrait:
                scaler->referenceResolution = ReferenceResolutionForPortrait;
                break;
            case Format::Square:
                scaler->referenceResolution = ReferenceResolutionForSquare;
                break;
            case Format::Landscape:
                scaler->referenceResolution = ReferenceResolutionForLandscape;
                break;
        }
    }
    HideBackground(0, false);
    HideDialog(0);
    HideIndicator();
}

void ConsentDialog::Find() {
    if (found)
        return;
    found = true;
    auto component = [this]<typename T>(const char* path) -> T* {
        engine::Transform* child = transform().Find(path);
        T* got = child ? child->gameObject().GetComponent<T>() : nullptr;
        if (!got)
            engine::Log::Error(std::string("ConsentDialog: no \"") + path + "\" with its component");
        return got;
    };
    background = component.operator()<engine::CanvasGroup>("Background");
    dialog = component.operator()<engine::CanvasGroup>("Dialog");
    privacyPolicyButton = component.operator()<engine::Button>("Dialog/PrivacyPolicy Button");
    acceptButton = component.operator()<engine::Button>("Dialog/Accept Button");
    if (engine::Transform* spinner = transform().Find("Indicator"))
        indicator = &spinner->gameObject();
}

engine::Button* ConsentDialog::PrivacyPolicyButton() {
    Find();
    return privacyPolicyButton.Get();
}

engine::Button* ConsentDialog::AcceptButton() {
    Find();
    return acceptButton.Get();
}

engine::CanvasGroup* ConsentDialog::Background() {
    Find();
    return background.Get();
}

engine::CanvasGroup* ConsentDialog::Dialog() {
    Find();
    return dialog.Get();
}

engine::GameObject* ConsentDialog::Indicator() {
    Find();
    return indicator.Get();
}

engine::RoutineHandle ConsentDialog::Fade(engine::CanvasGroup* group, float from, float to, float duration,
                                          std::function<void()> done) {
    group->alpha = from;
    if (duration <= 0) {
        group->alpha = to;
        done();
        return {};
    }
    engine::Ref<engine::CanvasGroup> fading(group);
    return BE::DoOnEveryUpdate(
        *this, duration,
        [fading, from, to, duration](float elapsed) {
            if (fading)
                fading->alpha = from + (to - from) * elapsed / duration;
        },
        [fading, to, done = std::move(done)] {
            if (fading)
                fading->alpha = to;
            done();
        });
}

void ConsentDialog::ShowBackgrond(float duration) {
    engine::CanvasGroup* group = Background();
    if (!group)
        return;
    if (backgroundFade)
        StopCoroutine(backgroundFade);
    group->gameObject().SetActive(true);
    backgroundFade = Fade(group, 0, 1, duration, [] {});
}

void ConsentDialog::HideBackground(float duration, bool destroys) {
    engine::CanvasGroup* group = Background();
    if (backgroundFade)
        StopCoroutine(backgroundFade);
    auto end = [this, destroys] {
        if (engine::CanvasGroup* bg = background.Get())
            bg->gameObject().SetActive(false);
        if (destroys)
            engine::Destroy(&gameObject());
    };
    if (!group) {
        end();
        return;
    }
    backgroundFade = Fade(group, 1, 0, duration, end);
}

void ConsentDialog::SetButtonsInteractable(bool value) {
    if (engine::Button* button = PrivacyPolicyButton())
        button->SetInteractable(value);
    if (engine::Button* button = AcceptButton())
        button->SetInteractable(value);
}

void ConsentDialog::ShowDialog(float duration) {
    engine::CanvasGroup* group = Dialog();
    if (!group)
        return;
    if (dialogFade)
        StopCoroutine(dialogFade);
    group->gameObject().SetActive(true);
    SetButtonsInteractable(false);
    dialogFade = Fade(group, 0, 1, duration, [this] { SetButtonsInteractable(true); });
}

void ConsentDialog::HideDialog(float duration) {
    engine::CanvasGroup* group = Dialog();
    if (!group)
        return;
    if (dialogFade)
        StopCoroutine(dialogFade);
    SetButtonsInteractable(false);
    dialogFade = Fade(group, 1, 0, duration, [this] {
        if (engine::CanvasGroup* panel = dialog.Get())
            panel->gameObject().SetActive(false);
    });
}

void ConsentDialog::ShowIndicator() {
    HideIndicator();
    engine::GameObject* spinner = Indicator();
    if (!spinner)
        return;
    spinner->SetActive(true);
    engine::Ref<engine::GameObject> turning(spinner);
    rotateIndicator = BE::DoRepeatedly(*this, kIndicatorStepSeconds, true, [turning](int) {
        if (turning)
            turning->transform().Rotate(engine::Vector3(0, 0, -kIndicatorStepDegrees));
    });
}

void ConsentDialog::HideIndicator() {
    if (rotateIndicator) {
        StopCoroutine(rotateIndicator);
        rotateIndicator = {};
    }
    if (engine::GameObject* spinner = Indicator())
        spinner->SetActive(false);
}

}  // namespace Corvane::Consent
