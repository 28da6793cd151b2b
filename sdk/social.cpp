#include "sdk/social.h"

#include "sdk/call_log.h"
#include "sdk/sdk_config.h"
#include "sdk/stand_ins.h"
#include "sdk/worker.h"

namespace sdk {
namespace {

bool& Initialized() {
    static bool& initialized = *[] {
        auto* b = new bool(false);
        StandIns::RegisterReset([b] { *b = false; });
        return b;
    }();
    return initialized;
}

}  // namespace

bool Social::IsInitialized() { return Initialized(); }

void Social::Init(std::function<void()> done) {
    CallLog::Append("social", "Init");
    Answer(AnswerThread::Main, SdkConfig::Current().social.initSeconds, [done = std::move(done)] {
        Initialized() = true;
        if (done) done();
    });
}

void Social::ActivateApp() { CallLog::Append("social", "ActivateApp"); }

void Social::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                         const std::vector<std::pair<std::string, SocialValue>>& parameters) {
    engine::Json members = {{"name", name}};
    if (valueToSum) {
        members["value_to_sum"] = *valueToSum;
    }
    if (!parameters.empty()) {
        engine::Json params = engine::Json::object();
        for (const auto& [key, value] : parameters) {
            params[key] = std::visit([](const auto& v) { return engine::Json(v); }, value);
        }
        members["parameters"] = std::move(params);
    }
    CallLog::Append("social", "LogAppEvent", std::move(members));
}

}  // namespace sdk
