#include "sdk/admob_consent_plugin.h"

#include <atomic>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "sdk/call_log.h"
#include "sdk/sdk_config.h"
#include "sdk/stand_ins.h"
#include "sdk/worker.h"

namespace sdk {
namespace {

std::atomic<bool>& ConsentSet() {
    static std::atomic<bool>& value = *[] {
        auto* v = new std::atomic<bool>(false);
        StandIns::RegisterReset([v] { *v = false; });
        return v;
    }();
    return value;
}

std::string Text(const char* key, const std::string& fallback) {
    const auto* v = SdkConfig::Current().Find("admob_consent", key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

double Seconds() {
    const auto* v = SdkConfig::Current().Find("admob_consent", "answer_seconds");
    return v && v->is_number() ? v->get<double>() : 0.0;
}

// Answers on the main thread, as the platform delivers a message to a scene object there.
void AnswerTo(std::string method) {
    const std::string message = method + ":" + Text("status", "INSENSITIVE");
    Answer(AnswerThread::Main, Seconds(), [message] {
        engine::GameObject* object = engine::GameObject::Find(AdmobConsentPlugin::ReceiverObjectName);
        auto* receiver = object ? object->GetComponent<PluginMessageReceiver>() : nullptr;
        if (!receiver) {
            engine::Log::Warning(std::string("AdmobConsentPlugin: no object \"") +
                                 AdmobConsentPlugin::ReceiverObjectName + "\" takes the answer " + message);
            return;
        }
        receiver->OnRecievePluginCallback(message);
    });
}

}  // namespace

void AdmobConsentPlugin::CheckConsent(std::string_view publisherId) {
    CallLog::Append("admob_consent", "CheckConsent", {{"publisher_id", std::string(publisherId)}});
    AnswerTo("CheckConsent");
}

void AdmobConsentPlugin::SetConsent(bool consented) {
    CallLog::Append("admob_consent", "SetConsent", {{"consented", consented}});
    ConsentSet() = consented;
    AnswerTo("SetConsent");
}

void AdmobConsentPlugin::GetConsent() {
    CallLog::Append("admob_consent", "GetConsent");
    AnswerTo("GetConsent");
}

bool AdmobConsentPlugin::IsConsentSet() {
    return ConsentSet();
}

}  // namespace sdk
