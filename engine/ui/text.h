#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/text_generator.h"

namespace engine {

// A text on a canvas, in English, Japanese or Chinese. It is laid out again only when its text, settings or
// rectangle change; its glyphs are drawn into the atlas once per size and shared by every text.
class Text : public Graphic, public ILayoutElement {
  public:
    const std::string& text() const { return content; }
    void SetText(std::string value);
    int fontSize() const { return settings.fontSize; }
    void SetFontSize(int value);
    FontStyle fontStyle() const { return settings.fontStyle; }
    void SetFontStyle(FontStyle value);
    TextAnchor alignment() const { return settings.alignment; }
    void SetAlignment(TextAnchor value);
    HorizontalWrapMode horizontalOverflow() const { return settings.horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode value);
    VerticalWrapMode verticalOverflow() const { return settings.verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode value);
    float lineSpacing() const { return settings.lineSpacing; }
    void SetLineSpacing(float value);
    // Colour tags in the text; off unless asked for (never for a text a player typed).
    bool supportRichText() const { return settings.richText; }
    void SetSupportRichText(bool value);
    bool resizeTextForBestFit() const { return settings.bestFit; }
    void SetResizeTextForBestFit(bool value);
    int resizeTextMinSize() const { return settings.bestFitMinSize; }
    void SetResizeTextMinSize(int value);
    int resizeTextMaxSize() const { return settings.bestFitMaxSize; }
    void SetResizeTextMaxSize(int value);

    void SetColor(const Color& value) override;

    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }

    // The number of lines shown after the last layout.
    int lineCount() const { return generator.lineCount(); }
    // The lines the last layout cut off at the bottom of the rectangle (none when everything shows).
    int cutLineCount() const { return generator.laidLineCount() - generator.lineCount(); }
    // The font size the last layout used: best fit's choice, else the set size.
    int fontSizeUsed() const { return generator.fontSizeUsed(); }

  protected:
    void OnPopulateMesh(VertexHelper& helper) override;
    bool UsesPixelScale() const override { return true; }
    uint64_t GeometryStamp() const override;

  private:
    void Changed();
    float LayoutScale() const;

    std::string content;
    TextSettings settings;
    // What the glyphs were last laid out for; a change of colour alone only re-tints them.
    struct Laid {
        std::string text;
        TextSettings settings;
        Rect rect;
        uint64_t fontGeneration = 0;
        bool valid = false;
    } laid;
    mutable TextGenerator generator;
    mutable TextGenerator measurer;
    // The last preferred size measured, asked again every frame by labels that keep themselves on screen; any
    // change of text or settings forgets it.
    struct Measured {
        bool valid = false;
        float scale = 0;
        uint64_t fontGeneration = 0;
        float forWidth = 0;  // the rectangle's width the height was measured in
        float value = 0;
    };
    mutable Measured measuredWidth;
    mutable Measured measuredHeight;
};

}  // namespace engine
