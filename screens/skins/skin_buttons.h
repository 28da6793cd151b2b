#pragma once

#include <array>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

// The skin screen's button that grants coins for a rewarded advertisement (grid layout only). It offers the
// largest of the three reward values; on the first match's play count, while the coins already reach the first
// value, it stays hidden.
class RewardCoinButton : public engine::Component {
  public:
    engine::Ref<engine::Text> text;
    int Coin = 0;  // what the next reward grants
    bool IsShowEnabled = false;

    // The reward values for the bronze, silver and gold tiers, from the tuning values.
    static std::array<int, 3> Coins();
    void UpdateCoin();
    void UpdateCoin(int coin);
    void Enabled();
    void Disabled();

    void Start() override;
};

// The grid's random-unlock button, priced per page: shown only for a positive price on the pages the player's tier
// opens. Every price is 0, so it stays hidden.
class RandamSkinButton : public engine::Component {
  public:
    // The button lets the layout settle this long (unscaled seconds) before it takes its narrow place.
    static constexpr float SettleSeconds = 0.1f;

    engine::Ref<engine::Text> text;
    int Coin = 0;  // the current page's price
    engine::Color activeButtonColorBase;
    engine::Color activeButtonColorCap;
    engine::Color disableButtonColorBase;
    engine::Color disableButtonColorCap;
    engine::Ref<engine::GameObject> bangMark;
    engine::Ref<engine::GameObject> kagayakiImage;
    engine::Ref<engine::GameObject> buttons;  // shown and hidden instead of the button's own object when set
    engine::Ref<engine::LayoutElement> layoutElement;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<RewardCoinButton> coinButton;  // its neighbour in the row

    // A positive price on a page the player's tier opens ("bronze" page 0, "silver" 0-1, "gold" 0-2, others all).
    bool Showable() const;
    void UpdateCoin(int coin);
    void UpdateState();
    void Show();
    void Hide();
    void ReShow() {
        Hide();
        Show();
    }
    bool WidthHalved() const { return widthHalved; }

  private:
    engine::GameObject& Shown() const;
    // Its width is halved at the first show without the coin button, not at every show.
    bool widthHalved = false;
};
