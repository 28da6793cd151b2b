#include "match/presentation/generate_skybox.h"

#include <stb/stb_image_write.h>

#include <filesystem>
#include <system_error>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/storage/data_path.h"

const std::array<engine::Vector3, GenerateSkybox::FaceCount> GenerateSkybox::m_eulers = {
    engine::Vector3(0, 0, 0),   engine::Vector3(0, 180, 0), engine::Vector3(0, 90, 0),
    engine::Vector3(0, -90, 0), engine::Vector3(-90, 0, 0), engine::Vector3(90, 0, 0)};

const std::array<const char*, GenerateSkybox::FaceCount> GenerateSkybox::m_fileNames = {
    "skybox_front", "skybox_back", "skybox_left", "skybox_right", "skybox_top", "skybox_bottom"};

std::string GenerateSkybox::FolderPath() {
    return engine::DataDirectory::Path() + "/" + TextureFolder;
}

void GenerateSkybox::Generate(const FaceReader& read) {
    for (int i = 0; i < FaceCount; ++i) {
        auto& face = engine::GameObject::Create(m_fileNames[i], &transform());
        face.transform().SetPosition(transform().position());
        face.transform().SetLocalEulerAngles(m_eulers[i]);
        auto& camera = face.AddComponent<engine::Camera>();
        camera.nearClipPlane = FaceNearClip;
        camera.fieldOfView = FaceFieldOfView;
        m_renderTex[i] = std::make_shared<engine::RenderTexture>(FaceSize, FaceSize, DepthBits);
        camera.targetTexture = m_renderTex[i];
        m_cameras[i] = &camera;
    }
    for (int i = 0; i < FaceCount; ++i) {
        auto image = std::make_unique<engine::Texture2D>(FaceSize, FaceSize);
        const bool rendered = read && read(*m_cameras[i], *image);
        const engine::Texture2D* face = rendered ? image.get() : nullptr;
        const std::string path = FolderPath() + m_fileNames[i];
        SaveTextureAsJPG(face, path + ".jpg", true);
        SaveTextureAsJPG(face ? MakeGrey(*face).get() : nullptr, path + "_wb.jpg", true);
    }
    for (engine::Camera*& camera : m_cameras) {
        if (camera)
            engine::Destroy(&camera->gameObject());
        camera = nullptr;
    }
}

std::unique_ptr<engine::Texture2D> GenerateSkybox::MakeGrey(const engine::Texture2D& tex) {
    auto grey = std::make_unique<engine::Texture2D>(tex.width(), tex.height());
    for (int y = 0; y < tex.height(); ++y) {
        for (int x = 0; x < tex.width(); ++x) {
            const engine::Color c = tex.GetPixel(x, y);
            const float g = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            grey->SetPixel(x, y, engine::Color(g, g, g, c.a));
        }
    }
    return grey;
}

bool GenerateSkybox::SaveTextureAsJPG(const engine::Texture2D* tex, const std::string& path, bool overwrite) {
    std::error_code error;
    if (!overwrite && std::filesystem::exists(path, error)) {
        engine::Log::Warning("GenerateSkybox::SaveTextureAsJPG:" + path + " is already exit.");
        return false;
    }
    if (!tex) {
        engine::Log::Error("GenerateSkybox::SaveTextureAsJPG:tex is null.");
        return false;
    }
    if (const auto slash = path.rfind('/'); slash != std::string::npos) {
        std::filesystem::create_directories(path.substr(0, slash), error);
    }
    if (!stbi_write_jpg(path.c_str(), tex->width(), tex->height(), 4, tex->Pixels(), JpegQuality)) {
        engine::Log::Error("GenerateSkybox::SaveTextureAsJPG: cannot write " + path);
        return false;
    }
    return true;
}
