#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"

// An authoring tool, never run by the game: renders the six faces of a sky cube from its object's position and
// writes each as a JPEG file with a grey copy ("_wb") into the sky texture folder of the data directory.
class GenerateSkybox : public engine::Component {
  public:
    static constexpr int FaceCount = 6;
    static constexpr int FaceSize = 512;  // pixels
    static constexpr int DepthBits = 24;
    static constexpr float FaceFieldOfView = 90;  // degrees
    static constexpr float FaceNearClip = 0.01f;
    static constexpr int JpegQuality = 90;
    // Under the data directory.
    static constexpr const char* TextureFolder = "Textures/Skybox/";
    static const std::array<engine::Vector3, FaceCount> m_eulers;
    static const std::array<const char*, FaceCount> m_fileNames;

    // Renders a face camera into an image; false when it cannot (no picture-drawing backend).
    using FaceReader = std::function<bool(engine::Camera&, engine::Texture2D&)>;

    // Bakes the six faces with the reader and writes them, overwriting; then removes the face cameras.
    void Generate(const FaceReader& read);

    // Writes an image as a JPEG file at path. Without overwrite an existing file is kept (a warning); no image
    // is an error. The folder is made when missing.
    static bool SaveTextureAsJPG(const engine::Texture2D* tex, const std::string& path, bool overwrite);
    // Grey = 0.3 r + 0.59 g + 0.11 b, alpha kept.
    static std::unique_ptr<engine::Texture2D> MakeGrey(const engine::Texture2D& tex);
    static std::string FolderPath();

    std::array<engine::Camera*, FaceCount> m_cameras{};
    std::array<std::shared_ptr<engine::RenderTexture>, FaceCount> m_renderTex{};
};
