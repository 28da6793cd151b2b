#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"

namespace sdk {

// Which thread an SDK stand-in answers on: the main thread at a frame tick, or its worker thread.
enum class AnswerThread { Main, Worker };

// How a remote-configuration fetch ends: with the values, faulted, canceled, or never (the request hangs).
enum class FetchOutcome { Ok, Failure, Canceled, Timeout };

// How an asynchronous task of an SDK ends.
enum class TaskOutcome { Ok, Failure, Canceled };

struct AnalyticsSettings {
    double dependencySeconds = 0.1;  // real seconds until the dependency check completes
    std::string dependencyStatus = "available";
    AnswerThread answerThread = AnswerThread::Worker;
};

struct RemoteConfigSettings {
    engine::Json values = engine::Json::object();  // what a fetch brings, key to value
    double fetchSeconds = 0.3;                    // seconds from the request to the answer
    FetchOutcome outcome = FetchOutcome::Ok;
    TaskOutcome activateOutcome = TaskOutcome::Ok;
    bool activateHangs = false;  // "timeout": the activation never answers
    double activateSeconds = 0;
    AnswerThread answerThread = AnswerThread::Worker;
};

struct InstallationsSettings {
    TaskOutcome outcome = TaskOutcome::Ok;
    double tokenSeconds = 0;
    AnswerThread answerThread = AnswerThread::Worker;
};

struct AttributionSettings {
    std::string network = "Organic";  // the network the attribution-changed callback reports
    double attributionSeconds = 1.0;  // game seconds after the start until that callback
};

struct SocialSettings {
    double initSeconds = 0;
};

// What drives the SDK stand-ins: resources/sdk.json, then sdk.json in the data directory, then the file given
// with --sdk, each laid over the one before. A file that does not parse, or a value of the wrong kind, is reported
// with the file's name and left out; the game always starts.
class SdkConfig {
public:
    AnalyticsSettings analytics;
    RemoteConfigSettings remoteConfig;
    InstallationsSettings installations;
    AttributionSettings attribution;
    SocialSettings social;

    // The merged document, for stand-ins that read sections of their own.
    const engine::Json& Raw() const { return raw; }
    // A member of a section of the merged document, or none.
    const engine::Json* Find(std::string_view section, std::string_view key) const;

    // The configuration in force; loaded on first use.
    static const SdkConfig& Current();
    // The file given on the command line; it is laid over the others at the next load.
    static void SetOverrideFile(std::string path);
    // Reads every file again at the next use.
    static void Reload();
    // Settings of a test: laid over resources/sdk.json in place of the data directory's and the command line's.
    static void UseSettings(const engine::Json& settings);
    // Back to the files, with no command-line file and no test settings.
    static void Reset();

    // Builds a configuration from layers; each is checked and reported under its name. Exposed for tests.
    static SdkConfig FromLayers(const std::vector<std::pair<std::string, engine::Json>>& layers);

private:
    engine::Json raw = engine::Json::object();
};

}  // namespace sdk
