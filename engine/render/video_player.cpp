#include "engine/render/video_player.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/render/video_decoder.h"
#include "engine/resources/resources.h"
#include "engine/time/time.h"

namespace engine {
namespace {

// Keeps a picture that starts exactly on a frame's time from being shown a frame late through rounding.
constexpr double kFrameTimeSlack = 1e-6;  // pictures

std::string FileOf(const VideoClip& clip) {
    if (!clip.path.empty() && clip.path.front() == '/') {
        return clip.path;
    }
    return Resources::Root() + "/" + clip.path;
}

}  // namespace

VideoPlayer::VideoPlayer() : decoder(std::make_unique<VideoDecoder>()) {}

VideoPlayer::~VideoPlayer() = default;

int VideoPlayer::frameCount() const {
    return decoder->frameCount();
}

double VideoPlayer::frameRate() const {
    return decoder->frameRate();
}

int VideoPlayer::width() const {
    return decoder->width();
}

int VideoPlayer::height() const {
    return decoder->height();
}

void VideoPlayer::Prepare() {
    if (!clip) {
        return;
    }
    decoder->Close();
    prepared = false;
    preparing = true;
    shown = -1;
    failure.clear();
}

void VideoPlayer::Play() {
    if (!clip) {
        return;
    }
    if (playing) {
        return;
    }
    // A clip played before starts again from its first picture.
    if ((!prepared || shown > 0) && !preparing) {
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
    shown = -1;
    decoder->Close();
}

void VideoPlayer::Fail(const std::string& why) {
    failure = why;
    Log::Error("VideoPlayer: cannot play the clip \"" + clip->name + "\": " + why);
    playing = false;
    preparing = false;
    prepared = false;
    decoder->Close();
}

void VideoPlayer::Open() {
    preparing = false;
    if (!decoder->Open(FileOf(*clip))) {
        Fail(decoder->error());
        return;
    }
    if (decoder->frameRate() <= 0) {
        Fail("no picture rate");
        return;
    }
    if (!picture || picture->width() != decoder->width() || picture->height() != decoder->height()) {
        picture = std::make_shared<Texture2D>(decoder->width(), decoder->height());
    }
    if (!ShowNext()) {
        Fail(decoder->error().empty() ? "no picture in the clip" : decoder->error());
        return;
    }
    prepared = true;
}

bool VideoPlayer::ShowNext() {
    if (!decoder->NextFrame(picture->Pixels())) {
        return false;
    }
    picture->MarkAllChanged();
    ++shown;
    return true;
}

void VideoPlayer::Update() {
    if (preparing) {
        Open();
        return;  // the first picture shows from the next frame
    }
    if (!playing || !prepared) {
        return;
    }
    played += Time::DeltaTime();
    const int due = static_cast<int>(std::floor(played * decoder->frameRate() + kFrameTimeSlack));
    while (shown < due) {
        if (ShowNext()) {
            continue;
        }
        if (!decoder->error().empty()) {
            Fail(decoder->error());
            return;
        }
        // The end of the clip: the last picture has been shown for its time.
        if (!isLooping) {
            playing = false;
            return;
        }
        if (!decoder->Rewind() || !ShowNext()) {
            Fail(decoder->error().empty() ? "no picture after going round" : decoder->error());
            return;
        }
        shown = 0;
        played = 0;
        return;
    }
}

}  // namespace engine
