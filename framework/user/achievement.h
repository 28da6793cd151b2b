#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/json.h"
#include "framework/core/calculator.h"
#include "framework/user/achievement_base.h"

namespace Corvane::User {

// An authored threshold on one measure of the player records, such as "played at least 10 games".
class Achievement : public AchievementBase {
  public:
    // The measure; the numbers are the stored values.
    enum class AchievementType : int32_t {
        TotalGames = 2,
        TotalLoginDays = 12,
        ContinuousLoginDays = 13,
        BestScore = 21,
        TotalScore = 22,
        TotalContinueTimes = 32,
        BestExtensionParam = 101,
        TotalExtensionParam = 102,
    };

    Achievement() = default;
    Achievement(AchievementType type, Calculator::CompareOperation compare, int32_t value, std::string paramName = "");

    // "TotalGames_GTE_10"; for the extension measures with the parameter: "BestExtensionParam_coins_GTE_5".
    std::string GetKey(bool refresh) override;
    // howToUnlockText when authored, else the measure's own text ("Play {value} times"); empty for another measure.
    std::string GetDescription() override;
    // Measured value against the target; the extension measures only for their own parameter.
    bool IsCompleted(int32_t value, const std::string& key) override;
    // "{current}/{target}".
    std::string GetRatioText() override;
    // 1 once unlocked, even when the measure has fallen back below the target; else current over target.
    float GetRatio() override;

    AchievementType Type() const { return type; }
    Calculator::CompareOperation Compare() const { return compare; }
    bool IsExtension() const { return IsExtension(type); }
    // The player records' current value of the measure; -1 for a measure outside the list.
    int32_t CurrentValue() const;

    static bool IsExtension(AchievementType type) {
        return type == AchievementType::BestExtensionParam || type == AchievementType::TotalExtensionParam;
    }
    // The member's name; empty for a value outside the list.
    static std::string_view TypeName(AchievementType type);

    bool operator==(const Achievement& other) const {
        return type == other.type && compare == other.compare && value == other.value;
    }

    friend void to_json(engine::Json& j, const Achievement& value) {
        to_json(j, static_cast<const AchievementBase&>(value));
        j["type"] = value.type;
        j["compare"] = value.compare;
    }
    friend void from_json(const engine::Json& j, Achievement& value) {
        from_json(j, static_cast<AchievementBase&>(value));
        if (!j.is_object()) {
            return;
        }
        ::engine::detail::ReadField(j, "type", value.type);
        ::engine::detail::ReadField(j, "compare", value.compare);
    }

  private:
    AchievementType type = AchievementType::TotalGames;
    Calculator::CompareOperation compare = Calculator::CompareOperation::GreaterThanOrEqualTo;
};

}  // namespace Corvane::User

template <>
struct std::hash<Corvane::User::Achievement> {
    size_t operator()(const Corvane::User::Achievement& a) const noexcept {
        return std::hash<int32_t>()(static_cast<int32_t>(a.Type())) ^
               std::hash<int32_t>()(static_cast<int32_t>(a.Compare())) ^ std::hash<int32_t>()(a.Value());
    }
};
