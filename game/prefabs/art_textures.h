#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/render/skybox.h"
#include "engine/render/texture.h"

// The pictures the scene's materials sample, painted in code. Each is made once and shared; its pixels are painted
// only when a renderer first uploads it, so a headless run never pays for them.
namespace ArtTextures {

// Packed snow for the snowballs: white with blue-grey lumps and sparkle, tiling.
std::shared_ptr<engine::Texture2D> Snow();
// The arena floor's top: wind-blown snow with faint drifts, tiling once per part.
std::shared_ptr<engine::Texture2D> FloorSnow();
// The same snow crossed by cracks, for the parts of a breaking stage.
std::shared_ptr<engine::Texture2D> CrackedFloor();
// The ice of the parts' sides: blue bands and bubbles.
std::shared_ptr<engine::Texture2D> IceSide();
// Sea water: ripples and glints, tiling many times over the sea.
std::shared_ptr<engine::Texture2D> SeaWater();
// A soft round shadow: black in the middle fading to clear at the rim.
std::shared_ptr<engine::Texture2D> BlobShadow();

// A fair-weather sky: deep blue overhead paling to the horizon, a glow round the sun (towards towardsSun) and soft
// clouds; below the horizon the haze over the far sea.
std::shared_ptr<engine::Skybox> Sky(const engine::Vector3& towardsSun);

// Tileable value noise in [0, 1] at (x, y) in cells, repeating every period cells; seed picks the pattern.
float Noise(float x, float y, int period, int seed);
// Noise summed over octaves (each twice as fine and half as strong), still in [0, 1] and tileable.
float Fractal(float x, float y, int period, int octaves, int seed);

}  // namespace ArtTextures
