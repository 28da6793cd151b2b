#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/json/json.h"
#include "engine/render/texture.h"

namespace engine {

// A video clip by name and length. Clips are not decoded: a player keeps the clip's timing and shows a blank
// picture of the clip's size.
struct VideoClip {
    std::string name;
    float length = 0;  // seconds
    int width = 320;
    int height = 180;

    TUNDRIX_JSON_FIELDS(VideoClip, name, length, width, height)
};

// Plays a clip into a texture: Prepare readies it (prepared from the next frame), Play runs it for the clip's
// length in game time, or round again when it loops.
class VideoPlayer : public Component {
  public:
    std::shared_ptr<VideoClip> clip;
    bool isLooping = false;

    void Prepare();
    bool isPrepared() const { return prepared; }
    void Play();
    void Stop();
    bool isPlaying() const { return playing; }
    // The picture, once prepared.
    std::shared_ptr<RenderTexture> texture() const { return picture; }

    void Update() override;

  private:
    bool preparing = false;
    bool prepared = false;
    bool playing = false;
    float played = 0;  // seconds of the clip shown
    std::shared_ptr<RenderTexture> picture;
};

}  // namespace engine
