#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace Corvane::User {

// Reports items gained ("{type}_get") and spent ("{type}_consume") through the analytics manager.
class InGameItemLogger {
public:
    static constexpr std::string_view DefaultCoinType = "default";

    static InGameItemLogger& Instance();

    // A positive quantity is a gain, a negative one a spending (reported as it is); 0 reports nothing.
    void GetItem(const std::string& itemType, const std::string& itemId, int32_t quantity);
    void ConsumeItem(const std::string& itemType, const std::string& itemId, int32_t quantity);
    void GetSkin(const std::string& skinId);
    void GetVirtualCoin(int32_t amount);
    void GetVirtualCoin(const std::string& coinType, int32_t amount);
    void ConsumeVirtualCoin(int32_t amount);
    void ConsumeVirtualCoin(const std::string& coinType, int32_t amount);

    // Item types not reported.
    std::unordered_set<std::string>& LogOmmitTypeForGet() { return logOmmitTypeForGet; }
    std::unordered_set<std::string>& LogOmmitTypeForConsume() { return logOmmitTypeForConsume; }

private:
    std::unordered_set<std::string> logOmmitTypeForGet;
    std::unordered_set<std::string> logOmmitTypeForConsume;
};

}  // namespace Corvane::User
