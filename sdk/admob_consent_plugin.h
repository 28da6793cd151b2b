#pragma once

#include <string>
#include <string_view>

namespace sdk {

// What a scene object implements to take the consent plugin's answers; the plugin finds it by its object's name.
class PluginMessageReceiver {
  public:
    virtual ~PluginMessageReceiver() = default;
    virtual void OnRecievePluginCallback(const std::string& message) = 0;
};

// The maker's consent plugin: three static calls, each answered by a message "Method:STATUS" to the scene object
// named "AdmobConsentObject". A desktop asks no one: the call is recorded in the call log and the status word comes
// from the "admob_consent" section of sdk.json ("status", default "INSENSITIVE"; "answer_seconds", default 0).
class AdmobConsentPlugin {
  public:
    static constexpr const char* ReceiverObjectName = "AdmobConsentObject";

    static void CheckConsent(std::string_view publisherId);
    static void SetConsent(bool consented);
    static void GetConsent();
    // The consent the last SetConsent gave; false before any.
    static bool IsConsentSet();
};

}  // namespace sdk
