/*
 * Paints the game's textures and sky from arithmetic alone, with no image assets. Each tiling look
 * is a function of a position (u, v) across the tile, built on hashed lattice noise whose period
 * equals the tile's width in cells, so opposite edges meet. Make wraps such a function in a paint
 * callback, and the accessors at the end keep each result in a function-local static. The sky
 * takes another path: it colours view directions, not tile positions, and builds a new skybox on
 * every call.
 */
#include "game/prefabs/art_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace ArtTextures {
namespace {

using engine::Color;

// Texture sizes in pixels: small, since llvmpipe samples them on the CPU, and enough for the camera's distance.
constexpr int kSnowSize = 128;
constexpr int kFloorSize = 256;
constexpr int kIceSize = 128;
constexpr int kSeaSize = 256;
constexpr int kShadowSize = 64;
constexpr int kSkyFaceSize = 128;

constexpr Color kZenith{0.3f, 0.55f, 0.9f, 1};
constexpr Color kHorizon{0.82f, 0.9f, 0.98f, 1};
constexpr Color kSeaHaze{0.55f, 0.7f, 0.86f, 1};
constexpr Color kSunGlow{1.0f, 0.96f, 0.85f, 1};
constexpr Color kCloud{1.0f, 1.0f, 1.0f, 1};

constexpr Color kSnowWhite{0.98f, 0.99f, 1.0f, 1};
constexpr Color kSnowShade{0.78f, 0.85f, 0.96f, 1};
constexpr Color kFloorDrift{0.82f, 0.88f, 0.97f, 1};
constexpr Color kCrack{0.36f, 0.58f, 0.82f, 1};
constexpr Color kIceLight{0.78f, 0.92f, 1.0f, 1};
constexpr Color kIceDeep{0.45f, 0.7f, 0.92f, 1};
constexpr Color kWaterDark{0.8f, 0.86f, 0.92f, 1};
constexpr Color kWaterLight{1.0f, 1.0f, 1.0f, 1};

// Unsigned arithmetic makes overflow wrap in a defined way, for negative inputs too. The last
// shift folds the high bits into the low 16, the only ones Unit reads.
uint32_t Hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float Unit(uint32_t h) {
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// Expects t in [0, 1] and keeps it there. The slope is zero at both ends, so noise cells join
// without creases; 0.25 becomes about 0.156.
float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

using PixelFunction = Color (*)(float u, float v);

// The callback may run long after this returns, so it captures size and pixel by value. Sampling
// at pixel centres keeps u and v strictly between 0 and 1: at size 64 they run from 0.0078 to
// 0.9922.
std::shared_ptr<engine::Texture2D> Make(int size, PixelFunction pixel, bool tiled) {
    auto texture = engine::Texture2D::Painted(size, size, [size, pixel](engine::Texture2D& t) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
                t.SetPixel(x, y, pixel(u, v));
            }
        }
    });
    texture->wrapMode = tiled ? engine::TextureWrapMode::Repeat : engine::TextureWrapMode::Clamp;
    return texture;
}

