#pragma once

// A small user-interface world for tests: a scene, its loop with the input and a headless renderer, a screen of a
// chosen size, an overlay canvas and an event system, and helpers to build elements and drive the pointer.

#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace engine::testing {

class InputFrame : public FrameSystem {
  public:
    void BeginFrame() override { Input::BeginFrame(); }
};

class UiWorld {
  public:
    explicit UiWorld(int screenWidth = 540, int screenHeight = 960) {
        Platform::Reset();
        Input::Reset();
        Platform::Values().screenWidth = screenWidth;
        Platform::Values().screenHeight = screenHeight;
        loop.AddSystem(input);
        loop.AddSystem(renderer);
    }
    ~UiWorld() {
        Input::Reset();
        Platform::Reset();
    }

    // A root canvas laid over the screen, scaled to a reference resolution when one is given.
    Canvas& MakeCanvas(const std::string& name, Vector2 reference = Vector2(0), int sortingOrder = 0) {
        GameObject& object = GameObject::Create<RectTransform>(name);
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.sortingOrder = sortingOrder;
        if (reference.x > 0) {
            auto& scaler = object.AddComponent<CanvasScaler>();
            scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
            scaler.referenceResolution = reference;
            scaler.matchWidthOrHeight = 0.5f;
        }
        return canvas;
    }

    static RectTransform& Element(const std::string& name, Transform& parent, Vector2 size,
                                  Vector2 position = Vector2(0)) {
        GameObject& object = GameObject::Create<RectTransform>(name, &parent);
        auto& rect = static_cast<RectTransform&>(object.transform());
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    static Image& MakeImage(const std::string& name, Transform& parent, Vector2 size, Vector2 position = Vector2(0)) {
        return Element(name, parent, size, position).gameObject().AddComponent<Image>();
    }

    // A button with an image, and a counter of its clicks.
    struct CountedButton {
        Button* button;
        int* clicks;
    };
    CountedButton MakeButton(const std::string& name, Transform& parent, Vector2 size, Vector2 position = Vector2(0)) {
        RectTransform& rect = Element(name, parent, size, position);
        rect.gameObject().AddComponent<Image>();
        Button& button = rect.gameObject().AddComponent<Button>();
        auto counter = std::make_shared<int>(0);
        counters.push_back(counter);
        button.onClick.AddListener([counter] { ++*counter; });
        return {&button, counter.get()};
    }

    EventSystem& MakeEventSystem(int dragThreshold = 10) { return EventSystem::Create(dragThreshold); }

    void Frame() { loop.Frame(1.0f / 60.0f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // A press and release at a screen point, a frame each.
    void Tap(Vector2 at) {
        Input::FeedPointerDown(at);
        Frame();
        Input::FeedPointerUp(at);
        Frame();
    }

    Scene scene;
    Loop loop{scene};
    InputSystem input;
    NullBackend backend;
    RenderSystem renderer{scene, backend};
    std::vector<std::shared_ptr<int>> counters;
};

// A screen like the game's: panels, a grid of buttons with icons and labels in a scroll view, gauges; `widgets`
// graphics in all (images) besides `texts` texts.
struct WidgetScreen {
    Canvas* canvas = nullptr;
    std::vector<Button*> buttons;
    std::vector<Text*> texts;
    std::vector<Image*> images;
    ScrollRect* scroll = nullptr;
};

inline WidgetScreen BuildWidgetScreen(UiWorld& world, int widgets = 100, int texts = 20) {
    WidgetScreen screen;
    screen.canvas = &world.MakeCanvas("Screen", {540, 960});
    Transform& root = screen.canvas->transform();
    int made = 0;
    auto image = [&](const std::string& name, Transform& parent, Vector2 size, const char* sprite) -> Image& {
        Image& i = UiWorld::MakeImage(name, parent, size);
        i.SetSprite(sprite);
        screen.images.push_back(&i);
        ++made;
        return i;
    };
    Image& back = image("Back", root, {0, 0}, "white");
    back.rectTransform()->Stretch();
    back.SetColor(Color(0.1f, 0.15f, 0.3f));
    Image& header = image("Header", root, {-40, 120}, "panel");
    header.SetType(Image::Type::Sliced);
    header.rectTransform()->SetAnchors({0, 1}, {1, 1});
    header.rectTransform()->SetPivot({0.5f, 1});
    header.rectTransform()->SetAnchoredPosition({0, -20});
    Image& gauge = image("Gauge", header.transform(), {300, 24}, "pill");
    gauge.SetType(Image::Type::Filled);
    gauge.SetFillMethod(Image::FillMethod::Horizontal);
    gauge.SetFillAmount(0.6f);
    Image& clock = image("Clock", header.transform(), {60, 60}, "circle");
    clock.SetType(Image::Type::Filled);
    clock.SetFillMethod(Image::FillMethod::Radial360);
    clock.SetFillAmount(0.3f);
    clock.rectTransform()->SetAnchoredPosition({200, 0});
    // The scroll view of buttons.
    Image& view = image("View", root, {-40, 700}, "frame");
    view.SetType(Image::Type::Sliced);
    view.rectTransform()->SetAnchors({0, 0.5f}, {1, 0.5f});
    view.rectTransform()->SetAnchoredPosition({0, -60});
    view.gameObject().AddComponent<RectMask2D>();
    screen.scroll = &view.gameObject().AddComponent<ScrollRect>();
    screen.scroll->horizontal = false;
    RectTransform& content = UiWorld::Element("Content", view.transform(), {0, 1400});
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    screen.scroll->content = &content;
    auto& grid = content.gameObject().AddComponent<GridLayoutGroup>();
    grid.SetCellSize({150, 120});
    grid.SetSpacing({10, 10});
    grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(3);
    grid.SetPadding({10, 10, 10, 10});
    content.gameObject().AddComponent<CanvasGroup>();
    const char* icons[] = {"star", "coin", "heart", "lock", "crown", "trophy"};
    int labels = 0;
    for (int i = 0; made + 2 <= widgets; ++i) {
        Image& face = image("Button" + std::to_string(i), content, {150, 120}, "rounded_rect");
        face.SetType(Image::Type::Sliced);
        Button& button = face.gameObject().AddComponent<Button>();
        screen.buttons.push_back(&button);
        Image& icon = image("Icon", face.transform(), {48, 48}, icons[i % 6]);
        icon.rectTransform()->SetAnchoredPosition({0, 16});
        icon.raycastTarget = false;
        if (labels < texts) {
            Text& label =
                UiWorld::Element("Label", face.transform(), {140, 30}, {0, -36}).gameObject().AddComponent<Text>();
            label.SetText(i % 3 == 0 ? "スキン " + std::to_string(i) : "Skin " + std::to_string(i));
            label.SetFontSize(20);
            label.SetAlignment(TextAnchor::MiddleCenter);
            label.raycastTarget = false;
            screen.texts.push_back(&label);
            ++labels;
        }
    }
    while (made < widgets) {
        image("Extra", root, {10, 10}, "dot");
    }
    for (; labels < texts; ++labels) {
        Text& t = UiWorld::Element("Note", root, {300, 30}).gameObject().AddComponent<Text>();
        t.SetText("Note " + std::to_string(labels));
        screen.texts.push_back(&t);
    }
    return screen;
}

}  // namespace engine::testing
