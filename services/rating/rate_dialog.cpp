/*
 * Runs the rating dialog from the first touch to the stored answer. Awake connects each star's
 * pointer events to the dialog, and Show opens the input after a short wait. A press then starts a
 * selection, sliding changes the score, and the release hands it to RateManager and destroys the
 * dialog. The flags isAvailable and isSelecting decide which events count.
 */
#include "services/rating/rate_dialog.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "framework/core/behaviour_extensions.h"
#include "framework/ui/input_utility.h"
#include "services/rating/rate_manager.h"
#include "services/rating/rate_star.h"

namespace Corvane::Store::Rate {

void RateDialog::Awake() {
    if (engine::CanvasScaler* scaler = Canvas()) {
        const auto& platform = engine::Platform::Values();
        // A square screen counts as wide, since only a width below the height selects the tall
        // layout.
        scaler->referenceResolution =
            platform.screenWidth < platform.screenHeight ? PortraitReference : LandscapeReference;
    }
    for (RateStar* star : Stars()) {
        // The listeners test this reference first, so a star event that arrives after the dialog
        // is gone does nothing.
        engine::Ref<RateDialog> self(this);
        star->onPointerDown.AddListener([self](int i) {
            if (self)
                self->OnPointerDownStar(i);
        });
        star->onPointerEnter.AddListener([self](int i) {
            if (self)
                self->OnPointerEnterStar(i);
        });
        star->onPointerExit.AddListener([self](int i) {
            if (self)
                self->OnPointerExitStar(i);
        });
        star->onPointerUp.AddListener([self](int i) {
            if (self)
                self->OnPointerUpStar(i);
        });
    }
    SetRateScore(0, false);
    UI::InputUtility::CreateEventSystem();
}

engine::CanvasScaler* RateDialog::Canvas() {
    if (!_canvas)
        _canvas = gameObject().GetComponent<engine::CanvasScaler>();
    return _canvas.Get();
}

engine::Button* RateDialog::Background() {
    if (!_background) {
        if (engine::Transform* found = transform().Find(BackgroundPath)) {
            _background = found->gameObject().GetComponent<engine::Button>();
        }
    }
    return _background.Get();
}

engine::Text* RateDialog::TitleLabel() {
    if (!_titleLabel) {
        if (engine::Transform* found = transform().Find(TitlePath)) {
            _titleLabel = found->gameObject().GetComponent<engine::Text>();
        }
    }
    return _titleLabel.Get();
}

std::vector<RateStar*> RateDialog::Stars() {
    // Set before the search, so the search runs once even if the holder is missing. Stars added
    // later are not picked up.
    if (!starsFound) {
        starsFound = true;
        if (engine::Transform* holder = transform().Find(StarsPath)) {
            auto found = holder->gameObject().GetComponentsInChildren<RateStar>(true);
            std::stable_sort(found.begin(), found.end(),
                             [](const RateStar* a, const RateStar* b) { return a->Index() < b->Index(); });
            _stars.assign(found.begin(), found.end());
        }
    }
    // Destroyed stars are left out, so a position in this list can differ from the star's Index().
    std::vector<RateStar*> live;
    for (const auto& star : _stars) {
        if (star)
            live.push_back(star.Get());
    }
    return live;
}

void RateDialog::Show(const std::string& title) {
    gameObject().SetActive(true);
    if (engine::Text* label = TitleLabel()) {
        label->SetText(title);
    }
    engine::Ref<RateDialog> self(this);
    BehaviourExtensions::DoAfterSeconds(*this, waitTapDuration, [self] {
        if (self)
            self->isAvailable = true;
    });
}

void RateDialog::Hide() {
    // Closed at once, so that pointer events still arriving for this dialog are ignored.
    isAvailable = false;
    engine::Destroy(&gameObject());
}

void RateDialog::PostponeToRate() {
    if (!isAvailable) {
        return;
    }
    RateManager::Instance().SetState(RateManager::RateState::Unrated, 0);
    Hide();
}

void RateDialog::SetRateScore(int rate, bool animate) {
    rateScore = std::clamp(rate, MinRateScore, MaxRateScore);
    for (RateStar* star : Stars()) {
        // Indexes start at 0 and scores at 1: a score of 2 lights indexes 0 and 1.
        if (star->Index() + 1 <= rateScore) {
            star->TurnOn(animate);
        } else {
            star->TurnOff();
        }
    }
}

void RateDialog::OnPointerDownStar(int index) {
    if (!isAvailable)
        return;
    isSelecting = true;
    SetRateScore(index + 1, true);
}

void RateDialog::OnPointerEnterStar(int index) {
    // Without a press under way, moving over the stars leaves the score alone.
    if (!isAvailable || !isSelecting)
        return;
    SetRateScore(index + 1, true);
}

// Leaving a star keeps the score, so a release beside the stars rates the last one touched.
void RateDialog::OnPointerExitStar(int) {}

void RateDialog::OnPointerUpStar(int) {
    // A press that began before the dialog took input chose no score: its release rates nothing.
    if (!isAvailable || !isSelecting)
        return;
    isSelecting = false;
    // Uses the score and not the index of the event: after a slide the two can differ.
    RateManager::Instance().Rate(rateScore);
    Hide();
}

}  // namespace Corvane::Store::Rate
