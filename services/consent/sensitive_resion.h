#pragma once

#include <set>
#include <string>

namespace Corvane::Consent {

// The regions where the privacy rules ask for consent first, and the regions where the remote-configuration
// service must not be reached. Region codes are compared exactly (upper case, two letters).
class SensitiveResion {
  public:
    static const std::set<std::string>& PrivacySensitiveRegions();
    static const std::set<std::string>& GoogleSensitiveRegions();

    static bool IsInPrivacySensitiveRegion();
    static bool IsInGoogleSensitiveRegion();
};

}  // namespace Corvane::Consent
