#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/json/json.h"
#include "engine/time/date_time.h"
#include "framework/core/settings_object.h"
#include "framework/user/conversion_value_type.h"

namespace Corvane::User {

// Whether a higher or a lower value of an extension value is the better one.
enum class BestIs { Highest = 0, Least = 1 };

// The player's lifetime record: plays, clears, login days, continues, ad counts, the version first installed,
// named extension values and coin balances. The record is one enciphered preference, written at every change.
class UserDataManager : public SettingsObject<UserDataManager> {
public:
    static constexpr std::string_view TypeName = "UserDataManager";
    static constexpr const char* UserDataKey = "UserData";
    static constexpr std::string_view DateTimeFormat = "yyyyMMddHHmmss";
    static constexpr const char* ConversionValueTypeKey = "conversion_value_type";

    struct ExtensionValue {
        int32_t Best = 0;
        int32_t Total = 0;
        TUNDRIX_JSON_FIELDS(ExtensionValue, Best, Total)
    };

    struct VirtualCoin {
        std::string key;
        int64_t accumulation = 0;  // every coin ever earned
        int64_t current = 0;       // the balance
        engine::Event<> OnChanged;
        TUNDRIX_JSON_FIELDS(VirtualCoin, key, accumulation, current)
    };

    // The stored record; the member order is the stored order.
    struct UserData {
        int32_t TotalGames = 0;
        int32_t TotalClearedGames = 0;
        int32_t TotalLoginDays = 0;
        int32_t ContinuousLoginDays = 0;
        std::string firstLongDateString = "00010101000000";
        std::string lastLongDateString = "00010101000000";
        int32_t TotalSessions = 0;
        int32_t BestScore = 0;
        int32_t TotalScore = 0;
        int32_t TotalContinues = 0;
        int32_t TotalInterstitials = 0;
        int32_t TotalRewards = 0;
        std::string FirstInstallVersion;
        std::vector<std::string> ExtensionValueKeys;
        std::vector<ExtensionValue> ExtensionValues;
        std::deque<VirtualCoin> VirtualCoins;  // a deque, so a coin handed out stays where it is

        TUNDRIX_JSON_FIELDS(UserData, TotalGames, TotalClearedGames, TotalLoginDays, ContinuousLoginDays,
                            firstLongDateString, lastLongDateString, TotalSessions, BestScore, TotalScore,
                            TotalContinues, TotalInterstitials, TotalRewards, FirstInstallVersion, ExtensionValueKeys,
                            ExtensionValues, VirtualCoins)

        // The dates as local dates; a text that does not parse reads as the smallest date.
        engine::DateTime FirstLoginDate() const;
        void SetFirstLoginDate(engine::DateTime date);
        engine::DateTime LastLoginDate() const;
        void SetLastLoginDate(engine::DateTime date);

        // Sets an extension value, keeping the names and the values index for index.
        void AddValue(const std::string& key, ExtensionValue value);
        // The value of a name, or none.
        ExtensionValue* Find(const std::string& key);
        // Name to value.
        std::unordered_map<std::string, ExtensionValue> KeyToValue();

    private:
        // Name to index in the two lists, built on first use and kept in step with them.
        const std::unordered_map<std::string, size_t>& Index();
        std::unordered_map<std::string, size_t> keyToIndex;
        bool indexBuilt = false;
    };

    // Authored in the asset.
    ConversionValueType conversionValueType = ConversionValueType::None;
    std::vector<int32_t> scoreGroups = {10, 20, 30, 40, 50};

    TUNDRIX_JSON_FIELDS(UserDataManager, conversionValueType, scoreGroups)

    void Init() override;

    // Counts today's start; true when it opened a new calendar day.
    bool Login();
    bool IsFirstLogin() const;

    // Each saves the record before it returns. A negative delta is refused with std::invalid_argument before any
    // change; a delta of 0 changes and saves nothing.
    int32_t IncrementGamePlayCount(bool isSuccess, int32_t delta);
    void IncrementContinueCount(int32_t delta);
    int32_t IncrementInterstitialCount();
    int32_t IncrementRewardCount();
    int32_t IncrementTotalSessions();
    bool RegisterScore(int32_t score, int32_t continueCount);
    bool RegisterParameter(const std::string& key, int32_t param, BestIs bestIs);

    int32_t GetTotalGames() const { return data.TotalGames; }
    int32_t GetTotalClearedGames() const { return data.TotalClearedGames; }
    int32_t GetCurrentGames() const { return currentGames; }
    int32_t GetTotalLoginDays() const { return data.TotalLoginDays; }
    int32_t GetContinuousLoginDays() const { return data.ContinuousLoginDays; }
    int32_t GetBestScore() const { return data.BestScore; }
    int32_t GetTotalScore() const { return data.TotalScore; }
    int32_t GetTotalContinues() const { return data.TotalContinues; }
    int32_t GetTotalInterstitials() const { return data.TotalInterstitials; }
    int32_t GetTotalRewards() const { return data.TotalRewards; }
    const std::string& FirstInstallVersion() const { return data.FirstInstallVersion; }
    // Now minus the first start, time of day included.
    engine::TimeSpan GetTimeSpanFromInstall() const;
    int32_t GetTotalValue(const std::string& key);
    int32_t GetBestValue(const std::string& key);
    const std::vector<std::string>& ExtensionValueKeys() const { return data.ExtensionValueKeys; }
    std::vector<int32_t> BestExtensionValue() const;
    std::vector<int32_t> TotalExtensionValue() const;
    std::unordered_map<std::string, ExtensionValue> AllExtensionValues() { return data.KeyToValue(); }
    ConversionValueType GetConversionValueType() const { return conversionValueType; }
    const UserData& Data() const { return data; }

    void AddValue(const std::string& key, ExtensionValue value) { data.AddValue(key, value); }
    // Deletes the stored record and starts a new one in memory, not saved.
    void ResetData();

    // The coin of that name; a new coin with nothing in it when the record has none (saved with the next save).
    VirtualCoin& GetVirtualCoin(const std::string& key);
    void EarnVirtualCoin(VirtualCoin& coin, int32_t value);
    bool SpendVirtualCoin(VirtualCoin& coin, int32_t value);

    // The name of the group of scores holding value: "10~20" for 15 with the default groups, "50~" above 50.
    static std::string GetGroupName(const std::vector<int32_t>& groups, int32_t value);

    // The date texts of the record.
    static std::string FormatDate(engine::DateTime date);
    static engine::DateTime ParseDate(std::string_view text);

private:
    bool Save();
    void OnABTestFetched();

    UserData data;
    int32_t currentGames = 0;
};

}  // namespace Corvane::User
