#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// The program's sound clips by name. The built-in effects are synthesised the first time any clip is asked for
// (or when the audio system starts): "Ball_Collide", "Blow_Away", "Button_Tap", "EXP_Get", "Fall_Sea", "Rank_Up",
// "Victory_Text" and "Ready_Go". Clips live for the whole run.
class AudioClips {
public:
    // The clip of that name, or none.
    static AudioClipRef Get(const std::string& name);
    static void Add(AudioClipRef clip);
    static std::vector<std::string> Names();
    static void LoadBuiltIn();
    static const std::vector<std::string>& BuiltInNames();
};

}  // namespace engine
