#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

// A frame-rate readout: every tenth frame its text shows the frames per second of that frame, truncated.
class FPS : public engine::Component {
  public:
    static constexpr int RefreshEveryFrames = 10;

    engine::Ref<engine::Text> m_fps;

    void Update() override;
};
