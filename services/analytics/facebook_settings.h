#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"
#include "framework/core/settings_object.h"

namespace Corvane::Analytics {

// The social SDK's own settings: the app ids it reports under (exactly one in a build that ships).
class FacebookSettings : public SettingsObject<FacebookSettings> {
  public:
    static constexpr std::string_view TypeName = "FacebookSettings";

    std::vector<std::string> appIds;

    TUNDRIX_JSON_FIELDS(FacebookSettings, appIds)

    void Init() override { SetInitialized(true); }
};

}  // namespace Corvane::Analytics
