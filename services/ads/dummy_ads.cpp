#include "services/ads/dummy_ads.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/format.h"
#include "services/ads/ad_manager.h"

namespace Corvane::Ads {

void DummyAds::Awake() {
    gameObject().KeepAcrossScenes();
}

engine::Text* DummyAds::Label() {
    if (!_label) {
        if (engine::Transform* child = transform().Find(LabelPath)) {
            _label = engine::Ref<engine::Text>(child->gameObject().GetComponent<engine::Text>());
        }
    }
    return _label.Get();
}

void DummyAds::Show(AdType shown) {
    type = shown;
    if (engine::Text* label = Label()) {
        label->SetText(engine::Format("Dummy {0} Ad", shown == AdType::Rewarded ? "Rewarded" : "Interstitial"));
    }
    gameObject().SetActive(true);
}

void DummyAds::Hide() {
    gameObject().SetActive(false);
}

void DummyAds::Hide(AdType shown) {
    if (type == shown) {
        Hide();
    }
}

bool DummyAds::IsShown() const {
    return gameObject().activeSelf();
}

void DummyAds::OnClickCloseButton() {
    if (type == AdType::Rewarded) {
        AdManager::Instance().HideRewardBasedVideo();
    } else {
        AdManager::Instance().HideInterstitial();
    }
}

}  // namespace Corvane::Ads
