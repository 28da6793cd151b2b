/*
 * Shows one promoted app per Play: it takes the next entry from the manager, sets the title,
 * rewires the button to the click link and starts the clip. The rest happens in callbacks: a tap
 * opens the link and sends an event, the clip's start sends the impression and its event, and a
 * clip failure hides the panel. Child components are found by path, and a missing one just leaves
 * out its part.
 */
#include "services/cross_promotion/cross_promotion_ad_player.h"

#include <memory>

#include "engine/core/transform.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "sdk/web_request.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/default_event_keys.h"
#include "services/cross_promotion/cross_promotion_ad_manager.h"
#include "services/cross_promotion/ui_video_player.h"
#include "services/rating/uri_escape.h"

namespace Corvane::CrossPromotion {
namespace {

// Gives null when the path or the component on it is missing, which callers must check.
template <typename T>
T* FindOnPath(engine::Component& root, const char* path) {
    engine::Transform* found = root.transform().Find(path);
    return found ? found->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

engine::Button* CrossPromotionAdPlayer::AdButton() {
    // Looked up on first use and kept. An empty reference is looked up again, so a missing child
    // costs a search on each call.
    if (!_crossPromotionAdButton)
        _crossPromotionAdButton = FindOnPath<engine::Button>(*this, ButtonPath);
    return _crossPromotionAdButton.Get();
}

UIVideoPlayer* CrossPromotionAdPlayer::VideoPlayer() {
    if (!_uiVideoPlayer)
        _uiVideoPlayer = FindOnPath<UIVideoPlayer>(*this, VideoPath);
    return _uiVideoPlayer.Get();
}

engine::Text* CrossPromotionAdPlayer::AdTitle() {
    if (!_adTitle)
        _adTitle = FindOnPath<engine::Text>(*this, TitlePath);
    return _adTitle.Get();
}

engine::CanvasGroup* CrossPromotionAdPlayer::Group() {
    if (!_canvasGroup)
        _canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    return _canvasGroup.Get();
}

void CrossPromotionAdPlayer::Start() {
    if (playOnStart) {
        Play();
    }
}

void CrossPromotionAdPlayer::Show() {
    gameObject().SetActive(true);
    if (engine::CanvasGroup* group = Group()) {
        group->alpha = 1;
        group->interactable = true;
        group->blocksRaycasts = true;
    }
}

// Works through the canvas group alone and leaves the object active, so a panel without a group
// stays visible.
void CrossPromotionAdPlayer::Hide() {
    if (engine::CanvasGroup* group = Group()) {
        group->alpha = 0;
        group->interactable = false;
        group->blocksRaycasts = false;
    }
}

std::string CrossPromotionAdPlayer::AddLinkParameters(const std::string& link, const CrossPromotionAdSetting& setting) {
    auto& manager = CrossPromotionAdManager::Instance();
    const std::string app = UriEscape::EscapeDataString(engine::Platform::Values().applicationIdentifier);
    const std::string platform = UriEscape::EscapeDataString(manager.PlatformString());
    // Both formats open the query with a question mark, so the authored link must come without
    // one. For link L, app "io.x&y=1" and platform "android", Adjust gives
    // L?campaign=io.x%26y%3D1&adgroup=android.
    switch (setting.TrackingType) {
        case CrossPromotionAdSetting::TrackingTypeEnum::Adjust:
            return engine::Format(AdjustLinkFormat, link, app, platform);
        case CrossPromotionAdSetting::TrackingTypeEnum::Tenjin: {
            // The advertising identifier identifies the player: it leaves the device only with consent.
            const std::string id =
                Analytics::AnalyticsManager::Instance().IsActivatedWithConsent() ? manager.AdvertisingId() : "";
            return engine::Format(TenjinLinkFormat, link, UriEscape::EscapeDataString(id), app, platform);
        }
    }
    // Reached for a tracking type outside the enum; the link then goes out without parameters.
    return link;
}

void CrossPromotionAdPlayer::Play() {
    clipFailed = false;
    // Brings back a panel that an earlier Play hid; if no entry is available, it is hidden again
    // below.
    Show();
    auto next = CrossPromotionAdManager::Instance().GetNextAvailableCrossPromotionAdSetting();
    if (!next) {
        engine::Log::Warning("no cross-promotion-ad available");
        Hide();
        return;
    }
    // Shared with the click and clip callbacks, which can run after Play has returned.
    const auto setting = std::make_shared<const CrossPromotionAdSetting>(std::move(*next));
    if (engine::Text* title = AdTitle()) {
        title->SetText(setting->AppTitleText);
    }
    // Both stay empty for a tracking type outside the enum. An empty link means no click listener,
    // or no impression.
    std::string clickLink;
    std::string impressionLink;
    switch (setting->TrackingType) {
        case CrossPromotionAdSetting::TrackingTypeEnum::Adjust:
            clickLink = setting->AdjustClickLink;
            impressionLink = setting->AdjustImpressionLink;
            break;
        case CrossPromotionAdSetting::TrackingTypeEnum::Tenjin: {
            // Each phone system reads its own pair.
            const bool ios = engine::Platform::Values().runtimePlatform == engine::RuntimePlatform::IPhonePlayer;
            clickLink = ios ? setting->IOSClickLink : setting->AndroidClickLink;
            impressionLink = ios ? setting->IOSImpressionLink : setting->AndroidImpressionLink;
            break;
        }
    }
    if (engine::Button* button = AdButton()) {
        // Drops the previous entry's listener, or one tap would open both links. This happens even
        // when the new entry has no click link, so the button then does nothing.
        button->onClick.RemoveAllListeners();
        if (!clickLink.empty()) {
            // Built now, so the click link carries the identifier and consent as they stand at
            // Play, not at the tap.
            const std::string opened = AddLinkParameters(clickLink, *setting);
            button->onClick.AddListener([setting, opened] {
                engine::Log::Info(engine::Format("cross-promotion-ad for {0} clicked", setting->AppTitleText));
                engine::Platform::OpenURL(opened);
                Analytics::AnalyticsManager::Instance().SendEvent(
                    Analytics::DefaultEventKeys::ClickCrossPromotionAdKey(), setting->AppIdentifier,
                    setting->VideoClip.name);
            });
        }
    }
    if (UIVideoPlayer* video = VideoPlayer()) {
        // The callbacks hold a reference they can test instead of a bare pointer, as the panel may
        // be destroyed before the clip starts or fails.
        engine::Ref<CrossPromotionAdPlayer> self(this);
        video->Play(
            std::make_shared<engine::VideoClip>(setting->VideoClip),
            [self, setting, impressionLink] {
                engine::Log::Info(engine::Format("cross-promotion-ad for {0} shown", setting->AppTitleText));
                // The start event depends on the impression link too: without one, neither the
                // request nor the event is sent.
                if (impressionLink.empty() || !self) {
                    return;
                }
                // Built when the clip starts, so an identifier that arrived after Play is still
                // included.
                self->GetRequest(AddLinkParameters(impressionLink, *setting));
                Analytics::AnalyticsManager::Instance().SendEvent(
                    Analytics::DefaultEventKeys::StartCrossPromotionAdKey(), setting->AppIdentifier,
                    setting->VideoClip.name);
            },
            [self] {
                // The player has logged why; a panel without its picture is not shown.
                if (self) {
                    self->clipFailed = true;
                    self->Hide();
                }
            });
    }
}

void CrossPromotionAdPlayer::GetRequest(const std::string& uri) {
    // The callback captures nothing of the panel, so the answer may arrive after the panel is
    // gone.
    sdk::WebRequest::Get(uri, [](const sdk::WebRequest::Outcome& outcome) {
        if (outcome.networkError) {
            engine::Log::Info("Error While Sending: " + outcome.text);
        } else {
            engine::Log::Info("Received: " + outcome.text);
        }
    });
}

}  // namespace Corvane::CrossPromotion
