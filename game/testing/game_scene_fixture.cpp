/*
 * Runs the game scene for tests without a display and plays the user's part. SetUp lays the
 * settings, starts the headless presentation, puts it and four systems on the loop, and loads the
 * scene last. From then on game time passes only as the helpers advance the loop, and the pointer
 * helpers feed engine::Input before each frame so that the frame can react. The singletons behind
 * all this outlive a test, so a member's constructor and destructor reset them around the life of
 * the scene.
 */
#include "game/testing/game_scene_fixture.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/layer_mask.h"
#include "engine/input/input.h"
#include "engine/loop/frame_timers.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/random/random.h"
#include "engine/storage/preference_store.h"
#include "engine/time/date_time.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/settings_object.h"
#include "framework/stage/stage_score_manager.h"
#include "framework/ui/screen_utility.h"
#include "game/command_line.h"
#include "game/game_scene.h"
#include "match/flow/lang_localizer.h"
#include "match/progress/score_manager.h"
#include "sdk/android_vibrator.h"
#include "services/analytics/analytics_manager.h"
#include "sdk/sdk_config.h"
#include "sdk/stand_ins.h"
#include "sdk/worker.h"

namespace {

// The remote config answers at once, so the title comes on the first frames.
const engine::Json& DefaultSdkSettings() {
    static const engine::Json settings = {{"remote_config", {{"fetch_seconds", 0.0}, {"outcome", "ok"}}}};
    return settings;
}

// Serves the failure messages. States are told apart by address, so one that is absent from the
// table reads "another state", and null reads "no state".
const char* StateName(const StateManager::State* state) {
    using S = StateManager;
    const std::pair<const S::State*, const char*> names[] = {
        {&S::Init, "Init"},         {&S::Title, "Title"},           {&S::SkinUI, "SkinUI"},
        {&S::SettingUI, "SettingUI"}, {&S::StatisticsUI, "StatisticsUI"}, {&S::TournamentUI, "TournamentUI"},
        {&S::Matching, "Matching"}, {&S::CountDown, "CountDown"},   {&S::Game, "Game"},
        {&S::LosePlayer, "LosePlayer"}, {&S::Success, "Success"},   {&S::Result, "Result"},
        {&S::RouletteUI, "RouletteUI"}, {&S::Back, "Back"}};
    for (const auto& [s, name] : names) {
        if (s == state)
            return name;
    }
    return state ? "another state" : "no state";
}

}  // namespace

void GameSceneFixture::ProcessStateReset::Reset() {
    sdk::StandIns::ResetAll();  // the worker stopped, the stand-ins, the SDK settings and the call log
    sdk::AndroidVibrator::Reset();
    StateManager::ResetForTests();
    ScoreManager::ResetForTests();
    Corvane::StageSystem::StageScoreManager::ResetSharedForTests();
    Corvane::SettingsObjects::ResetAll();
    // Made for the build of its first use: a test of another build must not inherit its adapters.
    Corvane::Analytics::AnalyticsManager::ResetInstance();
    Corvane::UI::DisplayMetricsUtil::ResetForTests();
    LangLocalizer::ResetForTests();
    engine::Physics::ResetForTests();
    engine::LayerMask::ResetForTests();
    engine::Time::Reset();
    engine::FrameTimers::Clear();
    engine::Clock::Reset();
    engine::Input::Reset();
    engine::Platform::Reset();
}

// Tied to construction and not to SetUp, so the reset cannot wipe what a derived SetUp lays before
// calling the base one, such as the system language of the screenshot tests. The reset at the end
// also runs when SetUp stopped at a fatal failure.
GameSceneFixture::ProcessStateReset::ProcessStateReset() { Reset(); }
GameSceneFixture::ProcessStateReset::~ProcessStateReset() { Reset(); }

GameSceneFixture::GameSceneFixture() = default;
GameSceneFixture::~GameSceneFixture() = default;

void GameSceneFixture::SetUp() {
    // The seed and the default settings come before the hook, so an override of BeforeSceneLoads
    // can replace either.
    engine::Random::InitState(CommandLine::DefaultSeed);
    UseSdkSettings(DefaultSdkSettings());
    BeforeSceneLoads();
    // As game/game_app.cpp starts a headless run.
    CommandLine headless;
    headless.headless = true;
    std::string error;
    // A failed start returns from here with no scene loaded; a derived SetUp carries on after that
    // unless it checks HasFatalFailure.
    ASSERT_TRUE(presentation.Start(headless, &error)) << error;
    presentation.Attach(scene, loop);
    loop.AddSystem(physics);
    loop.AddSystem(bodies2d);
    loop.AddSystem(tweens);
    loop.AddSystem(audio);
    // Loaded last, when the loop has its systems and the hook's stored values are already in
    // place.
    LoadGameScene(scene);
}

