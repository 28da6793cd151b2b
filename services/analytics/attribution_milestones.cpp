#include "services/analytics/attribution_milestones.h"

namespace Corvane::Analytics {

std::unordered_set<std::string> AttributionMilestones::GetIds() { return {}; }

std::optional<std::string> AttributionMilestones::GetToken(std::string_view) { return std::nullopt; }

void AttributionMilestones::CheckStageClearEvent(int) {}

}  // namespace Corvane::Analytics
