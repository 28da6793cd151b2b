#include "engine/audio/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/audio_clips.h"
#include "engine/log/log.h"
#include "engine/time/time.h"

namespace engine {
namespace {

AudioSystem* current = nullptr;
constexpr size_t kMaxLogRecords = 4096;  // the oldest half goes when the log is full

}  // namespace

AudioSystem::AudioSystem() : previous(current) {
    voices.reserve(kMaxVoices);
    AudioClips::LoadBuiltIn();
    current = this;
}

AudioSystem::~AudioSystem() {
    CloseDevice();
    if (current == this) {
        current = previous;
    }
}

AudioSystem* AudioSystem::Current() {
    return current;
}

bool AudioSystem::OpenDevice() {
    if (device != 0) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no audio available, playing silently (") + SDL_GetError() + ")");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 12 ms a buffer
    want.callback = &AudioSystem::DeviceCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The device converts any other rate or channel count for us; only the sample format is fixed.
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (id == 0) {
        Log::Warning(std::string("Audio: the audio device did not open, playing silently (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    {
        std::lock_guard lock(mutex);
        deviceChannels = std::max<int>(have.channels, 1);
        scratch.assign(static_cast<size_t>(have.samples) * 2, 0.0f);
    }
    device = id;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void AudioSystem::CloseDevice() {
    if (device == 0) {
        return;
    }
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device = 0;
}

void AudioSystem::DeviceCallback(void* self, uint8_t* stream, int bytes) {
    auto* system = static_cast<AudioSystem*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    const int channels = system->deviceChannels;
    const int frames = bytes / static_cast<int>(sizeof(float)) / channels;
    std::memset(stream, 0, static_cast<size_t>(bytes));
    int done = 0;
    while (done < frames) {
        const int chunk = std::min(frames - done, static_cast<int>(system->scratch.size()));
        if (chunk <= 0) {
            return;
        }
        std::fill(system->scratch.begin(), system->scratch.begin() + chunk, 0.0f);
        system->Mix(system->scratch.data(), chunk);
        for (int i = 0; i < chunk; ++i) {
            for (int c = 0; c < channels; ++c) {
                out[(done + i) * channels + c] = system->scratch[static_cast<size_t>(i)];
            }
        }
        done += chunk;
    }
}

void AudioSystem::Mix(float* out, int frames) {
    std::lock_guard lock(mutex);
    for (Voice& v : voices) {
        const std::vector<float>& samples = v.clip->Samples();
        const double size = static_cast<double>(samples.size());
        const float gain = v.gain * v.oneShotScale * master;
        if (!out && !v.loop) {
            v.position += v.step * frames;  // silent: only the time passes
            continue;
        }
        for (int i = 0; i < frames && v.position < size; ++i) {
            if (out) {
                out[i] += samples[static_cast<size_t>(v.position)] * gain;
            }
            v.position += v.step;
            if (v.loop && v.position >= size) {
                v.position = std::fmod(v.position, size);
            }
        }
    }
    // Finished voices go; the clips outlive them, so no clip is freed on the device thread.
    std::erase_if(voices, [](const Voice& v) { return v.position >= static_cast<double>(v.clip->Samples().size()); });
    if (out) {
        for (int i = 0; i < frames; ++i) {
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
        }
    }
}

void AudioSystem::EndFrame() {
    if (device != 0) {
        return;
    }
    pendingFrames += static_cast<double>(Time::UnscaledDeltaTime()) * kSampleRate;
    const auto frames = static_cast<int>(pendingFrames);
    pendingFrames -= frames;
    if (frames > 0) {
        Mix(nullptr, frames);
    }
}

void AudioSystem::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex);
    master = std::clamp(volume, 0.0f, 1.0f);
}

float AudioSystem::MasterVolume() const {
    std::lock_guard lock(mutex);
    return master;
}

void AudioSystem::Start(uint64_t source, const std::string& sourceName, const AudioClipRef& clip, float sourceGain,
                        float scale, bool oneShot, bool loop) {
    if (!clip) {
        return;
    }
    sourceGain = std::max(0.0f, sourceGain);
    scale = std::max(0.0f, scale);
    {
        std::lock_guard lock(mutex);
        if (!oneShot) {
            // A source plays one clip of its own; one-shots layer over it.
            std::erase_if(voices, [source](const Voice& v) { return v.source == source && !v.oneShot; });
        }
        if (static_cast<int>(voices.size()) >= kMaxVoices) {
            auto oldest = std::min_element(voices.begin(), voices.end(),
                                           [](const Voice& a, const Voice& b) { return a.order < b.order; });
            voices.erase(oldest);
        }
        Voice v;
        v.clip = clip;
        v.source = source;
        v.gain = sourceGain;
        v.oneShotScale = scale;
        v.oneShot = oneShot;
        v.loop = loop && !oneShot;
        v.order = nextOrder++;
        v.step = static_cast<double>(std::max(clip->frequency(), 1)) / kSampleRate;
        voices.push_back(std::move(v));
    }
    if (log.size() >= kMaxLogRecords) {
        log.erase(log.begin(), log.begin() + kMaxLogRecords / 2);
    }
    log.push_back(
        {clip->name(), sourceName, sourceGain * scale, Time::FrameCount(), Time::UnscaledTimeAsDouble(), oneShot});
}

void AudioSystem::StopSource(uint64_t source) {
    std::lock_guard lock(mutex);
    std::erase_if(voices, [source](const Voice& v) { return v.source == source; });
}

void AudioSystem::SetSourceGain(uint64_t source, float gain) {
    std::lock_guard lock(mutex);
    for (Voice& v : voices) {
        if (v.source == source) {
            v.gain = std::max(0.0f, gain);
        }
    }
}

bool AudioSystem::IsSourcePlaying(uint64_t source) const {
    std::lock_guard lock(mutex);
    return std::any_of(voices.begin(), voices.end(), [source](const Voice& v) { return v.source == source; });
}

int AudioSystem::PlayingVoices() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(voices.size());
}

int AudioSystem::PlayCount(std::string_view clip) const {
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [clip](const PlayRecord& r) { return r.clip == clip; }));
}

}  // namespace engine
