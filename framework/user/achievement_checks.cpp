#include "framework/user/achievement_checks.h"

namespace Corvane::User {

void AchievementChecks::CheckLoginAchievements() {}

void AchievementChecks::CheckGameAchievements() {}

}  // namespace Corvane::User
