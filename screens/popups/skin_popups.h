#pragma once

#include <deque>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/rx/disposable.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/core/type_name.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "framework/core/singleton_behaviour.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/state_manager.h"
#include "screens/skins/skin_ui.h"

class Model;

// What the two skin popups share: a blind behind them, a turning glow, a use and a close button, and the open and
// close animations. The popup's own object is the panel; the blind stands beside it.
struct SkinPopupFrame {
    // The blind fades in over BlindSeconds while the panel grows from OpenScale (seconds).
    static constexpr float BlindSeconds = 0.5f;
    static constexpr float OpenScale = 0.2f;
    static constexpr float OpenSeconds = 0.4f;
    static constexpr float CloseSeconds = 0.3f;
    // The glow turns this fast about its Z axis (degrees per second).
    static constexpr float BackLightDegreesPerSecond = -90;

    engine::Ref<engine::CanvasGroup> blind;
    engine::Ref<engine::Image> backLight;
    engine::Ref<engine::Transform> modelAnchor;
    engine::Ref<engine::Button> useButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Text> textHeader;
    engine::Ref<engine::Text> textUseButton;
    engine::Ref<engine::Text> textCloseButton;

    void Hide(engine::GameObject& popup) const;
    void PlayOpen(engine::Transform& popup) const;
    // Shrinks the panel; done runs when the blind's fade ends.
    void PlayClose(engine::Transform& popup, std::function<void()> done) const;
    void TurnBackLight() const;
};

// A queued popup about a lobby button: each reservation shows it once (the next showing opens as one closes), and
// its try button leads to that button's screen once the last showing has closed. Self names its header text
// (HeaderKey) and the screen's state (Target()).
template <typename Self>
class ButtonUnlockPopup : public SingletonBehaviour<Self> {
  public:
    SkinPopupFrame frame;  // authored; its model anchor is not used
    bool ShiftTo = false;  // go to the button's screen once closed

    // Queues one showing.
    void Reserve() { templateReservedQueue.emplace_back(); }
    bool ShouldPopup() const {
        engine::Log::Info(
            engine::Format("{0}: {1} queued", engine::ShortTypeName<Self>(), templateReservedQueue.size()));
        return !templateReservedQueue.empty();
    }
    // Shows the popup for the next queued showing.
    void Open() {
        if (templateReservedQueue.empty()) return;
        this->gameObject().SetActive(true);
        templateReservedQueue.pop_front();
        closing = false;
        frame.PlayOpen(this->transform());
    }
    void OnClickUse() {
        if (closing) return;
        ShiftTo = true;
        Close();
    }
    void Close() {
        if (closing || !this->gameObject().activeInHierarchy()) return;
        closing = true;
        engine::Ref<Self> self(static_cast<Self*>(this));
        frame.PlayClose(this->transform(), [self] {
            Self* live = self.Get();
            if (!live) return;
            live->closing = false;
            if (!live->templateReservedQueue.empty()) {
                live->Open();
                return;
            }
            live->frame.Hide(live->gameObject());
            if (live->ShiftTo) {
                live->ShiftTo = false;
                StateManager::Instance().ShiftTo(Self::Target());
            }
        });
    }
    size_t QueuedCount() const { return templateReservedQueue.size(); }

    void Start() override {
        frame.Hide(this->gameObject());
        LangLocalizer::AddActiveChangeListener(*this, [this] {
            SetPopupText(frame.textHeader, Self::HeaderKey);
            SetPopupText(frame.textUseButton, "popup.common.try");
            SetPopupText(frame.textCloseButton, "popup.common.later");
        });
        if (frame.useButton) frame.useButton->onClick.AddListener([this] { OnClickUse(); });
        if (frame.closeButton) frame.closeButton->onClick.AddListener([this] { Close(); });
    }
    void Update() override { frame.TurnBackLight(); }

  private:
    static void SetPopupText(const engine::Ref<engine::Text>& text, const char* key) {
        if (text) text->SetText(LangLocalizer::Loc(key));
    }

    struct Entry {};
    std::deque<Entry> templateReservedQueue;
    bool closing = false;
};

// In the level layout, after the first match's result: a popup about the skin button, shown the next time the
// rank-up popup closes; its try button leads to the skin screen.
class UnLockSkinButtonPopup : public ButtonUnlockPopup<UnLockSkinButtonPopup> {
  public:
    static constexpr const char* HeaderKey = "popup.skinbutton.header";
    static StateManager::State& Target() { return StateManager::SkinUI; }
};

// The same popup about the tournament button, leading to the tournament screen. Nothing reserves it yet, so it does
// not show in a match's course.
class UnLockTournamentButtonPopup : public ButtonUnlockPopup<UnLockTournamentButtonPopup> {
  public:
    static constexpr const char* HeaderKey = "popup.tournamentbutton.header";
    static StateManager::State& Target() { return StateManager::TournamentUI; }
};

// A popup offering to wear a given skin at once. It works from a queue of skin-screen entries that nothing fills
// yet; the rank-up popup (old layout) and every start of the title open it when an entry waits.
class UseSkinPopup : public SingletonBehaviour<UseSkinPopup> {
  public:
    // The model's placement under the anchor (canvas units and degrees).
    static constexpr engine::Vector3 ModelPosition{0, 0, -80};
    static constexpr engine::Vector3 ModelRotation{10, 150, -5};
    static constexpr float ModelScale = 150;

    SkinPopupFrame frame;  // authored

    void Reserve(const SkinUIData& data);
    bool ShouldPopup() const { return !templateReservedQueue.empty(); }
    void Open();
    // Wears the shown skin in the shown model's colour, then closes.
    void OnClickUse();
    void Close();
    const SkinUIData* CurrentSkinData() const { return hasCurrent ? &currentSkinData : nullptr; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    std::deque<SkinUIData> templateReservedQueue;
    SkinUIData currentSkinData;
    bool hasCurrent = false;
    engine::Ref<Model> currentModelInstance;
    bool closing = false;
    engine::rx::CompositeDisposable subscriptions;
};
