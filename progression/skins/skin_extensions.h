#pragma once

#include <string>

#include "progression/skins/skin.h"

// The game's unlock rule and the skin screen's order of skins.
class SkinExtensions {
  public:
    static constexpr int SortOrderIndexSilver = 2;
    static constexpr int SortOrderIndexGold = 3;
    static constexpr int UnsortedOrder = 999;

    // A default skin; under the level layout an after-win gauge skin by its stored claim flag; any other skin by
    // its linked achievement. Tiers order the skins and lock nothing.
    static bool IsUnlock(const Corvane::User::Skin& skin);
    static bool IsLocked(const Corvane::User::Skin& skin) { return !IsUnlock(skin); }

    // The skin's place on the skin screen by its name (exact, case-sensitive); 999 for any other name.
    static int SortOrder(const Corvane::User::Skin& skin);
    static int SortOrder(const std::string& name);
    // The hundreds digit of the order: 1 the first tier, 2 silver, 3 gold, 4 the last tier.
    static int SortOrderIndex(const Corvane::User::Skin& skin) { return SortOrder(skin) / 100; }
    static bool IsSilver(const Corvane::User::Skin& skin);
    static bool IsGold(const Corvane::User::Skin& skin);

    // One of the after-win skin gauge's prizes; without the gauge in the scene no skin is.
    static bool IsAfterWinGaugeSkin(const Corvane::User::Skin& skin);
};
