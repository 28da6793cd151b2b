#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Text;
class Image;

// A one-line text box: a press focuses it, typed text (from the keyboard in the window) goes in, backspace takes
// the last character out, return or a press elsewhere ends the edit. Its text is shown by textComponent, never
// read as markup; the placeholder shows while it is empty.
class InputField : public Selectable, public IPointerClickHandler {
  public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    // At most this many characters (0: no limit).
    int characterLimit = 0;
    Color caretColor{0.2f, 0.2f, 0.2f, 1};
    float caretBlinkRate = 0.85f;  // blinks per second

    const std::string& text() const { return value; }
    // Sets the text (cut to the limit) and tells onValueChanged.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    bool isFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

  private:
    void Refresh();
    void PlaceCaret();
    std::string Limited(const std::string& text) const;

    std::string value;
    bool focused = false;
    float blinkStart = 0;
    Ref<Image> caret;
};

}  // namespace engine
