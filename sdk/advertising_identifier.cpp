#include "sdk/advertising_identifier.h"

#include "sdk/call_log.h"
#include "sdk/sdk_config.h"
#include "sdk/worker.h"

namespace sdk {

void AdvertisingIdentifier::Request(Answer answer) {
    CallLog::Append("device", "RequestAdvertisingIdentifier");
    const auto& config = SdkConfig::Current();
    auto text = [&config](const char* key, std::string fallback) {
        const auto* v = config.Find("device", key);
        return v && v->is_string() ? v->get<std::string>() : fallback;
    };
    const auto* tracking = config.Find("device", "tracking_enabled");
    const bool enabled = tracking && tracking->is_boolean() ? tracking->get<bool>() : true;
    sdk::Answer(AnswerThread::Main, 0,
                [answer = std::move(answer), id = text("advertising_id", "00000000-0000-0000-0000-000000000000"),
                 enabled, error = text("advertising_id_error", "")] {
                    if (answer)
                        answer(id, enabled, error);
                });
}

}  // namespace sdk
