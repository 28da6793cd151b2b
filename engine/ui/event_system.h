#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/event_data.h"

namespace engine {

class StandaloneInputModule;

// The user interface's event dispatcher: each frame its input module turns the pointer into enter, exit, down,
// up, click and drag events on what the pointer is over, and it keeps the selected object (a focused text field).
class EventSystem : public Component {
  public:
    ~EventSystem() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The dispatcher in use, or none.
    static EventSystem* current();
    static void SetCurrent(EventSystem* system);
    // A new object "EventSystem" with a dispatcher and its pointer input module, made current.
    static EventSystem& Create(int pixelDragThreshold = 10);

    // How far (pixels) the pointer must move while down before a drag begins.
    int pixelDragThreshold = 10;

    GameObject* currentSelectedGameObject() const { return selected.Get(); }
    // Deselects the old selection (its deselect handlers), then selects the new one (its select handlers).
    void SetSelectedGameObject(GameObject* object);
    // Whether the pointer is over a user-interface element that takes hits.
    bool IsPointerOverGameObject() const;

  private:
    Ref<GameObject> selected;
    Ref<StandaloneInputModule> module;
    bool selecting = false;
};

// Reads the mouse as touch 0 (through Input) and sends the pointer events.
class StandaloneInputModule : public Component {
  public:
    bool IsBehaviour() const override { return false; }

    void Process(EventSystem& system);
    const PointerEventData& pointer() const { return data; }

  private:
    void ProcessPress(EventSystem& system, GameObject* over);
    void ProcessDrag(EventSystem& system);
    void ProcessRelease(GameObject* over);
    void HandlePointerExitAndEnter(GameObject* newEnter);

    PointerEventData data;
    bool pointerKnown = false;
};

}  // namespace engine
