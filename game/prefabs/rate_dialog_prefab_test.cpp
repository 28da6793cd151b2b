/*
 * Drives the dialog template through the rating manager: each test shows the question, taps at
 * screen points and checks what the manager then reports. The fixture registers the template for
 * the length of one test, so the manager can make the dialog by name.
 */
#include "game/prefabs/rate_dialog_prefab.h"

#include "services/rating/rate_test_support.h"

namespace {

using Corvane::Store::Rate::RateDialog;
using Corvane::Store::Rate::RateManager;
using State = RateManager::RateState;

class RateDialogPrefabTest : public Corvane::Store::Rate::testing::RateTest {
  protected:
    RateDialogPrefabTest() { RateDialogPrefab::Register(); }
    // The registry is static, so without this the template would stay registered for tests that
    // run later in the same process.
    ~RateDialogPrefabTest() override { engine::PrefabRegistry::Remove(RateDialogPrefab::TemplateName); }

    // The shipped settings name the shipped template.
    RateDialog& ShowAndWait() {
        EXPECT_TRUE(RateManager::Instance().ShowRateDialog());
        // The dialog must still be up after this time, as the next line dereferences it.
        Run(0.6f);
        return *RateManager::Instance().Dialog();
    }
};

TEST_F(RateDialogPrefabTest, TheShippedDialogShowsTheTitleOverFiveStarsAndAFifthStarOpensTheStore) {
    RateDialog& dialog = ShowAndWait();
    auto* title = dialog.transform().Find(RateDialog::TitlePath)->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(title->text(), "Like our game?");
    ASSERT_EQ(dialog.Stars().size(), 5u);
    // Stars are indexed from 0, so index 4 is the fifth star and gives a score of 5.
    ui.Tap(ScreenPoint(*dialog.Stars()[4]));
    EXPECT_EQ(RateManager::Instance().RateScore(), 5);
    EXPECT_EQ(OpenedUrls(), std::vector<std::string>{"market://details?id=io.tundrix.game"});
}

TEST_F(RateDialogPrefabTest, ATapOnThePanelBesideTheStarsKeepsTheQuestionAndATapOutsidePutsItOff) {
    RateDialog& dialog = ShowAndWait();
    const auto& panel = *dialog.transform().Find("Background/Dialog");
    // 60 units off the panel's centre is still on the panel but clear of the stars.
    ui.Tap(ScreenPoint(*panel.gameObject().GetComponent<engine::Image>()) + engine::Vector2(0, 60));
    ASSERT_NE(RateManager::Instance().Dialog(), nullptr);
    EXPECT_EQ(RateManager::Instance().CountToShow(), 0);
    ui.Tap({10, 10});
    EXPECT_EQ(RateManager::Instance().Dialog(), nullptr);
    EXPECT_EQ(RateManager::Instance().State(), State::Unrated);
    EXPECT_EQ(RateManager::Instance().CountToShow(), 1);
}

}  // namespace
