#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/rx/disposable.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "framework/core/singleton_behaviour.h"
#include "framework/user/achievement_system/achievement.h"
#include "progression/skins/skin.h"
#include "progression/skins/skin_data.h"
#include "progression/skins/skin_group.h"
#include "progression/skins/scroll_snap.h"
#include "screens/skins/achievement_gauge.h"
#include "screens/skins/skin_buttons.h"
#include "screens/skins/skin_tiles.h"

class Model;

// One skin shown on the skin screen: a carousel page (old layout) or a tile (new layout).
struct SkinUIData {
    std::shared_ptr<Corvane::User::AchievementSystem::Achievement> achievement;  // none for a default skin
    engine::Ref<Model> skinUiInstance;  // the model the entry shows
    Corvane::User::Skin* skin = nullptr;
    std::shared_ptr<SkinData> skinData;
    engine::Ref<engine::GameObject> newSkinIcon;  // the page's or tile's new mark
    std::string SkinName;
};

// The skin screen, open while the state machine is in SkinUI: the skins of the character group, which are locked
// and what unlocks them, a preview, the palette for skins that take one, and the choice applied to the character.
// Two layouts: a carousel of one page per skin with a select button, or (the level layout) a grid of tiles paged
// by tier with a preview, a colour row and a use button. Built once the remote configuration's outcome is known.
class SkinUI : public SingletonBehaviour<SkinUI> {
  public:
    static constexpr int CanvasSortingOrder = 4;
    static constexpr float OpenSeconds = 0.3f;
    static constexpr float ClosedScaleY = 0.001f;
    static constexpr float PageStateRefreshSeconds = 1.0f;  // unscaled
    static constexpr int SpacerTileCount = 4;
    static constexpr float BackPanelOpacity = 200.0f / 255.0f;
    // The old carousel's model placement on its page, canvas units and degrees.
    static constexpr engine::Vector3 PageModelPosition{0, 0, -50};
    static constexpr engine::Vector3 PageModelShownPosition{0, 0, -100};
    static constexpr engine::Vector3 PageModelHiddenPosition{0, 0, 200};
    static constexpr engine::Vector3 PageModelRotation{0, 145, 0};
    static constexpr float PageModelScale = 180;
    // The preview's placement under the viewer.
    static constexpr engine::Vector3 PreviewPosition{0, 0.7f, 0};

    // Authored: the frame.
    engine::Ref<engine::GameObject> screen;  // the screen's object, shown while open
    engine::Ref<engine::Transform> wrap;     // its Y scale opens and closes the screen
    engine::Ref<ScrollSnap> scrollSnap;
    // Old layout.
    engine::Ref<engine::RectTransform> SkinSelectorBase;
    engine::Prefab SkinSelectButtonTemplate;
    engine::Ref<engine::RectTransform> ColorSelectorBase;
    engine::Prefab ColorSelectButtonTemplate;  // an EffectButton
    engine::Ref<AchievementGauge> achievementGauge;
    engine::Ref<engine::Button> SelectSkinButton;
    engine::Ref<engine::Text> textSelectButton;
    engine::Ref<engine::Text> textUseButton;
    engine::Ref<engine::Button> CancelButton;
    float oldPageWidth = 0;  // canvas units between two carousel pages
    // New layout.
    engine::Ref<engine::RectTransform> SkinSelectorBaseNew;
    engine::Ref<engine::RectTransform> ColorSelectorBaseNew;
    engine::Ref<engine::GameObject> NewSkinListBase;
    engine::Prefab NewSelectSkinTemplate;        // a NewSelectSkin
    engine::Prefab ColorSelectButtonTemplateNew;  // an EffectButton with a ColorSelectButton
    engine::Ref<AchievementGauge> achievementGaugeNew;
    engine::Ref<SkinSelectedButton> skinSelectedButton;
    engine::Ref<engine::Image> backPanelImage;
    engine::Ref<engine::Button> BackButton;
    engine::Ref<engine::GameObject> newIcon;
    engine::Ref<engine::GameObject> previewStage;  // behind the grid's preview; the carousel shows its own pages
    engine::Ref<::RewardCoinButton> rewardCoinButton;
    engine::Ref<::RandamSkinButton> RandamSkinButton;
    engine::Ref<engine::GameObject> TapGuardWindow;  // swallows taps while a random unlock plays
    // The grid: one page per tier, its tiles in rows of tileColumns from the page's top left.
    float pageWidth = 0;
    int tileColumns = 3;
    engine::Vector2 tileCell{0, 0};
    engine::Vector2 firstTileAt{0, 0};
    // Both.
    engine::Ref<engine::Transform> SkinViewer;  // where the preview stands; its first child is the title's model
    engine::Ref<engine::Text> textAchievementPage;
    engine::Ref<engine::Text> textDebug;

