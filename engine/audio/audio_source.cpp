#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"

namespace engine {

void AudioSource::SetVolume(float value) {
    sourceVolume = std::clamp(value, 0.0f, 1.0f);
    if (AudioSystem* audio = AudioSystem::Current()) {
        audio->SetSourceGain(InstanceId(), Gain());
    }
}

void AudioSource::SetMute(bool value) {
    muted = value;
    if (AudioSystem* audio = AudioSystem::Current()) {
        audio->SetSourceGain(InstanceId(), Gain());
    }
}

void AudioSource::Play() {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio || !clip || !isActiveAndEnabled()) {
        return;
    }
    audio->Start(InstanceId(), gameObject().name(), clip, Gain(), 1, false, loop);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio || !oneShot || !isActiveAndEnabled()) {
        return;
    }
    audio->Start(InstanceId(), gameObject().name(), oneShot, Gain(), volumeScale, true, false);
}

void AudioSource::Stop() {
    if (AudioSystem* audio = AudioSystem::Current()) {
        audio->StopSource(InstanceId());
    }
}

bool AudioSource::isPlaying() const {
    AudioSystem* audio = AudioSystem::Current();
    return audio && audio->IsSourcePlaying(InstanceId());
}

void AudioSource::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
