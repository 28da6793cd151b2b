#include "services/cross_promotion/ui_video_player.h"

#include "engine/core/game_object.h"
#include "engine/routine/routine.h"

namespace Corvane::CrossPromotion {

void UIVideoPlayer::Awake() {
    rawImage = gameObject().GetComponent<engine::RawImage>();
    player = gameObject().GetComponent<engine::VideoPlayer>();
}

void UIVideoPlayer::Start() {
    if (engine::RawImage* picture = rawImage.Get()) {
        picture->SetColor(engine::Color::White());
    }
}

void UIVideoPlayer::Play(std::shared_ptr<engine::VideoClip> clip, std::function<void()> onPlayStart,
                         std::function<void()> onFailed) {
    Stop();
    if (engine::VideoPlayer* video = player.Get()) {
        video->clip = std::move(clip);
    }
    currentRoutine = StartCoroutine(Playback(std::move(onPlayStart), std::move(onFailed)));
}

void UIVideoPlayer::Play() {
    Stop();
    currentRoutine = StartCoroutine(Playback({}, {}));
}

void UIVideoPlayer::Stop() {
    StopCoroutine(currentRoutine);
    currentRoutine = {};
    if (engine::VideoPlayer* video = player.Get()) {
        video->Stop();
    }
}

engine::Routine UIVideoPlayer::Playback(std::function<void()> onPlayStart, std::function<void()> onFailed) {
    engine::Ref<engine::VideoPlayer> video = player;
    if (!video || !video->clip) {
        co_return;
    }
    video->Prepare();
    while (video && !video->isPrepared() && video->error().empty()) {
        co_await engine::Seconds{WaitSeconds};
    }
    if (!video) {
        co_return;
    }
    if (!video->error().empty()) {
        if (onFailed) {
            onFailed();
        }
        co_return;
    }
    if (engine::RawImage* picture = rawImage.Get()) {
        picture->SetTexture(video->texture());
    }
    video->Play();
    if (onPlayStart) {
        onPlayStart();
    }
    while (video && video->isPlaying()) {
        co_await engine::NextFrame{};
    }
    if (video && !video->error().empty() && onFailed) {
        onFailed();
    }
}

}  // namespace Corvane::CrossPromotion
