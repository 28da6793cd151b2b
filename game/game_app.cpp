/*
 * Runs the whole program once, from preparing the data directory to the exit status. Process-wide
 * settings come first, because the services started with the scene read them; then the
 * presentation, the scene, the loop and its systems are made, and the scene is loaded. Either a
 * match runner or the presentation then drives the loop. After the loop quits, the SDK worker is
 * stopped, the call log is flushed and failed saves are tried once more.
 */
#include "game/game_app.h"

#include <cstdio>

#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/loop/loop.h"
#include "engine/physics/physics_world.h"
#include "engine/physics2d/physics2d.h"
#include "engine/platform/platform.h"
#include "engine/random/random.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_path.h"
#include "engine/storage/preference_store.h"
#include "engine/tween/tween_manager.h"
#include "framework/storage/object_storage.h"
#include "game/device_settings.h"
#include "game/game_scene.h"
#include "game/lifecycle_script.h"
#include "game/match_runner.h"
#include "game/presentation.h"
#include "sdk/call_log.h"
#include "sdk/sdk_config.h"
#include "sdk/worker.h"

namespace {

// A headless run given neither frames nor matches plays this long and ends.
constexpr long kDefaultHeadlessFrames = 600;
constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

// Writes again what failed to save during the run; true when nothing is left unsaved, else says what was lost.
bool SaveWhatFailed() {
    using Corvane::Storages::ObjectStorage;
    // Saves again only if an earlier save failed; with no failure recorded the store is not
    // written here.
    bool preferencesSaved = !engine::PreferenceStore::SaveFailed() || engine::PreferenceStore::Save();
    // Kept in a statement of its own so that objects are retried even when the preferences fail
    // again.
    bool objectsSaved = ObjectStorage::Default().RetryFailedSaves();
    if (preferencesSaved && objectsSaved) {
        return true;
    }
    std::string lost;
    if (!preferencesSaved) {
        lost = "the preferences";
    }
    if (!objectsSaved) {
        // The count is taken after the retry, so it names only what is still unsaved: with both
        // kinds failing and 3 objects left, the text reads "the preferences and 3 stored objects".
        lost += (lost.empty() ? "" : " and ") + std::to_string(ObjectStorage::Default().FailedSaveCount()) +
                " stored objects";
    }
    engine::Log::Error("The run ends with " + lost + " unsaved");
    std::fprintf(stderr, "tundrix: the progress of this run could not be saved (%s unsaved; see the log)\n",
                 lost.c_str());
    return false;
}

}  // namespace

int RunGame(const CommandLine& commandLine, const MatchLineSink& matchLines) {
    std::string dataDir = commandLine.dataDir.empty() ? engine::DataDirectory::DefaultPath() : commandLine.dataDir;
    std::string error;
    // Must succeed before the path is set, as everything stored later goes under it. A failure
    // here ends the run with status 1 before any scene exists.
    if (!engine::DataDirectory::Prepare(dataDir, &error)) {
        std::fprintf(stderr, "tundrix: the data directory is unusable: %s\n", error.c_str());
        return 1;
    }
    engine::DataDirectory::SetPath(dataDir);
    // Done before this run saves anything, so the temporaries found are those of earlier runs.
    if (int removed = engine::AtomicFile::RemoveLeftoverTemporaries(dataDir); removed > 0) {
        engine::Log::Info("Removed " + std::to_string(removed) + " temporary files an interrupted save left in " +
                          dataDir);
    }
    if (!Corvane::Storages::ObjectStorage::Default().Prepare(&error)) {
        std::fprintf(stderr, "tundrix: the object storage folder is unusable: %s\n", error.c_str());
        return 1;
    }
    // Without a seed on the command line the default one is used, so such runs start from the same
    // random state.
    engine::Random::InitState(commandLine.seed.value_or(CommandLine::DefaultSeed));
    if (!commandLine.sdkFile.empty()) {
        sdk::SdkConfig::SetOverrideFile(commandLine.sdkFile);
    }
    ApplyDeviceSettings(engine::Platform::Values());
    // Before any service reads it: the development build's adapters, ads, traces and token request.
    engine::Platform::Values().isDevelopmentBuild = commandLine.development;
    // Written after the device settings, so a language given on the command line wins over theirs.
    if (!commandLine.language.empty()) {
        engine::Platform::Values().systemLanguage = commandLine.language;
    }
    engine::Log::Info("Tundrix.io starting, data in " + dataDir);

    Presentation presentation;
    if (!presentation.Start(commandLine, &error)) {
        std::fprintf(stderr, "tundrix: %s\n", error.c_str());
        return 1;
    }
    // The locals are destroyed in reverse order: the systems go first, then the loop that was
    // given them, then the scene the loop was built on, and the presentation last.
    engine::Scene scene("Main");
    engine::Loop loop(scene);
    engine::TweenManager tweens;
    engine::AudioSystem audio;
    engine::PhysicsWorld physics;
    engine::Physics2D bodies2d;
    presentation.Attach(scene, loop);
    loop.AddSystem(physics);
    loop.AddSystem(bodies2d);
    loop.AddSystem(tweens);
    loop.AddSystem(audio);
    if (presentation.windowed()) {
        audio.OpenDevice();  // headless stays silent
    }

    // The window raises the pauses of its own; a headless run takes those its SDK settings script.
    LifecycleScript lifecycle(loop, presentation.windowed() ? std::vector<LifecycleScript::Pause>{}
                                                            : LifecycleScript::FromSdkSettings());
    loop.AddSystem(lifecycle);

    // Comes after the settings above, since loading also runs the startup hooks, which start
    // services that read them.
    LoadGameScene(scene);

    long frames = 0;
    bool matchesFailed = false;
    if (commandLine.matches) {
        MatchRunner runner(loop);
        MatchRunner::UseAttackSteering();
        // The sink is optional: an empty one sends each line to standard output, flushed at once
        // so that a reader on a pipe gets a match's line without waiting for the buffer to fill.
        matchesFailed = !runner.Play(*commandLine.matches, [&matchLines](const std::string& line) {
            if (matchLines) {
                matchLines(line);
                return;
            }
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
        frames = runner.Frames();
    } else {
        frames = presentation.Run(loop, commandLine.frames, kDefaultHeadlessFrames, kHeadlessFrameSeconds);
    }
    // Quits while the scene, the systems and the worker still exist. Saving is checked only
    // further down, so a save that fails during the quit is retried as well.
    loop.Quit();
    // No SDK answer may arrive on its worker once the scene and its queue are gone.
    sdk::Worker::Shutdown();
    sdk::CallLog::Flush();
    bool saved = SaveWhatFailed();
    engine::Log::Info("Tundrix.io stopped after " + std::to_string(frames) + " frames");
    // The conditional binds more loosely than the ors, so any one of the three failures gives
    // status 1.
    return presentation.screenshotFailed() || matchesFailed || !saved ? 1 : 0;
}
