#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/core/singleton_behaviour.h"
#include "sdk/admob_consent_plugin.h"

namespace Corvane::Consent {

// The scene object the consent plugin answers: it takes the name "AdmobConsentObject" when it wakes so that the
// plugin's messages ("Method:STATUS") find it, and hands each answer to the action its call stored.
class AdmobConsentObject : public SingletonBehaviour<AdmobConsentObject>, public sdk::PluginMessageReceiver {
  public:
    static constexpr const char* ObjectName = "AdmobConsentObject";
    // The maker's publisher identifier ("pub-" and 16 digits) is configuration, not a secret.
    static constexpr const char* DefaultPublisherId = "pub-0000000000000000";

    enum class Status : int32_t { Unknown = 0, Personalized = 1, NonPersonalized = 2, Insensitive = 3, Failed = 4 };
    using StatusAction = std::function<void(Status)>;

    std::string publisherId = DefaultPublisherId;
    StatusAction onChecked;
    StatusAction onSet;
    StatusAction onGot;

    void AwakeValidly() override;

    void CheckConsent(StatusAction checked);
    void SetConsent(bool consented);
    void GetConsent(StatusAction got);
    void OnRecievePluginCallback(const std::string& message) override;

    static Status ConvertStatus(const std::string& word);
};

}  // namespace Corvane::Consent
