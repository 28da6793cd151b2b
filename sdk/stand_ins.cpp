#include "sdk/stand_ins.h"

#include <vector>

#include "sdk/call_log.h"
#include "sdk/sdk_config.h"
#include "sdk/worker.h"

namespace sdk {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void StandIns::RegisterReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void StandIns::ResetAll() {
    Worker::Shutdown();
    for (auto& reset : Resets()) {
        reset();
    }
    SdkConfig::Reset();
    CallLog::Close();
}

}  // namespace sdk
