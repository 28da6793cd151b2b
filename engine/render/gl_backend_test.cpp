#include "engine/render/gl_backend.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/window/offscreen_test_support.h"

namespace engine {
namespace {

class GlBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::Reset();
        window = testing::OpenOffscreenWindow(kSize, kSize, &why);
        if (!window) {
            GTEST_SKIP() << "no offscreen OpenGL: " << why;
        }
        savedAmbient = RenderSettings::ambientLight;
    }
    void TearDown() override {
        RenderSettings::ambientLight = savedAmbient;
        Platform::Reset();
    }

    std::vector<uint8_t> Draw() {
        RenderSystem renderer(scene, window->backend());
        loop.AddSystem(renderer);
        loop.Frame(1.0f / 60);
        loop.RemoveSystem(renderer);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(window->backend().ReadPixels(rgba, w, h));
        EXPECT_EQ(w, kSize);
        EXPECT_EQ(h, kSize);
        return rgba;
    }

    static constexpr int kSize = 64;
    std::string why;
    std::unique_ptr<Window> window;
    Scene scene;
    Loop loop{scene};
    Color savedAmbient;
};

TEST_F(GlBackendTest, ALitSphereMatchesItsGoldenImage) {
    RenderSettings::ambientLight = Color(0.15f, 0.15f, 0.2f);
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.transform().SetPosition({0, 0, -3});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 30;
    camera.backgroundColor = Color(0.1f, 0.12f, 0.2f, 1);
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({40, -30, 0});
    sun.AddComponent<Light>().color = Color(1, 0.95f, 0.9f);
    CreateMeshObject("Ball", Meshes::Sphere(0.5f, 32, 24), Material::Create(ShaderKind::Lit, Color(0.9f, 0.35f, 0.2f)));

    std::vector<uint8_t> rgba = Draw();
    // The side towards the light (up, right and towards the camera) is bright, the other side has only the
    // ambient light, the corners show the background.
    Color lit = testing::PixelAt(rgba, kSize, 38, 22);
    Color shade = testing::PixelAt(rgba, kSize, 24, 44);
    Color corner = testing::PixelAt(rgba, kSize, 1, 1);
    EXPECT_GT(lit.r, 0.6f);
    EXPECT_LT(shade.r, 0.35f);
    EXPECT_NEAR(corner.b, 0.2f, 0.02f);
    testing::ExpectMatchesGolden(rgba, kSize, kSize, __FILE__, "lit_sphere");
}