    // State.
    std::vector<SkinUIData> skinDataList;
    std::vector<engine::Ref<NewSelectSkin>> NewSelectSkins;
    std::vector<engine::Ref<ColorSelectButton>> ColorSelectButtons;
    Corvane::User::SkinGroup* CharacterSkinGroup = nullptr;
    int currentIndex = 0;
    engine::Color selectedColor = engine::Color::Clear();
    engine::Ref<Model> SkinModel;
    engine::Ref<Model> titleSkin;
    bool isInit = false;
    bool isNewInit = false;
    bool isLockSkin = false;

    SkinUIData* CurrentSkinUIData();
    NewSelectSkin* CurrentNewSelectSkin();
    bool UseNewUI() const;
    bool HasUnusedSkin() const { return hasUnusedSkin; }
    int PageCount() const { return pageCount; }
    int PageIndex() const { return pageIndex; }
    const SkinUIData* Entry(int index) const;
    ::RewardCoinButton* RewardCoinButton() const { return rewardCoinButton.Get(); }
    // The random unlock's price of each page (all 0: the button is never offered) and of the page shown.
    static std::array<int, 4> UnLockRandomCoin() { return {0, 0, 0, 0}; }
    int CurrentUnLockRandomCoin() const;

    void SettingOldUI();
    void SettingNewUI();
    void UpdateSkinUIFromStatus();
    SkinUIData* GetSkinFromAchievement(const Corvane::User::AchievementSystem::Achievement& achievement);
    SkinUIData* GetSkinFromAchievement(const std::string& name);

    void OnClickSelectSkinButton();
    void OnClickBackButton() { OnClickSelectSkinButton(); }
    void OnClickCancelButton();
    void OnClickNewSelectSkin(int index);
    void OnClickNewLockSkin(int index);
    void OnClickSelectedButton();
    // The ad-for-coins button: the rewarded advertisement, then the coins and a refresh of both buttons.
    void OnClickRewardCoinButton();
    // The random-unlock button: with the page's price in coins, the guard, the price and the shown tile unlocked
    // on screen (nothing is stored).
    void OnClickRandamSkinButton();
    void ChangeColor(const engine::Color& c);
    void ChangeColorWithSelected(const engine::Color& c);

    void OnDestroy() override;

  private:
    void Subscribe();
    void Open();
    void Close();
    void OldSnapFinished(int index);
    void OldDragStarted();
    void Select(int index);
    void UpdateSkinViewer(int index);
    void UpdatePageState();
    void RefreshCoinButtons();
    void SetSkinPageUnLock();
    void UpdateSkinListViewAll();
    void ClearViewer();
    Model* MakePreview(const SkinUIData& entry);
    void MarkColor(const engine::Color& c);
    void PlaceContent(int pages, float width);
    static bool TakesColor(const SkinUIData& entry);
    static bool IsLocked(const SkinUIData& entry);
    static SkinUIData MakeEntry(Corvane::User::Skin& skin, Model* model, engine::GameObject* page);

    bool hasUnusedSkin = false;
    int pageCount = 1;
    int pageIndex = 0;
    engine::rx::CompositeDisposable subscriptions;
    // The carousel's scroll handlers, dropped when the grid replaces it (its page numbers are not entry indices).
    engine::UIEvent<>::Handle oldDragHandler = 0;
    engine::UIEvent<int>::Handle oldSnapHandler = 0;
    bool subscribed = false;
};
