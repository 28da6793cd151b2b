#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/loop/loop.h"

namespace engine {

// One sound started, as the play log keeps it.
struct PlayRecord {
    std::string clip;
    std::string source;  // the name of the source's object
    float volume;        // the source's volume times the one-shot scale, mute included
    int64_t frame;
    double unscaledTime;
    bool oneShot;
};

// Mixes the sounds the audio sources play. Windowed it feeds an SDL audio device from the device's thread;
// headless (no device) it stays silent but keeps the same voices, advanced by the frames' real time, so that what
// is playing and what was played read the same. Whoever builds the loop owns one; while it lives, sources play
// through it.
class AudioSystem final : public FrameSystem {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kMaxVoices = 32;  // a new sound beyond this many takes the place of the oldest

    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current();

    // Opens the default audio device through SDL; false (and silence) when there is none.
    bool OpenDevice();
    void CloseDevice();
    bool HasDevice() const { return device != 0; }

    void EndFrame() override;

    // Mixes the next frames samples (mono) into out, or only advances the voices when out is null.
    void Mix(float* out, int frames);

    void SetMasterVolume(float volume);
    float MasterVolume() const;

    // What the sources call. A source is named by its instance id; sourceGain is its volume (0 when muted), which
    // SetSourceGain changes for every sound it plays, and scale a one-shot's own volume.
    void Start(uint64_t source, const std::string& sourceName, const AudioClipRef& clip, float sourceGain, float scale,
               bool oneShot, bool loop);
    void StopSource(uint64_t source);
    void SetSourceGain(uint64_t source, float gain);
    bool IsSourcePlaying(uint64_t source) const;
    int PlayingVoices() const;

    const std::vector<PlayRecord>& PlayLog() const { return log; }
    int PlayCount(std::string_view clip) const;
    void ClearLog() { log.clear(); }

private:
    struct Voice {
        AudioClipRef clip;
        uint64_t source = 0;
        double position = 0;  // in the clip's samples
        double step = 1;      // clip samples per output sample
        float gain = 1;
        float oneShotScale = 1;
        bool oneShot = false;
        bool loop = false;
        uint64_t order = 0;
    };

    static void DeviceCallback(void* self, uint8_t* stream, int bytes);

    mutable std::mutex mutex;  // voices and master volume, shared with the device thread
    std::vector<Voice> voices;
    uint64_t nextOrder = 1;
    float master = 1;
    std::vector<float> scratch;  // the device thread's mono buffer
    int deviceChannels = 0;
    uint32_t device = 0;
    double pendingFrames = 0;  // headless: fractions of a sample carried to the next frame
    std::vector<PlayRecord> log;
    AudioSystem* previous = nullptr;
};

}  // namespace engine
