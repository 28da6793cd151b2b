/*
 * Decides when the two coin buttons of the skin screen show and what amount they carry. The
 * random-unlock button looks at whether the coin button is active to choose its place in the row,
 * so the coin button has to be refreshed first. Hide clears the canvas alpha, and Show reads that
 * alpha to tell a fresh show from a repeated one.
 */
#include "screens/skins/skin_buttons.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "match/flow/paramater_manager.h"
#include "match/flow/setting_manager.h"
#include "match/progress/score_manager.h"
#include "screens/skins/skin_ui.h"
#include "screens/widgets/effect_button.h"

namespace {

// The pages each tier opens to the random unlock: bronze the first, silver two, gold three, any other all.
constexpr int kBronzePages = 1;
constexpr int kSilverPages = 2;
constexpr int kGoldPages = 3;
// The first match's play count, on which the coin button waits while the coins already reach its first value.
constexpr int kFirstPlayCount = 1;

}  // namespace

std::array<int, 3> RewardCoinButton::Coins() {
    const SettingManager& settings = SettingManager::Instance();
    return {settings.SkinRewardCoinBronze(), settings.SkinRewardCoinSilver(), settings.SkinRewardCoinGold()};
}

void RewardCoinButton::Start() {
    // Hidden by default; the grid setting alone brings the object back here.
    gameObject().SetActive(false);
    if (ParamaterManager::IsInstantiated() && ParamaterManager::Instance().UseNewUI()) gameObject().SetActive(true);
}

void RewardCoinButton::Enabled() {
    gameObject().SetActive(true);
    IsShowEnabled = true;
}

void RewardCoinButton::Disabled() {
    gameObject().SetActive(false);
    IsShowEnabled = false;
}

void RewardCoinButton::UpdateCoin() {
    // Enabled first, so that a button hidden by an earlier refresh returns once the first-match
    // condition no longer holds.
    Enabled();
    const std::array<int, 3> coins = Coins();
    const ScoreManager& score = ScoreManager::Instance();
    if (score.PlayCount() == kFirstPlayCount && score.CoinCount() >= coins[0]) Disabled();
    // Rewards of 50, 100 and 80 would offer 100, whatever the player's tier.
    UpdateCoin(*std::max_element(coins.begin(), coins.end()));
}

void RewardCoinButton::UpdateCoin(int coin) {
    Coin = coin;
    if (text) text->SetText(std::to_string(coin));
}

bool RandamSkinButton::Showable() const {
    if (Coin <= 0) return false;
    // Without a skin screen the page counts as the first, and without a score keeper the empty
    // tier name matches no limit, so the price alone decides.
    const int page = SkinUI::IsInstantiated() ? SkinUI::Instance().PageIndex() : 0;
    const std::string tier = ScoreManager::IsInstantiated() ? ScoreManager::Instance().RankName() : std::string();
    if (tier == "bronze") return page < kBronzePages;
    if (tier == "silver") return page < kSilverPages;
    if (tier == "gold") return page < kGoldPages;
    return true;
}

void RandamSkinButton::UpdateCoin(int coin) {
    Coin = coin;
    if (text) text->SetText(std::to_string(coin));
}

void RandamSkinButton::UpdateState() {
    auto* button = gameObject().GetComponent<EffectButton>();
    if (!button) return;
    if (Showable()) {
        Show();
    } else {
        Hide();
    }
    if (bangMark) bangMark->SetActive(false);
    if (kagayakiImage) kagayakiImage->SetActive(false);
    button->SetColor(disableButtonColorBase, disableButtonColorCap);
}

engine::GameObject& RandamSkinButton::Shown() const {
    return buttons ? *buttons.Get() : const_cast<engine::GameObject&>(gameObject());
}

void RandamSkinButton::Hide() {
    Shown().SetActive(false);
    // Besides hiding the button, the zero alpha makes the next Show go through its settling delay
    // when the coin button is absent.
    if (canvasGroup) canvasGroup->alpha = 0;
}

void RandamSkinButton::Show() {
    Shown().SetActive(true);
    const bool coinShown = coinButton && coinButton->gameObject().activeSelf();
    if (coinShown) {
        if (layoutElement) layoutElement->SetIgnoreLayout(false);
        if (canvasGroup) canvasGroup->alpha = 1;
        return;
    }
    // Already visible, so its place was settled by an earlier show and no second delay is started.
    if (canvasGroup && canvasGroup->alpha > 0) return;
    if (layoutElement) layoutElement->SetIgnoreLayout(false);
    // The delayed call can outlive the button, so it holds a reference that is tested when the
    // call fires.
    engine::Ref<RandamSkinButton> self(this);
    engine::tween::DelayedCall(
        SettleSeconds,
        [self] {
            RandamSkinButton* live = self.Get();
            // Two shows within the delay queue two calls; the first to fire sets the alpha to 1
            // and the second stops here.
            if (!live || (live->canvasGroup && live->canvasGroup->alpha != 0)) return;
            // Asked again because the coin button may have appeared during the delay, in which
            // case this button stays in the layout at its present width.
            const bool coinStillHidden = !(live->coinButton && live->coinButton->gameObject().activeSelf());
            if (coinStillHidden) {
                if (live->layoutElement) live->layoutElement->SetIgnoreLayout(true);
            }
            // Without the flag a width of 220 would become 110, then 55 on the next show.
            if (coinStillHidden && !live->widthHalved) {
                if (live->rectTransform) {
                    engine::Vector2 size = live->rectTransform->sizeDelta();
                    size.x /= 2;
                    live->rectTransform->SetSizeDelta(size);
                }
                live->widthHalved = true;
            }
            if (live->canvasGroup) live->canvasGroup->alpha = 1;
        },
        true);
}
