#include "engine/render/video_player.h"

#include "engine/time/time.h"

namespace engine {

void VideoPlayer::Prepare() {
    if (!clip) {
        return;
    }
    prepared = false;
    preparing = true;
}

void VideoPlayer::Play() {
    if (!clip) {
        return;
    }
    if (!prepared) {
        Prepare();
    }
    playing = true;
    played = 0;
}

void VideoPlayer::Stop() {
    playing = false;
    preparing = false;
    prepared = false;
    played = 0;
}

void VideoPlayer::Update() {
    if (preparing) {
        preparing = false;
        prepared = true;
        if (!picture || picture->width() != clip->width || picture->height() != clip->height) {
            picture = std::make_shared<RenderTexture>(clip->width, clip->height, 0);
        }
        return;  // the first picture shows from the next frame
    }
    if (!playing || !prepared) {
        return;
    }
    played += Time::DeltaTime();
    if (played >= clip->length) {
        if (isLooping) {
            played = 0;
        } else {
            playing = false;
        }
    }
}

}  // namespace engine
