#include "game/prefabs/consent_dialog_prefab.h"

#include <gtest/gtest.h>

#include "engine/resources/prefab_registry.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/ui_test_support.h"
#include "framework/storage/test_storage.h"
#include "match/flow/lang_localizer.h"
#include "services/consent/consent_dialog.h"
#include "services/consent/consent_manager.h"

namespace {

using Corvane::Consent::ConsentDialog;

class ConsentDialogPrefabTest : public ::testing::Test {
  protected:
    ConsentDialogPrefabTest() {
        LangLocalizer::ResetForTests();
        ConsentDialogPrefab::Register();
    }
    ~ConsentDialogPrefabTest() override {
        engine::PrefabRegistry::Remove(Corvane::Consent::ConsentManager::DefaultDialogTemplate);
        LangLocalizer::ResetForTests();
    }

    ConsentDialog& Shown() {
        ConsentDialog& dialog = ConsentDialog::Create(Corvane::Consent::ConsentManager::DefaultDialogTemplate);
        dialog.ShowBackgrond(0);
        dialog.ShowDialog(0);
        ui.Frame();
        return dialog;
    }
    static std::string TextAt(ConsentDialog& dialog, const char* path) {
        return dialog.transform().Find(path)->gameObject().GetComponent<engine::Text>()->text();
    }

    Corvane::Storages::TestStorage storage;
    engine::testing::UiWorld ui;
};

TEST_F(ConsentDialogPrefabTest, TheShippedDialogExplainsItselfInThePlayersLanguageAndFollowsAChange) {
    struct Case {
        int language;
        const char* title;
        const char* privacyPolicy;
        const char* accept;
    };
    const Case cases[] = {
        {LangLocalizer::English, "Your Privacy", "Privacy Policy", "Accept"},
        {LangLocalizer::Japanese, "プライバシーについて", "プライバシーポリシー", "同意する"},
        {LangLocalizer::ChineseSimplified, "隐私说明", "隐私政策", "同意"},
    };
    ConsentDialog& dialog = Shown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LangLocalizer::SetLangByUser(c.language);
        EXPECT_EQ(TextAt(dialog, "Dialog/Title"), c.title);
        EXPECT_EQ(TextAt(dialog, "Dialog/PrivacyPolicy Button/Text"), c.privacyPolicy);
        EXPECT_EQ(TextAt(dialog, "Dialog/Accept Button/Text"), c.accept);
        EXPECT_FALSE(TextAt(dialog, "Dialog/Explanation").empty());
    }
    ASSERT_NE(dialog.PrivacyPolicyButton(), nullptr);
    ASSERT_NE(dialog.AcceptButton(), nullptr);
}

TEST_F(ConsentDialogPrefabTest, TheBackgroundCoversTheWholeScreenAndDimsIt) {
    ConsentDialog& dialog = Shown();
    auto& background = static_cast<engine::RectTransform&>(dialog.Background()->transform());
    const auto corners = background.GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0, 1);
    EXPECT_NEAR(corners[0].y, 0, 1);
    EXPECT_NEAR(corners[2].x, 540, 1);
    EXPECT_NEAR(corners[2].y, 960, 1);
    EXPECT_TRUE(background.gameObject().activeInHierarchy());
    EXPECT_EQ(dialog.Background()->alpha, 1);
    const engine::Color shade = background.gameObject().GetComponent<engine::Image>()->color();
    EXPECT_LT(shade.r + shade.g + shade.b, 0.1f);
    EXPECT_GT(shade.a, 0.4f);
    EXPECT_LT(shade.a, 0.9f) << "the screen stays visible under the dimming";
}

}  // namespace
