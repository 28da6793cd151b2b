#include "game/prefabs/consent_dialog_prefab.h"

#include "engine/resources/prefab_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "match/flow/lang_localizer.h"
#include "services/consent/consent_dialog.h"
#include "services/consent/consent_manager.h"

namespace ConsentDialogPrefab {
namespace {

using Lang = LangLocalizer::LangSet;

// The dialog's own texts, in the three languages of the text table.
const Lang kTitle{"Your Privacy", "プライバシーについて", "隐私说明"};
const Lang kExplanation{
    "We and our partners use your device's advertising identifier and your play data to show ads that suit you, to "
    "measure them and to improve the game. Please read our privacy policy, then tap Accept to play.",
    "当社とパートナーは、お客様に合った広告の表示とその効果測定、ゲームの改善のために、端末の広告識別子とプレイデータを"
    "利用します。プライバシーポリシーをお読みのうえ、「同意する」をタップしてプレイしてください。",
    "我们和合作伙伴会使用您设备的广告标识符和游戏数据，来展示适合您的广告、衡量广告效果并改进游戏。请阅读我们的隐私政策"
    "，"
    "然后点击“同意”开始游戏。"};
const Lang kPrivacyPolicy{"Privacy Policy", "プライバシーポリシー", "隐私政策"};
const Lang kAccept{"Accept", "同意する", "同意"};

// Above every screen and the rating prompt. The canvas scales against the consent dialog's reference resolutions
// by width, so a portrait phone sees an 800-unit-wide layout.
constexpr int kSortingOrder = 1000;
constexpr engine::Color kDimming{0, 0, 0, 0.6f};
constexpr engine::Color kPanelColor{0.96f, 0.97f, 1.0f, 1};
constexpr engine::Color kTextColor{0.15f, 0.2f, 0.35f, 1};
constexpr engine::Color kLinkColor{0.2f, 0.42f, 0.85f, 1};
constexpr engine::Color kAcceptColor{0.25f, 0.5f, 0.95f, 1};
constexpr engine::Color kAcceptTextColor{1, 1, 1, 1};
constexpr engine::Color kIndicatorColor{1, 1, 1, 0.9f};
const engine::Vector2 kPanelSize{720, 640};
const engine::Vector2 kTitleSize{640, 80};
const engine::Vector2 kTitlePosition{0, 240};
constexpr int kTitleFontSize = 44;
const engine::Vector2 kExplanationSize{640, 250};
const engine::Vector2 kExplanationPosition{0, 60};
constexpr int kExplanationFontSize = 28;
constexpr float kExplanationLineSpacing = 1.15f;
const engine::Vector2 kPrivacyPolicySize{400, 70};
const engine::Vector2 kPrivacyPolicyPosition{0, -120};
constexpr int kPrivacyPolicyFontSize = 30;
const engine::Vector2 kAcceptSize{400, 100};
const engine::Vector2 kAcceptPosition{0, -230};
constexpr int kAcceptFontSize = 38;
const engine::Vector2 kIndicatorSize{96, 96};
constexpr float kIndicatorFill = 0.75f;

engine::RectTransform& Element(const char* name, engine::Transform& parent, engine::Vector2 size,
                               engine::Vector2 position = engine::Vector2(0)) {
    auto& object = engine::GameObject::Create<engine::RectTransform>(name, &parent);
    auto& rect = static_cast<engine::RectTransform&>(object.transform());
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

engine::Text& Label(const char* name, engine::Transform& parent, engine::Vector2 size, engine::Vector2 position,
                    int fontSize, engine::Color color) {
    auto& text = Element(name, parent, size, position).gameObject().AddComponent<engine::Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetColor(color);
    text.raycastTarget = false;
    return text;
}

std::string InLanguage(const Lang& text) {
    switch (LangLocalizer::CurrentLanguage()) {
        case LangLocalizer::Japanese:
            return text.Japanese;
        case LangLocalizer::ChineseSimplified:
            return text.Chinese;
        default:
            return text.English;
    }
}

}  // namespace

engine::GameObject& ConsentDialog(engine::Transform* parent) {
    auto& root = engine::GameObject::Create<engine::RectTransform>(
        Corvane::Consent::ConsentManager::DefaultDialogTemplate, parent);
    root.AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;
    root.AddComponent<engine::CanvasScaler>().uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;

    auto& background = Element("Background", root.transform(), {0, 0});
    background.Stretch();
    auto& dim = background.gameObject().AddComponent<engine::Image>();
    dim.SetSprite("white");
    dim.SetColor(kDimming);
    background.gameObject().AddComponent<engine::CanvasGroup>();

    auto& panel = Element("Dialog", root.transform(), kPanelSize);
    auto& face = panel.gameObject().AddComponent<engine::Image>();
    face.SetSprite("rounded_rect");
    face.SetType(engine::Image::Type::Sliced);
    face.SetColor(kPanelColor);
    panel.gameObject().AddComponent<engine::CanvasGroup>();

    auto& title = Label("Title", panel, kTitleSize, kTitlePosition, kTitleFontSize, kTextColor);
    auto& explanation =
        Label("Explanation", panel, kExplanationSize, kExplanationPosition, kExplanationFontSize, kTextColor);
    explanation.SetLineSpacing(kExplanationLineSpacing);

    auto& link = Element("PrivacyPolicy Button", panel, kPrivacyPolicySize, kPrivacyPolicyPosition);
    link.gameObject().AddComponent<engine::Button>().transition = engine::Selectable::Transition::None;
    auto& linkLabel = Label("Text", link, kPrivacyPolicySize, {0, 0}, kPrivacyPolicyFontSize, kLinkColor);
    linkLabel.raycastTarget = true;  // the label is the button's face

    auto& accept = Element("Accept Button", panel, kAcceptSize, kAcceptPosition);
    auto& acceptFace = accept.gameObject().AddComponent<engine::Image>();
    acceptFace.SetSprite("pill");
    acceptFace.SetType(engine::Image::Type::Sliced);
    acceptFace.SetColor(kAcceptColor);
    accept.gameObject().AddComponent<engine::Button>();
    auto& acceptLabel = Label("Text", accept, kAcceptSize, {0, 0}, kAcceptFontSize, kAcceptTextColor);

    auto& indicator = Element("Indicator", root.transform(), kIndicatorSize);
    auto& spinner = indicator.gameObject().AddComponent<engine::Image>();
    spinner.SetSprite("ring");
    spinner.SetType(engine::Image::Type::Filled);
    spinner.SetFillMethod(engine::Image::FillMethod::Radial360);
    spinner.SetFillAmount(kIndicatorFill);  // a gap, so the turning shows
    spinner.SetColor(kIndicatorColor);

    engine::Ref<engine::Text> texts[] = {&title, &explanation, &linkLabel, &acceptLabel};
    const Lang* sets[] = {&kTitle, &kExplanation, &kPrivacyPolicy, &kAccept};
    LangLocalizer::AddActiveChangeListener(root, [texts, sets] {
        for (size_t i = 0; i < std::size(texts); ++i) {
            if (engine::Text* text = texts[i].Get())
                text->SetText(InLanguage(*sets[i]));
        }
    });

    root.AddComponent<Corvane::Consent::ConsentDialog>();
    return root;
}

void Register() {
    engine::PrefabRegistry::Register(Corvane::Consent::ConsentManager::DefaultDialogTemplate, ConsentDialog);
}

}  // namespace ConsentDialogPrefab
