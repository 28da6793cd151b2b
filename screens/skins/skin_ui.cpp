/*
 * Runs the skin screen in two layouts: a carousel with one skin per page, and a grid of tiles
 * paged by tier. SettingOldUI or SettingNewUI builds skinDataList, and currentIndex points into it
 * for the preview, colour and wear steps. State changes drive Open and Close, while taps and page
 * snaps lead to the handlers that redraw the viewer, gauges and buttons. In the grid, a tap on an
 * unlocked tile previews the skin and the use button wears it; in the carousel, the select button
 * wears the page in view. Both layouts share selectedColor.
 */
#include "screens/skins/skin_ui.h"

#include "engine/log/log.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "framework/user/achievement_wrapper.h"
#include "match/actors/model.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/paramater_manager.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "match/presentation/lighting_controller.h"
#include "match/progress/score_manager.h"
#include "progression/skins/skin_extensions.h"
#include "progression/skins/skin_manager.h"
#include "progression/skins/skin_manager_extensions.h"
#include "progression/skins/user_skin_manager.h"
#include "screens/skins/rank_skin_manager.h"
#include "screens/title/title_ui.h"
#include "services/ads/ad_controller.h"
#include "services/analytics/snowball_event_manager.h"

namespace {

using S = StateManager;
using Catalogue = Corvane::User::SkinManager;

// These helpers accept null, so a scene that leaves out an optional reference still runs the same
// code.
void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
void SetActive(const engine::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}
void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

bool LevelLayout() {
    return SettingManager::IsInstantiated() && SettingManager::Instance().EnableLevelSetting();
}

// Walking forward by index relies on a destroyed child keeping its place in the list until later,
// which is also why FirstLiveModel has to test IsDestroying.
void DestroyChildren(engine::Transform* parent) {
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) engine::Destroy(&parent->GetChild(i)->gameObject());
}

// The first child of parent that is not on its way out, or none: the viewer may be being re-dressed.
Model* FirstLiveModel(engine::Transform* parent) {
    if (!parent) return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::GameObject& child = parent->GetChild(i)->gameObject();
        // The search ends at the first live child even if it carries no Model, in which case the
        // result is null.
        if (!child.IsDestroying()) return child.GetComponent<Model>();
    }
    return nullptr;
}

std::string AchievementText(const SkinUIData& entry) {
    return entry.skin && entry.achievement ? entry.skin->GetAchievementText() : std::string();
}

}  // namespace

// The pointer leads into skinDataList and becomes invalid when a layout setup clears and refills
// that list, so it should not be kept.
SkinUIData* SkinUI::CurrentSkinUIData() {
    if (currentIndex < 0 || currentIndex >= static_cast<int>(skinDataList.size())) return nullptr;
    return &skinDataList[static_cast<size_t>(currentIndex)];
}

// Uses the same index as the entries, which holds because SettingNewUI adds one tile for each
// entry in the same order. In the carousel the tile list is empty and the result is null.
NewSelectSkin* SkinUI::CurrentNewSelectSkin() {
    if (currentIndex < 0 || currentIndex >= static_cast<int>(NewSelectSkins.size())) return nullptr;
    return NewSelectSkins[static_cast<size_t>(currentIndex)].Get();
}

bool SkinUI::UseNewUI() const {
    return ParamaterManager::IsInstantiated() && ParamaterManager::Instance().UseNewUI();
}

const SkinUIData* SkinUI::Entry(int index) const {
    if (index < 0 || index >= static_cast<int>(skinDataList.size())) return nullptr;
    return &skinDataList[static_cast<size_t>(index)];
}

bool SkinUI::TakesColor(const SkinUIData& entry) {
    return entry.skinData && entry.skinData->CanChangeColor;
}

// An entry without an achievement is never locked by this test. The grid asks
// SkinExtensions::IsUnlock instead, so the two layouts can judge a skin by different rules.
bool SkinUI::IsLocked(const SkinUIData& entry) {
    return entry.achievement && !entry.achievement->IsAchieved();
}

SkinUIData SkinUI::MakeEntry(Corvane::User::Skin& skin, Model* model, engine::GameObject* page) {
    SkinUIData entry;
    // A skin whose condition is of another type, or that has none, keeps a null achievement, and
    // the gauges and lock checks treat it as having no progress to show.
    if (auto* wrapper = dynamic_cast<Corvane::User::AchievementWrapper*>(skin.Achievement.get())) {
        entry.achievement = wrapper->NewAchievement;
    }
    entry.skinUiInstance = model;
    // The entry points at the catalogue's own skin, so marking it used through the entry changes
    // the catalogue and not a copy.
    entry.skin = &skin;
    entry.skinData = skin.Obj;
    // The icon is taken by position: the template's first child. The model is attached to the page
    // before this call, so a template without children of its own would yield the model here.
    if (page && page->transform().childCount() > 0) entry.newSkinIcon = &page->transform().GetChild(0)->gameObject();
    entry.SkinName = skin.Name;
    return entry;
}

