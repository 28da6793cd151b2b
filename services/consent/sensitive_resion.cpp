/*
 * Answers whether the device's region belongs to one of two fixed sets of region codes. Each query
 * reads the code from the device locale afresh and looks it up in a set that is built on first use
 * and then shared by reference.
 */
#include "services/consent/sensitive_resion.h"

#include "sdk/device_locale.h"

namespace Corvane::Consent {

const std::set<std::string>& SensitiveResion::PrivacySensitiveRegions() {
    static const std::set<std::string> regions{
        "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT", "LV", "LT",
        "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB", "GF", "GP", "MQ", "ME", "YT", "RE",
        "MF", "GI", "AX", "PM", "GL", "BL", "SX", "AW", "CW", "WF", "PF", "NC", "TF", "AI", "BM", "IO", "VG",
        "KY", "FK", "MS", "PN", "SH", "GS", "TC", "AD", "LI", "MC", "SM", "VA", "JE", "GG", "NO", "IS", "CH"};
    return regions;
}

const std::set<std::string>& SensitiveResion::GoogleSensitiveRegions() {
    static const std::set<std::string> regions{"CN"};
    return regions;
}

bool SensitiveResion::IsInPrivacySensitiveRegion() {
    // An empty or lower-case code matches no entry and so counts as not sensitive.
    return PrivacySensitiveRegions().contains(sdk::DeviceLocale::RegionCode());
}

bool SensitiveResion::IsInGoogleSensitiveRegion() {
    return GoogleSensitiveRegions().contains(sdk::DeviceLocale::RegionCode());
}

}  // namespace Corvane::Consent
