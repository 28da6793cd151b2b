#include "match/presentation/sound_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/loop/loop.h"
#include "framework/storage/player_prefs.h"
#include "framework/storage/test_storage.h"

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.AddSystem(audio);
        auto& object = engine::GameObject::Create("SoundManager");
        auto& manager = object.AddComponent<SoundManager>();
        manager.source = &engine::GameObject::Create("Source", &object.transform()).AddComponent<engine::AudioSource>();
        manager.source_2 = &engine::GameObject::Create("Source2", &object.transform()).AddComponent<engine::AudioSource>();
        manager.source_3 = &engine::GameObject::Create("Source3", &object.transform()).AddComponent<engine::AudioSource>();
        manager.a_Ball_Collide = engine::AudioClips::Get("Ball_Collide");
        manager.a_Blow_Away = engine::AudioClips::Get("Blow_Away");
        manager.a_Button_Tap = engine::AudioClips::Get("Button_Tap");
        manager.a_Victory_Text = engine::AudioClips::Get("Victory_Text");
        loop.Frame(1.0f / 60);
    }
    void TearDown() override { SoundManager::SetEnable(false); }

    Corvane::Storages::TestStorage storage;
    engine::Scene scene;
    engine::Loop loop{scene};
    engine::AudioSystem audio;
};

TEST_F(SoundManagerTest, NothingPlaysWhileSwitchedOffAndSwitchingOnTakesEffectForTheNextSound) {
    SoundManager::SetEnable(false);
    SoundManager::Button_Tap.Play();
    EXPECT_EQ(audio.PlayCount("Button_Tap"), 0);
    SoundManager::SetEnable(true);
    EXPECT_TRUE(Corvane::IOUtility::PlayerPrefs::LoadEncryptedBool("Sound", false));
    SoundManager::Button_Tap.Play(0.5f);
    ASSERT_EQ(audio.PlayCount("Button_Tap"), 1);
    EXPECT_FLOAT_EQ(audio.PlayLog().back().volume, 0.5f);
}

TEST_F(SoundManagerTest, ANewSoundOnASharedSourceCutsOffTheOneBeforeButNotOtherSources) {
    SoundManager::SetEnable(true);
    SoundManager::Victory_Text.Play();  // its own source
    SoundManager::Ball_Collide.Play();
    SoundManager::Button_Tap.Play();  // same source as the collision
    EXPECT_EQ(audio.PlayingVoices(), 2);
    EXPECT_EQ(audio.PlayLog().back().source, "Source");
    SoundManager::Blow_Away.Play();
    EXPECT_EQ(audio.PlayLog().back().source, "Source3");
}

}  // namespace
