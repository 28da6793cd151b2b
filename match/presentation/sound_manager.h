#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

// The named sound effects of the match and the screens, behind one switch.
class SoundManager : public engine::Component {
public:
    // One named effect: a clip and the source that plays it. A new sound on a shared source cuts off the one before.
    class Sound {
    public:
        Sound() = default;
        Sound(engine::AudioSource* source, engine::AudioClipRef clip) : source(source), clip(std::move(clip)) {}
        // Plays once at the volume, only while the switch is on.
        void Play(float volume = 1.0f) const;

    private:
        engine::Ref<engine::AudioSource> source;
        engine::AudioClipRef clip;
    };

    static constexpr const char* SoundKey = "Sound";

    static inline Sound Ball_Collide;
    static inline Sound Blow_Away;
    static inline Sound Button_Tap;
    static inline Sound EXP_Get;
    static inline Sound Fall_Sea;
    static inline Sound Rank_Up;
    static inline Sound Victory_Text;
    static inline Sound Ready_Go;

    static bool Enable() { return enable; }
    // Stores the switch (enciphered) and applies it to the next sound.
    static void SetEnable(bool value);

    // Authored on the scene object.
    engine::Ref<engine::AudioSource> source;
    engine::Ref<engine::AudioSource> source_2;
    engine::Ref<engine::AudioSource> source_3;
    engine::AudioClipRef a_Ball_Collide;
    engine::AudioClipRef a_Blow_Away;
    engine::AudioClipRef a_Button_Tap;
    engine::AudioClipRef a_EXP_Get;
    engine::AudioClipRef a_Fall_Sea;
    engine::AudioClipRef a_Rank_Up;
    engine::AudioClipRef a_Victory_Text;
    engine::AudioClipRef a_Ready_Go;

    void Start() override;

private:
    static inline bool enable = false;
};
