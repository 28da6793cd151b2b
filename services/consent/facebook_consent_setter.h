#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Corvane::Consent {

// Passes the analytics consent flag to the social network's ad settings when its SDK starts.
class FacebookConsentSetter {
  public:
    class FacebookConsentObject {
      public:
        virtual ~FacebookConsentObject() = default;
        virtual void SetDataProcessingOptions(const std::vector<std::string>& /*options*/) {}
        virtual void SetDataProcessingOptions(const std::vector<std::string>& /*options*/, int /*country*/,
                                              int /*state*/) {}
        virtual void SetAdvertiserTrackingEnabled(bool enabled);
    };
    class AndroidFacebookConsentObject final : public FacebookConsentObject {
      public:
        void SetDataProcessingOptions(const std::vector<std::string>& options) override;
        void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) override;
        void SetAdvertiserTrackingEnabled(bool) override {}
    };
    class IosFacebookConsentObject final : public FacebookConsentObject {};

    // Consent: limited data use ("LDU") for country 0, state 0; no consent: no options. Then the tracking flag.
    static void SetConsent(bool consent);

  private:
    static FacebookConsentObject& Object();
};

}  // namespace Corvane::Consent
