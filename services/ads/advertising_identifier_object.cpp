/*
 * Names the scene object on waking and passes identifiers on by two separate routes: a request
 * answers the callback given with it, while a plugin message goes to the onGotId member.
 */
#include "services/ads/advertising_identifier_object.h"

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "sdk/advertising_identifier.h"

namespace Corvane::Ads {

void AdvertisingIdentifierObject::AwakeValidly() {
    gameObject().SetName(ObjectName);
}

void AdvertisingIdentifierObject::GetAdvertisingIdentifier(std::function<void(const std::string&)> gotId) {
    sdk::AdvertisingIdentifier::Request([gotId = std::move(gotId)](const std::string& id, bool, const std::string&) {
        // An empty std::function would throw std::bad_function_call if called.
        if (gotId)
            gotId(id);
    });
}

void AdvertisingIdentifierObject::OnRecievePluginCallback(const std::string& message) {
    engine::Log::Info("AdIdObject.OnRecievePluginCallback: " + message);
    if (onGotId)
        onGotId(message);
}

}  // namespace Corvane::Ads
