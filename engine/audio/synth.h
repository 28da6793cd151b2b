#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// A small additive synthesiser for the sound effects built at start-up: tones made of partials and filtered noise,
// each shaped by an attack and an exponential decay, summed into one buffer. Deterministic: noise comes from its
// own seed, never from the game's random source.
class Synth {
public:
    static constexpr int kSampleRate = 44100;  // samples per second, unless asked otherwise

    explicit Synth(float seconds, int sampleRate = kSampleRate);

    // One partial of a tone: a multiple of the tone's frequency and its relative amplitude.
    struct Partial {
        float ratio;
        float amplitude;
    };

    struct Tone {
        float start = 0;         // seconds into the clip
        float duration = 0.2f;   // seconds; the tone is cut (with a short fade) after it
        float frequency = 440;   // Hz at the start
        float endFrequency = 0;  // Hz at the end, gliding exponentially; 0 keeps the start frequency
        float amplitude = 0.5f;
        float attack = 0.005f;   // seconds to full amplitude
        float decay = 0.1f;      // seconds for the amplitude to fall to 1/e
        float vibratoDepth = 0;  // fraction of the frequency
        float vibratoRate = 5;   // Hz
        std::vector<Partial> partials{{1, 1}};
    };

    struct Noise {
        float start = 0;
        float duration = 0.2f;
        float amplitude = 0.3f;
        float attack = 0.005f;
        float decay = 0.1f;
        float lowCutoff = 200;    // Hz: the band the noise passes, at the start
        float highCutoff = 4000;  // Hz
        float endLowCutoff = 0;   // Hz at the end; 0 keeps the start values
        float endHighCutoff = 0;
        uint64_t seed = 1;
    };

    Synth& Add(const Tone& tone);
    Synth& Add(const Noise& noise);
    // Scales the whole buffer so that its loudest sample is peak.
    Synth& Normalize(float peak);
    AudioClipRef Build(std::string name) const;

    const std::vector<float>& Samples() const { return buffer; }

private:
    float Envelope(float t, float duration, float attack, float decay) const;

    int rate;
    std::vector<float> buffer;
};

}  // namespace engine