void SkinUI::Subscribe() {
    if (subscribed) return;  // one set of handlers serves both layouts
    subscribed = true;
    LangLocalizer::AddActiveChangeListener(*this, [this] {
        SetText(textSelectButton.Get(), LangLocalizer::Loc("skin.select"));
        SetText(textUseButton.Get(), LangLocalizer::Loc("popup.useskin.use"));
    });
    // Returning to the title refreshes the marks and hasUnusedSkin, while entering and leaving the
    // skin state open and close the screen. These handlers capture this, so OnDestroy has to
    // release them.
    S::Title.OnStart().Subscribe([this] { UpdateSkinUIFromStatus(); }).AddTo(subscriptions);
    S::SkinUI.OnStart().Subscribe([this] { Open(); }).AddTo(subscriptions);
    S::SkinUI.OnEnd().Subscribe([this] { Close(); }).AddTo(subscriptions);
}

void SkinUI::PlaceContent(int pages, float width) {
    if (!scrollSnap || !scrollSnap->content) return;
    engine::RectTransform& content = *scrollSnap->content;
    const float viewWidth = scrollSnap->viewport ? scrollSnap->viewport->rect().width : width;
    // The last page needs a full window and each earlier page one page width. With a window of 800
    // and pages of 300, four pages give 800 + 3 * 300 = 1700; no pages leave just the window.
    content.SetSizeDelta({viewWidth + static_cast<float>(pages > 0 ? pages - 1 : 0) * width, content.sizeDelta().y});
}

// Builds the carousel once: hides the grid's parts, hooks up the buttons, then makes one page for
// each usable skin and one swatch for each colour. The flag is set at the end, and Open calls this
// if neither layout has been built yet.
void SkinUI::SettingOldUI() {
    if (isInit) return;
    if (auto* canvas = gameObject().GetComponent<engine::Canvas>()) canvas->sortingOrder = CanvasSortingOrder;
    SetActive(skinSelectedButton.Get(), false);
    SetActive(SkinSelectorBaseNew.Get(), false);
    SetActive(ColorSelectorBaseNew.Get(), false);
    SetActive(NewSkinListBase.Get(), false);
    SetActive(previewStage.Get(), false);
    Subscribe();
    if (SelectSkinButton) SelectSkinButton->onClick.AddListener([this] { OnClickSelectSkinButton(); });
    if (CancelButton) CancelButton->onClick.AddListener([this] { OnClickCancelButton(); });
    if (wrap) wrap->SetLocalScale({1, ClosedScaleY, 1});
    SetActive(screen.Get(), false);

    Catalogue& catalogue = Catalogue::Instance();
    CharacterSkinGroup = SkinManagerExtensions::GetCharacterSkinGroup(catalogue);
    Corvane::User::Skin* selected = catalogue.GetSelectedSkin(SkinManagerExtensions::CharacterSkinPart());
    SetActive(achievementGaugeNew.Get(), false);
    SetActive(newIcon.Get(), false);

    skinDataList.clear();
    ::SkinManager& skins = ::SkinManager::Instance();
    int n = 0;
    if (CharacterSkinGroup) {
        for (Corvane::User::Skin& skin : CharacterSkinGroup->Skins) {
            // A skin without a template has nothing to show, so it gets no page and takes no
            // index.
            if (!skin.Obj || skin.Obj->GetSkinTemplate().empty()) continue;
            // The carousel leaves out the award skins the rank skin bar lists; an unlock condition's asset is
            // named as its skin.
            if (!skin.IsDefault() && RankSkinManager::IsInstantiated() &&
                RankSkinManager::Instance().CheckRemoveSkin(skin.Name))
                continue;
            if (!SkinSelectButtonTemplate || !SkinSelectorBase) break;
            engine::GameObject& page = engine::Instantiate(SkinSelectButtonTemplate, SkinSelectorBase.Get());
            page.SetActive(true);
            if (auto* rect = dynamic_cast<engine::RectTransform*>(&page.transform())) {
                // Pages are placed by their centres: with a page width of 400 they sit at 200, 600
                // and 1000. The count n advances only for skins that are kept, so skipped ones
                // leave no gap.
                rect->SetAnchoredPosition({oldPageWidth * (static_cast<float>(n) + 0.5f), 0});
            }
            Model* model = SkinData::Instantiate(skin.Obj->GetSkinTemplate(), &page.transform());
            if (model) {
                model->transform().SetLocalPosition(PageModelPosition);
                model->transform().SetLocalEulerAngles(PageModelRotation);
                model->transform().SetLocalScale(engine::Vector3(PageModelScale));
                model->ShadowCastingModeOff();
                // The colour follows the page's place in the list; the entry being worn is
                // recoloured after the loop.
                model->SetColor(skins.GetColorByIndex(n));
            }
            skinDataList.push_back(MakeEntry(skin, model, &page));
            ++n;
        }
    }
    // Index 0 stands when the worn skin has no page, for instance because the filter above left it
    // out.
    currentIndex = 0;
    for (size_t i = 0; i < skinDataList.size(); ++i) {
        if (skinDataList[i].skin == selected) currentIndex = static_cast<int>(i);
    }
    if (ColorSelectButtonTemplate && ColorSelectorBase) {
        for (const engine::Color& color : skins.Colors) {
            engine::GameObject& object = engine::Instantiate(ColorSelectButtonTemplate, ColorSelectorBase.Get());
            object.SetActive(true);
            if (auto* button = object.GetComponent<EffectButton>()) {
                button->SetColor(color);
                // The colour is copied into the handler, so each swatch keeps its own.
                button->onClick.AddListener([this, color] { ChangeColor(color); });
            }
        }
    }
    if (scrollSnap) {
        PlaceContent(static_cast<int>(skinDataList.size()), oldPageWidth);
        scrollSnap->InitPages(static_cast<int>(skinDataList.size()), 0);
        // The handler ids are kept so that SettingNewUI can detach the carousel from the scroll
        // view they share.
        oldDragHandler = scrollSnap->OnStartDrag.AddListener([this] { OldDragStarted(); });
        oldSnapHandler = scrollSnap->OnFinishSnap.AddListener([this](int page) { OldSnapFinished(page); });
    }
    if (SkinUIData* entry = CurrentSkinUIData(); entry && TakesColor(*entry) && entry->skinUiInstance) {
        // The result goes back onto the model, so the page in view and selectedColor start out the
        // same.
        selectedColor = skins.GetSelectedColor(entry->skinUiInstance->GetColor());
        entry->skinUiInstance->SetColor(selectedColor);
    }
    const SkinUIData* entry = CurrentSkinUIData();
    SetActive(ColorSelectorBase.Get(), entry && TakesColor(*entry));
    isInit = true;
}

