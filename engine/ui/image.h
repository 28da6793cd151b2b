#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/layout_interfaces.h"

namespace engine {

struct Sprite;

// A sprite (or a white quad without one) on a canvas: stretched over the rectangle (simple), with an
// unstretched frame (sliced, for panels and buttons), or partly drawn (filled: bars, gauges and clocks).
class Image : public Graphic, public ILayoutElement {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins, by method.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    const Sprite* sprite() const { return picture; }
    void SetSprite(const Sprite* value);
    // The named sprite of the atlas (a missing name warns and gives the white sprite).
    void SetSprite(const std::string& name);
    Type type() const { return imageType; }
    void SetType(Type value);
    FillMethod fillMethod() const { return method; }
    void SetFillMethod(FillMethod value);
    // The origin of the fill method (one of the enumerations above, as a number).
    int fillOrigin() const { return origin; }
    void SetFillOrigin(int value);
    bool fillClockwise() const { return clockwise; }
    void SetFillClockwise(bool value);
    float fillAmount() const { return amount; }
    // Kept within 0..1.
    void SetFillAmount(float value);
    bool fillCenter() const { return center; }
    void SetFillCenter(bool value);
    bool preserveAspect() const { return keepAspect; }
    void SetPreserveAspect(bool value);
    // Sizes the rectangle to the sprite's size.
    void SetNativeSize();

    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }

  protected:
    void OnPopulateMesh(VertexHelper& helper) override;

  private:
    Rect DrawingRect() const;
    void Simple(VertexHelper& helper, const Rect& r);
    void Sliced(VertexHelper& helper, const Rect& r);
    void Filled(VertexHelper& helper, const Rect& r);
    void Radial(VertexHelper& helper, const Rect& r, const Vector2& centre, float startDegrees, float sweepDegrees);

    const Sprite* picture = nullptr;
    Type imageType = Type::Simple;
    FillMethod method = FillMethod::Radial360;
    int origin = 0;
    bool clockwise = true;
    float amount = 1.0f;
    bool center = true;
    bool keepAspect = false;
};

}  // namespace engine
