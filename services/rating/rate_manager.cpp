/*
 * Keeps the player's last answer to the rating prompt and decides from its state and age whether
 * to ask again. Init fills data from the preference, and ShowRateDialog judges by that copy alone,
 * so loading has to come first. Ratings and put-offs both pass through SetState, which stamps,
 * counts and saves them. A record that cannot be used gives way to a fresh one dated at the
 * earliest date, whose age is far beyond the default intervals, so the prompt may show at once.
 */
#include "services/rating/rate_manager.h"

#include <cctype>
#include <stdexcept>

#include "engine/core/scene.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/resources/prefab_registry.h"
#include "framework/storage/player_prefs.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/default_event_keys.h"
#include "services/rating/rate_dialog.h"
#include "services/rating/uri_escape.h"

namespace Corvane::Store::Rate {
namespace {

using IOUtility::PlayerPrefs;

// Reads exactly "yyyyMMddHHmmss": fourteen digits naming a real date and time.
bool TryParseStoredDate(std::string_view text, engine::DateTime& result) {
    // The fixed offsets below need exactly fourteen characters. "12/27/2026 17:00:00" has nineteen
    // and stops here.
    if (text.size() != RateManager::RateData::EarliestDateText.size()) {
        return false;
    }
    // With digits only, std::stoi can neither throw nor accept a sign or a space. The cast matters
    // because std::isdigit is undefined for negative char values.
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    auto number = [text](size_t at, size_t length) { return std::stoi(std::string(text.substr(at, length))); };
    const int year = number(0, 4), month = number(4, 2), day = number(6, 2);
    const int hour = number(8, 2), minute = number(10, 2), second = number(12, 2);
    // "20261327170000" passes both checks above but gives month 13 and is refused here. The month
    // is tested before DaysInMonth, which therefore gets only 1 to 12.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > engine::DateTime::DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59) {
        return false;
    }
    result = engine::DateTime(year, month, day, hour, minute, second);
    return true;
}

// A number read from storage can name no enumerator, 7 for example. A new state has to be added
// here too, or LoadData will discard every record that carries it.
bool IsKnownState(RateManager::RateState state) {
    switch (state) {
        case RateManager::RateState::Unrated:
        case RateManager::RateState::Rated:
        case RateManager::RateState::Refusal:
            return true;
    }
    return false;
}

}  // namespace

engine::DateTime RateManager::RateData::ChangedStateDateTime() const {
    engine::DateTime parsed;
    return TryParseStoredDate(changedStateDateTime, parsed) ? parsed : engine::DateTime::MinValue;
}

void RateManager::RateData::SetChangedStateDateTime(engine::DateTime value) {
    changedStateDateTime = value.ToString(DateTimeFormat);
}

void RateManager::Init() {
    if (IsInitialized()) {
        return;
    }
    SetInitialized(true);
    data = LoadData();
    emailAdress = engine::Format(emailAdress, engine::Platform::Values().applicationIdentifier);
}

RateManager::RateData RateManager::LoadData() {
    if (!PlayerPrefs::HasEncryptedKey(DataKey)) {
        return {};
    }
    auto stored = PlayerPrefs::LoadEncryptedObject<RateData>(DataKey);
    if (!stored) {
        engine::Log::Warning("RateManager: the stored rating record is unreadable; starting a new one");
        return {};
    }
    // An unknown state would match no case in ShowRateDialog and go straight on to the dialog,
    // whatever the record's age.
    if (!IsKnownState(stored->State)) {
        engine::Log::Warning("RateManager: the stored rating record has an unknown state; starting a new one");
        return {};
    }
    return *stored;
}

bool RateManager::IsAfterFromRateAction(const GameTimeSpan& span) const {
    // An answer exactly as old as the span already counts as old enough.
    return engine::Clock::Now() - data.ChangedStateDateTime() >= span.ToTimeSpan();
}

bool RateManager::ShowRateDialog() {
    switch (data.State) {
        case RateState::Unrated:
            if (!IsAfterFromRateAction(intervalOnPostponed))
                return false;
            break;
        case RateState::Rated:
            return false;
        case RateState::Refusal:
            if (!IsAfterFromRateAction(intervalOnRefused))
                return false;
            break;
    }
    if (RateDialog* shown = GetOrCreateDialog()) {
        shown->Show(titleLabelText);
        return true;
    }
    Analytics::AnalyticsManager::Instance().SendEvent(Analytics::DefaultEventKeys::FailToShowRateDialogKey());
    return false;
}

RateDialog* RateManager::Dialog() const {
    RateDialog* live = dialog.Get();
    // A dialog on its way out counts as gone, whether the component or its object is being
    // destroyed, so GetOrCreateDialog makes a new one.
    return live && !live->IsDestroying() && !live->gameObject().IsDestroying() ? live : nullptr;
}

RateDialog* RateManager::GetOrCreateDialog() {
    if (RateDialog* live = Dialog()) {
        return live;
    }
    const engine::Prefab* prefab =
        rateDialogTemplate.empty() ? nullptr : engine::PrefabRegistry::Find(rateDialogTemplate);
    if (!prefab || !engine::Scene::Current()) {
        return nullptr;
    }
    engine::GameObject& made = engine::Instantiate(*prefab);
    RateDialog* madeDialog = made.GetComponent<RateDialog>();
    if (!madeDialog) {
        engine::Log::Error("RateManager: the template \"" + rateDialogTemplate + "\" has no RateDialog");
        // Without this the useless instance would stay in the scene with nothing referring to it.
        engine::Destroy(&made);
        return nullptr;
    }
    dialog = madeDialog;
    return madeDialog;
}

void RateManager::Rate(int score) {
    // The answer is saved before the link opens, so it is kept even if the player does not come
    // back from the other application.
    SetState(RateState::Rated, score);
    engine::Platform::OpenURL(score > StoreRatingAbove ? StoreUrl() : FeedbackMailUrl());
}

void RateManager::SetState(RateState state, int score) {
    data.State = state;
    data.RateScore = score;
    // Counts answers, put-offs included, not the times the dialog was shown.
    data.CountToShow += 1;
    data.SetChangedStateDateTime(engine::Clock::Now());
    // Postpone passes 0 and so sends no score.
    if (score >= 1) {
        Analytics::AnalyticsManager::Instance().SendEvent(Analytics::DefaultEventKeys::PostRateScoreKey(), score);
    }
    PlayerPrefs::SaveEncryptedObject(DataKey, data);
}

void RateManager::ResetData() {
    PlayerPrefs::DeleteEncryptedKey(DataKey);
    PlayerPrefs::Save();
    // The copy in memory has to go as well, or the next SetState would count on from it and store
    // it again.
    data = RateData{};
}

std::string RateManager::StoreUrl() {
    return StoreDetailsLink + UriEscape::EscapeDataString(engine::Platform::Values().applicationIdentifier);
}

std::string RateManager::FeedbackMailUrl() const {
    const auto& platform = engine::Platform::Values();
    // The subject is put together first and escaped as a whole, so the format's own brackets and
    // space are encoded too: "(1.0.0) Feedback" ends up as "%281.0.0%29%20Feedback".
    const std::string subject = engine::Format(MailSubjectFormat, platform.productName, platform.applicationVersion);
    return engine::Format(MailLinkFormat, UriEscape::EscapeMailAddress(emailAdress),
                          UriEscape::EscapeDataString(subject), UriEscape::EscapeDataString(MailBody));
}

}  // namespace Corvane::Store::Rate
