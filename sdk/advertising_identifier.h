#pragma once

#include <functional>
#include <string>

namespace sdk {

// The device's advertising identifier, as the engine hands it out. A desktop has none: this answers at the next
// frame from the "device" section of sdk.json ("advertising_id", "tracking_enabled", "advertising_id_error") and
// records the request in the call log.
class AdvertisingIdentifier {
  public:
    using Answer =
        std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;
    static void Request(Answer answer);
};

}  // namespace sdk
