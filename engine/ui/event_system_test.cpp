#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_test_support.h"

namespace engine {
namespace {

using testing::UiWorld;

// Writes down the pointer events an element receives.
class EventRecorder : public Component,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
  public:
    std::vector<std::string>* log = nullptr;
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }

  private:
    void Note(const char* what) { log->push_back(gameObject().name() + " " + what); }
};

// A 540x960 screen, one unit a pixel; elements are placed from the screen's centre (270, 480).
class HitTestTest : public ::testing::Test {
  protected:
    UiWorld world;
    Canvas& canvas = world.MakeCanvas("Canvas");
    Transform& root = canvas.transform();
    EventSystem& events = world.MakeEventSystem();
    const Vector2 centre{270, 480};
};

TEST_F(HitTestTest, TheTopmostInteractableElementGetsTheClick) {
    auto below = world.MakeButton("Below", root, {200, 200});
    auto above = world.MakeButton("Above", root, {100, 100}, {50, 0});
    world.Tap(centre + Vector2(80, 0));  // both lie there; the later sibling is drawn on top
    EXPECT_EQ(*above.clicks, 1);
    EXPECT_EQ(*below.clicks, 0);
    world.Tap(centre + Vector2(-80, 0));  // only the lower one
    EXPECT_EQ(*below.clicks, 1);
    // A disabled button still takes the hit, and nothing is clicked.
    above.button->SetInteractable(false);
    world.Tap(centre + Vector2(80, 0));
    EXPECT_EQ(*above.clicks, 1);
    EXPECT_EQ(*below.clicks, 1);
}

TEST_F(HitTestTest, AButtonScaledToNothingTakesNoHits) {
    auto below = world.MakeButton("Below", root, {200, 200});
    auto hidden = world.MakeButton("Hidden", root, {200, 200});
    hidden.button->transform().SetLocalScale({0, 0, 0});
    world.Tap(centre);
    EXPECT_EQ(*hidden.clicks, 0);
    EXPECT_EQ(*below.clicks, 1);
}

TEST_F(HitTestTest, ABlockingCanvasGroupStopsTheClickAndANonBlockingOneLetsItThrough) {
    auto button = world.MakeButton("Button", root, {200, 200});
    RectTransform& blind = UiWorld::Element("Blind", root, {0, 0});
    blind.Stretch();
    blind.gameObject().AddComponent<Image>().SetColor(Color(0, 0, 0, 0.5f));
    auto& group = blind.gameObject().AddComponent<CanvasGroup>();
    world.Tap(centre);
    EXPECT_EQ(*button.clicks, 0);
    group.blocksRaycasts = false;
    world.Tap(centre);
    EXPECT_EQ(*button.clicks, 1);
    // A group that is not interactable switches off the controls under it.
    auto& buttonGroup = button.button->gameObject().AddComponent<CanvasGroup>();
    buttonGroup.interactable = false;
    world.Tap(centre);
    EXPECT_EQ(*button.clicks, 1);
}

TEST_F(HitTestTest, AHigherSortingOrderCanvasIsOnTopWhateverItsPlaceInTheHierarchy) {
    Canvas& popup = world.MakeCanvas("Popup", Vector2(0), 5);
    auto onPopup = world.MakeButton("OnPopup", popup.transform(), {100, 100});
    auto onBase = world.MakeButton("OnBase", root, {100, 100});
    world.Tap(centre);
    EXPECT_EQ(*onPopup.clicks, 1);
    popup.sortingOrder = -1;
    world.Tap(centre);
    EXPECT_EQ(*onBase.clicks, 1);
    // A canvas inside another sorts with it, unless it overrides the sorting.
    GameObject& nestedObject = GameObject::Create<RectTransform>("Nested", &root);
    static_cast<RectTransform&>(nestedObject.transform()).Stretch();
    Canvas& nested = nestedObject.AddComponent<Canvas>();
    nested.sortingOrder = -10;
    auto inNested = world.MakeButton("InNested", nestedObject.transform(), {100, 100});
    world.Tap(centre);
    EXPECT_EQ(*inNested.clicks, 1);  // the last drawn of the base canvas
    nested.overrideSorting = true;
    world.Tap(centre);
    EXPECT_EQ(*onBase.clicks, 2);
}

TEST_F(HitTestTest, CanvasesOfEqualSortingOrderStackInHierarchyOrderHoweverTheyWereShown) {
    Canvas& first = world.MakeCanvas("First");
    auto onFirst = world.MakeButton("OnFirst", first.transform(), {100, 100});
    Canvas& second = world.MakeCanvas("Second");
    auto onSecond = world.MakeButton("OnSecond", second.transform(), {100, 100});
    world.Tap(centre);
    EXPECT_EQ(*onSecond.clicks, 1);
    // Hidden and shown again, the first canvas still lies below the second.
    first.gameObject().SetActive(false);
    world.Frame();
    first.gameObject().SetActive(true);
    world.Tap(centre);
    EXPECT_EQ(*onSecond.clicks, 2);
    EXPECT_EQ(*onFirst.clicks, 0);
    first.transform().SetAsLastSibling();
    world.Tap(centre);
    EXPECT_EQ(*onFirst.clicks, 1);
}

TEST_F(HitTestTest, AMaskTakesHitsOnlyInsideIt) {
    RectTransform& viewport = UiWorld::Element("Viewport", root, {100, 100});
    viewport.gameObject().AddComponent<RectMask2D>();
    auto inside = world.MakeButton("Inside", viewport, {300, 100});
    world.Tap(centre + Vector2(100, 0));  // on the button, outside the mask
    EXPECT_EQ(*inside.clicks, 0);
    world.Tap(centre + Vector2(40, 0));
    EXPECT_EQ(*inside.clicks, 1);
}

