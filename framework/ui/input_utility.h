#pragma once

namespace Corvane::UI {

class InputUtility {
  public:
    // Makes a scene object "EventSystem" with the user interface's event dispatcher and its pointer input module
    // when there is no dispatcher, and makes it current; then, when pixelDragThreshold is 0 or more, gives the
    // current dispatcher that drag threshold (pixels).
    static void CreateEventSystem(int pixelDragThreshold = -1);
};

}  // namespace Corvane::UI
