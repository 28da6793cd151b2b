#include "sdk/installations.h"

#include <mutex>
#include <random>

#include "sdk/call_log.h"
#include "sdk/sdk_config.h"
#include "sdk/stand_ins.h"
#include "sdk/worker.h"

namespace sdk {
namespace {

struct State {
    std::mutex mutex;
    std::string token;
};

State& The() {
    static State& state = *[] {
        auto* s = new State;
        StandIns::RegisterReset([s] {
            std::lock_guard lock(s->mutex);
            s->token.clear();
        });
        return s;
    }();
    return state;
}

// A fresh token from the system's entropy, so that the game's seeded random sequence is not disturbed.
std::string NewToken() {
    static const char digits[] = "0123456789abcdef";
    std::random_device entropy;
    std::string token;
    for (int i = 0; i < 64; ++i) {
        token += digits[entropy() % 16];
    }
    return token;
}

}  // namespace

void Installations::GetTokenAsync(bool forceRefresh, std::function<void(TaskStatus, std::string)> done) {
    const auto& settings = SdkConfig::Current().installations;
    CallLog::Append("installations", "GetToken", {{"force_refresh", forceRefresh}});
    auto status = StatusOf(settings.outcome);
    Answer(settings.answerThread, settings.tokenSeconds, [done = std::move(done), status, forceRefresh] {
        std::string token;
        if (status == TaskStatus::Completed) {
            auto& s = The();
            std::lock_guard lock(s.mutex);
            if (s.token.empty() || forceRefresh) {
                s.token = NewToken();
            }
            token = s.token;
        }
        if (done) done(status, std::move(token));
    });
}

}  // namespace sdk
