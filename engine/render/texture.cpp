#include "engine/render/texture.h"

#include <algorithm>

namespace engine {

Texture::~Texture() {
    gpu::Release(gpu);
}

Texture2D::Texture2D(int width, int height, Color fill) : Texture(width, height), fillRgba(fill.ToRgba8()) {
    changedTop = 0;
    changedBottom = height;
}

uint8_t* Texture2D::Fill() const {
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (bytes == 0) {
        return pixels.data();
    }
    pixels.resize(bytes);  // zeroed: a clear fill is done
    if (fillRgba != 0) {
        for (size_t i = 0; i < bytes; i += 4) {
            pixels[i] = static_cast<uint8_t>(fillRgba & 0xff);
            pixels[i + 1] = static_cast<uint8_t>((fillRgba >> 8) & 0xff);
            pixels[i + 2] = static_cast<uint8_t>((fillRgba >> 16) & 0xff);
            pixels[i + 3] = static_cast<uint8_t>((fillRgba >> 24) & 0xff);
        }
    }
    return pixels.data();
}

std::shared_ptr<Texture2D> Texture2D::Painted(int width, int height, Painter painter) {
    std::shared_ptr<Texture2D> texture(new Texture2D(width, height, Unpainted{}));
    texture->painter = std::move(painter);
    texture->changedTop = 0;
    texture->changedBottom = height;
    return texture;
}

void Texture2D::EnsurePainted() const {
    Painter paint = std::move(painter);
    painter = nullptr;
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    paint(*const_cast<Texture2D*>(this));
    changedTop = 0;
    changedBottom = h;
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w || y >= h) {
        return;
    }
    uint32_t packed = c.ToRgba8();
    uint8_t* p = Storage() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    p[0] = static_cast<uint8_t>(packed & 0xff);
    p[1] = static_cast<uint8_t>((packed >> 8) & 0xff);
    p[2] = static_cast<uint8_t>((packed >> 16) & 0xff);
    p[3] = static_cast<uint8_t>((packed >> 24) & 0xff);
    MarkRowsChanged(y, 1);
}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    const uint8_t* p = Storage() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture2D::MarkRowsChanged(int top, int count) {
    changedTop = std::min(changedTop, std::max(top, 0));
    changedBottom = std::max(changedBottom, std::min(top + count, h));
    ++changeVersion;
}

void RenderTexture::Resize(int width, int height) {
    if (width == w && height == h) {
        return;
    }
    w = width;
    h = height;
    ++changeVersion;
}

}  // namespace engine
