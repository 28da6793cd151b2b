#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory: mono samples in -1..1 at a sample rate. A clip may be made from a recipe instead, run the
// first time its samples (or anything measured from them) are asked for, on whichever thread asks.
class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    AudioClip(std::string name, int sampleRate, std::function<std::vector<float>()> recipe);

    const std::string& name() const { return clipName; }
    int frequency() const { return rate; }
    int samplesCount() const { return static_cast<int>(Samples().size()); }
    float length() const {
        return rate > 0 ? static_cast<float>(Samples().size()) / static_cast<float>(rate) : 0.0f;
    }
    const std::vector<float>& Samples() const;

    float Peak() const;
    float Rms() const;

private:
    std::string clipName;
    int rate;
    mutable std::function<std::vector<float>()> make;
    mutable std::once_flag made;
    mutable std::vector<float> data;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