// Builds the grid once, whether or not the carousel was built before it. The flag is set first
// because UpdateSkinViewer, called near the end, branches on it to set up the use button.
void SkinUI::SettingNewUI() {
    if (isNewInit) return;
    isNewInit = true;
    // The carousel's scroll handlers would read page numbers as entries: the grid's pages are tiers.
    if (scrollSnap) {
        scrollSnap->OnStartDrag.RemoveListener(oldDragHandler);
        scrollSnap->OnFinishSnap.RemoveListener(oldSnapHandler);
    }
    // Cleared so that no stale id is left once the carousel's handlers are gone.
    oldDragHandler = 0;
    oldSnapHandler = 0;
    // The old containers are hidden before the references move to the new ones; after the swap
    // these names reach the grid's objects, and shared code such as Select works on them
    // unchanged.
    SetActive(SkinSelectorBase.Get(), false);
    SetActive(ColorSelectorBase.Get(), false);
    SkinSelectorBase = SkinSelectorBaseNew;
    ColorSelectorBase = ColorSelectorBaseNew;
    if (scrollSnap && SkinSelectorBaseNew) scrollSnap->content = SkinSelectorBaseNew;
    SetActive(SkinSelectorBase.Get(), true);
    SetActive(ColorSelectorBase.Get(), true);
    SetActive(BackButton.Get(), true);
    SetActive(skinSelectedButton.Get(), true);
    SetActive(NewSkinListBase.Get(), true);
    SetActive(previewStage.Get(), true);
    // The carousel's entries must go before the grid adds its own, or the tile indices and entry
    // indices would not match.
    skinDataList.clear();
    NewSelectSkins.clear();
    ColorSelectButtons.clear();

    // Does nothing if the carousel has already subscribed, so a state change is not handled twice.
    Subscribe();
    if (BackButton) BackButton->onClick.AddListener([this] { OnClickBackButton(); });
    if (wrap) wrap->SetLocalScale({1, ClosedScaleY, 1});
    SetActive(screen.Get(), false);

    Catalogue& catalogue = Catalogue::Instance();
    CharacterSkinGroup = SkinManagerExtensions::GetCharacterSkinGroup(catalogue);
    Corvane::User::Skin* selected = catalogue.GetSelectedSkin(SkinManagerExtensions::CharacterSkinPart());
    SetActive(SelectSkinButton.Get(), false);
    SetActive(CancelButton.Get(), false);
    SetActive(achievementGauge.Get(), false);
    SetActive(achievementGaugeNew.Get(), false);
    SetActive(textAchievementPage.Get(), false);
    SetActive(skinSelectedButton.Get(), false);
    SetActive(newIcon.Get(), false);
    if (skinSelectedButton) skinSelectedButton->Init(*this);
    if (SelectSkinButton) SelectSkinButton->transform().SetLocalScale(engine::Vector3(0));
    if (backPanelImage) {
        // Only the opacity changes; the authored colour is read back and kept.
        engine::Color c = backPanelImage->color();
        c.a = BackPanelOpacity;
        backPanelImage->SetColor(c);
    }

    ::SkinManager& skins = ::SkinManager::Instance();
    int pages = 0;
    int tier = 0;
    int slot = 0;  // the tile's place on its page
    int n = 0;
    auto place = [this](engine::GameObject& tile, int page, int at) {
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&tile.transform())) {
            // Slots run left to right, then down. With three columns, slot 4 is column 1, row 1,
            // and each page shifts the result right by a page width.
            const float column = static_cast<float>(at % tileColumns);
            const float row = static_cast<float>(at / tileColumns);
            rect->SetAnchoredPosition({firstTileAt.x + pageWidth * static_cast<float>(page) + column * tileCell.x,
                                       firstTileAt.y - row * tileCell.y});
        }
    };
    if (CharacterSkinGroup && NewSelectSkinTemplate && SkinSelectorBase) {
        for (Corvane::User::Skin& skin : CharacterSkinGroup->Skins) {
            if (!skin.Obj || skin.Obj->GetSkinTemplate().empty()) continue;
            // Integer division groups the sort order by hundreds: 205 and 230 are both tier 2. A
            // page opens whenever the tier differs from the previous skin's, so skins of one tier
            // must stand together in the group; a first skin of 105 differs from the starting 0
            // and opens page 0.
            const int skinTier = SkinExtensions::SortOrder(skin) / 100;
            if (skinTier != tier) {
                tier = skinTier;
                ++pages;
                slot = 0;
            }
            engine::GameObject& object = engine::Instantiate(NewSelectSkinTemplate, SkinSelectorBase.Get());
            object.SetActive(true);
            place(object, pages - 1, slot++);
            auto* tile = object.GetComponent<NewSelectSkin>();
            Model* model = SkinData::Instantiate(skin.Obj->GetSkinTemplate(), &object.transform());
            if (model) {
                model->SetupTransformSkinSelectButton();
                model->ShadowCastingModeOff();
                model->SetColor(skins.GetColorByIndex(n));
                if (tile && tile->unLockedButton && tile->unLockedButton->Cap) {
                    // Under the cap, the model is hidden along with the tile's caps when the tile
                    // scrolls out of the window.
                    model->transform().SetParent(&tile->unLockedButton->Cap->transform(), false);
                }
            }
            // Stored before the tile is set up, because Init and SetSkinModel look the entry up by
            // index and would otherwise find nothing.
            skinDataList.push_back(MakeEntry(skin, model, &object));
            if (tile) {
                // Index comes before Init, which copies it into the locked button's tap handler
                // and uses it to ask whether the skin is unlocked.
                tile->Index = n;
                tile->skinName = skin.Name;
                tile->Init();
                tile->SetSkinModel(skin.Obj->GetSkinTemplate(), n);
                tile->SetNewIcon(skin.IsNew());
                // The tile's place in this list has to equal its Index, since currentIndex is used
                // for both lists.
                NewSelectSkins.emplace_back(tile);
            }
            ++n;
        }
        // Empty cells after the last tier.
        for (int i = 0; i < SpacerTileCount; ++i) {
            // Spacers carry on from the last used slot of the final page. They get no entry and
            // stay out of NewSelectSkins, so no index leads to them, and their tile component is
            // disabled.
            engine::GameObject& spacer = engine::Instantiate(NewSelectSkinTemplate, SkinSelectorBase.Get());
            place(spacer, pages > 0 ? pages - 1 : 0, slot++);
            if (engine::Transform* buttons = spacer.transform().Find("Buttons")) buttons->gameObject().SetActive(false);
            if (auto* tile = spacer.GetComponent<NewSelectSkin>()) tile->SetEnabled(false);
            spacer.SetActive(true);
        }
    }
    // Tiers, not skins, are counted here: this is the number of pages the scroll view gets below.
    pageCount = pages;
    currentIndex = 0;
    for (size_t i = 0; i < skinDataList.size(); ++i) {
        if (skinDataList[i].skin == selected) currentIndex = static_cast<int>(i);
    }
    if (ColorSelectButtonTemplateNew && ColorSelectorBase) {
        for (const engine::Color& color : skins.Colors) {
            engine::GameObject& object = engine::Instantiate(ColorSelectButtonTemplateNew, ColorSelectorBase.Get());
            object.SetActive(true);
            if (auto* button = object.GetComponent<EffectButton>()) {
                button->SetColorNew(color);
                button->onClick.AddListener([this, color] { ChangeColorWithSelected(color); });
            }
            if (auto* swatch = object.GetComponent<ColorSelectButton>()) {
                swatch->Init(color);
                ColorSelectButtons.emplace_back(swatch);
            }
        }
    }
    if (scrollSnap) {
        PlaceContent(pageCount, pageWidth);
        scrollSnap->InitPages(pageCount, 0);
        // In the grid a snap changes the page but not the entry on display, so currentIndex is
        // left alone, unlike in OldSnapFinished.
        scrollSnap->OnFinishSnap.AddListener([this](int page) {
            pageIndex = page;
            UpdatePageState();
        });
        scrollSnap->OnStartDrag.AddListener([this] { UpdatePageState(); });
    }
    if (SkinUIData* entry = CurrentSkinUIData(); entry && TakesColor(*entry) && entry->skinUiInstance) {
        // Settled before the UpdateSkinViewer call below, which reads the colour from this model
        // or from selectedColor.
        selectedColor = skins.GetSelectedColor(entry->skinUiInstance->GetColor());
        entry->skinUiInstance->SetColor(selectedColor);
    }
    const SkinUIData* entry = CurrentSkinUIData();
    SetActive(ColorSelectorBase.Get(), entry && TakesColor(*entry));
    if (rewardCoinButton) {
        if (auto* button = rewardCoinButton->gameObject().GetComponent<EffectButton>()) {
            button->onClick.AddListener([this] { OnClickRewardCoinButton(); });
        }
    }
    if (RandamSkinButton) {
        if (auto* button = RandamSkinButton->gameObject().GetComponent<EffectButton>()) {
            button->onClick.AddListener([this] { OnClickRandamSkinButton(); });
        }
    }
    SetActive(TapGuardWindow.Get(), false);
    // Needs the entries, tiles, swatches and currentIndex in place, as it draws the preview, marks
    // the swatch and refreshes the tile states.
    UpdateSkinViewer(currentIndex);
    RefreshCoinButtons();
    SetSkinPageUnLock();
    SetText(textDebug.Get(), "");
}

