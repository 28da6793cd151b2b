#pragma once

#include <string_view>

namespace sdk {

// The crash-reporting SDK: its collection switch and the user id it files reports under.
class CrashReporting {
public:
    static void SetCollectionEnabled(bool enabled);
    static void SetUserId(std::string_view userId);
    static bool IsCollectionEnabled();
};

}  // namespace sdk
