#include "engine/ui/canvas_layout_system.h"

#include "engine/ui/ui_system.h"

namespace engine {

void CanvasLayoutSystem::Render() {
    UISystem::Instance().UpdateCanvases(scene);
}

}  // namespace engine