void SkinUI::UpdateSkinUIFromStatus() {
    // Counted afresh on each call. The grid returns right after this, so the value stays false
    // there.
    hasUnusedSkin = false;
    if (isNewInit) return;  // the grid keeps its marks on its tiles
    const bool showLocked = SettingManager::IsInstantiated() && SettingManager::Instance().ShowLockedSkins();
    for (SkinUIData& entry : skinDataList) {
        if (!entry.achievement) {
            SetActive(entry.newSkinIcon.Get(), false);
            continue;
        }
        if (entry.skinUiInstance) {
            // A locked skin's model is moved to the hidden position, not switched off, unless the
            // settings ask for locked skins to be shown. Entries without an achievement are passed
            // over earlier and keep their place.
            const bool shown = entry.achievement->IsAchieved() || showLocked;
            entry.skinUiInstance->transform().SetLocalPosition(shown ? PageModelShownPosition : PageModelHiddenPosition);
        }
        const bool isNew = entry.skin && entry.skin->IsNew();
        SetActive(entry.newSkinIcon.Get(), isNew);
        hasUnusedSkin = hasUnusedSkin || isNew;
    }
}

SkinUIData* SkinUI::GetSkinFromAchievement(const Corvane::User::AchievementSystem::Achievement& achievement) {
    for (SkinUIData& entry : skinDataList) {
        if (entry.achievement && entry.achievement->Key() == achievement.Key()) return &entry;
    }
    return nullptr;
}

