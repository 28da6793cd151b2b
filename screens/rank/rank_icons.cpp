/*
 * Turns a rank number into an icon, a tier name and a step, clamping so that negative and very
 * high ranks still give a result. The tier name comes from ScoreManager::RankNames, while the
 * start of the top tier comes from the icon table's length. The two agree with 36 icons: rank 35
 * is the first top-tier rank, and 35 / 5 picks the eighth name.
 */
#include "screens/rank/rank_icons.h"

#include <algorithm>
#include <array>

#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "match/progress/score_manager.h"

const engine::Sprite* RankIcons::GetImageFromIdx(int rank) const {
    // With no icons the upper bound below would be -1, and std::clamp requires it not to be less
    // than the lower one.
    if (rankIcons.empty()) {
        return nullptr;
    }
    return rankIcons[static_cast<size_t>(std::clamp(rank, 0, IconCount() - 1))];
}

std::string RankIcons::RankNameFromRank(int rank) {
    // A negative rank reads as the first tier.
    const int last = static_cast<int>(ScoreManager::RankNames.size()) - 1;
    // Rank 12 gives 12 / 5 = 2, the third name; rank 1000 gives 200 and is held at the last.
    return ScoreManager::RankNames[static_cast<size_t>(std::clamp(rank / StepsPerTier, 0, last))];
}

std::string RankIcons::LocalizedRankName(int rank) { return LocalizedRankName(RankNameFromRank(rank)); }

std::string RankIcons::LocalizedRankName(std::string_view tierKey) {
    return LangLocalizer::Loc("common.rank." + std::string(tierKey));
}

std::string RankIcons::PartialRankFromRank(int rank) const {
    if (IsMythic(rank)) {
        return std::to_string(MythicRankFromRank(rank));
    }
    // The remainder of a negative rank is negative: count its step from the first one.
    const int step = std::max(rank % StepsPerTier, 0) + 1;
    // Rank 13 leaves 3, so its step is 4, or "IV".
    return SettingManager::Instance().FormatRanksRomanNumbers() ? ArabicToRoman(step) : std::to_string(step);
}

std::string RankIcons::ArabicToRoman(int number) {
    static constexpr std::array<const char*, 5> numerals = {"I", "II", "III", "IV", "V"};
    if (number >= 1 && number <= static_cast<int>(numerals.size())) {
        return numerals[static_cast<size_t>(number - 1)];
    }
    return std::to_string(number);
}

std::string RankIcons::MakeRankName(int rank) const {
    return LocalizedRankName(rank) + " " + PartialRankFromRank(rank);
}
