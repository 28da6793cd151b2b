#pragma once

#include <memory>

#include "engine/core/rect.h"
#include "engine/ui/graphic.h"

namespace engine {

class Texture;

// A whole texture on a canvas, such as the picture a camera draws into a render texture.
class RawImage : public Graphic {
  public:
    std::shared_ptr<Texture> texture() const { return picture; }
    void SetTexture(std::shared_ptr<Texture> value);
    // The part of the texture shown, as fractions (0..1) from its lower-left corner.
    const Rect& uvRect() const { return uv; }
    void SetUVRect(const Rect& value);

    const Texture* mainTexture() const override;

  protected:
    void OnPopulateMesh(VertexHelper& helper) override;

  private:
    std::shared_ptr<Texture> picture;
    Rect uv{0, 0, 1, 1};
};

}  // namespace engine
