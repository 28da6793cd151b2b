#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
struct Sprite;
}

// One row of the result screen's finishing order: the place, the character's rank icon (with the top-tier
// number), its nickname and the experience its place earned. The human's row has a base of its own.
class Order : public engine::Component {
  public:
    // Authored.
    const engine::Sprite* BaseImageForPlayer = nullptr;
    const engine::Sprite* BaseImageForEnemy = nullptr;
    engine::Ref<engine::Image> Base;
    engine::Ref<engine::Text> orderText;
    engine::Ref<engine::Image> rankIcon;
    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Text> expText;
    engine::Ref<engine::Text> mythicRank;

    // An empty row: the opponents' base, no name, no experience, an invisible icon.
    void Reset();
    // The human's row: its base and the human's current rank icon.
    void SetIsPlayer();
    // The place's text, in colour for the first three places and white beyond.
    void SetOrder(int place, const engine::Color& color);
    // The nickname, as plain text.
    void SetName(const std::string& name);
    void SetIcon(int rank);
    void SetExp(int value);
    // Where an experience star leaves this row: its experience text, in the list's space.
    engine::Vector3 StarPos() const;
};
