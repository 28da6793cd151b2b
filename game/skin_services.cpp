#include "game/skin_services.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/core/startup_hooks.h"
#include "progression/achievements/snowball_achievement.h"
#include "progression/skins/skin_manager.h"

namespace {

// The bots' models, by prefab name: the first 8 dress bots below rank 3 and the first 19 those below rank 7, so
// the plainer looks come first and the showiest ones meet only the best players.
constexpr std::array kBotModels{
    "Snowman", "Penguin", "Bear",   "Fox",    "Bunny",     "Cat",    "Duck",     "Pig",      "Frog",
    "Mouse",   "Chef",    "Beanie", "Runner", "Owl",       "Panda",  "Robot",    "Pirate",   "Cowboy",
    "Chick",   "Knight",  "Wizard", "Reindeer", "Dragon",  "Yeti",   "Lion",     "Astronaut", "Devil",
    "Mecha",   "Ninja",   "Santa",  "Alien",  "Angel",     "Pumpkin", "Diver",   "Unicorn",  "Mummy",
    "Clown",   "Viking",  "IceGolem", "GoldKnight", "Champion", "Samurai", "PolarBear",
};

// The palette a colourable skin is painted in: snow white first, then bright, readable team-like colours.
constexpr std::array kPalette{
    engine::Color{0.97f, 0.98f, 1.0f, 1},  engine::Color{0.93f, 0.29f, 0.27f, 1}, engine::Color{0.25f, 0.55f, 0.95f, 1},
    engine::Color{0.3f, 0.78f, 0.4f, 1},   engine::Color{0.98f, 0.8f, 0.2f, 1},   engine::Color{0.62f, 0.4f, 0.9f, 1},
    engine::Color{0.98f, 0.55f, 0.75f, 1}, engine::Color{0.2f, 0.8f, 0.82f, 1},
};

}  // namespace

void BuildSkinServices() {
    auto& skins = engine::GameObject::Create("SkinManager").AddComponent<SkinManager>();
    skins.SkinTemplates.assign(kBotModels.begin(), kBotModels.end());
    // No alternative models are authored yet: the alternative list is the same.
    skins.SkinTemplatesAlt = skins.SkinTemplates;
    skins.Colors.assign(kPalette.begin(), kPalette.end());
    // The title viewer belongs to the title screen, which places it once that screen is built.
    engine::GameObject::Create("SnowballAchievement").AddComponent<SnowballAchievement>();
}

void RegisterSkinServicesStartupHooks() {
    engine::StartupHooks::RegisterAfterSceneLoad("SnowballAchievement", [] { SnowballAchievement::Init(); });
}
