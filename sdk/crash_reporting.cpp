#include "sdk/crash_reporting.h"

#include <atomic>

#include "sdk/call_log.h"
#include "sdk/stand_ins.h"

namespace sdk {
namespace {
std::atomic<bool>& Enabled() {
    static std::atomic<bool>& enabled = *[] {
        auto* e = new std::atomic<bool>(true);
        StandIns::RegisterReset([e] { *e = true; });
        return e;
    }();
    return enabled;
}
}  // namespace

void CrashReporting::SetCollectionEnabled(bool enabled) {
    Enabled() = enabled;
    CallLog::Append("crash_reporting", "SetCollectionEnabled", {{"enabled", enabled}});
}

void CrashReporting::SetUserId(std::string_view userId) {
    CallLog::Append("crash_reporting", "SetUserId", {{"user_id", userId}});
}

bool CrashReporting::IsCollectionEnabled() { return Enabled(); }

}  // namespace sdk
