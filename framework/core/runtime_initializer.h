#pragma once

namespace Corvane {

// The framework's start-up: brings its services up in a fixed order before the first scene loads.
class RuntimeInitializer {
public:
    static void InitializeBeforeSceneLoad();

    // Whether this start is the first of a new calendar day; written once per process by the login.
    static bool IsNewLogin() { return isNewLogin; }
    static void SetIsNewLogin(bool value) { isNewLogin = value; }

    // Whether the start-up's stand-in for the consent flow has run, activating the analytics with consent given;
    // the ad service counts consent as decided from then on.
    static bool HasActivatedConsentStandIn() { return consentStandInActivated; }
    static void SetConsentStandInActivated(bool value) { consentStandInActivated = value; }

private:
    static inline bool isNewLogin = false;
    static inline bool consentStandInActivated = false;
};

}  // namespace Corvane
