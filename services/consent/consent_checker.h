#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/core/game_time_span.h"

namespace Corvane::Consent {

// Asks one ad network whether the player's consent matters there and whether it was given. Each checker keeps its
// answers in plain preferences named after its network, so a later run knows them before the network answers.
// Sensitivity: 1 consent matters, -1 it does not, 0 not known yet.
class ConsentChecker {
  public:
    enum class Status : int32_t { Insensitive = 0, Consented = 1, Denied = 2, Unknown = 3, Failed = 4 };
    using InitedAction = std::function<void(Status)>;

    virtual ~ConsentChecker() = default;

    // Answers inited once the network's answer is known. No checker applies the time-out: one that never answers
    // leaves the caller waiting.
    virtual void Init(const GameTimeSpan& timeout, InitedAction inited);
    virtual void SetConsentedAll() {}
    virtual void Reset() {}
    virtual int GetSensitivity() const { return -1; }
    virtual Status GetConsent() const { return Status::Insensitive; }

    // While true the consent flow spins its indicator and the ads count consent as undecided.
    bool ShouldShowIndicator() const;
    bool IsDecided() const { return !ShouldShowIndicator(); }

    // The plain preferences, saved at once after each write.
    static int LoadInt(const std::string& key, int defaultValue);
    static void SaveInt(const std::string& key, int value);
    static void DeleteKey(const std::string& key);
};

// The ad-mediation SDK's checker: answers once the SDK has initialised, from its consent-dialog state.
class ApplovinConsentChecker final : public ConsentChecker {
  public:
    static constexpr const char* SensitivityKey = "ApplovinSensitivity";
    static constexpr const char* ConsentKey = "ApplovinConsent";
    static ApplovinConsentChecker& Instance();

    void Init(const GameTimeSpan& timeout, InitedAction inited) override;
    void SetConsentedAll() override;
    void Reset() override;
    int GetSensitivity() const override;
    Status GetConsent() const override;

    // The answer for the SDK's consent-dialog state; none for a state it does not know.
    void Answer(const std::string& consentDialogState, const InitedAction& inited);
};

// The checker over the maker's consent plugin, reached through the scene object "AdmobConsentObject".
class AdmobConsentChecker final : public ConsentChecker {
  public:
    static constexpr const char* SensitivityKey = "AdmobSensitivity";
    static constexpr const char* ConsentKey = "AdmobConsent";
    static AdmobConsentChecker& Instance();

    void Init(const GameTimeSpan& timeout, InitedAction inited) override;
    void SetConsentedAll() override { SetConsentForAdmob(); }
    void Reset() override;
    int GetSensitivity() const override;
    Status GetConsent() const override;

    void SetConsentForAdmob();
    void SetConsentForOtherNetworks() {}
    // The plugin's status stored and turned into an answer.
    Status Answer(int pluginStatus);
};

// Belongs to an adapter that never loads: it never answers.
class IronsourceConsentChecker final : public ConsentChecker {
  public:
    static constexpr const char* ConsentKey = "IronsourceConsent";
    static IronsourceConsentChecker& Instance();

    void Init(const GameTimeSpan&, InitedAction) override {}
    void SetConsentedAll() override;
    void Reset() override;
    int GetSensitivity() const override { return -1; }
    Status GetConsent() const override;
};

// Belongs to an adapter that never loads: it answers Insensitive at once.
class MopubConsentChecker final : public ConsentChecker {
  public:
    static MopubConsentChecker& Instance();
};

}  // namespace Corvane::Consent