void GameSceneFixture::TearDown() {
    loop.Quit();
    // No SDK answer may arrive on its worker once the scene and its queue are gone.
    sdk::Worker::Shutdown();
}

void GameSceneFixture::UseSdkSettings(const engine::Json& settings) { sdk::SdkConfig::UseSettings(settings); }

Corvane::Storages::KeyValueStore& GameSceneFixture::Store(const std::string& name) {
    return Corvane::Storages::KeyValueStore::Get(name);
}

std::string GameSceneFixture::Preference(const std::string& key, const std::string& defaultValue) {
    return engine::PreferenceStore::GetString(key, defaultValue);
}

void GameSceneFixture::RunFrames(long count, float frameSeconds) { loop.RunFrames(count, frameSeconds); }

void GameSceneFixture::RunSeconds(float seconds, float frameSeconds) {
    // Rounds to the nearest frame: 0.7 s at 1/60 is 42 frames, and less than half a frame runs
    // none.
    loop.RunFrames(std::lround(seconds / frameSeconds), frameSeconds);
}

::testing::AssertionResult GameSceneFixture::WaitForState(const StateManager::State& state, float maxSeconds) {
    // The limit counts frames of game time, not the wall clock: 10 s is 600 frames. The state is
    // checked before each frame, so one that is already current costs no frame.
    const long frames = std::lround(maxSeconds / FrameSeconds);
    for (long i = 0; i < frames && StateManager::Current() != &state; ++i)
        loop.Frame(FrameSeconds);
    // Checked once more, since the last frame allowed may be the one that brought the state.
    if (StateManager::Current() == &state)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << StateName(&state) << " did not come within " << maxSeconds
                                         << " s; the state is " << StateName(StateManager::Current());
}

engine::GameObject* GameSceneFixture::Find(const std::string& path) const {
    const auto slash = path.find('/');
    // Without a slash this is the whole path, and the root itself is the answer.
    const std::string rootName = path.substr(0, slash);
    for (engine::Transform* root : scene.Roots()) {
        if (root->gameObject().name() != rootName)
            continue;
        if (slash == std::string::npos)
            return &root->gameObject();
        // A root that lacks the rest of the path does not end the search: another root of the same
        // name may still hold it.
        if (engine::Transform* found = root->Find(path.substr(slash + 1)))
            return &found->gameObject();
    }
    return nullptr;
}

engine::Vector2 GameSceneFixture::ScreenCentre(const engine::Component& widget) {
    // The game's canvases are screen-space overlays: their world space is the screen's pixels.
    const auto corners = static_cast<const engine::RectTransform&>(widget.transform()).GetWorldCorners();
    // Corners 0 and 2 are opposite, so their midpoint is the centre even of a turned widget: (100,
    // 200) and (300, 260) give (200, 230). The widget must sit on a RectTransform, as the cast
    // does not check it.
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

void GameSceneFixture::Tap(const engine::Component& widget) {
    // Taken once, before the press, so the pointer comes up where it went down even if the widget
    // moves in between.
    const engine::Vector2 at = ScreenCentre(widget);
    engine::Input::FeedPointerDown(at);
    // The press needs a frame of its own, or the game would meet press and release together.
    loop.Frame(FrameSeconds);
    engine::Input::FeedPointerUp(at);
    loop.Frame(FrameSeconds);
}

::testing::AssertionResult GameSceneFixture::Tap(const std::string& path) {
    engine::GameObject* object = Find(path);
    if (!object)
        return ::testing::AssertionFailure() << "nothing at " << path;
    Tap(object->transform());
    return ::testing::AssertionSuccess();
}

void GameSceneFixture::Drag(engine::Vector2 from, engine::Vector2 to, float seconds) {
    // At least one step, so a drag of no length in time still moves to its end. 0.5 s makes 30
    // steps, and 32 frames with the press and the release.
    const long steps = std::max(1L, std::lround(seconds / FrameSeconds));
    engine::Input::FeedPointerDown(from);
    loop.Frame(FrameSeconds);
    for (long i = 1; i <= steps; ++i) {
        // Starts at 1/steps, since the press already stood at the start, and ends at 1, so the
        // last move reaches the end point. Over 30 steps a drag of 300 pixels moves 10 a frame.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        engine::Input::FeedPointerMove(from + (to - from) * t);
        loop.Frame(FrameSeconds);
    }
    engine::Input::FeedPointerUp(to);
    loop.Frame(FrameSeconds);
}
