#include "framework/user/achievement.h"

#include "engine/log/format.h"
#include "framework/user/user_data_manager.h"

namespace Corvane::User {

Achievement::Achievement(AchievementType type, Calculator::CompareOperation compare, int32_t value,
                         std::string paramName)
    : type(type), compare(compare) {
    this->value = value;
    this->paramName = std::move(paramName);
}

std::string_view Achievement::TypeName(AchievementType type) {
    switch (type) {
        case AchievementType::TotalGames:
            return "TotalGames";
        case AchievementType::TotalLoginDays:
            return "TotalLoginDays";
        case AchievementType::ContinuousLoginDays:
            return "ContinuousLoginDays";
        case AchievementType::BestScore:
            return "BestScore";
        case AchievementType::TotalScore:
            return "TotalScore";
        case AchievementType::TotalContinueTimes:
            return "TotalContinueTimes";
        case AchievementType::BestExtensionParam:
            return "BestExtensionParam";
        case AchievementType::TotalExtensionParam:
            return "TotalExtensionParam";
    }
    return {};
}

std::string Achievement::GetKey(bool refresh) {
    if (refresh || key.empty()) {
        const std::string name(TypeName(type));
        const std::string op = Calculator::ToShortString(compare);
        key = IsExtension() ? engine::Format("{0}_{1}_{2}_{3}", name, paramName, op, value)
                            : engine::Format("{0}_{1}_{2}", name, op, value);
    }
    return key;
}

std::string Achievement::GetDescription() {
    if (!howToUnlockText.empty()) {
        return howToUnlockText;
    }
    std::string_view format;
    switch (type) {
        case AchievementType::TotalGames:
            format = "Play {0} times";
            break;
        case AchievementType::TotalLoginDays:
            format = "Play {0} days in total";
            break;
        case AchievementType::ContinuousLoginDays:
            format = "Play {0} consecutive days";
            break;
        case AchievementType::BestScore:
            format = "Score {0} points in a game";
            break;
        case AchievementType::TotalScore:
            format = "Score {0} points in total";
            break;
        case AchievementType::TotalContinueTimes:
            format = "Continue {0} times in total";
            break;
        case AchievementType::BestExtensionParam:
            format = "Complete {0} {1} in a game";
            break;
        case AchievementType::TotalExtensionParam:
            format = "Complete {0} {1} in total";
            break;
    }
    return format.empty() ? std::string() : engine::Format(format, value, paramName);
}

int32_t Achievement::CurrentValue() const {
    auto& records = UserDataManager::Instance();
    switch (type) {
        case AchievementType::TotalGames:
            return records.GetTotalGames();
        case AchievementType::TotalLoginDays:
            return records.GetTotalLoginDays();
        case AchievementType::ContinuousLoginDays:
            return records.GetContinuousLoginDays();
        case AchievementType::BestScore:
            return records.GetBestScore();
        case AchievementType::TotalScore:
            return records.GetTotalScore();
        case AchievementType::TotalContinueTimes:
            return records.GetTotalContinues();
        case AchievementType::BestExtensionParam:
            return records.GetBestValue(paramName);
        case AchievementType::TotalExtensionParam:
            return records.GetTotalValue(paramName);
    }
    return -1;
}

bool Achievement::IsCompleted(int32_t measured, const std::string& measuredKey) {
    if (IsExtension() && measuredKey != paramName) {
        return false;
    }
    return Calculator::Calculate(measured, compare, value);
}

std::string Achievement::GetRatioText() {
    return engine::Format("{0}/{1}", CurrentValue(), value);
}

float Achievement::GetRatio() {
    if (IsUnlocked()) {
        return 1.0f;
    }
    // A target of 0 is met by any count, so it reads as done rather than as a division by zero.
    if (value == 0) {
        return 1.0f;
    }
    return static_cast<float>(CurrentValue()) / static_cast<float>(value);
}

}  // namespace Corvane::User