TEST_F(GlBackendTest, ALowerRenderingResolutionIsStretchedOverTheWindow) {
    Platform::Values().resolutionWidth = kSize / 2;
    Platform::Values().resolutionHeight = kSize / 2;
    window->PumpEvents();
    EXPECT_EQ(Platform::Values().screenWidth, kSize / 2);
    GameObject& cameraObject = GameObject::Create("Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = Color(0, 0, 1, 1);
    camera.rect = Rect(0, 0, 0.5f, 1);  // the left half only; the right stays black
    std::vector<uint8_t> rgba = Draw();
    EXPECT_NEAR(testing::PixelAt(rgba, kSize, 8, 32).b, 1, 0.02f);
    EXPECT_NEAR(testing::PixelAt(rgba, kSize, 56, 32).b, 0, 0.02f);
}

TEST_F(GlBackendTest, ARenderTextureHoldsWhatItsCameraSaw) {
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.transform().SetPosition({0, 0, -3});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = Color(0, 1, 0, 1);
    camera.targetTexture = std::make_shared<RenderTexture>(16, 8);
    CreateMeshObject("Box", Meshes::Box(), Material::Create(ShaderKind::Unlit, Color(1, 0, 0)));

    Draw();
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(window->backend().ReadPixels(*camera.targetTexture, rgba));
    Color centre = testing::PixelAt(rgba, 16, 8, 4);
    Color edge = testing::PixelAt(rgba, 16, 0, 0);
    EXPECT_NEAR(centre.r, 1, 0.01f);
    EXPECT_NEAR(edge.g, 1, 0.01f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(GlBackendTest, ASkyboxShowsTheFaceTheCameraLooksAtBehindTheScene) {
    GameObject& cameraObject = GameObject::Create("Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 60;
    camera.clearFlags = CameraClearFlags::Skybox;
    camera.backgroundColor = Color(0, 0, 0, 1);
    camera.skybox = std::make_shared<Skybox>();
    // Each face a colour of its own, painted from the directions the face shows: the front one (+z) is red.
    for (int f = 0; f < Skybox::kFaceCount; ++f) {
        auto material = Material::Create(ShaderKind::Unlit);
        material->mainTexture = Texture2D::Painted(8, 8, [f](Texture2D& t) {
            const Vector3 d = Skybox::Direction(f, 0.5f, 0.5f);
            t.SetPixel(0, 0, Color(d.z > 0.9f ? 1.0f : 0.0f, d.y > 0.9f ? 1.0f : 0.0f, 0.5f, 1));
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    t.SetPixel(x, y, t.GetPixel(0, 0));
        });
        camera.skybox->faces[static_cast<size_t>(f)] = material;
    }
    // A green box in front hides the sky in the middle of the lower half.
    GameObject& box = CreateMeshObject("Box", Meshes::Box(), Material::Create(ShaderKind::Unlit, Color(0, 1, 0)));
    box.transform().SetPosition({0, -1, 4});

    std::vector<uint8_t> rgba = Draw();
    const Color sky = testing::PixelAt(rgba, kSize, 32, 8);
    EXPECT_GT(sky.r, 0.9f) << "the front face";
    EXPECT_NEAR(sky.b, 0.5f, 0.05f);
    const Color front = testing::PixelAt(rgba, kSize, 32, 48);
    EXPECT_GT(front.g, 0.9f) << "the box stands before the sky";
    EXPECT_LT(front.r, 0.1f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(GlBackendTest, EachMaterialIsShadedWithItsOwnLightAndTexture) {
    RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f);
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.transform().SetPosition({0, 0, -3});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 1;
    camera.backgroundColor = Color(0, 0, 0, 1);
    // The sun shines along the view, straight onto the faces the camera sees: ambient 0.2 plus 0.5 of light.
    GameObject& sun = GameObject::Create("Sun");
    sun.AddComponent<Light>().color = Color(0.5f, 0.5f, 0.5f);
    auto texture = std::make_shared<Texture2D>(2, 2, Color(0.5f, 1, 1, 1));
    const struct {
        ShaderKind kind;
        bool textured;
        Color expected;
    } cases[] = {
        {ShaderKind::Unlit, false, {0.8f, 0.6f, 0.4f, 1}},
        {ShaderKind::Unlit, true, {0.4f, 0.6f, 0.4f, 1}},
        {ShaderKind::Lit, false, {0.56f, 0.42f, 0.28f, 1}},
        {ShaderKind::Lit, true, {0.28f, 0.42f, 0.28f, 1}},
    };
    for (const auto& c : cases) {
        auto material = Material::Create(c.kind, Color(0.8f, 0.6f, 0.4f));
        if (c.textured) {
            material->mainTexture = texture;
        }
        GameObject& box = CreateMeshObject("Box", Meshes::Box(), material);
        const Color seen = testing::PixelAt(Draw(), kSize, 32, 32);
        scene.DestroyImmediate(box);
        EXPECT_NEAR(seen.r, c.expected.r, 0.02f) << "kind " << static_cast<int>(c.kind) << " textured " << c.textured;
        EXPECT_NEAR(seen.g, c.expected.g, 0.02f) << "kind " << static_cast<int>(c.kind) << " textured " << c.textured;
        EXPECT_NEAR(seen.b, c.expected.b, 0.02f) << "kind " << static_cast<int>(c.kind) << " textured " << c.textured;
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(GlBackendTest, ATextureCameraShowsItsClearColourAfterItsSceneEmptiesAndAfterTheColourChanges) {
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.transform().SetPosition({0, 0, -3});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = Color(0, 1, 0, 1);
    camera.targetTexture = std::make_shared<RenderTexture>(16, 16);
    auto centre = [&] {
        Draw();
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(window->backend().ReadPixels(*camera.targetTexture, rgba));
        return testing::PixelAt(rgba, 16, 8, 8);
    };
    EXPECT_NEAR(centre().g, 1, 0.01f);
    EXPECT_NEAR(centre().g, 1, 0.01f) << "nothing drawn since the last clear";
    GameObject& box = CreateMeshObject("Box", Meshes::Box(), Material::Create(ShaderKind::Unlit, Color(1, 0, 0)));
    EXPECT_NEAR(centre().r, 1, 0.01f);
    scene.DestroyImmediate(box);
    EXPECT_NEAR(centre().g, 1, 0.01f) << "the box is gone";
    camera.backgroundColor = Color(0, 0, 1, 1);
    EXPECT_NEAR(centre().b, 1, 0.01f) << "a new colour";
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(GlBackendTest, APictureReplacedWholeFrameAfterFrameShowsEachNewPictureAndLaterRowChanges) {
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.transform().SetPosition({0, 0, -3});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 1;
    auto picture = std::make_shared<Texture2D>(4, 4, Color::Black());
    picture->filterMode = FilterMode::Point;
    auto material = Material::Create(ShaderKind::Unlit);
    material->mainTexture = picture;
    CreateMeshObject("Screen", Meshes::Box(), material);
    const auto paint = [&](int top, int bottom, Color c) {
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 4; ++x)
                picture->SetPixel(x, y, c);
    };
    // More pictures than the backend keeps storages for, so each storage is written again.
    const Color pictures[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
    for (const Color& c : pictures) {
        paint(0, 4, c);
        const Color seen = testing::PixelAt(Draw(), kSize, 32, 32);
        EXPECT_NEAR(seen.r, c.r, 0.01f);
        EXPECT_NEAR(seen.g, c.g, 0.01f);
        EXPECT_NEAR(seen.b, c.b, 0.01f);
    }
    // A change of some rows only lands on the picture shown last: the rest of it stays.
    paint(0, 2, Color::White());
    std::vector<uint8_t> rgba = Draw();
    int white = 0, cyan = 0;
    for (int y = 0; y < kSize; y += 4) {
        const Color seen = testing::PixelAt(rgba, kSize, 32, y);
        white += seen.r > 0.99f && seen.g > 0.99f && seen.b > 0.99f;
        cyan += seen.r < 0.01f && seen.g > 0.99f && seen.b > 0.99f;
    }
    EXPECT_GT(white, 0);
    EXPECT_GT(cyan, 0);
}

}  // namespace
}  // namespace engine
