#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/synth.h"
#include "engine/core/scene.h"
#include "engine/loop/loop.h"

namespace engine {
namespace {

// What tells two effects apart by ear, roughly: how long, how loud, how bright.
struct Features {
    float length;
    float rms;
    float crossingsPerSecond;
};

Features Measure(const AudioClip& clip) {
    const auto& s = clip.Samples();
    int crossings = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        crossings += (s[i - 1] < 0) != (s[i] < 0);
    }
    return {clip.length(), clip.Rms(), static_cast<float>(crossings) / clip.length()};
}

TEST(AudioClipsTest, TheEightEffectsExistAreShortAudibleAndUnclipped) {
    for (const std::string& name : AudioClips::BuiltInNames()) {
        AudioClipRef clip = AudioClips::Get(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->length(), 0.05f) << name;
        EXPECT_LE(clip->length(), 1.0f) << name;
        EXPECT_GT(clip->Rms(), 0.02f) << name;
        EXPECT_LE(clip->Peak(), 1.0f) << name;
        // Starts and ends quietly, so it neither clicks in nor clicks out.
        EXPECT_LT(std::abs(clip->Samples().front()), 0.05f) << name;
        EXPECT_LT(std::abs(clip->Samples().back()), 0.05f) << name;
    }
    EXPECT_EQ(AudioClips::BuiltInNames().size(), 8u);
    EXPECT_FALSE(AudioClips::Get("No_Such_Sound"));
}

TEST(AudioClipsTest, NoTwoEffectsSoundAlike) {
    const auto& names = AudioClips::BuiltInNames();
    for (size_t i = 0; i < names.size(); ++i) {
        for (size_t j = i + 1; j < names.size(); ++j) {
            const Features a = Measure(*AudioClips::Get(names[i]));
            const Features b = Measure(*AudioClips::Get(names[j]));
            const float lengthDiff = std::abs(a.length - b.length) / std::max(a.length, b.length);
            const float brightnessDiff = std::abs(a.crossingsPerSecond - b.crossingsPerSecond) /
                                         std::max(a.crossingsPerSecond, b.crossingsPerSecond);
            EXPECT_TRUE(lengthDiff > 0.1f || brightnessDiff > 0.15f) << names[i] << " and " << names[j];
        }
    }
}

TEST(SynthTest, AToneHasItsPitch) {
    Synth s(1.0f, 8000);
    s.Add(Synth::Tone{.duration = 1.0f, .frequency = 100, .amplitude = 0.5f, .attack = 0, .decay = 0});
    int crossings = 0;
    const auto& samples = s.Samples();
    for (size_t i = 1; i < samples.size(); ++i) {
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    }
    EXPECT_NEAR(crossings, 200, 2);  // two zero crossings per cycle
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() { loop.AddSystem(audio); }

    AudioSource& MakeSource(const std::string& name) { return GameObject::Create(name).AddComponent<AudioSource>(); }

    Scene scene;
    Loop loop{scene};
    AudioSystem audio;
};

TEST_F(AudioSourceTest, APlayedSoundIsLoggedAndLastsItsLengthHeadless) {
    AudioSource& source = MakeSource("SoundManager");
    AudioClipRef tap = AudioClips::Get("Button_Tap");
    source.SetVolume(0.5f);
    source.PlayOneShot(tap, 0.8f);
    ASSERT_EQ(audio.PlayLog().size(), 1u);
    EXPECT_EQ(audio.PlayLog()[0].clip, "Button_Tap");
    EXPECT_EQ(audio.PlayLog()[0].source, "SoundManager");
    EXPECT_FLOAT_EQ(audio.PlayLog()[0].volume, 0.4f);
    EXPECT_TRUE(source.isPlaying());
    loop.RunSeconds(tap->length() * 0.5f);
    EXPECT_TRUE(source.isPlaying());
    loop.RunSeconds(tap->length());
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(audio.PlayCount("Button_Tap"), 1);
}

TEST_F(AudioSourceTest, StoppingASourceCutsOffWhatItPlays) {
    AudioSource& shared = MakeSource("Shared");
    AudioSource& other = MakeSource("Other");
    shared.PlayOneShot(AudioClips::Get("Victory_Text"));
    other.PlayOneShot(AudioClips::Get("Victory_Text"));
    shared.Stop();
    shared.PlayOneShot(AudioClips::Get("EXP_Get"));
    EXPECT_EQ(audio.PlayingVoices(), 2);
    EXPECT_TRUE(other.isPlaying());
    shared.gameObject().SetActive(false);
    EXPECT_FALSE(shared.isPlaying());
    shared.gameObject().SetActive(true);
    shared.PlayOneShot(AudioClips::Get("EXP_Get"));
    EXPECT_TRUE(shared.isPlaying());
}

TEST_F(AudioSourceTest, PlayReplacesTheSourcesOwnClipWhileOneShotsLayer) {
    AudioSource& source = MakeSource("Music");
    source.clip = AudioClips::Get("Ready_Go");
    source.loop = true;
    source.Play();
    source.Play();
    source.PlayOneShot(AudioClips::Get("Button_Tap"));
    EXPECT_EQ(audio.PlayingVoices(), 2);
    loop.RunSeconds(2.0f);  // the loop goes on, the one-shot is over
    EXPECT_EQ(audio.PlayingVoices(), 1);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, TheMixSumsVoicesAtTheirVolumesAndAMutedSourceIsSilent) {
    AudioClipRef dc = std::make_shared<AudioClip>("Level", AudioSystem::kSampleRate, std::vector<float>(100, 0.25f));
    AudioSource& a = MakeSource("A");
    AudioSource& b = MakeSource("B");
    a.PlayOneShot(dc, 1.0f);
    b.SetVolume(0.5f);
    b.PlayOneShot(dc, 1.0f);
    std::vector<float> out(10, 0.0f);
    audio.Mix(out.data(), 10);
    EXPECT_FLOAT_EQ(out[0], 0.25f + 0.125f);
    a.SetMute(true);
    std::fill(out.begin(), out.end(), 0.0f);
    audio.Mix(out.data(), 10);
    EXPECT_FLOAT_EQ(out[0], 0.125f);
    EXPECT_TRUE(a.isPlaying());  // muted, not stopped
}

TEST_F(AudioSourceTest, BeyondTheVoiceLimitTheOldestSoundMakesWay) {
    AudioSource& source = MakeSource("Busy");
    for (int i = 0; i < AudioSystem::kMaxVoices + 5; ++i) {
        source.PlayOneShot(AudioClips::Get("Fall_Sea"));
    }
    EXPECT_EQ(audio.PlayingVoices(), AudioSystem::kMaxVoices);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// SDL's dummy driver runs a device thread that consumes the mix, as a sound card would, without a sound card.
TEST(AudioDeviceTest, AnOpenDeviceConsumesTheMixOnItsOwnThread) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Scene scene;
    Loop loop(scene);
    AudioSystem audio;
    loop.AddSystem(audio);
    ASSERT_TRUE(audio.OpenDevice());
    AudioSource& source = GameObject::Create("Sound").AddComponent<AudioSource>();
    source.PlayOneShot(AudioClips::Get("Button_Tap"));
    EXPECT_EQ(audio.PlayCount("Button_Tap"), 1);
    // The frames do not advance the voices while a device plays them; only the device thread does.
    for (int i = 0; i < 400 && source.isPlaying(); ++i) {
        SDL_Delay(5);
    }
    EXPECT_FALSE(source.isPlaying());
    audio.CloseDevice();
    EXPECT_FALSE(audio.HasDevice());
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace engine
