#pragma once

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/video_player.h"
#include "engine/ui/raw_image.h"

namespace Corvane::CrossPromotion {

// Plays a video clip into a raw image on the same object: prepares it, shows its picture once prepared, plays it
// and runs the start action, then waits while it plays. A clip that cannot be decoded (the player has logged why)
// runs the failure action instead, or after the pictures it could show.
class UIVideoPlayer : public engine::Component {
  public:
    static constexpr float WaitSeconds = 0.1f;  // between checks whether the clip is prepared

    void Awake() override;
    void Start() override;

    void Play(std::shared_ptr<engine::VideoClip> clip, std::function<void()> onPlayStart,
              std::function<void()> onFailed = {});
    // The current clip again, without a start action.
    void Play();
    void Stop();

    engine::RawImage* image() const { return rawImage.Get(); }
    engine::VideoPlayer* videoPlayer() const { return player.Get(); }

  private:
    engine::Routine Playback(std::function<void()> onPlayStart, std::function<void()> onFailed);

    engine::Ref<engine::RawImage> rawImage;
    engine::Ref<engine::VideoPlayer> player;
    engine::RoutineHandle currentRoutine;
};

}  // namespace Corvane::CrossPromotion
