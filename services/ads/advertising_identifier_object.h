#pragma once

#include <functional>
#include <string>

#include "framework/core/singleton_behaviour.h"

namespace Corvane::Ads {

// A scene object that fetches the device's advertising identifier and receives the platform plugin's answer by
// message. The ad service's own GetAdversitingID serves the game; this stays for plugins that answer by message.
class AdvertisingIdentifierObject : public SingletonBehaviour<AdvertisingIdentifierObject> {
  public:
    static constexpr const char* ObjectName = "AdvertisingIdentifierObject";

    std::function<void(const std::string&)> onGotId;

    // Hands the identifier to onGotId, whatever the tracking flag and the error text of the answer.
    void GetAdvertisingIdentifier(std::function<void(const std::string&)> onGotId);
    void OnRecievePluginCallback(const std::string& message);

  protected:
    void AwakeValidly() override;
};

}  // namespace Corvane::Ads
