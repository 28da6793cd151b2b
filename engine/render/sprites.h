#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

class ShapeCanvas;

// The named sprites of the user interface, drawn from simple vector shapes into the shared atlas by the first frame
// that draws pixels after they are asked for.
// Most are white so an image's colour tints them; the rank icons carry their tier's colours.
class Sprites {
  public:
    // The sprite of that name; a missing name is logged once as a warning and gives the white sprite.
    static const Sprite* Get(const std::string& name);
    // The sprite of that name, or none.
    static const Sprite* Find(const std::string& name);
    // A plain white square, for untextured quads.
    static const Sprite* White();
    static std::vector<std::string> Names();
    // Adds a sprite the caller draws (shapes on a ShapeCanvas, see vector_shapes.h), painted once asked for.
    // None when the name is taken or the atlas is full.
    static const Sprite* Register(const std::string& name, int width, int height, const Vector4& border,
                                  std::function<void(ShapeCanvas&)> draw);
    // The icon of rank r (0 up to kRankIconCount - 1; the last one is the open-ended top tier). Its picture is
    // painted into the atlas by the first frame that draws pixels after it was asked for, not at once.
    static const Sprite* RankIcon(int rank);
    // Paints the sprites asked for and not painted yet; a renderer that draws pixels calls it each frame.
    static void PaintPending();
    static constexpr int kRankIconCount = 36;
};

}  // namespace engine
