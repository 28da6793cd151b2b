#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/core/singleton_behaviour.h"

namespace engine {
struct Sprite;
}

// What the screens show for a rank number: its icon, its tier name and its step within the tier. Ranks are 0-based,
// five steps per tier; the last icon of the table stands for the open-ended top tier, whose steps are numbered
// without end, so the table's length fixes where that tier begins.
class RankIcons : public SingletonBehaviour<RankIcons> {
public:
    static constexpr int StepsPerTier = 5;

    // Authored: the icon of each rank below the top tier, then the top tier's icon (36 entries expected: one for
    // each of the 35 ranks of the seven tiers, and one for the top tier).
    std::vector<const engine::Sprite*> rankIcons;

    int IconCount() const { return static_cast<int>(rankIcons.size()); }
    // The icon of rank, clamped into the table (a negative rank shows the first icon, the top tier the last one).
    const engine::Sprite* GetImageFromIdx(int rank) const;
    bool IsMythic(int rank) const { return rank >= IconCount() - 1; }
    // The top-tier number of rank (0 for the first top-tier rank).
    int MythicRankFromRank(int rank) const { return rank - IconCount() + 1; }
    // The tier key of rank ("bronze" to "mythic").
    static std::string RankNameFromRank(int rank);
    // The tier's name in the current language, for a rank or a tier key.
    static std::string LocalizedRankName(int rank);
    static std::string LocalizedRankName(std::string_view tierKey);
    // The step within the tier (Roman when the tuning value asks for it, read at every call), or the top-tier
    // number in decimal.
    std::string PartialRankFromRank(int rank) const;
    // 1 to 5 as Roman numerals; any other number in decimal.
    static std::string ArabicToRoman(int number);
    // The tier's name, a space and the step: "Gold III", "Mythic 10".
    std::string MakeRankName(int rank) const;
};
