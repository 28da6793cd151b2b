/*
 * Assembles the game's single scene in code and loads it. Loading first registers and runs the
 * hooks that must precede the scene, then builds the objects, and runs the remaining hooks once
 * the objects have woken. The build goes from layers and prefabs through managers, arena and
 * characters to the canvas with its screens, and ends with the camera. Its order matters: later
 * builders take the human character and the canvas that earlier ones return, and several
 * components are linked only when both ends exist.
 */
#include "game/game_scene.h"

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/startup_hooks.h"
#include "engine/render/camera.h"
#include "engine/resources/prefab_registry.h"
#include "engine/ui/event_system.h"
#include "framework/core/main_thread_action_container.h"
#include "framework/core/runtime_initializer.h"
#include "match/debug/debug_ui.h"
#include "match/flow/paramater_manager.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "game/prefabs/ad_prefabs.h"
#include "game/arena_builder.h"
#include "game/battle_items.h"
#include "game/camera_and_lighting_builder.h"
#include "game/character_companions.h"
#include "game/daily_missions.h"
#include "game/daily_tournament.h"
#include "game/debug_board_builder.h"
#include "game/game_layers.h"
#include "game/match_characters.h"
#include "game/match_rules_builder.h"
#include "game/prefabs/character_prefabs.h"
#include "game/prefabs/effect_prefabs.h"
#include "game/screens/coin_panel_screen.h"
#include "game/screens/ingame_screen.h"
#include "game/screens/popup_screens.h"
#include "game/screens/rank_gauge_screen.h"
#include "game/screens/mission_panel_screen.h"
#include "game/screens/result_screen.h"
#include "game/screens/roulette_screen.h"
#include "game/screens/setting_screen.h"
#include "game/screens/skin_screen.h"
#include "game/screens/statistics_screen.h"
#include "game/screens/title_screen.h"
#include "game/screens/tournament_screen.h"
#include "game/prefabs/overlay_prefabs.h"
#include "game/prefabs/consent_dialog_prefab.h"
#include "game/prefabs/rate_dialog_prefab.h"
#include "game/frame_rate_readout.h"
#include "game/prefabs/skin_prefabs.h"
#include "game/skin_services.h"
#include "game/steering_arrow_builder.h"
#include "match/presentation/pool_manager.h"
#include "match/presentation/sound_manager.h"
#include "match/progress/score_manager.h"
#include "services/ads/ad_controller.h"
#include "screens/ingame/in_game_ui.h"
#include "services/loading/dialog_view.h"

// Fills the process-wide hook list that loading the scene then runs. The list is emptied first, so
// loading a scene again in the same process does not run each hook twice.
void RegisterStartupHooks() {
    engine::StartupHooks::Clear();
    // The ad service may make its dummy overlay during start-up, before the scene is built.
    AdPrefabs::Register();
    // The consent flow may open its dialog during start-up, before the scene is built.
    ConsentDialogPrefab::Register();
    // First, so that the board hears what fails in the hooks after it.
    engine::StartupHooks::RegisterBeforeSceneLoad("DebugUI", [] { DebugUI::Init(); });
    // Registered after the debug board's hook, so that a failure in here already has a listener.
    engine::StartupHooks::RegisterBeforeSceneLoad("RuntimeInitializer",
                                                  [] { Corvane::RuntimeInitializer::InitializeBeforeSceneLoad(); });
    RegisterSkinServicesStartupHooks();
}

namespace {

// How far (pixels) a press must move before it drags rather than clicks.
constexpr int kPixelDragThreshold = 10;

// Makes the sound manager with three audio sources, each on a child object of its own, and gives
// it its clips by name. The clips are looked up here, once, rather than at each play.
void BuildSoundManager() {
    auto& object = engine::GameObject::Create("SoundManager");
    auto& sounds = object.AddComponent<SoundManager>();
    // Returns a pointer to a component that belongs to the new child object, so the manager's
    // source fields refer to it without owning it.
    auto source = [&object](const char* name) {
        return &engine::GameObject::Create(name, &object.transform()).AddComponent<engine::AudioSource>();
    };
    sounds.source = source("Source");
    sounds.source_2 = source("Source2");
    sounds.source_3 = source("Source3");
    sounds.a_Ball_Collide = engine::AudioClips::Get("Ball_Collide");
    sounds.a_Blow_Away = engine::AudioClips::Get("Blow_Away");
    sounds.a_Button_Tap = engine::AudioClips::Get("Button_Tap");
    sounds.a_EXP_Get = engine::AudioClips::Get("EXP_Get");
    sounds.a_Fall_Sea = engine::AudioClips::Get("Fall_Sea");
    sounds.a_Rank_Up = engine::AudioClips::Get("Rank_Up");
    sounds.a_Victory_Text = engine::AudioClips::Get("Victory_Text");
    sounds.a_Ready_Go = engine::AudioClips::Get("Ready_Go");
}

// Gives the pool manager the templates its pooled objects are made from: the snowball, three
// effects and the wheel trail. Nothing is taken from a pool here.
void BuildPoolManager() {
    auto& pools = engine::GameObject::Create("PoolManager").AddComponent<PoolManager>();
    pools.snowballTemplate = CharacterPrefabs::SnowBall;
    pools.snowballCrashEffectTemplate = EffectPrefabs::SnowballCrash;
    pools.blowEffectTemplate = EffectPrefabs::Blow;
    pools.knockOutEffectTemplate = EffectPrefabs::KnockOut;
    pools.wheelTrailTemplate = EffectPrefabs::WheelTrail;
}

}  // namespace

