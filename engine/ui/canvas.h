#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace engine {

class RectTransform;

enum class RenderMode {
    ScreenSpaceOverlay,  // over everything, in screen pixels (divided by the scale factor)
    ScreenSpaceCamera,   // in front of a camera at planeDistance, filling its view; drawn after its scene
    WorldSpace,          // a rectangle placed in the scene like any object, drawn by the cameras that see its layer
};

// The root of a user interface: its elements are laid out in its rectangle and drawn in hierarchy order, later
// ones over earlier ones. Root canvases draw by sorting order (equal orders in the order they were enabled); a
// canvas inside another draws with it unless overrideSorting gives it a sorting order of its own.
class Canvas : public Component {
  public:
    ~Canvas() override;
    void OnEnable() override;
    void OnDisable() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera of a camera-space canvas (without one it is drawn as an overlay).
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    bool overrideSorting = false;
    int sortingOrder = 0;
    // Canvas units per screen pixel; a CanvasScaler on the same object sets it every frame.
    float scaleFactor = 1.0f;
    float referencePixelsPerUnit = 100.0f;

    RectTransform* rectTransform() const;
    // The outermost enclosing canvas (itself when it is a root).
    Canvas* rootCanvas() const;
    bool isRootCanvas() const;
    // The canvas this one draws with: itself when it is a root or sorts on its own, else its parent canvas's.
    Canvas* sortingCanvas() const;
    // The mode a root canvas really draws in (camera space with no camera draws as an overlay).
    RenderMode effectiveRenderMode() const;

    // Brings every canvas's placement and layout up to date now.
    static void ForceUpdateCanvases();
};

}  // namespace engine
