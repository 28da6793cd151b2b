#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/gpu_slot.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
// Clamp stretches the edge pixels; Repeat tiles the image (and the backend samples it with mipmaps).
enum class TextureWrapMode { Clamp, Repeat };

// An image the renderer samples: pixels made on the CPU, or a render target.
class Texture {
  public:
    Texture(int width, int height) : w(width), h(height) {}
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return w; }
    int height() const { return h; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    uint64_t version() const { return changeVersion; }

    mutable GpuSlot gpu;

  protected:
    int w;
    int h;
    uint64_t changeVersion = 1;
};

// RGBA pixels in memory, row 0 at the top; the backend uploads the rows changed since its last upload. The memory
// is filled when the pixels are first read or written, so a texture nothing draws (a headless run's atlas) costs
// nothing.
class Texture2D : public Texture {
  public:
    Texture2D(int width, int height, Color fill = Color::Clear());

    using Painter = std::function<void(Texture2D&)>;
    // A texture whose pixels are painted the first time anything reads or writes them (a backend uploading it):
    // a run that never draws never pays for the picture.
    static std::shared_ptr<Texture2D> Painted(int width, int height, Painter painter);
    // Whether the pixels exist yet (always, unless a painter still waits).
    bool IsPainted() const { return !painter; }

    uint8_t* Pixels() { return Storage(); }
    const uint8_t* Pixels() const { return Storage(); }
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    // Marks rows [top, top + count) as changed.
    void MarkRowsChanged(int top, int count);
    void MarkAllChanged() { MarkRowsChanged(0, h); }
    // The changed rows not yet uploaded; an empty range when none.
    int ChangedTop() const { return changedTop; }
    int ChangedBottom() const { return changedBottom; }
    // Called by a backend once it has uploaded the changed rows.
    void ClearChanged() const {
        changedTop = h;
        changedBottom = 0;
    }

  private:
    struct Unpainted {};
    Texture2D(int width, int height, Unpainted) : Texture(width, height), fillRgba(0) {}
    uint8_t* Storage() const {
        if (painter) EnsurePainted();
        return pixels.empty() ? Fill() : pixels.data();
    }
    uint8_t* Fill() const;
    void EnsurePainted() const;

    uint32_t fillRgba;
    mutable std::vector<uint8_t> pixels;
    mutable Painter painter;
    mutable int changedTop = 0;
    mutable int changedBottom = 0;
};

// A texture a camera draws into; shown on screen through a raw image or a material.
class RenderTexture : public Texture {
  public:
    RenderTexture(int width, int height, int depthBits = 24) : Texture(width, height), depth(depthBits) {}
    int depthBits() const { return depth; }
    void Resize(int width, int height);

  private:
    int depth;
};

}  // namespace engine
