#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory: mono samples in -1..1 at a sample rate.
class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& name() const { return clipName; }
    int frequency() const { return rate; }
    int samplesCount() const { return static_cast<int>(data.size()); }
    float length() const { return rate > 0 ? static_cast<float>(data.size()) / static_cast<float>(rate) : 0.0f; }
    const std::vector<float>& Samples() const { return data; }

    float Peak() const;
    float Rms() const;

private:
    std::string clipName;
    int rate;
    std::vector<float> data;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
