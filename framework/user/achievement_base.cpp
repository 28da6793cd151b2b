#include "framework/user/achievement_base.h"

#include "engine/log/format.h"

namespace Corvane::User {

std::string AchievementBase::GetDescription() {
    return howToUnlockText.empty() ? engine::Format("{0} {1} in a game", value, paramName) : howToUnlockText;
}

}  // namespace Corvane::User
