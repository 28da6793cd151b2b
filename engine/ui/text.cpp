#include "engine/ui/text.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Text::Changed() {
    measuredWidth.valid = false;
    measuredHeight.valid = false;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetText(std::string value) {
    if (value == content) {
        return;
    }
    content = std::move(value);
    Changed();
}

void Text::SetFontSize(int value) {
    settings.fontSize = value < 1 ? 1 : value;
    Changed();
}

void Text::SetFontStyle(FontStyle value) {
    settings.fontStyle = value;
    Changed();
}

void Text::SetAlignment(TextAnchor value) {
    settings.alignment = value;
    SetVerticesDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode value) {
    settings.horizontalOverflow = value;
    Changed();
}

void Text::SetVerticalOverflow(VerticalWrapMode value) {
    settings.verticalOverflow = value;
    Changed();
}

void Text::SetLineSpacing(float value) {
    settings.lineSpacing = value;
    Changed();
}

void Text::SetSupportRichText(bool value) {
    settings.richText = value;
    Changed();
}

void Text::SetResizeTextForBestFit(bool value) {
    settings.bestFit = value;
    Changed();
}

void Text::SetResizeTextMinSize(int value) {
    settings.bestFitMinSize = value;
    Changed();
}

void Text::SetResizeTextMaxSize(int value) {
    settings.bestFitMaxSize = value;
    Changed();
}

void Text::SetColor(const Color& value) {
    Graphic::SetColor(value);
}

uint64_t Text::GeometryStamp() const {
    return FontLibrary::Shared().generation();
}

float Text::LayoutScale() const {
    // Measured at the resolution it is drawn at, once known; the canvas's scale factor before that.
    if (pixelScale() > 0) {
        return pixelScale();
    }
    const Canvas* c = canvas();
    return c ? c->rootCanvas()->scaleFactor : 1.0f;
}

float Text::preferredWidth() const {
    TextSettings s = settings;
    s.pixelScale = LayoutScale();
    const uint64_t fontGeneration = FontLibrary::Shared().generation();
    Measured& m = measuredWidth;
    if (!m.valid || m.scale != s.pixelScale || m.fontGeneration != fontGeneration) {
        m = {true, s.pixelScale, fontGeneration, 0, measurer.PreferredWidth(content, s)};
    }
    return m.value;
}

float Text::preferredHeight() const {
    TextSettings s = settings;
    s.pixelScale = LayoutScale();
    const RectTransform* r = rectTransform();
    const float width = r ? r->rect().width : 0;
    const uint64_t fontGeneration = FontLibrary::Shared().generation();
    Measured& m = measuredHeight;
    if (!m.valid || m.scale != s.pixelScale || m.fontGeneration != fontGeneration || m.forWidth != width) {
        m = {true, s.pixelScale, fontGeneration, width, measurer.PreferredHeight(content, s, width)};
    }
    return m.value;
}

void Text::OnPopulateMesh(VertexHelper& helper) {
    const RectTransform* r = rectTransform();
    if (!r || content.empty()) {
        return;
    }
    TextSettings s = settings;
    s.pixelScale = pixelScale() > 0 ? pixelScale() : 1.0f;
    s.color = graphicColor;
    const uint64_t fontGeneration = FontLibrary::Shared().generation();
    const TextSettings& l = laid.settings;
    const bool sameLayout = laid.valid && laid.text == content && laid.rect == r->rect() &&
                            laid.fontGeneration == fontGeneration && l.fontSize == s.fontSize &&
                            l.fontStyle == s.fontStyle && l.pixelScale == s.pixelScale && l.alignment == s.alignment &&
                            l.horizontalOverflow == s.horizontalOverflow && l.verticalOverflow == s.verticalOverflow &&
                            l.lineSpacing == s.lineSpacing && l.richText == s.richText && l.bestFit == s.bestFit &&
                            l.bestFitMinSize == s.bestFitMinSize && l.bestFitMaxSize == s.bestFitMaxSize;
    if (sameLayout) {
        generator.Recolor(l.color, s.color);
    } else {
        generator.Populate(content, s, r->rect());
        laid.text = content;
        laid.rect = r->rect();
        laid.fontGeneration = fontGeneration;
        laid.valid = true;
    }
    laid.settings = s;
    for (const TextGenerator::Quad& q : generator.quads()) {
        helper.AddRect(q.min, q.max, {q.uv.x, q.uv.y}, {q.uv.z, q.uv.w}, q.color.ToRgba8());
    }
}

}  // namespace engine
