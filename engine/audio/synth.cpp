#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kCutFade = 0.01f;  // seconds of fade where a sound is cut, so that it ends without a click

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

float White(uint64_t& state) {
    return static_cast<float>(SplitMix(state) >> 40) / static_cast<float>(1u << 23) - 1.0f;
}

float Glide(float from, float to, float fraction) {
    if (to <= 0 || from <= 0) {
        return from;
    }
    return from * std::pow(to / from, fraction);
}

}  // namespace

Synth::Synth(float seconds, int sampleRate)
    : rate(sampleRate), buffer(static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate)), 0.0f) {}

float Synth::Envelope(float t, float duration, float attack, float decay) const {
    if (t < 0 || t >= duration) {
        return 0;
    }
    float level = attack > 0 && t < attack ? t / attack : 1.0f;
    const float sinceAttack = std::max(0.0f, t - attack);
    level *= decay > 0 ? std::exp(-sinceAttack / decay) : 1.0f;
    const float left = duration - t;
    if (left < kCutFade) {
        level *= left / kCutFade;
    }
    return level;
}

Synth& Synth::Add(const Tone& tone) {
    const auto first = static_cast<size_t>(std::max(0.0f, tone.start) * static_cast<float>(rate));
    const auto count = static_cast<size_t>(tone.duration * static_cast<float>(rate));
    double phase = 0;
    for (size_t i = 0; i < count && first + i < buffer.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        float f = Glide(tone.frequency, tone.endFrequency, t / tone.duration);
        if (tone.vibratoDepth > 0) {
            f *= 1.0f + tone.vibratoDepth * std::sin(static_cast<float>(kTwoPi) * tone.vibratoRate * t);
        }
        phase += f / static_cast<double>(rate);
        float sample = 0;
        for (const Partial& p : tone.partials) {
            sample += p.amplitude * static_cast<float>(std::sin(kTwoPi * p.ratio * phase));
        }
        buffer[first + i] += tone.amplitude * Envelope(t, tone.duration, tone.attack, tone.decay) * sample;
    }
    return *this;
}

Synth& Synth::Add(const Noise& noise) {
    const auto first = static_cast<size_t>(std::max(0.0f, noise.start) * static_cast<float>(rate));
    const auto count = static_cast<size_t>(noise.duration * static_cast<float>(rate));
    uint64_t state = noise.seed;
    // State-variable band passes centred between the cutoffs, about as wide as they are apart.
    float low[2] = {0, 0};
    float band[2] = {0, 0};
    for (size_t i = 0; i < count && first + i < buffer.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float fraction = t / noise.duration;
        const float lo =
            noise.endLowCutoff > 0 ? Glide(noise.lowCutoff, noise.endLowCutoff, fraction) : noise.lowCutoff;
        const float hi =
            noise.endHighCutoff > 0 ? Glide(noise.highCutoff, noise.endHighCutoff, fraction) : noise.highCutoff;
        const float centre = std::sqrt(std::max(lo, 1.0f) * std::max(hi, 1.0f));
        const float damping = std::clamp((hi - lo) / centre, 0.2f, 1.9f);
        const float f =
            2 * std::sin(static_cast<float>(kTwoPi) / 2 * std::min(centre, rate / 6.0f) / static_cast<float>(rate));
        // Two in a row, for slopes steep enough that the band is heard, not the hiss around it.
        float signal = White(state);
        for (int stage = 0; stage < 2; ++stage) {
            low[stage] += f * band[stage];
            const float high = signal - low[stage] - damping * band[stage];
            band[stage] += f * high;
            signal = band[stage];
        }
        buffer[first + i] += noise.amplitude * Envelope(t, noise.duration, noise.attack, noise.decay) * signal;
    }
    return *this;
}

Synth& Synth::Normalize(float peak) {
    float loudest = 0;
    for (float s : buffer) {
        loudest = std::max(loudest, std::abs(s));
    }
    if (loudest > 0) {
        const float scale = peak / loudest;
        for (float& s : buffer) {
            s *= scale;
        }
    }
    return *this;
}

AudioClipRef Synth::Build(std::string name) const {
    return std::make_shared<AudioClip>(std::move(name), rate, buffer);
}

}  // namespace engine
