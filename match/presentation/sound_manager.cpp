#include "match/presentation/sound_manager.h"

#include "framework/storage/player_prefs.h"

void SoundManager::Sound::Play(float volume) const {
    engine::AudioSource* s = source.Get();
    if (!SoundManager::enable || !s || !clip) {
        return;
    }
    s->Stop();
    s->PlayOneShot(clip, volume);
}

void SoundManager::SetEnable(bool value) {
    Corvane::IOUtility::PlayerPrefs::SaveEncryptedBool(SoundKey, value);
    enable = value;
}

void SoundManager::Start() {
    Ball_Collide = Sound(source.Get(), a_Ball_Collide);
    Blow_Away = Sound(source_3.Get(), a_Blow_Away);
    Button_Tap = Sound(source.Get(), a_Button_Tap);
    EXP_Get = Sound(source.Get(), a_EXP_Get);
    Fall_Sea = Sound(source.Get(), a_Fall_Sea);
    Rank_Up = Sound(source.Get(), a_Rank_Up);
    Victory_Text = Sound(source_2.Get(), a_Victory_Text);
    Ready_Go = Sound(source.Get(), a_Ready_Go);
}
