#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

// Plays clips on its object through the running audio system. Play plays its own clip (again from the start);
// PlayOneShot layers a clip over whatever plays; Stop silences both. With playOnAwake it plays whenever it is
// enabled; disabling or destroying it stops it.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return sourceVolume; }
    void SetVolume(float value);  // 0..1; changes sounds already playing too
    bool mute() const { return muted; }
    void SetMute(bool value);

    void Play();
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
    void Stop();
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float Gain() const { return muted ? 0.0f : sourceVolume; }

    float sourceVolume = 1;
    bool muted = false;
};

}  // namespace engine
