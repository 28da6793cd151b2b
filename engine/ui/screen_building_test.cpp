// A screen built the way the game builds its screens: an overlay canvas scaled to a reference layout, a sliced
// button with a label at the bottom, an event system; a press and release on the button clicks it.

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

TEST(ScreenBuildingTest, AScreenBuiltInCodeTakesAClickOnItsButton) {
    Platform::Reset();
    Platform::Values().screenWidth = 540;
    Platform::Values().screenHeight = 960;
    Scene scene;
    Loop loop(scene);
    InputSystem input;
    NullBackend backend;
    RenderSystem renderer(scene, backend);
    loop.AddSystem(input);
    loop.AddSystem(renderer);

    EventSystem::Create(10);
    RectTransform& screen = RectTransform::Create("TitleUI");
    Canvas& canvas = screen.gameObject().AddComponent<Canvas>();
    canvas.sortingOrder = 1;
    auto& scaler = screen.gameObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 1920};
    scaler.matchWidthOrHeight = 0.5f;

    RectTransform& start = RectTransform::Create("StartButton", &screen);
    start.SetAnchors({0.5f, 0}, {0.5f, 0});  // bottom centre
    start.SetPivot({0.5f, 0});
    start.SetSizeDelta({600, 180});
    start.SetAnchoredPosition({0, 200});
    Image& face = start.gameObject().AddComponent<Image>();
    face.SetSprite("rounded_rect");
    face.SetType(Image::Type::Sliced);
    face.SetColor(Color::FromBytes(255, 140, 40));
    Button& button = start.gameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&clicks] { ++clicks; });

    RectTransform& label = RectTransform::Create("Text", &start);
    label.Stretch();
    Text& text = label.gameObject().AddComponent<Text>();
    text.SetText("START");
    text.SetFontSize(72);
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.raycastTarget = false;

    loop.Frame(1.0f / 60);
    // The button spans x 120..420 and y 100..190 on the 540 x 960 screen (half the reference layout's pixels).
    Input::FeedPointerDown({300, 150});
    loop.Frame(1.0f / 60);
    Input::FeedPointerUp({300, 150});
    loop.Frame(1.0f / 60);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(renderer.stats().canvasDrawCalls, 1);
    Platform::Reset();
}

}  // namespace
}  // namespace engine
