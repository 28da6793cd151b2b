// The skins as drawn: every skin of the catalogue wears a model of its own, and the default character seen from
// the match camera matches its golden image. The lineup of every model goes to $TUNDRIX_SCREENSHOT_DIR, else to a
// folder under the system's temporary folder, for a person to look at.
#include "game/prefabs/skin_prefabs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/resources/prefab_registry.h"
#include "engine/resources/resources.h"
#include "engine/window/offscreen_test_support.h"
#include "game/prefabs/battle_item_prefabs.h"
#include "game/prefabs/companion_prefabs.h"
#include "game/testing/screenshot_file.h"
#include "match/actors/model.h"

namespace {

// The match camera's pitch and field of view, and its distance from a body of scale 1 (metres).
constexpr float kMatchPitch = 48.0f;
constexpr float kMatchFieldOfView = 50.0f;
constexpr float kMatchDistance = 23.3f;

// The skin templates the catalogue's skins name, read from the catalogue asset itself.
std::map<std::string, std::string> CatalogueTemplates() {
    std::map<std::string, std::string> templates;
    auto catalogue = engine::Resources::Load("Settings/SkinManager");
    if (!catalogue)
        return templates;
    for (const auto& group : (*catalogue)["skinGroups"]) {
        for (const auto& skin : group["Skins"]) {
            const std::string path = skin["Obj"].get<std::string>();
            if (auto data = engine::Resources::Load(path))
                templates[path] = (*data)["SkinTemplate"].get<std::string>();
        }
    }
    return templates;
}

TEST(SkinPrefabsTest, EverySkinOfTheCatalogueWearsAModelOfItsOwn) {
    SkinPrefabs::Register();
    const auto templates = CatalogueTemplates();
    ASSERT_GE(templates.size(), 39u);
    std::set<std::string> seen;
    for (const auto& [skin, model] : templates) {
        EXPECT_TRUE(seen.insert(model).second) << skin << " shares the model " << model;
        EXPECT_NE(engine::PrefabRegistry::Find(model), nullptr) << skin << " names no model";
    }
}

TEST(SkinPrefabsTest, EveryModelHasItsOwnShapeAndKeepsItsFeetOnTheOrigin) {
    engine::Scene scene;
    std::set<size_t> shapes;
    for (const SkinPrefabs::Skin& skin : SkinPrefabs::All()) {
        engine::GameObject& object = engine::Instantiate(skin.prefab);
        const engine::Mesh* mesh = object.GetComponent<engine::MeshRenderer>()->mesh();
        ASSERT_NE(mesh, nullptr) << skin.name;
        // Two models count as the same shape when they have as many vertices and the same bounds.
        const engine::Bounds& b = mesh->bounds();
        const size_t shape = mesh->vertices.size() * 1000003u + static_cast<size_t>(b.size().x * 997) +
                             static_cast<size_t>(b.size().y * 9973) * 31u + static_cast<size_t>(b.size().z * 99991);
        EXPECT_TRUE(shapes.insert(shape).second) << skin.name << " looks like another model";
        EXPECT_NEAR(b.min().y, 0.0f, 0.02f) << skin.name << " floats or sinks";
        EXPECT_GT(b.size().y, 1.1f) << skin.name << " is too small to read in a match";
        EXPECT_LT(b.size().y, 2.0f) << skin.name;
        EXPECT_EQ(object.GetComponent<Model>()->trailAnchors.size(), 2u) << skin.name;
    }
}

TEST(CrownTest, TheCrownIsLightEnoughToBeDrawnTwiceAFrame) {
    // The picture and the glow's mask both draw it over the winner: a crown made to the characters' detail doubled
    // the triangles of the match frame it shows in.
    constexpr int kTriangleBudget = 2000;
    engine::Scene scene;
    const engine::Mesh* mesh = CompanionPrefabs::Crown(nullptr).GetComponent<engine::MeshRenderer>()->mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_LE(mesh->TriangleCount(), kTriangleBudget);
    EXPECT_EQ(mesh->subMeshCount(), 2) << "the gold, and the gems and velvet";
}

class SkinDrawingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Platform::Reset();
        savedAmbient = engine::RenderSettings::ambientLight;
    }
    void TearDown() override {
        engine::RenderSettings::ambientLight = savedAmbient;
        engine::Platform::Reset();
    }

    bool Open(int width, int height) {
        window = engine::testing::OpenOffscreenWindow(width, height, &why);
        return window != nullptr;
    }

    void Light() {
        engine::RenderSettings::ambientLight = engine::Color(0.45f, 0.48f, 0.55f, 1);
        auto& sun = engine::GameObject::Create("Sun");
        sun.transform().SetEulerAngles({50, 30, 0});
        sun.AddComponent<engine::Light>().color = engine::Color(1.0f, 0.98f, 0.92f, 1);
    }

    std::vector<uint8_t> Draw(int& w, int& h) {
        engine::RenderSystem renderer(scene, window->backend());
        loop.AddSystem(renderer);
        loop.Frame(1.0f / 60);
        loop.RemoveSystem(renderer);
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(window->backend().ReadPixels(rgba, w, h));
        return rgba;
    }

    std::string why;
    std::unique_ptr<engine::Window> window;
    engine::Scene scene;
    engine::Loop loop{scene};
    engine::Color savedAmbient;
};

