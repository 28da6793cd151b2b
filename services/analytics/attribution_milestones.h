#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace Corvane::Analytics {

// What the analytics pipeline and the play records ask of the attribution milestone table. The table does not
// stand yet: it has no ids, so the attribution adapter forwards nothing and a cleared game sends no milestone.
// When the table stands, these forward to it.
class AttributionMilestones {
public:
    static std::unordered_set<std::string> GetIds();
    static std::optional<std::string> GetToken(std::string_view id);
    static void CheckStageClearEvent(int clearedStageCount);
};

}  // namespace Corvane::Analytics
