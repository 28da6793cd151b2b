#include "sdk/stand_ins.h"

#include <atomic>
#include <vector>

#include "sdk/call_log.h"
#include "sdk/sdk_config.h"
#include "sdk/worker.h"

namespace sdk {
namespace {
std::atomic<uint64_t> activity{0};

std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void StandIns::RegisterReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

uint64_t StandIns::Activity() { return activity.load(std::memory_order_relaxed); }

void StandIns::NoteActivity() { activity.fetch_add(1, std::memory_order_relaxed); }

void StandIns::ResetAll() {
    Worker::Shutdown();
    for (auto& reset : Resets()) {
        reset();
    }
    SdkConfig::Reset();
    CallLog::Close();
}

}  // namespace sdk
