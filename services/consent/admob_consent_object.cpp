#include "services/consent/admob_consent_object.h"

#include "engine/log/log.h"

namespace Corvane::Consent {

void AdmobConsentObject::AwakeValidly() {
    gameObject().SetName(ObjectName);
}

void AdmobConsentObject::CheckConsent(StatusAction checked) {
    engine::Log::Info("AdmobConsentObject.CheckConsent");
    onChecked = std::move(checked);
    sdk::AdmobConsentPlugin::CheckConsent(publisherId);
}

void AdmobConsentObject::SetConsent(bool consented) {
    engine::Log::Info("AdmobConsentObject.SetConsent");
    onSet = {};
    sdk::AdmobConsentPlugin::SetConsent(consented);
}

void AdmobConsentObject::GetConsent(StatusAction got) {
    engine::Log::Info("AdmobConsentObject.GetConsent");
    onGot = std::move(got);
    sdk::AdmobConsentPlugin::GetConsent();
}

AdmobConsentObject::Status AdmobConsentObject::ConvertStatus(const std::string& word) {
    if (word == "INSENSITIVE")
        return Status::Insensitive;
    if (word == "UNKNOWN")
        return Status::Unknown;
    if (word == "PERSONALIZED")
        return Status::Personalized;
    if (word == "NON_PERSONALIZED")
        return Status::NonPersonalized;
    return Status::Failed;
}

void AdmobConsentObject::OnRecievePluginCallback(const std::string& message) {
    engine::Log::Info("AdmobConsentObject.OnRecievePluginCallback: " + message);
    const auto colon = message.find(':');
    const std::string method = message.substr(0, colon);
    const std::string word = colon == std::string::npos ? std::string() : message.substr(colon + 1);
    StatusAction* picked = nullptr;
    if (method == "CheckConsent")
        picked = &onChecked;
    else if (method == "SetConsent")
        picked = &onSet;
    else if (method == "GetConsent")
        picked = &onGot;
    if (!picked) {
        engine::Log::Error("OnRecievePluginCallback: Error: Invalid callback");
        return;
    }
    if (*picked) {
        // A copy: the action may store a new one for the next call.
        StatusAction action = *picked;
        action(ConvertStatus(word));
    }
}

}  // namespace Corvane::Consent
