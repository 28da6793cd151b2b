#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// Draws a copy of its object's graphic behind it, moved by effectDistance, in effectColor.
class Shadow : public Component {
  public:
    bool IsBehaviour() const override { return false; }

    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true;  // the copy fades with the graphic

    // The offsets of the copies it draws.
    virtual int CopyCount() const { return 1; }
    virtual Vector2 CopyOffset(int) const { return effectDistance; }
};

// An outline: four copies behind the graphic, moved diagonally by effectDistance.
class Outline : public Shadow {
  public:
    int CopyCount() const override { return 4; }
    Vector2 CopyOffset(int i) const override {
        const Vector2 d = effectDistance;
        switch (i) {
            case 0:
                return {d.x, d.y};
            case 1:
                return {d.x, -d.y};
            case 2:
                return {-d.x, d.y};
            default:
                return {-d.x, -d.y};
        }
    }
};

}  // namespace engine
