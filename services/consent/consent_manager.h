#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/json/json.h"
#include "framework/core/game_time_span.h"
#include "framework/core/settings_object.h"
#include "services/consent/consent_checker.h"
#include "services/consent/consent_dialog.h"
#include "services/consent/ternary.h"

namespace Corvane::Consent {

// Settles once a run, before any advertising or analytics, whether the player is in a privacy-sensitive region
// and whether the player consented; then starts the ad service through its network's consent checker, activates
// the analytics with the consent flag and, when consent allows, starts the remote-configuration fetch. In a
// sensitive region, while consent is open, its own dialog asks first. The answers survive runs in the enciphered
// preference "consent".
class ConsentManager : public SettingsObject<ConsentManager> {
  public:
    static constexpr std::string_view TypeName = "ConsentManager";
    static constexpr const char* ConsentKey = "consent";
    static constexpr const char* DefaultDialogTemplate = "ConsentDialog";

    struct ConsentData {
        Ternary IsSensitiveRegionForMarova = Ternary::Undefined;
        Ternary ConsentToMarova = Ternary::Undefined;
        bool IsDecided() const;
    };

    // Authored on the asset.
    std::string consentDialogTemplate = DefaultDialogTemplate;
    GameTimeSpan timeoutSpan = GameTimeSpan::CreateFromTotalSeconds(10);
    bool isSensitiveRegionForDebug = false;
    // The maker's privacy-policy page.
    std::string privacyPolicyUrl = "https://tundrix.io/privacy";

    friend void from_json(const engine::Json& j, ConsentManager& manager);

    // The consent flow; nothing once it finished or while it runs.
    void Init() override;
    bool IsDecided();
    bool IsSensitiveRegionForMarova();
    Ternary IsConsentedToMarova();
    void SetConsentToMarova(Ternary value);
    void OpenPrivacyPolicy();
    void ResetConsentData();
    void Reset();

    // The dialog while it exists; none otherwise.
    ConsentDialog* Dialog() const { return dialog.Get(); }
    bool IsInitializing() const { return isInitializing; }
    const ConsentData& Data();

  private:
    ConsentData& Consent();
    void SaveConsent();
    ConsentDialog& EnsureDialog();
    void ShowDialogForConsentToMarova(std::function<void()> accepted);
    void ShowIndicator();
    void ActivateManagers();
    // iOS 14.5 and later.
    void RunIosFlow();
    void ActivateAdManager(std::function<void()> done);
    void HideAll();

    bool loaded = false;
    ConsentData _consent;
    engine::Ref<ConsentDialog> dialog;
    bool isInitializing = false;
    ConsentChecker* consentChecker = nullptr;
    // A checker's answer may come after this asset was forgotten (tests do); it then does nothing.
    std::shared_ptr<char> lifetime = std::make_shared<char>();
};

}  // namespace Corvane::Consent