// Matches the name of the skin's data asset, not SkinName. The rank award lookup relies on this,
// so award names have to equal asset names; the first match wins.
SkinUIData* SkinUI::GetSkinFromAchievement(const std::string& name) {
    for (SkinUIData& entry : skinDataList) {
        if (entry.skinData && entry.skinData->name() == name) return &entry;
    }
    return nullptr;
}

void SkinUI::Open() {
    if (!isNewInit) {
        if (!isInit) SettingOldUI();
        SetActive(screen.Get(), true);
        UpdateSkinUIFromStatus();
        // The carousel opens on the current entry with no scroll time, while the grid below starts
        // at its first page whichever entry is current.
        if (scrollSnap) scrollSnap->SetPagePosition(currentIndex, 0);
        if (wrap) engine::tween::ScaleY(*wrap, 1, OpenSeconds).SetEase(engine::Ease::OutBack);
        if (const SkinUIData* entry = CurrentSkinUIData(); entry && achievementGauge) {
            SetActive(achievementGauge.Get(), entry->achievement != nullptr);
            if (entry->achievement) {
                achievementGauge->UpdateStatus(*entry);
                achievementGauge->SetGaugeActive(IsLocked(*entry));
                achievementGauge->SetDescriptionActive(IsLocked(*entry));
            }
        }
        return;
    }
    if (TitleUI::IsInstantiated()) TitleUI::Instance().gameObject().SetActive(false);
    // A preview left from the last visit is shown again. Otherwise the model already standing in
    // the viewer is remembered as titleSkin, so that later taps can hide it or recolour it.
    if (SkinModel) {
        SkinModel->gameObject().SetActive(true);
    } else {
        titleSkin = FirstLiveModel(SkinViewer.Get());
    }
    SetActive(screen.Get(), true);
    UpdateSkinUIFromStatus();
    if (scrollSnap) scrollSnap->SetPagePosition(0, 0);
    // Set before UpdatePageState, which takes the price, the button's visibility and the rank hint
    // from it.
    pageIndex = 0;
    UpdatePageState();
    UpdateSkinListViewAll();
    if (wrap) engine::tween::ScaleY(*wrap, 1, OpenSeconds).SetEase(engine::Ease::OutBack);
    SetActive(achievementGauge.Get(), false);
    SetActive(achievementGaugeNew.Get(), false);
    if (scrollSnap) scrollSnap->OnEndDrag();
    // Refreshes the page state once more after a short wait; the reference guards against the
    // screen being destroyed in the meantime.
    engine::tween::DelayedCall(PageStateRefreshSeconds, [ref = engine::Ref<SkinUI>(this)] {
        if (ref) ref->UpdatePageState();
    }, true);
}

