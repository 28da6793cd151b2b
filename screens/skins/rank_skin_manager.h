#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/core/singleton_behaviour.h"

class Model;

// The skins awarded for reaching a rank: the authored award table, which award comes next for a rank, and the
// skins the old skin-screen layout leaves out. The rank gauge shows the next award's model and rank.
class RankSkinManager : public SingletonBehaviour<RankSkinManager> {
  public:
    // Authored: award skins by name in award order, each with its award rank (ascending, same length, not empty);
    // the names the old skin screen leaves out with the second mission mode on, and with it off.
    std::vector<std::string> SkinKeyList;
    std::vector<int> GetSkinRankList;
    std::vector<std::string> removeSkinKeyList;
    std::vector<std::string> removeSkinKeyListDaily;

    // The next award for the score keeper's rank.
    void UpdateNextSkin();
    // The next award for rank: the first whose award rank is above it. Past the last award the last one stays
    // the target, reached; an empty table has no target.
    void UpdateNextSkinAnimation(int rank);
    // The target's award rank; 0 with an empty table.
    int GetNextSkinRank() const;
    // The target skin's name; empty with an empty table.
    std::string GetNextSkinName() const;
    // The skin screen's live model of the target skin (callers place a copy), or none when the screen has no entry
    // of that name.
    Model* GetNextSkinTemplate();
    bool CheckRemoveSkin(const std::string& skinName) const;

    int Target() const { return target; }
    bool IsOver() const { return isOver; }
    bool HasAwards() const { return !SkinKeyList.empty() && !GetSkinRankList.empty(); }

  private:
    int target = 0;
    bool isOver = false;
};

// A bar of the rank gauge for the progress from the current rank towards the next award: its fill, the current
// rank's icon riding on it, the percentage and the award rank's icon. The rank gauge sets it up and keeps it hidden.
class NextSkinGauge : public engine::Component {
  public:
    // The current-rank icon rides between -HalfTrack and HalfTrack along the bar (canvas units).
    static constexpr float HalfTrack = 300;

    engine::Ref<engine::Image> GaugeImage;
    engine::Ref<engine::RectTransform> SkinParent;
    engine::Ref<engine::Text> PerText;
    engine::Ref<engine::Image> NowRankIcon;
    engine::Ref<engine::Image> TargetRankIcon;

    // Sets the bar for the current rank and hides it; an empty award table leaves it hidden and untouched.
    void GaugeInit(RankSkinManager& awards);
    // The same for a given rank.
    void GaugeInit(RankSkinManager& awards, int rank);
    // The bar's fill for rank towards the award rank next: the share reached, full at or past it.
    static float Fill(int rank, int next);
    int BeforeRank() const { return beforeRank; }

  private:
    int beforeRank = 0;
};
