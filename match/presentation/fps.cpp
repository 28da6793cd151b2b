#include "match/presentation/fps.h"

#include <string>

#include "engine/time/time.h"

void FPS::Update() {
    if (engine::Time::FrameCount() % RefreshEveryFrames != 0) {
        return;
    }
    // Real frame time, so a slowed game still reads its true rate; a frame of no time has no rate to show.
    const float frameSeconds = engine::Time::UnscaledDeltaTime();
    if (engine::Text* text = m_fps.Get(); text && frameSeconds > 0) {
        text->SetText(std::to_string(static_cast<int>(1.0f / frameSeconds)));
    }
}
