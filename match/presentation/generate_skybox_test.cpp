#include "match/presentation/generate_skybox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/loop/loop.h"
#include "engine/storage/test_data_directory.h"

namespace {

class GenerateSkyboxTest : public ::testing::Test {
  protected:
    GenerateSkyboxTest() {
        previousSink = engine::Log::SetSink([this](engine::LogLevel, std::string_view m) { logs.emplace_back(m); });
    }
    ~GenerateSkyboxTest() override { engine::Log::SetSink(previousSink); }

    static bool IsJpeg(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        unsigned char head[2] = {};
        in.read(reinterpret_cast<char*>(head), 2);
        return head[0] == 0xFF && head[1] == 0xD8;
    }

    engine::TestDataDirectory directory;
    engine::Scene scene;
    engine::Loop loop{scene};
    engine::Log::Sink previousSink;
    std::vector<std::string> logs;
};

TEST_F(GenerateSkyboxTest, WritingKeepsAnExistingFileUnlessToldToOverwriteAndMakesTheFolder) {
    engine::Texture2D image(4, 4, engine::Color(1, 0, 0, 1));
    const std::string path = GenerateSkybox::FolderPath() + "face.jpg";
    EXPECT_TRUE(GenerateSkybox::SaveTextureAsJPG(&image, path, false));  // the folder is made
    EXPECT_TRUE(IsJpeg(path));
    EXPECT_FALSE(GenerateSkybox::SaveTextureAsJPG(&image, path, false));
    EXPECT_TRUE(GenerateSkybox::SaveTextureAsJPG(&image, path, true));
    EXPECT_FALSE(GenerateSkybox::SaveTextureAsJPG(nullptr, path + "2", true));
    EXPECT_EQ(logs, (std::vector<std::string>{"GenerateSkybox::SaveTextureAsJPG:" + path + " is already exit.",
                                              "GenerateSkybox::SaveTextureAsJPG:tex is null."}));
}

TEST_F(GenerateSkyboxTest, TheGreyCopyWeighsRedGreenAndBlueAndKeepsAlpha) {
    engine::Texture2D image(3, 1);
    image.SetPixel(0, 0, engine::Color(1, 0, 0, 1));
    image.SetPixel(1, 0, engine::Color(0, 1, 0, 0.6f));
    image.SetPixel(2, 0, engine::Color(0, 0, 1, 1));
    auto grey = GenerateSkybox::MakeGrey(image);
    const float expected[] = {0.3f, 0.59f, 0.11f};
    for (int x = 0; x < 3; ++x) {
        const engine::Color c = grey->GetPixel(x, 0);
        EXPECT_NEAR(c.r, expected[x], 1.0f / 255);
        EXPECT_EQ(c.r, c.g);
        EXPECT_EQ(c.g, c.b);
    }
    EXPECT_NEAR(grey->GetPixel(1, 0).a, 0.6f, 1.0f / 255);
}

TEST_F(GenerateSkyboxTest, BakingRendersSixNinetyDegreeFacesWritesTwelveFilesAndRemovesTheCameras) {
    auto& baker = engine::GameObject::Create("Baker").AddComponent<GenerateSkybox>();
    baker.transform().SetPosition({1, 2, 3});
    std::vector<std::string> faces;
    baker.Generate([&](engine::Camera& camera, engine::Texture2D& image) {
        faces.push_back(camera.gameObject().name());
        EXPECT_EQ(camera.fieldOfView, 90);
        EXPECT_EQ(camera.nearClipPlane, 0.01f);
        EXPECT_EQ(camera.targetTexture->width(), 512);
        EXPECT_EQ(camera.targetTexture->depthBits(), 24);
        EXPECT_EQ(camera.transform().position(), engine::Vector3(1, 2, 3));
        image.SetPixel(0, 0, engine::Color::White());
        return true;
    });
    EXPECT_EQ(faces, (std::vector<std::string>{"skybox_front", "skybox_back", "skybox_left", "skybox_right",
                                               "skybox_top", "skybox_bottom"}));
    for (const std::string& face : faces) {
        EXPECT_TRUE(IsJpeg(GenerateSkybox::FolderPath() + face + ".jpg")) << face;
        EXPECT_TRUE(IsJpeg(GenerateSkybox::FolderPath() + face + "_wb.jpg")) << face;
    }
    loop.Frame(1.0f / 60);
    EXPECT_TRUE(scene.FindObjectsOfType<engine::Camera>().empty());
}

}  // namespace
