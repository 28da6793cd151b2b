#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "screens/widgets/effect_button.h"

class SkinUI;
struct SkinUIData;

enum class NewSelectSkinState { Default = 0, Locked = 1, UnLocked = 2, Selected = 3 };

// One tile of the skin screen's grid: a silhouette while the skin is locked, its coloured model once unlocked, and
// a raised button while it is the entry on display. Marks tell the worn skin and a skin not seen yet.
class NewSelectSkin : public engine::Component {
  public:
    static constexpr const char* DefaultSkinName = "_Default";

    // Authored.
    engine::Ref<EffectButton> lockedButton;
    engine::Ref<EffectButton> unLockedButton;
    engine::Ref<EffectButton> selectedButton;
    engine::Ref<engine::Text> SkinName;
    engine::Ref<engine::GameObject> selectedImageUnlock;
    engine::Ref<engine::GameObject> selectedImageSelect;
    engine::Ref<engine::GameObject> newImage;
    // The scroll view's visible window: the tile's models show only while the tile is inside it.
    engine::Ref<engine::RectTransform> viewport;

    std::string holdModel;  // the skin's model template
    NewSelectSkinState State = NewSelectSkinState::Default;
    int Index = 0;
    std::string skinName;  // the entry's skin name

    EffectButton* LockedButton() const { return lockedButton.Get(); }
    EffectButton* UnLockedButton() const { return unLockedButton.Get(); }
    EffectButton* SelectedButton() const { return selectedButton.Get(); }
    EffectButton* ActiveButton() const;
    bool IsUnlocked() const;
    bool IsLocked() const { return !IsUnlocked(); }
    bool IsSelected() const;

    void Init();
    // A silhouette on the locked button and a coloured copy on the selected one, both from template.
    void SetSkinModel(const std::string& templateName, int colorIndex);
    void SetNewIcon(bool isNew);
    void UpdateNewSelectSkinState();
    void UpdateState();
    void SetState(NewSelectSkinState state);
    void SetStateLock() { SetState(NewSelectSkinState::Locked); }
    void SetStateUnLock() { SetState(NewSelectSkinState::UnLocked); }
    void SetStateSelected() { SetState(NewSelectSkinState::Selected); }
    void OnClickButton();
    void Show() { gameObject().SetActive(true); }
    void Hide() { gameObject().SetActive(false); }
    void HideButtons();

    void Update() override;

  private:
    const SkinUIData* Entry() const;
    void SelectedCheck();
    void SetCapsShown(bool shown);
    bool capsShown = true;
};

// One colour swatch of the skin screen, marked while its colour is the one chosen.
class ColorSelectButton : public engine::Component {
  public:
    enum class ColorSelectButtonState { Default = 0, SelectedButton = 1 };

    // Authored.
    engine::Ref<engine::GameObject> imageSelected;
    engine::Ref<engine::GameObject> imageSelectedBG;
    ColorSelectButtonState State = ColorSelectButtonState::Default;
    engine::Color Color = engine::Color::Clear();

    void Init(const engine::Color& c) { Color = c; }
    bool IsColor(const engine::Color& c) const { return Color == c; }
    void UpdateState(const engine::Color& c);
    void Select();
    void Reset();
};

// The skin screen's use button: dimmed and inert while the previewed skin is already worn.
class SkinSelectedButton : public engine::Component {
  public:
    static constexpr float DisabledAlpha = 0.5f;

    // Authored.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Button> button;

    void Init(SkinUI& skinUI);
    void Enable();
    void Disable();
    bool IsEnabled() const { return button && button->interactable(); }
};