TEST_F(SkinDrawingTest, TheDefaultCharacterFromTheMatchCameraMatchesItsGoldenImage) {
    constexpr int kSize = 64;
    if (!Open(kSize, kSize))
        GTEST_SKIP() << "no offscreen OpenGL: " << why;
    Light();
    auto& cameraObject = engine::GameObject::Create("Camera");
    const engine::Vector3 back = engine::math::Euler(kMatchPitch, 0, 0) * engine::Vector3(0, 0, -1);
    // Close enough that the character fills the small image; seen at the match camera's angle.
    cameraObject.transform().SetPosition(engine::Vector3(0, 0.65f, 0) + back * 4.0f);
    cameraObject.transform().SetEulerAngles({kMatchPitch, 0, 0});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = kMatchFieldOfView * 0.5f;
    camera.backgroundColor = engine::Color(0.55f, 0.75f, 0.95f, 1);
    // Turned towards the camera, as a character running at the human is seen.
    engine::Instantiate(SkinPrefabs::All().front().prefab).transform().SetEulerAngles({0, 160, 0});

    int w = 0, h = 0;
    std::vector<uint8_t> rgba = Draw(w, h);
    ASSERT_EQ(w, kSize);
    // The snowman's white head stands out against the sky behind it, and the coal eyes are dark on it.
    EXPECT_GT(engine::testing::PixelAt(rgba, kSize, 32, 18).r, 0.75f);
    EXPECT_LT(engine::testing::PixelAt(rgba, kSize, 2, 2).r, 0.65f);
    engine::testing::ExpectMatchesGolden(rgba, w, h, __FILE__, "default_character");
}

TEST_F(SkinDrawingTest, TheWinnersCrownAndAShieldReadFromTheMatchCamera) {
    constexpr int kSize = 96;
    if (!Open(kSize, kSize))
        GTEST_SKIP() << "no offscreen OpenGL: " << why;
    Light();
    auto& cameraObject = engine::GameObject::Create("Camera");
    const engine::Vector3 back = engine::math::Euler(kMatchPitch, 0, 0) * engine::Vector3(0, 0, -1);
    cameraObject.transform().SetPosition(engine::Vector3(0, 0.9f, 0) + back * 7.0f);
    cameraObject.transform().SetEulerAngles({kMatchPitch, 0, 0});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = kMatchFieldOfView * 0.5f;
    camera.backgroundColor = engine::Color(0.55f, 0.75f, 0.95f, 1);
    engine::GameObject& body = engine::Instantiate(SkinPrefabs::All().front().prefab);
    body.transform().SetEulerAngles({0, 160, 0});
    engine::GameObject& crown = CompanionPrefabs::Crown(nullptr);
    crown.transform().SetPosition({0, 1.27f, 0});  // where it rides over the head
    crown.transform().SetEulerAngles({0, 20, 0});
    // The shield as its item leaves it, turned so that one part faces the camera and two stand to the sides.
    engine::GameObject& shield = BattleItemPrefabs::Shield(&body.transform());
    shield.transform().SetLocalScale(engine::Vector3(0.8f));
    shield.transform().SetEulerAngles({0, 180, 0});
    loop.Frame(1.0f / 60);  // the crown hides itself until a win, the shield turns its parts apart
    crown.SetActive(true);

    int w = 0, h = 0;
    std::vector<uint8_t> rgba = Draw(w, h);
    ASSERT_EQ(w, kSize);
    // The crown's gold over the head, and the blue face of the shield in front with its white emblem.
    const engine::Color gold = engine::testing::PixelAt(rgba, kSize, kSize / 2, kSize * 34 / 96);
    EXPECT_GT(gold.r, 0.8f);
    EXPECT_GT(gold.r, gold.b + 0.3f);
    const engine::Color face = engine::testing::PixelAt(rgba, kSize, kSize * 44 / 96, kSize * 77 / 96);
    EXPECT_GT(face.b, face.r + 0.3f);
    const engine::Color emblem = engine::testing::PixelAt(rgba, kSize, kSize * 44 / 96, kSize * 80 / 96);
    EXPECT_GT(emblem.r, 0.8f);
    engine::testing::ExpectMatchesGolden(rgba, w, h, __FILE__, "crown_and_shield");
}

TEST_F(SkinDrawingTest, TheLineupOfEveryModelIsDrawnForAPersonToLookAt) {
    const auto& skins = SkinPrefabs::All();
    constexpr int kColumns = 7;
    const int rows = (static_cast<int>(skins.size()) + kColumns - 1) / kColumns;
    constexpr float kSpacing = 1.6f;  // metres between two models
    if (!Open(kColumns * 110, rows * 130))
        GTEST_SKIP() << "no offscreen OpenGL: " << why;
    Light();
    for (size_t i = 0; i < skins.size(); ++i) {
        engine::GameObject& model = engine::Instantiate(skins[i].prefab);
        const float x = (static_cast<float>(i % kColumns) - (kColumns - 1) * 0.5f) * kSpacing;
        const float z = -(static_cast<float>(i / kColumns) - (static_cast<float>(rows) - 1) * 0.5f) * kSpacing * 1.2f;
        model.transform().SetPosition({x, 0, z});
        model.transform().SetEulerAngles({0, 20, 0});  // facing the camera, turned a little
    }
    auto& cameraObject = engine::GameObject::Create("Camera");
    cameraObject.transform().SetPosition({0, 14, 15});
    cameraObject.transform().SetEulerAngles({40, 180, 0});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = 36;
    camera.backgroundColor = engine::Color(0.55f, 0.75f, 0.95f, 1);

    int w = 0, h = 0;
    std::vector<uint8_t> rgba = Draw(w, h);
    std::string error;
    EXPECT_TRUE(screenshot_file::Save("skin-lineup.png", rgba, w, h,
                                      std::filesystem::temp_directory_path() / "tundrix-screens", &error))
        << error;
    // The models cover a good part of the picture: none of them came out empty.
    int covered = 0;
    for (size_t p = 0; p + 3 < rgba.size(); p += 4)
        covered += std::abs(rgba[p + 2] - 242) > 12 ? 1 : 0;
    EXPECT_GT(covered, w * h / 10);
}

}  // namespace
