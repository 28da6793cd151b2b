#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/json/json.h"
#include "framework/core/settings_object.h"

namespace Corvane::Analytics {

// The attribution service's one-time milestones of an install: starts and resumes 2 to 7 whole days after the
// install, the 3rd to 70th interstitial, the 5th to 100th cleared game. Each milestone id maps to the service's
// event token in the asset; a milestone goes straight to the attribution SDK once per install, and the ids sent
// are kept in the enciphered preference "AdjustEventLog". The same ids tell the attribution adapter which
// analytics events it forwards.
class AdjustEventManager : public SettingsObject<AdjustEventManager> {
  public:
    static constexpr std::string_view TypeName = "AdjustEventManager";
    static constexpr const char* AdjustEventLogKey = "AdjustEventLog";
    static constexpr const char* DailyActivationPrefix = "daily_activation";
    static constexpr const char* InterstitialImpressionPrefix = "interstitial_impression";
    static constexpr const char* StageClearPrefix = "stage_clear";

    struct AdjustEvent {
        std::string id;
        std::string token;
        bool isSent = false;  // from the log, never authored

        const std::string& Id() const { return id; }
        const std::string& Token() const { return token; }
        bool IsSent() const { return isSent; }
        void SetIsSent(bool value) { isSent = value; }

        TUNDRIX_JSON_FIELDS(AdjustEvent, id, token)
    };

    struct AdjustEventLogData {
        std::vector<std::string> SentEventIds;  // in the order first sent
        TUNDRIX_JSON_FIELDS(AdjustEventLogData, SentEventIds)
    };

    // Whole days since install, running interstitial impressions, cleared games.
    static const std::vector<int>& ThresholdsForDaliyActivationEvent();
    static const std::vector<int>& ThresholdsForInterstitialImpressionEvent();
    static const std::vector<int>& ThresholdsForStageClearEvent();
    // "{prefix}_{threshold:000}".
    static std::string FormatId(std::string_view prefix, int threshold);

    std::vector<AdjustEvent> adjustEvents;
    AdjustEventLogData data;

    TUNDRIX_JSON_FIELDS(AdjustEventManager, adjustEvents)

    ~AdjustEventManager() override;

    // Start-up: loads the log, checks the days since install, then again on every resume, and counts the
    // interstitial impressions of the ad service. Without a scene only the log loads, and a later Init goes on.
    void Init() override;
    // After a cleared game, with the total of cleared games.
    void CheckStageClearEvent(int clearedStageCount);
    // The impression handler: interstitials only.
    void CheckInterstitialImpressionEvent(int interstitialCount);
    void CheckDailyActivationEvent();

    std::unordered_set<std::string> GetIds() const;
    // The token of the first entry with the id; none (and an error) when no entry has it.
    std::optional<std::string> GetToken(std::string_view id) const;
    // The first unsent entry of the id is sent once the attribution service has started, then marked and saved;
    // false when there is none.
    bool SendEventById(const std::string& id);

    // Developer aids, not called at run time.
    void ResetData();
    void FillDefaultEvents();
    void LogEventIds() const;
    bool Validate() const;

  private:
    void LoadData();
    void SaveData();
    void MarkSent(const std::string& id);

    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace Corvane::Analytics
