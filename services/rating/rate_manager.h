#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/json/json.h"
#include "engine/time/date_time.h"
#include "framework/core/game_time_span.h"
#include "framework/core/settings_object.h"

namespace Corvane::Store::Rate {

class RateDialog;

// Decides when to ask the player to rate the game, shows the rating dialog and records the answer: a rating
// (final: the store page for four or five stars, the feedback mail otherwise) or a put-off (asked again after
// intervalOnPostponed). The answer is kept in the enciphered preference "RateData".
class RateManager : public SettingsObject<RateManager> {
  public:
    static constexpr std::string_view TypeName = "RateManager";
    static constexpr const char* DataKey = "RateData";
    // Local time of the last answer, as stored.
    static constexpr std::string_view DateTimeFormat = "yyyyMMddHHmmss";
    // Ratings above this open the store page; the others the feedback mail.
    static constexpr int StoreRatingAbove = 3;
    static constexpr const char* StoreDetailsLink = "market://details?id=";
    static constexpr const char* MailLinkFormat = "mailto:{0}?subject={1}&body={2}";
    static constexpr const char* MailSubjectFormat = "{0}({1}) Feedback";
    static constexpr const char* MailBody = "Please tell us what you didn't like: ";

    enum class RateState { Unrated = 0, Rated = 1, Refusal = 2 };

    struct RateData {
        RateState State = RateState::Unrated;
        int RateScore = 0;
        int CountToShow = 0;
        std::string changedStateDateTime = std::string(EarliestDateText);

        // The earliest date when the stored text is not a date in DateTimeFormat.
        engine::DateTime ChangedStateDateTime() const;
        void SetChangedStateDateTime(engine::DateTime value);

        static constexpr std::string_view EarliestDateText = "00010101000000";

        TUNDRIX_JSON_FIELDS(RateData, State, RateScore, CountToShow, changedStateDateTime)
    };

    // Authored in the asset. The template is the name of a registered object template.
    std::string rateDialogTemplate;
    std::string titleLabelText = "Like our game?";
    GameTimeSpan intervalOnPostponed = GameTimeSpan::CreateFromTotalHours(12);
    GameTimeSpan intervalOnRefused = GameTimeSpan::OneYear;
    int appStoreId = 0;  // the other mobile platform's store; not used here
    // A format whose {0} is the application identifier; Init replaces it with the address itself.
    std::string emailAdress = "support+{0}@example.com";

    // Loads the stored answer and builds the feedback address.
    void Init() override;

    // Shows the dialog when the stored answer allows it; false when it does not, or when there is no dialog.
    bool ShowRateDialog();
    // Records a rating and opens the store page or the feedback mail.
    void Rate(int score);
    void SetState(RateState state, int score);
    void Postpone() { SetState(RateState::Unrated, 0); }
    // Forgets the stored answer (a developer aid).
    void ResetData();

    int RateScore() const { return data.RateScore; }
    int CountToShow() const { return data.CountToShow; }
    RateState State() const { return data.State; }
    const RateData& Data() const { return data; }
    // The dialog made from the template, while it exists.
    RateDialog* Dialog() const;

    // The links the two outcomes open, every outside value percent-encoded.
    static std::string StoreUrl();
    std::string FeedbackMailUrl() const;

    TUNDRIX_JSON_FIELDS(RateManager, rateDialogTemplate, titleLabelText, intervalOnPostponed, intervalOnRefused,
                        appStoreId, emailAdress)

  private:
    bool IsAfterFromRateAction(const GameTimeSpan& span) const;
    RateDialog* GetOrCreateDialog();
    static RateData LoadData();

    engine::Ref<RateDialog> dialog;
    RateData data;
};

}  // namespace Corvane::Store::Rate
