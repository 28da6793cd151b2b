#pragma once

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progression/roulette/reward_full_view.h"

// One sector of the roulette wheel: a radially filled image turned to where the sector starts, with the reward's
// texts and icon at the sector's middle.
class RoulettePart : public engine::Component {
  public:
    // Authored.
    engine::Ref<engine::Image> Base;
    engine::Ref<engine::Text> message;
    engine::Ref<engine::Text> subText;
    engine::Ref<engine::Image> icon;

    // Fills the sector from row: its share, start angle, colours, icon and texts (in the current language).
    void Set(const RewardFullView::RewardData& row);

  private:
    std::string messageKey;
    std::string subTextKey;
    bool listening = false;
};
