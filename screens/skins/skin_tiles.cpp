/*
 * Keeps a grid tile's buttons, marks and models in line with its state, and holds the small
 * behaviours of the colour swatches and the use button. A tile finds its entry through SkinUI by
 * Index, so Index must be set and the entry stored before Init runs. SetState goes through
 * UpdateState, which hides the three buttons and both worn marks and then turns on what the state
 * needs. Taps are passed back to SkinUI by index.
 */
#include "screens/skins/skin_tiles.h"

#include "match/actors/model.h"
#include "progression/skins/skin_data.h"
#include "progression/skins/skin_extensions.h"
#include "progression/skins/skin_manager.h"
#include "screens/skins/skin_ui.h"

namespace {

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
void SetActive(const engine::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

}  // namespace

const SkinUIData* NewSelectSkin::Entry() const {
    return SkinUI::IsInstantiated() ? SkinUI::Instance().Entry(Index) : nullptr;
}

// Default falls to the locked button too, but UpdateState then hides the whole tile, so it does
// not show.
EffectButton* NewSelectSkin::ActiveButton() const {
    switch (State) {
        case NewSelectSkinState::Selected:
            return SelectedButton();
        case NewSelectSkinState::UnLocked:
            return UnLockedButton();
        default:
            return LockedButton();
    }
}

bool NewSelectSkin::IsUnlocked() const {
    const SkinUIData* entry = Entry();
    return entry && entry->skin && SkinExtensions::IsUnlock(*entry->skin);
}

bool NewSelectSkin::IsSelected() const {
    if (!SkinUI::IsInstantiated()) return false;
    // Compares addresses within SkinUI's one entry list, so two skins with equal data are still
    // told apart.
    const SkinUIData* current = SkinUI::Instance().CurrentSkinUIData();
    return current && current == Entry();
}

void NewSelectSkin::Init() {
    // Locked is applied first even for an unlocked skin, which installs the preview tap on the
    // locked button before the state moves on.
    SetState(NewSelectSkinState::Locked);
    if (IsUnlocked()) SetState(NewSelectSkinState::UnLocked);
}

void NewSelectSkin::SetSkinModel(const std::string& templateName, int colorIndex) {
    // The unlocked button is missing here because SkinUI::SettingNewUI places that model itself.
    for (EffectButton* button : {LockedButton(), SelectedButton()}) {
        if (!button) continue;
        Model* model = SkinData::Instantiate(templateName, &transform());
        if (!model) continue;
        model->SetupTransformSkinSelectButton();
        model->ShadowCastingModeOff();
        model->SetColor(::SkinManager::Instance().GetColorByIndex(colorIndex));
        if (button == LockedButton()) model->SetupShadow();
        if (button->Cap) model->transform().SetParent(&button->Cap->transform(), false);
    }
    if (SkinName) {
        const SkinUIData* entry = Entry();
        SkinName->SetText(entry ? entry->SkinName : skinName);
    }
    // Stored before the check below, which compares this name with the worn skin's.
    holdModel = templateName;
    SelectedCheck();
}

void NewSelectSkin::SelectedCheck() {
    // Init applies a state before any model name is known; the empty test stops that call, and
    // SetSkinModel repeats the check later. This method turns marks on but never off, so
    // UpdateState clears them first.
    if (holdModel.empty() || holdModel != ::SkinManager::Instance().GetSelectedSkinName()) return;
    SetActive(selectedImageUnlock.Get(), true);
    SetActive(selectedImageSelect.Get(), true);
}

void NewSelectSkin::SetNewIcon(bool isNew) {
    SetActive(newImage.Get(), isNew && skinName != DefaultSkinName);
}

void NewSelectSkin::HideButtons() {
    SetActive(LockedButton(), false);
    SetActive(UnLockedButton(), false);
    SetActive(SelectedButton(), false);
}

void NewSelectSkin::SetState(NewSelectSkinState state) {
    State = state;
    UpdateState();
}

void NewSelectSkin::UpdateState() {
    HideButtons();
    SetActive(ActiveButton(), true);
    SetActive(selectedImageUnlock.Get(), false);
    SetActive(selectedImageSelect.Get(), false);
    switch (State) {
        case NewSelectSkinState::Locked:
            if (LockedButton()) {
                // Replaced, not added: one tap previews once however often the state is applied.
                LockedButton()->onClick.RemoveAllListeners();
                // The index is copied when the state is applied, so a later change of Index does
                // not reach this listener until the state is applied again.
                LockedButton()->onClick.AddListener([index = Index] {
                    if (SkinUI::IsInstantiated()) SkinUI::Instance().OnClickNewLockSkin(index);
                });
            }
            Show();
            break;
        case NewSelectSkinState::UnLocked:
        case NewSelectSkinState::Selected:
            Show();
            SelectedCheck();
            break;
        case NewSelectSkinState::Default:
            Hide();
            break;
    }
}

void NewSelectSkin::UpdateNewSelectSkinState() {
    // A locked tile can move to unlocked but never straight to selected in one call. When the
    // display moves from tile 1 to tile 2, a refresh turns tile 1 back to unlocked and tile 2 to
    // selected.
    switch (State) {
        case NewSelectSkinState::Locked:
            if (IsUnlocked()) SetState(NewSelectSkinState::UnLocked);
            break;
        case NewSelectSkinState::UnLocked:
        case NewSelectSkinState::Selected:
            SetState(IsSelected() ? NewSelectSkinState::Selected : NewSelectSkinState::UnLocked);
            break;
        case NewSelectSkinState::Default:
            break;
    }
}

void NewSelectSkin::OnClickButton() {
    if (SkinUI::IsInstantiated()) SkinUI::Instance().OnClickNewSelectSkin(Index);
}

void NewSelectSkin::SetCapsShown(bool shown) {
    capsShown = shown;
    for (EffectButton* button : {LockedButton(), UnLockedButton(), SelectedButton()}) {
        if (button && button->Cap) button->Cap->gameObject().SetActive(shown);
    }
}

void NewSelectSkin::Update() {
    // The 3D models are not clipped by the scroll view: a tile scrolled off the visible page hides its caps.
    auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
    auto* content = rect ? dynamic_cast<engine::RectTransform*>(transform().parent()) : nullptr;
    if (!rect || !content || !viewport) return;
    // The tile's place plus the content's scroll gives its place in the window. In a window 600
    // wide, a tile at 750 is outside at scroll 0 and inside at scroll -700, where x is 50.
    const float x = rect->anchoredPosition().x + content->anchoredPosition().x;
    const float width = viewport->rect().width;
    const bool inside = x > 0 && x < width;
    // Touches the caps when the tile crosses the edge, not on every frame.
    if (inside != capsShown) SetCapsShown(inside);
}

void ColorSelectButton::UpdateState(const engine::Color& c) {
    if (IsColor(c)) {
        Select();
    } else {
        Reset();
    }
}

void ColorSelectButton::Select() {
    SetActive(imageSelected.Get(), true);
    SetActive(imageSelectedBG.Get(), true);
}

void ColorSelectButton::Reset() {
    SetActive(imageSelected.Get(), false);
    SetActive(imageSelectedBG.Get(), false);
}

// Each call adds another listener, so it should run once per button; the reference keeps a tap
// harmless after the screen is gone.
void SkinSelectedButton::Init(SkinUI& skinUI) {
    if (!button) return;
    button->onClick.AddListener([ref = engine::Ref<SkinUI>(&skinUI)] {
        if (ref) ref->OnClickSelectedButton();
    });
}

void SkinSelectedButton::Enable() {
    if (canvasGroup) canvasGroup->alpha = 1;
    if (button) button->SetInteractable(true);
}

void SkinSelectedButton::Disable() {
    if (canvasGroup) canvasGroup->alpha = DisabledAlpha;
    if (button) button->SetInteractable(false);
}
