/*
 * Passes each question on to the NewAchievement it holds, and answers with an empty text, false or
 * 0 when there is none.
 */
#include "framework/user/achievement_wrapper.h"

namespace Corvane::User {

// The argument is unnamed and has no effect: the key is the same for true and false.
std::string AchievementWrapper::GetKey(bool) {
    return NewAchievement ? NewAchievement->Key() : std::string();
}

std::string AchievementWrapper::GetDescription() {
    return NewAchievement ? NewAchievement->Description() : std::string();
}

bool AchievementWrapper::IsUnlocked() const {
    return NewAchievement && NewAchievement->IsAchieved();
}

std::string AchievementWrapper::GetRatioText() {
    return NewAchievement ? NewAchievement->RatioText() : std::string();
}

float AchievementWrapper::GetRatio() {
    return NewAchievement ? NewAchievement->Ratio() : 0.0f;
}

}  // namespace Corvane::User
