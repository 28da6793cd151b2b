#pragma once

#include "engine/platform/platform.h"

// The phone a run pretends to be, from the SDK settings' "device" section: "platform" "android" (as shipped) or
// "ios", and "os_version", the system's version ("14.5"), which the platform's version checks read; and
// "application_identifier", the application the run is.
void ApplyDeviceSettings(engine::PlatformValues& values);
