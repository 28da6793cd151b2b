/*
 * Turns one consent flag into calls on an object picked for the running platform. SetConsent gets
 * that object from Object, sets the data processing options first and hands over the tracking flag
 * last. The Android object forwards the options to the SDK's static settings; the iOS one inherits
 * the empty base versions, so the options have no effect there.
 */
#include "services/consent/facebook_consent_setter.h"

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "sdk/facebook_ad_settings.h"

namespace Corvane::Consent {

void FacebookConsentSetter::FacebookConsentObject::SetAdvertiserTrackingEnabled(bool /*enabled*/) {
    engine::Log::Warning("FacebookConsentSetter: You must remove coment-out if it is production.");
}

void FacebookConsentSetter::AndroidFacebookConsentObject::SetDataProcessingOptions(
    const std::vector<std::string>& options) {
    sdk::FacebookAdSettings::SetDataProcessingOptions(options);
}

void FacebookConsentSetter::AndroidFacebookConsentObject::SetDataProcessingOptions(
    const std::vector<std::string>& options, int country, int state) {
    sdk::FacebookAdSettings::SetDataProcessingOptions(options, country, state);
}

FacebookConsentSetter::FacebookConsentObject& FacebookConsentSetter::Object() {
    // Function-local statics, so the returned reference stays valid between calls. A platform
    // other than IPhonePlayer gets the Android object.
    static AndroidFacebookConsentObject android;
    static IosFacebookConsentObject ios;
    if (engine::Platform::Values().runtimePlatform == engine::RuntimePlatform::IPhonePlayer)
        return ios;
    return android;
}

void FacebookConsentSetter::SetConsent(bool consent) {
    auto& object = Object();
    if (consent) {
        object.SetDataProcessingOptions({"LDU"}, 0, 0);
    } else {
        object.SetDataProcessingOptions({});
    }
    object.SetAdvertiserTrackingEnabled(consent);
}

}  // namespace Corvane::Consent