// Creates every object of the scene in dependency order. It expects the startup hooks to have run
// and the scene's load to have begun, as LoadGameScene arranges.
void BuildGameScene() {
    // Names the layers and sets their collisions before any object that could use them is made.
    GameLayers::Define();
    // The dialog is registered under the name its view class asks for, so the two share one
    // constant instead of two strings that could drift apart.
    engine::PrefabRegistry::Register(Corvane::DialogView::TemplateName, OverlayPrefabs::DialogView);
    RateDialogPrefab::Register();
    SkinPrefabs::Register();
    // With a threshold of 10, a press that wanders 4 pixels still counts as a click, while one
    // that moves 30 becomes a drag.
    engine::EventSystem::Create(kPixelDragThreshold);
    engine::GameObject::Create("StateManager").AddComponent<StateManager>();
    engine::GameObject::Create("SettingManager").AddComponent<SettingManager>();
    engine::GameObject::Create("ParamaterManager").AddComponent<ParamaterManager>();
    // Kept by reference because its player can be set only once the characters are built, a few
    // lines down.
    auto& score = engine::GameObject::Create("ScoreManager").AddComponent<ScoreManager>();
    engine::GameObject::Create("AdController").AddComponent<AdController>();
    BuildArena();
    BuildSoundManager();
    BuildPoolManager();
    // The human's object is handed on to the rules, the companions, the steering arrow and several
    // screens, so the characters must come before all of them.
    engine::GameObject& human = BuildMatchCharacters();
    score.player = &human;
    BuildMatchRules(human);
    BuildSkinServices();
    BuildCharacterCompanions(human);
    BuildBattleItems();
    // Each screen below is built into this canvas. The order of the calls decides what covers
    // what: a screen built later is drawn over the earlier ones.
    engine::RectTransform& canvas = BuildScreenCanvas();
    // Under the side screens, which open over the lobby.
    BuildTitleScreen(canvas, human);
    BuildSettingScreen(canvas);
    BuildRankIcons();
    BuildRankGauge(canvas);
    BuildStatisticsScreen(canvas);
    BuildSkinScreen(canvas);
    // Must run before the end of this function, where the in-game display is given its camera.
    BuildInGameScreens(canvas, human);
    // Beside the in-game display, where the rank gauge and the match rules look for it.
    BuildResultScreen(canvas, human);
    BuildSteeringArrow(human);
    BuildTournamentScreen(canvas);
    BuildRouletteScreen(canvas, human);
    BuildMissionPanel(canvas);
    BuildCoinPanel(canvas);  // above the screens it shows on
    // The popups follow the screens and panels, so that they open on top of them.
    BuildRankUpPopup(canvas);
    BuildSkinPopups(canvas);
    BuildActivePopup(canvas);
    // Comes after the popups, which therefore do not hide it; outside a development build the call
    // adds nothing.
    BuildFrameRateReadout(canvas);
    BuildDebugBoard();
    BuildMissionManager();
    BuildTournamentManager();
    // Last: the camera follows the human, whose body must already be in the scene.
    engine::Camera& camera = BuildCameraAndLighting();
    // The HUD's labels, arrows and caution markers project through the scene camera, which exists only now.
    InGameUI::Instance().Camera = &camera;
}

// Loads the scene from start to finish. The hooks run before the load begins, because services may
// already need their prefabs then, and the after-wake hook is added before FinishLoad so that it
// is in place when the objects wake.
void LoadGameScene(engine::Scene& scene) {
    RegisterStartupHooks();
    engine::StartupHooks::RunBeforeSceneLoad();
    scene.BeginLoad();
    BuildGameScene();
    scene.AddAfterWakeHook([] { engine::StartupHooks::RunAfterSceneLoad(); });
    scene.FinishLoad();
}
