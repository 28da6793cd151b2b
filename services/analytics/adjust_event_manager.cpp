#include "services/analytics/adjust_event_manager.h"

#include <algorithm>
#include <map>

#include "engine/core/scene.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "framework/core/application_status_detector.h"
#include "framework/storage/player_prefs.h"
#include "framework/user/user_data_manager.h"
#include "services/ads/ad_manager.h"
#include "services/analytics/analytics_services.h"
#include "services/analytics/flag_wait.h"

namespace Corvane::Analytics {
namespace {

using IOUtility::PlayerPrefs;

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

const std::vector<int>& AdjustEventManager::ThresholdsForDaliyActivationEvent() {
    static const std::vector<int> days{2, 3, 4, 5, 6, 7};
    return days;
}

const std::vector<int>& AdjustEventManager::ThresholdsForInterstitialImpressionEvent() {
    static const std::vector<int> impressions{3, 5, 7, 10, 30, 50, 70};
    return impressions;
}

const std::vector<int>& AdjustEventManager::ThresholdsForStageClearEvent() {
    static const std::vector<int> clears{5, 10, 20, 50, 100};
    return clears;
}

std::string AdjustEventManager::FormatId(std::string_view prefix, int threshold) {
    std::string number = std::to_string(threshold);
    if (number.size() < 3) {
        number.insert(0, 3 - number.size(), '0');  // at least three digits
    }
    return std::string(prefix) + "_" + number;
}

AdjustEventManager::~AdjustEventManager() = default;

void AdjustEventManager::Init() {
    if (IsInitialized()) {
        return;
    }
    LoadData();
    if (!engine::Scene::Current()) {
        // Built by the analytics before any scene (the attribution adapter reads the ids): the checks follow the
        // application status and the player records, which live in the scene, so they start at the next Init.
        return;
    }
    SetInitialized(true);
    CheckDailyActivationEvent();
    std::weak_ptr<int> weak = alive;
    auto& status = ApplicationStatusDetector::Instance();
    status.OnResume.AddListener([this, weak](engine::TimeSpan) {
        if (!weak.expired())
            CheckDailyActivationEvent();
    });
    status.OnQuit.AddListener([] {});
    // The consent flow loads the ad service first at start-up; the milestones do not load it themselves (building
    // the analytics may reach here first), they listen from the frame it exists.
    DoAfterFlagActivated(
        [] { return Ads::AdManager::IsLoaded(); },
        [this, weak] {
            if (weak.expired())
                return;
            Ads::AdManager::Instance().AdImpressionEvent.AddListener(
                [this, weak](Ads::AdManager&, const Ads::AdManager::AdImpressionEventArgs& impression) {
                    if (!weak.expired() && impression.Type == Ads::AdType::Interstitial)
                        CheckInterstitialImpressionEvent(impression.Count);
                });
        });
}

void AdjustEventManager::LoadData() {
    data = PlayerPrefs::LoadEncryptedObject<AdjustEventLogData>(AdjustEventLogKey).value_or(AdjustEventLogData{});
    for (AdjustEvent& entry : adjustEvents) {
        const auto& sent = data.SentEventIds;
        entry.SetIsSent(std::find(sent.begin(), sent.end(), entry.Id()) != sent.end());
    }
}

void AdjustEventManager::SaveData() {
    bool appended = false;
    for (const AdjustEvent& entry : adjustEvents) {
        auto& sent = data.SentEventIds;
        if (entry.IsSent() && std::find(sent.begin(), sent.end(), entry.Id()) == sent.end()) {
            sent.push_back(entry.Id());
            appended = true;
        }
    }
    if (appended) {
        PlayerPrefs::SaveEncryptedObject(AdjustEventLogKey, data);
    }
}

void AdjustEventManager::ResetData() {
    PlayerPrefs::DeleteEncryptedKey(AdjustEventLogKey);
    PlayerPrefs::Save();
    data = AdjustEventLogData{};
}

void AdjustEventManager::CheckDailyActivationEvent() {
    const int days = User::UserDataManager::Instance().GetTimeSpanFromInstall().Days();
    if (Contains(ThresholdsForDaliyActivationEvent(), days)) {
        SendEventById(FormatId(DailyActivationPrefix, days));
    }
}

void AdjustEventManager::CheckInterstitialImpressionEvent(int interstitialCount) {
    if (Contains(ThresholdsForInterstitialImpressionEvent(), interstitialCount)) {
        SendEventById(FormatId(InterstitialImpressionPrefix, interstitialCount));
    }
}

void AdjustEventManager::CheckStageClearEvent(int clearedStageCount) {
    if (Contains(ThresholdsForStageClearEvent(), clearedStageCount)) {
        SendEventById(FormatId(StageClearPrefix, clearedStageCount));
    }
}

std::unordered_set<std::string> AdjustEventManager::GetIds() const {
    std::unordered_set<std::string> ids;
    for (const AdjustEvent& entry : adjustEvents) {
        ids.insert(entry.Id());
    }
    return ids;
}

std::optional<std::string> AdjustEventManager::GetToken(std::string_view id) const {
    for (const AdjustEvent& entry : adjustEvents) {
        if (entry.Id() == id) {
            return entry.Token();
        }
    }
    engine::Log::Error("NotFound any events of this ID: " + std::string(id));
    return std::nullopt;
}

bool AdjustEventManager::SendEventById(const std::string& id) {
    auto entry = std::find_if(adjustEvents.begin(), adjustEvents.end(),
                              [&id](const AdjustEvent& e) { return e.Id() == id && !e.IsSent(); });
    if (entry == adjustEvents.end()) {
        return false;
    }
    // The send waits in memory for the attribution start; one still waiting at the end of the run is lost and
    // its milestone stays unsent.
    std::weak_ptr<int> weak = alive;
    const std::string token = entry->Token();
    DoAfterFlagActivated([] { return AnalyticsServices::Instance().IsAdjustInited(); },
                         [this, weak, id, token] {
                             AnalyticsServices::Instance().AdjustService().SendEvent(token);
                             if (!weak.expired())
                                 MarkSent(id);
                         });
    return true;
}

void AdjustEventManager::MarkSent(const std::string& id) {
    for (AdjustEvent& entry : adjustEvents) {
        if (entry.Id() == id && !entry.IsSent()) {
            entry.SetIsSent(true);
            break;
        }
    }
    SaveData();
}

void AdjustEventManager::FillDefaultEvents() {
    const std::pair<const char*, const std::vector<int>*> lists[] = {
        {DailyActivationPrefix, &ThresholdsForDaliyActivationEvent()},
        {InterstitialImpressionPrefix, &ThresholdsForInterstitialImpressionEvent()},
        {StageClearPrefix, &ThresholdsForStageClearEvent()},
    };
    for (const auto& [prefix, thresholds] : lists) {
        for (int threshold : *thresholds) {
            std::string id = FormatId(prefix, threshold);
            const bool known = std::any_of(adjustEvents.begin(), adjustEvents.end(),
                                           [&id](const AdjustEvent& e) { return e.Id() == id; });
            if (!known) {
                adjustEvents.push_back({std::move(id), "", false});
            }
        }
    }
}

void AdjustEventManager::LogEventIds() const {
    std::string text = "Adjust Events:\n";
    for (const AdjustEvent& entry : adjustEvents) {
        text += entry.Id() + "\n";
    }
    engine::Log::Info(text);
}

bool AdjustEventManager::Validate() const {
    bool valid = true;
    std::map<std::string, int> ids;
    std::map<std::string, int> tokens;
    for (const AdjustEvent& entry : adjustEvents) {
        if (!entry.Id().empty())
            ++ids[entry.Id()];
        if (!entry.Token().empty())
            ++tokens[entry.Token()];
    }
    for (size_t i = 0; i < adjustEvents.size(); ++i) {
        const AdjustEvent& entry = adjustEvents[i];
        if (entry.Id().empty()) {
            engine::Log::Error(engine::Format("AdjustEventManager: {0} 番目のイベントの ID が空です。", i + 1));
            valid = false;
        } else if (entry.Token().empty()) {
            engine::Log::Error(
                engine::Format("AdjustEventManager: {0} 番目のイベント ({1}) の Token が空です。", i + 1, entry.Id()));
            valid = false;
        }
    }
    for (const auto& [id, count] : ids) {
        if (count > 1) {
            engine::Log::Error(engine::Format("AdjustEventManager: イベント ({0}) が重複しています。", id));
            valid = false;
        }
    }
    for (const AdjustEvent& entry : adjustEvents) {
        if (!entry.Token().empty() && tokens[entry.Token()] > 1) {
            engine::Log::Error(
                engine::Format("AdjustEventManager: イベント ({0}) の Token が重複しています。", entry.Id()));
            valid = false;
        }
    }
    return valid;
}

}  // namespace Corvane::Analytics
