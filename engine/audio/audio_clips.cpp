#include "engine/audio/audio_clips.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/audio/synth.h"

namespace engine {
namespace {

constexpr float kPeak = 0.8f;  // headroom left for a few sounds at once

// Equal-tempered pitches, Hz.
constexpr float kG4 = 392.00f;
constexpr float kC5 = 523.25f;
constexpr float kE5 = 659.26f;
constexpr float kG5 = 783.99f;
constexpr float kA5 = 880.00f;
constexpr float kC6 = 1046.50f;
constexpr float kE6 = 1318.51f;
constexpr float kG6 = 1567.98f;
constexpr float kC7 = 2093.00f;

using Tone = Synth::Tone;
using Noise = Synth::Noise;

const std::vector<Synth::Partial> kPluck{{1, 1}, {2, 0.4f}, {3, 0.15f}, {4, 0.05f}};
const std::vector<Synth::Partial> kBrass{{1, 1}, {2, 0.5f}, {3, 0.33f}, {4, 0.25f}, {5, 0.2f}};

// A soft thump of snow on snow: a falling low tone under a short crunch.
AudioClipRef BallCollide() {
    Synth s(0.25f);
    s.Add(Tone{.duration = 0.25f,
               .frequency = 180,
               .endFrequency = 90,
               .amplitude = 0.8f,
               .attack = 0.003f,
               .decay = 0.06f,
               .partials = {{1, 1}, {2, 0.25f}}});
    s.Add(Noise{.duration = 0.12f,
                .amplitude = 0.6f,
                .attack = 0.002f,
                .decay = 0.03f,
                .lowCutoff = 800,
                .highCutoff = 5000,
                .seed = 11});
    return s.Normalize(kPeak).Build("Ball_Collide");
}

// A whoosh whose band rises as it passes.
AudioClipRef BlowAway() {
    Synth s(0.5f);
    s.Add(Noise{.duration = 0.5f,
                .amplitude = 1,
                .attack = 0.12f,
                .decay = 0.2f,
                .lowCutoff = 300,
                .highCutoff = 1200,
                .endLowCutoff = 1200,
                .endHighCutoff = 5000,
                .seed = 23});
    return s.Normalize(kPeak).Build("Blow_Away");
}

// A short high pluck.
AudioClipRef ButtonTap() {
    Synth s(0.09f);
    s.Add(Tone{.duration = 0.09f,
               .frequency = kC6,
               .amplitude = 0.6f,
               .attack = 0.002f,
               .decay = 0.025f,
               .partials = {{1, 1}, {2, 0.3f}, {3, 0.1f}}});
    return s.Normalize(kPeak).Build("Button_Tap");
}

// A two-note sparkle.
AudioClipRef ExpGet() {
    Synth s(0.4f);
    s.Add(Tone{.duration = 0.35f,
               .frequency = kG6,
               .amplitude = 0.6f,
               .attack = 0.003f,
               .decay = 0.12f,
               .partials = {{1, 1}, {2, 0.35f}, {3.01f, 0.15f}}});
    s.Add(Tone{.start = 0.05f,
               .duration = 0.35f,
               .frequency = kC7,
               .amplitude = 0.4f,
               .attack = 0.003f,
               .decay = 0.15f,
               .partials = {{1, 1}, {2, 0.3f}}});
    return s.Normalize(kPeak).Build("EXP_Get");
}

// A splash that darkens as it settles, with a falling plop.
AudioClipRef FallSea() {
    Synth s(0.7f);
    s.Add(Noise{.duration = 0.7f,
                .amplitude = 1,
                .attack = 0.01f,
                .decay = 0.25f,
                .lowCutoff = 200,
                .highCutoff = 3000,
                .endLowCutoff = 100,
                .endHighCutoff = 800,
                .seed = 37});
    s.Add(Tone{
        .duration = 0.4f, .frequency = 500, .endFrequency = 120, .amplitude = 0.3f, .attack = 0.005f, .decay = 0.12f});
    return s.Normalize(kPeak).Build("Fall_Sea");
}

// A rising major arpeggio.
AudioClipRef RankUp() {
    Synth s(0.75f);
    const float notes[] = {kC5, kE5, kG5, kC6};
    for (int i = 0; i < 4; ++i) {
        s.Add(Tone{.start = 0.08f * static_cast<float>(i),
                   .duration = 0.45f,
                   .frequency = notes[i],
                   .amplitude = 0.45f,
                   .attack = 0.004f,
                   .decay = i == 3 ? 0.3f : 0.15f,
                   .partials = kPluck});
    }
    return s.Normalize(kPeak).Build("Rank_Up");
}

// A pick-up note into a held major chord with a little vibrato.
AudioClipRef VictoryText() {
    Synth s(1.0f);
    s.Add(Tone{
        .duration = 0.12f, .frequency = kG4, .amplitude = 0.35f, .attack = 0.01f, .decay = 0.08f, .partials = kBrass});
    for (float f : {kC5, kE5, kG5, kC6}) {
        s.Add(Tone{.start = 0.12f,
                   .duration = 0.88f,
                   .frequency = f,
                   .amplitude = 0.25f,
                   .attack = 0.03f,
                   .decay = 0.6f,
                   .vibratoDepth = 0.004f,
                   .vibratoRate = 5.5f,
                   .partials = kBrass});
    }
    return s.Normalize(kPeak).Build("Victory_Text");
}

// Two beeps, the second higher and longer.
AudioClipRef ReadyGo() {
    Synth s(0.55f);
    s.Add(Tone{.duration = 0.14f,
               .frequency = kA5,
               .amplitude = 0.5f,
               .attack = 0.004f,
               .decay = 0.08f,
               .partials = {{1, 1}, {3, 0.1f}}});
    s.Add(Tone{.start = 0.2f,
               .duration = 0.35f,
               .frequency = kE6,
               .amplitude = 0.5f,
               .attack = 0.004f,
               .decay = 0.2f,
               .partials = {{1, 1}, {3, 0.1f}}});
    return s.Normalize(kPeak).Build("Ready_Go");
}

struct Library {
    std::mutex mutex;
    std::map<std::string, AudioClipRef> clips;
    bool builtIn = false;
};

Library& TheLibrary() {
    static Library library;
    return library;
}

}  // namespace

const std::vector<std::string>& AudioClips::BuiltInNames() {
    static const std::vector<std::string> names = {"Ball_Collide", "Blow_Away", "Button_Tap",   "EXP_Get",
                                                   "Fall_Sea",     "Rank_Up",   "Victory_Text", "Ready_Go"};
    return names;
}

void AudioClips::LoadBuiltIn() {
    Library& lib = TheLibrary();
    std::lock_guard lock(lib.mutex);
    if (lib.builtIn) {
        return;
    }
    lib.builtIn = true;
    // Each is synthesised when it is first heard (or measured), not at start-up.
    using Recipe = AudioClipRef (*)();
    const std::pair<const char*, Recipe> recipes[] = {
        {"Ball_Collide", BallCollide}, {"Blow_Away", BlowAway}, {"Button_Tap", ButtonTap},
        {"EXP_Get", ExpGet},           {"Fall_Sea", FallSea},   {"Rank_Up", RankUp},
        {"Victory_Text", VictoryText}, {"Ready_Go", ReadyGo}};
    for (const auto& [name, entry] : recipes) {
        const Recipe recipe = entry;  // clang 14 cannot capture a structured binding
        lib.clips[name] = std::make_shared<AudioClip>(name, Synth::kSampleRate, [recipe] {
            return recipe()->Samples();
        });
    }
}

AudioClipRef AudioClips::Get(const std::string& name) {
    LoadBuiltIn();
    Library& lib = TheLibrary();
    std::lock_guard lock(lib.mutex);
    auto it = lib.clips.find(name);
    return it == lib.clips.end() ? nullptr : it->second;
}

void AudioClips::Add(AudioClipRef clip) {
    if (!clip) {
        return;
    }
    Library& lib = TheLibrary();
    std::lock_guard lock(lib.mutex);
    lib.clips[clip->name()] = std::move(clip);
}

std::vector<std::string> AudioClips::Names() {
    LoadBuiltIn();
    Library& lib = TheLibrary();
    std::lock_guard lock(lib.mutex);
    std::vector<std::string> names;
    for (const auto& [name, clip] : lib.clips) {
        names.push_back(name);
    }
    return names;
}

}  // namespace engine
