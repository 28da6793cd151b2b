#include "engine/render/video_player.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/render/render_system.h"
#include "engine/render/video_decoder.h"
#include "engine/resources/resources.h"
#include "engine/time/time.h"

namespace engine {
namespace {

// Keeps a picture that starts exactly on a frame's time from being shown a frame late through rounding.
constexpr double kFrameTimeSlack = 1e-6;  // pictures
// The most a looping clip's decoded pictures may take to be kept for its later rounds.
constexpr size_t kKeptBytesLimit = size_t{16} << 20;  // bytes

std::string FileOf(const VideoClip& clip) {
    if (!clip.path.empty() && clip.path.front() == '/') {
        return clip.path;
    }
    return Resources::Root() + "/" + clip.path;
}

// Whether anything shows a picture: the renderer drawing now draws pixels (none does headless).
bool PicturesDrawn() {
    RenderSystem* renderer = RenderSystem::Active();
    return renderer && renderer->backend().DrawsPixels();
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

void VideoPlayer::Forget() {
    kept.clear();
    keeping = false;
    replaying = false;
    roundLength = 0;
}

void VideoPlayer::Prepare() {
    if (!clip) {
        return;
    }
    decoder->Close();
    Forget();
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
    Forget();
}

void VideoPlayer::Fail(const std::string& why) {
    failure = why;
    Log::Error("VideoPlayer: cannot play the clip \"" + clip->name + "\": " + why);
    playing = false;
    preparing = false;
    prepared = false;
    decoder->Close();
    Forget();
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
    drawn = PicturesDrawn();
    if (!picture || picture->width() != decoder->width() || picture->height() != decoder->height()) {
        picture = std::make_shared<Texture2D>(decoder->width(), decoder->height());
    }
    const size_t pictureBytes = static_cast<size_t>(decoder->width()) * static_cast<size_t>(decoder->height()) * 4;
    keeping = drawn && isLooping && decoder->frameCount() > 0 &&
              pictureBytes * static_cast<size_t>(decoder->frameCount()) <= kKeptBytesLimit;
    if (keeping) {
        kept.reserve(static_cast<size_t>(decoder->frameCount()));
    }
    if (!ShowNext()) {
        Fail(decoder->error().empty() ? "no picture in the clip" : decoder->error());
        return;
    }
    prepared = true;
}

bool VideoPlayer::ShowNext() {
    if (replaying) {
        if (shown + 1 >= roundLength) {
            return false;  // the end of the round
        }
        if (!drawn) {
            ++shown;
            return true;
        }
        const auto& next = kept[static_cast<size_t>(shown + 1)];
        std::copy(next.begin(), next.end(), picture->Pixels());
    } else if (!drawn) {
        // Nothing shows the pictures: the first is decoded to prove the clip, the others only read from the file.
        if (!(shown < 0 ? decoder->NextFrame(nullptr) : decoder->SkipFrame())) {
            return false;
        }
        ++shown;
        return true;
    } else {
        if (!decoder->NextFrame(picture->Pixels())) {
            return false;
        }
        if (keeping) {
            const uint8_t* pixels = picture->Pixels();
            const size_t bytes = static_cast<size_t>(picture->width()) * static_cast<size_t>(picture->height()) * 4;
            if (kept.size() < kept.capacity()) {
                kept.emplace_back(pixels, pixels + bytes);
            } else {
                // More pictures than the file states: decode every round.
                Forget();
            }
        }
    }
    picture->MarkAllChanged();
    ++shown;
    return true;
}

bool VideoPlayer::GoRound() {
    if (keeping && !kept.empty() && decoder->error().empty()) {
        // The first round is kept whole: no more decoding. The decoder stays open for the clip's rate and size.
        keeping = false;
        replaying = true;
        roundLength = static_cast<int>(kept.size());
    } else if (!drawn && !replaying) {
        // Undrawn, a round is its count of pictures: the later rounds read nothing.
        replaying = true;
        roundLength = shown + 1;
    }
    if (replaying) {
        shown = -1;
        return ShowNext();
    }
    return decoder->Rewind() && ShowNext();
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
        if (!replaying && !decoder->error().empty()) {
            Fail(decoder->error());
            return;
        }
        // The end of the clip: the last picture has been shown for its time.
        if (!isLooping) {
            playing = false;
            return;
        }
        if (!GoRound()) {
            Fail(decoder->error().empty() ? "no picture after going round" : decoder->error());
            return;
        }
        shown = 0;
        played = 0;
        return;
    }
}

}  // namespace engine
