#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {
Ref<EventSystem>& Current() {
    static Ref<EventSystem> current;
    return current;
}
constexpr float kDoubleClickSeconds = 0.3f;
}  // namespace

EventSystem::~EventSystem() {
    if (Current().Get() == this) {
        Current().Reset();
    }
}

void EventSystem::OnEnable() {
    if (!Current()) {
        Current() = this;
    }
}

void EventSystem::OnDisable() {
    if (Current().Get() == this) {
        Current().Reset();
    }
}

EventSystem* EventSystem::current() {
    return Current().Get();
}
void EventSystem::SetCurrent(EventSystem* system) {
    Current() = system;
}

EventSystem& EventSystem::Create(int pixelDragThreshold) {
    GameObject& object = GameObject::Create("EventSystem");
    auto& system = object.AddComponent<EventSystem>();
    object.AddComponent<StandaloneInputModule>();
    system.pixelDragThreshold = pixelDragThreshold;
    SetCurrent(&system);
    return system;
}

void EventSystem::Update() {
    if (current() != this) {
        return;
    }
    if (!module) {
        module = GetComponent<StandaloneInputModule>();
    }
    if (StandaloneInputModule* m = module.Get()) {
        m->Process(*this);
    }
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selecting || object == selected.Get()) {
        return;
    }
    selecting = true;
    BaseEventData data;
    ExecuteEvents::Execute<IDeselectHandler>(selected.Get(), data, &IDeselectHandler::OnDeselect);
    selected = object;
    ExecuteEvents::Execute<ISelectHandler>(object, data, &ISelectHandler::OnSelect);
    selecting = false;
}

bool EventSystem::IsPointerOverGameObject() const {
    const StandaloneInputModule* m = module.Get();
    return m && static_cast<bool>(m->pointer().pointerEnter);
}

void StandaloneInputModule::Process(EventSystem& system) {
    const bool down = Input::GetMouseButtonDown(0);
    const bool held = Input::GetMouseButton(0);
    const bool up = Input::GetMouseButtonUp(0);
    if (!down && !held && !up) {
        return;
    }
    Scene& scene = gameObject().scene();
    UISystem& ui = UISystem::Instance();
    ui.UpdateCanvases(scene);

    const Vector2 position = Input::MousePosition();
    data.delta = (down || !pointerKnown) ? Vector2(0) : position - data.position;
    data.position = position;
    pointerKnown = true;
    UISystem::Hit hit;
    GameObject* over = nullptr;
    data.pointerCurrentRaycast = RaycastResult{};
    if (ui.Raycast(scene, position, hit)) {
        over = &hit.graphic->gameObject();
        data.pointerCurrentRaycast.gameObject = over;
        data.pointerCurrentRaycast.worldPosition = hit.worldPosition;
        data.pointerCurrentRaycast.screenPosition = position;
    }
    if (down) {
        HandlePointerExitAndEnter(over);
        ProcessPress(system, over);
    } else if (held) {
        HandlePointerExitAndEnter(over);
        ProcessDrag(system);
    }
    if (up) {
        ProcessRelease(over);
        HandlePointerExitAndEnter(nullptr);
        pointerKnown = false;
    }
}

void StandaloneInputModule::ProcessPress(EventSystem& system, GameObject* over) {
    data.eligibleForClick = true;
    data.delta = Vector2(0);
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // Pressing elsewhere drops the selection (a focused text field ends its edit).
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != system.currentSelectedGameObject()) {
        system.SetSelectedGameObject(nullptr);
    }
    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, data, &IPointerDownHandler::OnPointerDown);
    if (!pressed) {
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    }
    const float now = Time::UnscaledTime();
    if (pressed && pressed == data.pointerPress.Get() && now - data.clickTime < kDoubleClickSeconds) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = over;
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (GameObject* drag = data.pointerDrag.Get()) {
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
}

void StandaloneInputModule::ProcessDrag(EventSystem& system) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag || !data.IsPointerMoving()) {
        return;
    }
    if (!data.dragging) {
        const Vector2 moved = data.pressPosition - data.position;
        const float threshold = static_cast<float>(system.pixelDragThreshold);
        if (!data.useDragThreshold || glm::dot(moved, moved) >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, data, &IBeginDragHandler::OnBeginDrag);
            data.dragging = true;
        }
    }
    if (data.dragging) {
        // A drag takes the press away from a button under it: it gets its release, and no click follows.
        if (data.pointerPress.Get() != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
            data.eligibleForClick = false;
            data.pointerPress.Reset();
            data.rawPointerPress.Reset();
        }
        ExecuteEvents::Execute<IDragHandler>(drag, data, &IDragHandler::OnDrag);
    }
}

void StandaloneInputModule::ProcessRelease(GameObject* over) {
    GameObject* pressed = data.pointerPress.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, data, &IPointerUpHandler::OnPointerUp);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    if (pressed && pressed == clickHandler && data.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, data, &IPointerClickHandler::OnPointerClick);
    } else if (data.pointerDrag && data.dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, data, &IDropHandler::OnDrop);
    }
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    if (data.pointerDrag && data.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(), data, &IEndDragHandler::OnEndDrag);
    }
    data.dragging = false;
    data.pointerDrag.Reset();
}

void StandaloneInputModule::HandlePointerExitAndEnter(GameObject* newEnter) {
    if (!newEnter) {
        for (auto& h : data.hovered) {
            ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), data, &IPointerExitHandler::OnPointerExit);
        }
        data.hovered.clear();
        data.pointerEnter.Reset();
        return;
    }
    if (data.pointerEnter.Get() == newEnter) {
        return;
    }
    // The nearest object both the old and the new one lie in stays entered.
    GameObject* common = nullptr;
    for (Transform* a = &newEnter->transform(); a && !common; a = a->parent()) {
        for (const auto& h : data.hovered) {
            if (h.Get() == &a->gameObject()) {
                common = &a->gameObject();
                break;
            }
        }
    }
    for (auto it = data.hovered.begin(); it != data.hovered.end();) {
        GameObject* h = it->Get();
        if (h && h == common) {
            break;
        }
        ExecuteEvents::Execute<IPointerExitHandler>(h, data, &IPointerExitHandler::OnPointerExit);
        it = data.hovered.erase(it);
    }
    data.pointerEnter = newEnter;
    size_t insertAt = 0;
    for (Transform* t = &newEnter->transform(); t && &t->gameObject() != common; t = t->parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(&t->gameObject(), data, &IPointerEnterHandler::OnPointerEnter);
        data.hovered.insert(data.hovered.begin() + static_cast<long>(insertAt++), Ref<GameObject>(&t->gameObject()));
    }
}

}  // namespace engine
