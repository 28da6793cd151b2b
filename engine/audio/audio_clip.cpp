#include "engine/audio/audio_clip.h"

#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : clipName(std::move(name)), rate(sampleRate), data(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int sampleRate, std::function<std::vector<float>()> recipe)
    : clipName(std::move(name)), rate(sampleRate), make(std::move(recipe)) {}

const std::vector<float>& AudioClip::Samples() const {
    std::call_once(made, [this] {
        if (make) {
            data = make();
            make = nullptr;
        }
    });
    return data;
}

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : Samples()) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

float AudioClip::Rms() const {
    const std::vector<float>& samples = Samples();
    if (samples.empty()) {
        return 0;
    }
    double sum = 0;
    for (float s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

}  // namespace engine