// Distance to the nearest of a few crack lines through the tile (in tile units), for the cracked floor.
float CrackDistance(float u, float v) {
    struct Segment {
        float x0, y0, x1, y1;
    };
    static const Segment cracks[] = {
        {0.5f, 0.5f, 0.18f, 0.12f}, {0.5f, 0.5f, 0.9f, 0.28f},  {0.5f, 0.5f, 0.62f, 0.94f},
        {0.5f, 0.5f, 0.08f, 0.66f}, {0.18f, 0.12f, 0.06f, 0.3f}, {0.9f, 0.28f, 0.97f, 0.5f},
        {0.62f, 0.94f, 0.8f, 0.78f}, {0.08f, 0.66f, 0.3f, 0.86f},
    };
    float best = 1.0f;
    for (const Segment& s : cracks) {
        // A wobble along the line so that it reads as a crack, not a ruler stroke.
        const float wobble = (Noise(u * 16, v * 16, 16, 7) - 0.5f) * 0.03f;
        const float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
        // Projects the point onto the segment; the clamp makes points past an end measure to that
        // end. No segment may have zero length, or this divides by zero.
        const float t = std::clamp(((u - s.x0) * dx + (v - s.y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        const float ex = u - (s.x0 + t * dx), ey = v - (s.y0 + t * dy);
        // The wobble reaches 0.015 either way and can exceed the true distance, so abs keeps the
        // result from going negative.
        best = std::min(best, std::abs(std::sqrt(ex * ex + ey * ey) + wobble));
    }
    return best;
}

Color SnowPixel(float u, float v) {
    const float lumps = Fractal(u * 8, v * 8, 8, 4, 1);
    const float grain = Noise(u * 64, v * 64, 64, 2);
    // Stretches the contrast: lumps below about 0.19 are full shade and those above about 0.81
    // full white.
    Color c = Color::Lerp(kSnowShade, kSnowWhite, Smooth(std::clamp(lumps * 1.6f - 0.3f, 0.0f, 1.0f)));
    if (grain > 0.93f)
        c = Color(1, 1, 1, 1);  // a sparkle
    return c * (0.94f + grain * 0.06f);
}

Color FloorPixel(float u, float v) {
    const float drift = Fractal(u * 4, v * 4, 4, 4, 3);
    const float grain = Noise(u * 96, v * 96, 96, 4);
    // Wind ripples across the part.
    const float ripple = 0.5f + 0.5f * std::sin((u * 6 + v * 2 + drift * 1.5f) * 2 * engine::math::kPi);
    Color c = Color::Lerp(kFloorDrift, kSnowWhite, Smooth(std::clamp(drift * 1.4f - 0.2f, 0.0f, 1.0f)));
    c = c * (0.96f + ripple * 0.03f + grain * 0.03f);
    // The rim of each part is packed harder and a little darker, so that the seams between parts read.
    const float edge = std::min({u, v, 1 - u, 1 - v});
    if (edge < 0.03f)
        c = c * (0.82f + edge * 6.0f);
    c.a = 1;
    return c;
}

Color CrackedPixel(float u, float v) {
    Color c = FloorPixel(u, v);
    const float d = CrackDistance(u, v);
    if (d < 0.006f)
        return Color(kCrack.r, kCrack.g, kCrack.b, 1);
    if (d < 0.02f)
        return Color::Lerp(kCrack, c, (d - 0.006f) / 0.014f);
    return c;
}

Color IcePixel(float u, float v) {
    // Five bands per tile, each shifted by noise by up to 0.8 of a band. The 5 must stay whole for
    // the tile to repeat in v.
    const float bands = 0.5f + 0.5f * std::sin((v * 5 + Fractal(u * 4, v * 4, 4, 3, 5) * 0.8f) * 2 * engine::math::kPi);
    Color c = Color::Lerp(kIceDeep, kIceLight, bands * 0.7f + 0.15f);
    if (Noise(u * 40, v * 40, 40, 6) > 0.9f)
        c = Color::Lerp(c, Color(1, 1, 1, 1), 0.6f);  // a bubble
    c.a = 1;
    return c;
}

Color SeaPixel(float u, float v) {
    // Crossing swells plus fine ripples; the highest crests glint.
    const float swell = Fractal(u * 4, v * 4, 4, 3, 8);
    // Shifting u by the swell bends the ripples. The swell is itself periodic, so both edges shift
    // alike and still match.
    const float ripple = Fractal(u * 16 + swell * 2, v * 16, 16, 2, 9);
    const float h = swell * 0.6f + ripple * 0.4f;
    Color c = Color::Lerp(kWaterDark, kWaterLight, Smooth(std::clamp((h - 0.35f) * 2.2f, 0.0f, 1.0f)));
    c.a = 1;
    return c;
}

Color ShadowPixel(float u, float v) {
    const float dx = u - 0.5f, dy = v - 0.5f;
    const float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
    // Dark over most of the disc, fading only near its rim, so the part a body does not cover still shows.
    const float alpha = r >= 1.0f ? 0.0f : Smooth(std::clamp((1.0f - r) / 0.5f, 0.0f, 1.0f));
    // Only alpha varies; the white leaves the shade to the material's colour. Alpha is full up to
    // half the radius, 0.5 at three quarters and zero from the rim into the corners.
    return Color(1, 1, 1, alpha);
}

// Expects d and sun to be unit vectors. Both branches give kHorizon at d.y = 0, so no line shows
// there, and the early return keeps a negative base out of the fractional power below.
Color SkyPixel(const engine::Vector3& d, const engine::Vector3& sun) {
    if (d.y < 0)
        return Color::Lerp(kHorizon, kSeaHaze, std::min(-d.y * 6.0f, 1.0f));
    Color c = Color::Lerp(kHorizon, kZenith, std::pow(d.y, 0.6f));
    // Clouds on a flat layer overhead: thinner towards the horizon, where they are far.
    const float cx = d.x / (d.y + 0.15f), cz = d.z / (d.y + 0.15f);
    const float cloud = Fractal(cx * 1.5f + 40, cz * 1.5f + 40, 256, 4, 11);
    const float cover = Smooth(std::clamp((cloud - 0.52f) * 4.0f, 0.0f, 1.0f)) * std::min(d.y * 4.0f, 1.0f);
    c = Color::Lerp(c, kCloud, cover * 0.85f);
    // Without the floor at zero, the even powers below would paint a second glow opposite the sun.
    // Power 24 gives the wide halo and 400 the tight core: at 0.98 the first adds about 0.49, the
    // second almost nothing.
    const float towards = std::max(glm::dot(d, sun), 0.0f);
    c = Color::Lerp(c, kSunGlow, std::pow(towards, 24.0f) * 0.8f + std::pow(towards, 400.0f));
    c.a = 1;
    return c;
}

}  // namespace

std::shared_ptr<engine::Skybox> Sky(const engine::Vector3& towardsSun) {
    auto sky = std::make_shared<engine::Skybox>();
    const engine::Vector3 sun = engine::math::Normalized(towardsSun);
    for (int f = 0; f < engine::Skybox::kFaceCount; ++f) {
        // The face index and sun are captured by value because painting can happen after this loop
        // and function have ended.
        auto texture = engine::Texture2D::Painted(kSkyFaceSize, kSkyFaceSize, [f, sun](engine::Texture2D& t) {
            for (int y = 0; y < kSkyFaceSize; ++y) {
                for (int x = 0; x < kSkyFaceSize; ++x) {
                    const float u = (static_cast<float>(x) + 0.5f) / kSkyFaceSize;
                    const float v = (static_cast<float>(y) + 0.5f) / kSkyFaceSize;
                    t.SetPixel(x, y, SkyPixel(engine::Skybox::Direction(f, u, v), sun));
                }
            }
        });
        auto material = engine::Material::Create(engine::ShaderKind::Unlit);
        material->mainTexture = std::move(texture);
        sky->faces[static_cast<size_t>(f)] = std::move(material);
    }
    return sky;
}

// Blends the hashed values of the four surrounding lattice corners. The period must be positive.
float Noise(float x, float y, int period, int seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = Smooth(x - static_cast<float>(x0)), fy = Smooth(y - static_cast<float>(y0));
    auto corner = [&](int cx, int cy) {
        // The second modulo brings negative cells into range: with period 8, cell -1 becomes 7.
        // Cell 8 becomes 0, which is what closes the seam.
        const int wx = ((cx % period) + period) % period, wy = ((cy % period) + period) % period;
        return Unit(Hash(wx, wy, seed));
    };
    const float top = corner(x0, y0) + (corner(x0 + 1, y0) - corner(x0, y0)) * fx;
    const float bottom = corner(x0, y0 + 1) + (corner(x0 + 1, y0 + 1) - corner(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

float Fractal(float x, float y, int period, int octaves, int seed) {
    float sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += Noise(x, y, period, seed + o) * weight;
        total += weight;
        x *= 2;
        y *= 2;
        // The period doubles along with the coordinates, so each octave still repeats over the
        // same tile.
        period *= 2;
        weight *= 0.5f;
    }
    return sum / total;
}

std::shared_ptr<engine::Texture2D> Snow() {
    // Built on the first call and held until the program ends. Callers share one object, so
    // changing its settings through one material affects them all.
    static const auto texture = Make(kSnowSize, SnowPixel, true);
    return texture;
}

std::shared_ptr<engine::Texture2D> FloorSnow() {
    static const auto texture = Make(kFloorSize, FloorPixel, true);
    return texture;
}

std::shared_ptr<engine::Texture2D> CrackedFloor() {
    static const auto texture = Make(kFloorSize, CrackedPixel, true);
    return texture;
}

std::shared_ptr<engine::Texture2D> IceSide() {
    static const auto texture = Make(kIceSize, IcePixel, true);
    return texture;
}

std::shared_ptr<engine::Texture2D> SeaWater() {
    static const auto texture = Make(kSeaSize, SeaPixel, true);
    return texture;
}

std::shared_ptr<engine::Texture2D> BlobShadow() {
    static const auto texture = Make(kShadowSize, ShadowPixel, false);
    return texture;
}

}  // namespace ArtTextures
