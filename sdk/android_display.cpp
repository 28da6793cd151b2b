#include "sdk/android_display.h"

#include "engine/platform/platform.h"
#include "sdk/call_log.h"

namespace sdk {
namespace {
// The platform's reference density: one density unit is 160 dots per inch.
constexpr float kReferenceDpi = 160.0f;
}  // namespace

AndroidDisplayMetrics AndroidDisplayMetrics::Get() {
    const auto& p = engine::Platform::Values();
    AndroidDisplayMetrics m;
    // A screen that reports no density counts as the reference one, never as zero.
    m.density = p.dpi > 0 ? p.dpi / kReferenceDpi : 1.0f;
    m.heightPixels = p.screenHeight;
    m.widthPixels = p.screenWidth;
    CallLog::Append("display", "GetMetrics", {{"density", m.density}, {"height", m.heightPixels}, {"width", m.widthPixels}});
    return m;
}

}  // namespace sdk