void SkinUI::Close() {
    // With nothing to animate, the screen is hidden at once and the steps in the completion
    // handler below do not run.
    if (!wrap) {
        SetActive(screen.Get(), false);
        return;
    }
    // Captured now, so the completion handler acts for the layout that was open when closing
    // began, even if the grid is built during the animation.
    const bool newLayout = isNewInit;
    engine::tween::ScaleY(*wrap, ClosedScaleY, OpenSeconds)
        .SetEase(engine::Ease::InBack)
        .OnComplete([ref = engine::Ref<SkinUI>(this), newLayout] {
            if (!ref) return;
            // The screen stays active until the shrink has ended, otherwise the animation would
            // not be seen. For the grid, the title returns in the same step, since Open had hidden
            // it.
            SetActive(ref->screen.Get(), false);
            if (!newLayout) return;
            if (LightingController::IsInstantiated()) {
                LightingController::Instance().ChangeLighting(static_cast<int>(LightingController::LightTime::Day));
            }
            ref->pageIndex = 0;
            if (TitleUI::IsInstantiated()) {
                TitleUI::Instance().gameObject().SetActive(true);
                TitleUI::Instance().ResetTitleLogo();
            }
        });
}

// Makes the page that came to rest the current entry. The gauge shows for an entry with an
// achievement, and its bar only while that is unachieved; the swatches and the select button need
// an unlocked skin.
void SkinUI::OldSnapFinished(int index) {
    if (index < 0 || index >= static_cast<int>(skinDataList.size())) return;
    const SkinUIData& entry = skinDataList[static_cast<size_t>(index)];
    const bool locked = IsLocked(entry);
    SetActive(achievementGauge.Get(), entry.achievement != nullptr);
    if (achievementGauge && entry.achievement) {
        achievementGauge->UpdateStatus(entry);
        achievementGauge->SetGaugeActive(locked);
        achievementGauge->SetDescriptionActive(locked);
    }
    SetActive(ColorSelectorBase.Get(), !locked && TakesColor(entry));
    SetActive(SelectSkinButton.Get(), !locked);
    currentIndex = index;
    // Takes over the page's own colour, so selecting the skin straight away wears it as it looks
    // in the carousel.
    if (TakesColor(entry) && entry.skinUiInstance) selectedColor = entry.skinUiInstance->GetColor();
}

void SkinUI::OldDragStarted() {
    // Swatches and gauge describe the page being left; OldSnapFinished brings them back as the new
    // page needs.
    SetActive(ColorSelectorBase.Get(), false);
    SetActive(achievementGauge.Get(), false);
}

void SkinUI::ChangeColor(const engine::Color& c) {
    selectedColor = c;
    // The colour is painted on the page's own model, so it is still there when the player scrolls
    // away and back.
    if (SkinUIData* entry = CurrentSkinUIData(); entry && entry->skinUiInstance) entry->skinUiInstance->SetColor(c);
    UpdateSkinUIFromStatus();
}

void SkinUI::OnClickSelectSkinButton() {
    // The two layouts differ here: in the grid this button only leaves, while in the carousel it
    // wears the current entry and then leaves.
    if (isNewInit) {
        // Leaving applies nothing: the worn skin comes back on the title.
        if (SkinModel) {
            // The preview is removed before the skin manager is initialised again, so the two
            // models do not stand in the viewer together.
            ClearViewer();
            ::SkinManager::Instance().Init();
        }
        S::Instance().ShiftTo(S::Title);
        return;
    }
    SkinUIData* entry = CurrentSkinUIData();
    if (entry && entry->skinData) {
        const std::string& templateName = entry->skinData->GetSkinTemplate();
        // A fresh model is handed over instead of the page's own, which stays in the carousel for
        // the next visit.
        if (Model* model = SkinData::Instantiate(templateName)) {
            ::SkinManager::Instance().ChangeSkin(*model, selectedColor);
            SnowballEventManager::SendEventChangeSkin(model->gameObject().name());
        }
        UpdateSkinUIFromStatus();
        ::SkinManager::Instance().SelectSkin(entry->skin, selectedColor);
    }
    S::Instance().ShiftTo(S::Title);
}

void SkinUI::OnClickCancelButton() {
    S::Instance().ShiftTo(S::Title);
}

void SkinUI::ClearViewer() {
    DestroyChildren(SkinViewer.Get());
    // Dropped together with the children, so later code sees that there is no preview and does not
    // touch a model being destroyed.
    SkinModel = nullptr;
}

// Returns null when the entry has no data, the viewer is unset or the template gives no model;
// callers then go on without a preview.
Model* SkinUI::MakePreview(const SkinUIData& entry) {
    if (!entry.skinData || !SkinViewer) return nullptr;
    Model* model = SkinData::Instantiate(entry.skinData->GetSkinTemplate(), SkinViewer.Get());
    if (!model) return nullptr;
    model->transform().SetLocalPosition(PreviewPosition);
    model->transform().SetLocalScale(engine::Vector3(1));
    model->ShadowCastingModeOff();
    return model;
}