TEST_F(HitTestTest, PressingAndSlidingOffGivesUpAndExitButNoClick) {
    std::vector<std::string> log;
    RectTransform& rect = UiWorld::Element("Pad", root, {100, 100});
    rect.gameObject().AddComponent<Image>();
    rect.gameObject().AddComponent<EventRecorder>().log = &log;
    Input::FeedPointerDown(centre);
    world.Frame();
    Input::FeedPointerMove(centre + Vector2(200, 0));
    world.Frame();
    Input::FeedPointerUp(centre + Vector2(200, 0));
    world.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"Pad enter", "Pad down", "Pad exit", "Pad up"}));
    log.clear();
    world.Tap(centre);
    EXPECT_EQ(log, (std::vector<std::string>{"Pad enter", "Pad down", "Pad up", "Pad click", "Pad exit"}));
}

TEST_F(HitTestTest, AChildWithoutHandlersPassesTheEventToItsParent) {
    std::vector<std::string> log;
    RectTransform& rect = UiWorld::Element("Card", root, {200, 200});
    rect.gameObject().AddComponent<EventRecorder>().log = &log;
    UiWorld::MakeImage("Face", rect, {100, 100});
    world.Tap(centre);
    EXPECT_EQ(log, (std::vector<std::string>{"Card enter", "Card down", "Card up", "Card click", "Card exit"}));
}

class ScrollTest : public HitTestTest {
  protected:
    void SetUp() override {
        RectTransform& view = UiWorld::Element("View", root, {200, 200});
        view.gameObject().AddComponent<Image>();
        view.gameObject().AddComponent<RectMask2D>();
        scroll = &view.gameObject().AddComponent<ScrollRect>();
        scroll->vertical = false;
        content = &UiWorld::Element("Content", view, {1000, 200});
        content->SetAnchors({0, 0.5f}, {0, 0.5f});
        content->SetPivot({0, 0.5f});
        content->SetAnchoredPosition({0, 0});  // its left edge on the view's left edge
        scroll->content = content;
        button = world.MakeButton("Item", *content, {100, 100}, {50, 0});
        button.button->GetComponent<RectTransform>()->SetAnchors({0, 0.5f}, {0, 0.5f});
    }
    void Drag(Vector2 from, Vector2 to, int steps) {
        Input::FeedPointerDown(from);
        world.Frame();
        for (int i = 1; i <= steps; ++i) {
            Input::FeedPointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            world.Frame();
        }
        Input::FeedPointerUp(to);
        world.Frame();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    UiWorld::CountedButton button{};
};

TEST_F(ScrollTest, AMovePastTheDragThresholdScrollsInsteadOfClicking) {
    const Vector2 onItem = centre + Vector2(-50, 0);
    Drag(onItem, onItem + Vector2(-6, 0), 2);  // under the 10 pixel threshold: a click
    EXPECT_EQ(*button.clicks, 1);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3);
    Drag(onItem, onItem + Vector2(-150, 0), 10);
    EXPECT_EQ(*button.clicks, 1);
    EXPECT_LT(content->anchoredPosition().x, -100);
}

TEST_F(ScrollTest, ContentKeepsTheDragVelocityThenSlowsAndStaysWithinItsEdges) {
    Drag(centre, centre + Vector2(-180, 0), 6);  // 30 pixels a frame: 1800 a second
    const float released = content->anchoredPosition().x;
    const float speed = scroll->velocity().x;
    EXPECT_LT(speed, -1000);
    world.Frames(30);
    EXPECT_LT(content->anchoredPosition().x, released - 100);  // it glided on
    EXPECT_GT(scroll->velocity().x, speed);                    // and slowed
    world.Frames(300);
    EXPECT_EQ(scroll->velocity().x, 0);
    // Elastic: it settles with the content's right edge on the view's right edge at the most.
    EXPECT_GE(content->anchoredPosition().x, -800 - 0.5f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), -content->anchoredPosition().x / 800, 1e-3);
}

TEST_F(HitTestTest, ATextFieldTakesTypedTextUntilReturnOrAPressElsewhere) {
    RectTransform& box = UiWorld::Element("Name", root, {300, 60});
    box.gameObject().AddComponent<Image>();
    InputField& field = box.gameObject().AddComponent<InputField>();
    RectTransform& label = UiWorld::Element("Text", box, {0, 0});
    label.Stretch();
    field.textComponent = &label.gameObject().AddComponent<Text>();
    field.characterLimit = 5;
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

    Input::FeedText("ignored");  // not focused yet
    world.Frame();
    world.Tap(centre);
    ASSERT_TRUE(field.isFocused());
    Input::FeedText("<b>Yuki");
    world.Frame();
    EXPECT_EQ(field.text(), "<b>Yu");  // cut to five characters, markup kept as typed
    EXPECT_FALSE(field.textComponent->supportRichText());
    Input::FeedBackspace();
    world.Frame();
    Input::FeedText("雪");
    world.Frame();
    EXPECT_EQ(field.text(), "<b>Y雪");
    Input::FeedReturn();
    world.Frame();
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"<b>Y雪"}));
    world.Tap(centre);
    EXPECT_TRUE(field.isFocused());
    world.Tap({10, 10});  // elsewhere
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended.size(), 2u);
}

}  // namespace
}  // namespace engine
