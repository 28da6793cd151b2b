#include "engine/ui/raw_image.h"

#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void RawImage::SetTexture(std::shared_ptr<Texture> value) {
    picture = std::move(value);
    SetVerticesDirty();
}

void RawImage::SetUVRect(const Rect& value) {
    uv = value;
    SetVerticesDirty();
}

const Texture* RawImage::mainTexture() const {
    return picture.get();
}

void RawImage::OnPopulateMesh(VertexHelper& helper) {
    RectTransform* r = rectTransform();
    if (!r) {
        return;
    }
    const Rect& rect = r->rect();
    helper.AddRect(rect.min(), rect.max(), uv.min(), uv.max(), graphicColor.ToRgba8());
}

}  // namespace engine