void SkinUI::MarkColor(const engine::Color& c) {
    // Each swatch compares itself with the colour, so marking the new one also clears the old one.
    for (auto& button : ColorSelectButtons) {
        if (button) button->UpdateState(c);
    }
}

void SkinUI::OnClickNewSelectSkin(int index) {
    // The range is checked here because Select indexes the list directly.
    if (!Entry(index)) return;
    SetActive(skinSelectedButton.Get(), true);
    SetActive(achievementGaugeNew.Get(), false);
    // Lets the use button work again after a locked skin was previewed.
    isLockSkin = false;
    // With no preview yet, the model from the title is still standing in the viewer, so it is
    // hidden at once and not left to the clearing below.
    if (!SkinModel && titleSkin) {
        titleSkin->gameObject().SetName("test");
        titleSkin->gameObject().SetActive(false);
    }
    ClearViewer();
    Select(index);
}

void SkinUI::Select(int index) {
    // Set before the viewer is updated, because the tile refresh at its end asks which entry is
    // current.
    currentIndex = index;
    UpdateSkinViewer(index);
    SkinUIData& entry = skinDataList[static_cast<size_t>(index)];
    const bool unlocked = entry.skin && SkinExtensions::IsUnlock(*entry.skin);
    SetActive(ColorSelectorBase.Get(), unlocked && TakesColor(entry));
    // Read before the skin is marked as used below, so the icon tells what was true when the tile
    // was tapped.
    SetActive(newIcon.Get(), entry.skin && entry.skin->IsNew());
    if (entry.skin) {
        entry.skin->IsUsed = true;
        Catalogue::Instance().UseSkin(entry.skin);
    }
    if (NewSelectSkin* tile = CurrentNewSelectSkin()) tile->SetNewIcon(false);
}

void SkinUI::UpdateSkinViewer(int index) {
    const SkinUIData* entry = Entry(index);
    if (!entry) return;
    // Select may arrive here with the viewer already cleared, but the call after wearing a skin
    // and the one during setup share this path, so an old preview is removed wherever it exists.
    if (SkinModel) engine::Destroy(&SkinModel->gameObject());
    SkinModel = MakePreview(*entry);
    if (SkinModel && TakesColor(*entry)) {
        engine::Color color;
        if (LevelLayout()) {
            // A clear colour means none has been chosen yet, and the first palette colour stands
            // in. From then on the level layout carries one colour from skin to skin, while
            // otherwise each skin shows the colour of its own tile.
            if (selectedColor == engine::Color::Clear()) selectedColor = ::SkinManager::Instance().GetColorByIndex(0);
            color = selectedColor;
        } else {
            color = entry->skinUiInstance ? entry->skinUiInstance->GetColor() : selectedColor;
        }
        SkinModel->SetColor(color);
        MarkColor(color);
    }
    SetText(textAchievementPage.Get(), AchievementText(*entry));
    if (isNewInit) {
        SetActive(achievementGaugeNew.Get(), false);
        SetActive(skinSelectedButton.Get(), true);
        if (skinSelectedButton && entry->skinData) {
            // Worn is judged by template name alone, so a new colour on the worn skin does not
            // count here; ChangeColorWithSelected enables the button for that case.
            const bool worn = entry->skinData->GetSkinTemplate() == ::SkinManager::Instance().GetSelectedSkinName();
            if (worn) {
                skinSelectedButton->Disable();
            } else {
                skinSelectedButton->Enable();
            }
        }
    }
    UpdateSkinListViewAll();
}

// Previews a locked skin as a silhouette with its unlock hint. currentIndex stays on the last
// unlocked choice, so the marked tile does not move, and isLockSkin keeps the use button from
// wearing that other skin meanwhile.
void SkinUI::OnClickNewLockSkin(int index) {
    const SkinUIData* entry = Entry(index);
    if (!entry) return;
    if (titleSkin) titleSkin->gameObject().SetActive(false);
    ClearViewer();
    if (Model* silhouette = MakePreview(*entry)) {
        silhouette->SetupShadow();
        SkinModel = silhouette;
    }
    SetActive(ColorSelectorBase.Get(), false);
    SetText(textAchievementPage.Get(), AchievementText(*entry));
    SetActive(skinSelectedButton.Get(), false);
    // The gauge appears only when there is an achievement to measure; the unlock text above is set
    // either way and is empty without one.
    SetActive(achievementGaugeNew.Get(), entry->achievement != nullptr);
    if (achievementGaugeNew && entry->achievement) {
        const bool locked = !(entry->skin && SkinExtensions::IsUnlock(*entry->skin));
        achievementGaugeNew->UpdateStatus(*entry);
        achievementGaugeNew->SetGaugeActive(locked);
        achievementGaugeNew->SetDescriptionActive(locked);
    }
    isLockSkin = true;
}

