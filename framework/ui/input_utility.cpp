#include "framework/ui/input_utility.h"

#include "engine/ui/event_system.h"

namespace Corvane::UI {

void InputUtility::CreateEventSystem(int pixelDragThreshold) {
    engine::EventSystem* current = engine::EventSystem::current();
    if (!current) {
        current = &engine::EventSystem::Create();
    }
    if (pixelDragThreshold >= 0) {
        current->pixelDragThreshold = pixelDragThreshold;
    }
}

}  // namespace Corvane::UI
