#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sdk {

// The ad-mediation SDK: initialisation, one banner per ad unit, interstitial and rewarded ads, and the callbacks
// of each step. A desktop shows no ads: this records every request in the call log and answers from the
// "ad_mediation" section of sdk.json: how long initialisation, a load and a show take, the share of loads that
// fill, whether a show fails, whether the viewer watches a rewarded ad to the end, the revenue and network of an
// impression, and which thread answers.
class AdMediationSdk {
  public:
    enum class BannerPosition {
        TopLeft,
        TopCenter,
        TopRight,
        Centered,
        CenterLeft,
        CenterRight,
        BottomLeft,
        BottomCenter,
        BottomRight
    };

    // What the SDK tells about the ad of a callback.
    struct AdInfo {
        std::string adUnitIdentifier;
        std::string adFormat;  // "BANNER", "INTER", "REWARDED"
        std::string networkName;
        std::string placement;
        double revenue = 0;
        std::string revenuePrecision;
    };

    struct ErrorInfo {
        int code = 0;
        std::string message;
    };

    struct Reward {
        std::string label;
        int amount = 0;
    };

    using UnitCallback = std::function<void(const std::string& adUnitId, const AdInfo&)>;
    using FailureCallback = std::function<void(const std::string& adUnitId, const ErrorInfo&)>;
    using DisplayFailureCallback = std::function<void(const std::string& adUnitId, const ErrorInfo&, const AdInfo&)>;
    using RewardCallback = std::function<void(const std::string& adUnitId, const Reward&, const AdInfo&)>;

    // Everything the SDK calls back; set before Initialize. Each runs on the configured thread.
    struct Callbacks {
        std::function<void()> onSdkInitialized;
        UnitCallback onBannerLoaded;
        FailureCallback onBannerLoadFailed;
        UnitCallback onBannerClicked;
        UnitCallback onBannerRevenuePaid;
        UnitCallback onInterstitialLoaded;
        FailureCallback onInterstitialLoadFailed;
        UnitCallback onInterstitialDisplayed;
        DisplayFailureCallback onInterstitialDisplayFailed;
        UnitCallback onInterstitialClicked;
        UnitCallback onInterstitialHidden;
        UnitCallback onInterstitialRevenuePaid;
        UnitCallback onRewardedLoaded;
        FailureCallback onRewardedLoadFailed;
        UnitCallback onRewardedDisplayed;
        DisplayFailureCallback onRewardedDisplayFailed;
        UnitCallback onRewardedClicked;
        UnitCallback onRewardedHidden;
        RewardCallback onRewardedReceivedReward;
        UnitCallback onRewardedRevenuePaid;
    };

    static void SetCallbacks(Callbacks callbacks);
    static void SetSdkKey(std::string_view key);
    static void InitializeSdk();
    static bool IsInitialized();
    static void SetVerboseLogging(bool enabled);
    // "Unknown" until initialised; then "Applies", "DoesNotApply" or "Unknown" (sdk.json "consent_dialog_state").
    static std::string ConsentDialogState();
    static void SetHasUserConsent(bool consented);
    static void ShowMediationDebugger();

    static void CreateBanner(const std::string& adUnitId, BannerPosition position);
    static void SetBannerBackgroundColor(const std::string& adUnitId, float r, float g, float b, float a);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static void DestroyBanner(const std::string& adUnitId);

    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId);

    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId);
};

}  // namespace sdk