void SkinUI::ChangeColorWithSelected(const engine::Color& c) {
    selectedColor = c;
    // Before any tile has been tapped there is no preview, so the model from the title becomes the
    // preview and is recoloured. Clearing titleSkin leaves a single owner of that role.
    if (!SkinModel && titleSkin) {
        SkinModel = titleSkin;
        titleSkin = nullptr;
    }
    if (SkinModel) SkinModel->SetColor(c);
    MarkColor(c);
    UpdateSkinUIFromStatus();
    // Enabled even for the worn skin, since wearing it again is how the new colour gets applied.
    if (skinSelectedButton) skinSelectedButton->Enable();
}

void SkinUI::OnClickSelectedButton() {
    SkinUIData* entry = CurrentSkinUIData();
    if (!entry || !entry->skinData || isLockSkin) return;
    // The colour has to be read before ClearViewer, which drops the preview it comes from.
    if (SkinModel) selectedColor = SkinModel->GetColor();
    const std::string& templateName = entry->skinData->GetSkinTemplate();
    SnowballEventManager::SendEventChangeSkin(templateName);
    ClearViewer();
    if (Model* model = SkinData::Instantiate(templateName)) ::SkinManager::Instance().ChangeSkin(*model, selectedColor);
    ::SkinManager::Instance().SelectSkin(entry->skin, selectedColor);
    if (skinSelectedButton) skinSelectedButton->Disable();
    // The viewer was emptied above, so the preview is built again, and the button state is worked
    // out anew from the skin now worn.
    UpdateSkinViewer(currentIndex);
}

int SkinUI::CurrentUnLockRandomCoin() const {
    const std::array<int, 4> prices = UnLockRandomCoin();
    // Prices exist for pages 0 to 3; a page beyond them costs 0, which keeps the random button
    // hidden.
    if (pageIndex < 0 || pageIndex >= static_cast<int>(prices.size())) return 0;
    return prices[static_cast<size_t>(pageIndex)];
}

// The order matters: the price must be set before UpdateState tests it, and the coin button must
// have settled its visibility before the random button picks its place beside it.
void SkinUI::RefreshCoinButtons() {
    if (RandamSkinButton) RandamSkinButton->UpdateCoin(CurrentUnLockRandomCoin());
    if (rewardCoinButton) rewardCoinButton->UpdateCoin();
    if (RandamSkinButton) RandamSkinButton->UpdateState();
}

void SkinUI::OnClickRewardCoinButton() {
    if (!rewardCoinButton || !rewardCoinButton->IsShowEnabled) return;
    // The advertisement may finish after the screen is gone, so the callback tests this reference
    // before it grants anything.
    engine::Ref<SkinUI> self(this);
    AdController::Instance().ShowRewardGetCoin(
        [self] {
            SkinUI* live = self.Get();
            if (!live || !live->rewardCoinButton) return;
            // The amount is read when the reward arrives, not when the button was tapped. A failed
            // advertisement goes to the empty handler and grants no coins.
            ScoreManager::Instance().AddCoinWithSave(live->rewardCoinButton->Coin);
            live->RefreshCoinButtons();
        },
        [](Corvane::Ads::AdManager::Error) {});
}

void SkinUI::OnClickRandamSkinButton() {
    const int price = CurrentUnLockRandomCoin();
    // A price of 0 is refused even though any balance covers it, so a page without a price unlocks
    // nothing.
    if (!ScoreManager::Instance().HasCoin(price) || price <= 0) return;
    SetActive(TapGuardWindow.Get(), true);
    ScoreManager::Instance().AddCoinWithSave(-price);
    if (NewSelectSkin* tile = CurrentNewSelectSkin()) tile->SetStateUnLock();
    // The guard only covers the unlock itself: left up it would hold the screen for good.
    SetActive(TapGuardWindow.Get(), false);
}

void SkinUI::UpdatePageState() {
    RefreshCoinButtons();
    SetSkinPageUnLock();
    SetText(textDebug.Get(), std::to_string(pageIndex));
}

void SkinUI::SetSkinPageUnLock() {
    if (!ScoreManager::IsInstantiated()) return;
    const ScoreManager& score = ScoreManager::Instance();
    // Page 1 asks for silver and page 2 for gold. On other pages, or once the rank is reached, the
    // line keeps the text it already has.
    if (pageIndex == 1 && !score.IsHigherRankSilver()) {
        SetText(textAchievementPage.Get(),
                LangLocalizer::Loc("skin.achieverank", LangLocalizer::Loc("common.rank.silver")));
    } else if (pageIndex == 2 && !score.IsHigherRankGoald()) {
        SetText(textAchievementPage.Get(), LangLocalizer::Loc("skin.achieverank", LangLocalizer::Loc("common.rank.gold")));
    }
}

void SkinUI::UpdateSkinListViewAll() {
    for (auto& tile : NewSelectSkins) {
        if (tile) tile->UpdateNewSelectSkinState();
    }
    // In the level layout the select button is hidden again after each refresh of the tiles.
    if (LevelLayout()) SetActive(SelectSkinButton.Get(), false);
}

void SkinUI::OnDestroy() {
    // The state handlers hold a plain pointer to this screen, so they have to be released before
    // it goes away.
    subscriptions.Dispose();
}
