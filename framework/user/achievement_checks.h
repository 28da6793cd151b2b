#pragma once

namespace Corvane::User {

// What the player records ask of the asset-based achievement service after a login and after each counted game.
// That service does not stand yet, so the checks do nothing; when it stands they forward to it.
class AchievementChecks {
public:
    static void CheckLoginAchievements();
    static void CheckGameAchievements();
};

}  // namespace Corvane::User
