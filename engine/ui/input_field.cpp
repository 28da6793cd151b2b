#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Drops control characters (a line break, a tab) from typed text; the field holds one line.
std::string Printable(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
            out.push_back(c);
        }
    }
    return out;
}

size_t CodepointCount(const std::string& s) {
    size_t n = 0;
    for (char c : s) {
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

void PopCodepoint(std::string& s) {
    while (!s.empty()) {
        const bool continuation = (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80;
        s.pop_back();
        if (!continuation) {
            break;
        }
    }
}

}  // namespace

std::string InputField::Limited(const std::string& text) const {
    std::string s = Printable(text);
    if (characterLimit <= 0) {
        return s;
    }
    while (CodepointCount(s) > static_cast<size_t>(characterLimit)) {
        PopCodepoint(s);
    }
    return s;
}

void InputField::OnEnable() {
    Refresh();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (focused) {
        DeactivateInputField();
    }
}

void InputField::SetText(const std::string& text) {
    std::string limited = Limited(text);
    if (limited == value) {
        return;
    }
    value = std::move(limited);
    Refresh();
    onValueChanged.Invoke(value);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    value = Limited(text);
    Refresh();
}

void InputField::ActivateInputField() {
    if (focused || !IsInteractable()) {
        return;
    }
    focused = true;
    blinkStart = Time::UnscaledTime();
    if (EventSystem* system = EventSystem::current()) {
        system->SetSelectedGameObject(&gameObject());
    }
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused) {
        return;
    }
    focused = false;
    Refresh();
    onEndEdit.Invoke(value);
    if (EventSystem* system = EventSystem::current(); system && system->currentSelectedGameObject() == &gameObject()) {
        system->SetSelectedGameObject(nullptr);
    }
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    ActivateInputField();
}

void InputField::OnPointerClick(PointerEventData&) {}

void InputField::OnDeselect(BaseEventData& eventData) {
    Selectable::OnDeselect(eventData);
    DeactivateInputField();
}

void InputField::Update() {
    if (!focused) {
        return;
    }
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    std::string next = value;
    bool changed = false;
    if (Input::BackspaceDown() && !next.empty()) {
        PopCodepoint(next);
        changed = true;
    }
    if (!Input::InputString().empty()) {
        next = Limited(next + Input::InputString());
        changed = true;
    }
    if (changed && next != value) {
        value = next;
        blinkStart = Time::UnscaledTime();
        Refresh();
        onValueChanged.Invoke(value);
    }
    if (Input::ReturnDown()) {
        DeactivateInputField();
        return;
    }
    PlaceCaret();
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get()) {
        t->SetSupportRichText(false);
        t->SetText(value);
    }
    if (Graphic* p = placeholder.Get()) {
        p->gameObject().SetActive(value.empty());
    }
    PlaceCaret();
}

void InputField::PlaceCaret() {
    Text* t = textComponent.Get();
    if (!t || !t->rectTransform()) {
        return;
    }
    if (!caret) {
        if (!focused) {
            return;
        }
        GameObject& object = GameObject::Create<RectTransform>("Caret", &t->transform());
        caret = &object.AddComponent<Image>();
        caret->raycastTarget = false;
    }
    Image* c = caret.Get();
    const bool blinkOn =
        caretBlinkRate <= 0 || std::fmod((Time::UnscaledTime() - blinkStart) * caretBlinkRate, 1.0f) < 0.5f;
    c->gameObject().SetActive(focused && blinkOn);
    if (!focused) {
        return;
    }
    c->SetColor(caretColor);
    const Rect r = t->rectTransform()->rect();
    const float width = value.empty() ? 0 : t->preferredWidth();
    const int column = static_cast<int>(t->alignment()) % 3;
    float x = column == 0 ? r.xMin() + width : column == 1 ? r.center().x + width * 0.5f : r.xMax();
    const float height = static_cast<float>(t->fontSize()) * 1.1f;
    auto* crt = c->rectTransform();
    crt->SetAnchors(Vector2(0.5f), Vector2(0.5f));
    crt->SetSizeDelta({std::max(1.0f, static_cast<float>(t->fontSize()) * 0.08f), height});
    crt->SetAnchoredPosition({x - r.center().x + 1.0f, 0});
}

}  // namespace engine
