/*
 * Keeps the list of apps to promote, a position in it, and the platform name and advertising
 * identifier that go into the tracking links. Init takes effect once: it filters the preset
 * entries, picks a random start and then polls for the identifier, which is asked for as soon as
 * the ad mediation is initialised. Callers then walk the filtered list as a ring.
 */
#include "services/cross_promotion/cross_promotion_ad_manager.h"

#include "engine/core/scene.h"
#include "engine/platform/platform.h"
#include "engine/random/random.h"
#include "framework/core/application_status_detector.h"
#include "framework/core/behaviour_extensions.h"
#include "services/ads/ad_manager.h"

namespace Corvane::CrossPromotion {
namespace {

// Whether the ad service has initialised its mediation adapter, which then knows the advertising identifier.
bool IsAdMediationInited() {
    // IsLoaded is tested first, so a poll does not call Instance before the ad service is loaded.
    return Corvane::Ads::AdManager::IsLoaded() && Corvane::Ads::AdManager::Instance().IsInitedAdMediation();
}

}  // namespace

// The poll may outlive the manager (forgotten settings, or the end of the process, where the detector may
// already be gone): it then does nothing more.
CrossPromotionAdManager::~CrossPromotionAdManager() {
    *alive = false;
}

void CrossPromotionAdManager::Init() {
    if (IsInitialized()) {
        return;
    }
    SetInitialized(true);
    LoadData();
    LoadDeviceInformation();
}

void CrossPromotionAdManager::LoadDeviceInformation() {
    LoadPlatform();
    LoadAdID();
}

void CrossPromotionAdManager::LoadData() {
    availableCrossPromotionAdSettings.clear();
    const std::string& running = engine::Platform::Values().applicationIdentifier;
    for (const CrossPromotionAdSetting& setting : presetCrossPromotionAdSettings.settings) {
        // Leaves out the running app, so the list can end up empty even when presets exist.
        if (setting.AppIdentifier != running) {
            availableCrossPromotionAdSettings.push_back(setting);
        }
    }
    const int count = static_cast<int>(availableCrossPromotionAdSettings.size());
    currentCrossPromotionAdIndex = count > 0 ? engine::Random::Range(0, count) : 0;
}

void CrossPromotionAdManager::LoadPlatform() {
    switch (engine::Platform::Values().runtimePlatform) {
        case engine::RuntimePlatform::Android:
            platformString = "android";
            break;
        case engine::RuntimePlatform::IPhonePlayer:
            platformString = "ios";
            break;
        default:
            platformString.clear();
            break;
    }
}

void CrossPromotionAdManager::LoadAdID() {
    advertisingId.clear();
    if (!engine::Scene::Current()) {
        return;  // no scene to host the poll
    }
    auto& host = ApplicationStatusDetector::Instance();
    // Stops an earlier poll, so that calling this again does not leave two running.
    host.StopCoroutine(loadAdIdRoutine);
    // The copied shared pointer keeps the flag readable after the manager is gone; the manager's
    // members may be touched only while it reads true.
    loadAdIdRoutine = BehaviourExtensions::DoRepeatedly(host, AdIdPollSeconds, true, [this, live = alive](int) {
        if (!*live || !IsAdMediationInited()) {
            return;
        }
        // The answer may come later than this tick, so the callback checks the flag again before
        // it writes.
        Corvane::Ads::AdManager::Instance().GetAdversitingID([this, live](const std::string& id) {
            if (*live) advertisingId = id;
        });
        if (ApplicationStatusDetector::IsInstantiated()) {
            ApplicationStatusDetector::Instance().StopCoroutine(loadAdIdRoutine);
        }
    });
}

std::optional<CrossPromotionAdSetting> CrossPromotionAdManager::GetNextAvailableCrossPromotionAdSetting() {
    if (availableCrossPromotionAdSettings.empty()) {
        return std::nullopt;
    }
    const int count = static_cast<int>(availableCrossPromotionAdSettings.size());
    // Steps before reading, so the entry at the random start comes last in the first round: with 3
    // entries and index 2, (2 + 1) % 3 gives 0.
    currentCrossPromotionAdIndex = (currentCrossPromotionAdIndex + 1) % count;
    return availableCrossPromotionAdSettings[static_cast<size_t>(currentCrossPromotionAdIndex)];
}

}  // namespace Corvane::CrossPromotion
