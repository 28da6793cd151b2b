#include "engine/audio/audio_clip.h"

#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : clipName(std::move(name)), rate(sampleRate), data(std::move(samples)) {}

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : data) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

float AudioClip::Rms() const {
    if (data.empty()) {
        return 0;
    }
    double sum = 0;
    for (float s : data) {
        sum += static_cast<double>(s) * s;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(data.size())));
}

}  // namespace engine
