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
    // A render texture's rows start at the bottom, a texture made on the CPU's at the top (texture v grows
    // with the row): the latter is turned over so both stand upright under the same uvRect.
    if (dynamic_cast<const Texture2D*>(picture.get())) {
        helper.AddRect(rect.min(), rect.max(), {uv.xMin(), 1 - uv.yMin()}, {uv.xMax(), 1 - uv.yMax()},
                       graphicColor.ToRgba8());
        return;
    }
    helper.AddRect(rect.min(), rect.max(), uv.min(), uv.max(), graphicColor.ToRgba8());
}

}  // namespace engine
