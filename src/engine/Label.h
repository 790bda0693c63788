#pragma once
// A text node: a string in a font at a size, with colour, an optional outline
// of 1 or 2 pixels, horizontal and vertical alignment, and dimensions to wrap
// in. Line feeds break lines; tabs advance to the next multiple of four space
// widths. The content size is the laid-out size, exact as soon as any
// property changes; the picture is drawn when the label is first shown.
// Anchored at its centre by default.
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Texture2D.h"
#include "engine/text/TextLayout.h"

namespace engine {

class Label;
using LabelPtr = std::shared_ptr<Label>;

using TextHAlignment = text::HAlign;
using TextVAlignment = text::VAlign;

class Label : public Node {
 public:
  // fontName: a family ("隶书", "Microsoft Yahei", "Arial"), a font file, or
  // "" for the platform default. dimensions: the box to wrap and align in
  // (0 means unbounded on that axis).
  static LabelPtr create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions = Size(), TextHAlignment hAlign = TextHAlignment::Left,
                         TextVAlignment vAlign = TextVAlignment::Top);
  static LabelPtr createWithTTF(const std::string& text, const std::string& fontName, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlign = TextHAlignment::Left,
                                TextVAlignment vAlign = TextVAlignment::Top) {
    return create(text, fontName, fontSize, dimensions, hAlign, vAlign);
  }
  // In the platform default font.
  static LabelPtr createWithSystemFont(const std::string& text, float fontSize, const Size& dimensions = Size(),
                                       TextHAlignment hAlign = TextHAlignment::Left,
                                       TextVAlignment vAlign = TextVAlignment::Top) {
    return create(text, "", fontSize, dimensions, hAlign, vAlign);
  }

  Label();

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setFontName(const std::string& name);
  const std::string& getFontName() const { return style_.fontName; }
  void setFontSize(float size);
  float getFontSize() const { return style_.size; }

  // The colour the glyphs are drawn in (white by default). setColor, as on
  // every node, tints the whole label on top of that.
  void setTextColor(const Color4B& color);
  const Color4B& getTextColor() const { return textColor_; }
  // An outline of `size` pixels (1 or 2) around every glyph.
  void enableOutline(const Color4B& color, int size = 1);
  void disableOutline();
  int getOutlineSize() const { return style_.outline; }
  const Color4B& getOutlineColor() const { return outlineColor_; }

  void setHorizontalAlignment(TextHAlignment a);
  void setVerticalAlignment(TextVAlignment a);
  void setAlignment(TextHAlignment h, TextVAlignment v);
  TextHAlignment getHorizontalAlignment() const { return style_.hAlign; }
  TextVAlignment getVerticalAlignment() const { return style_.vAlign; }
  void setDimensions(float width, float height);
  Size getDimensions() const { return Size(style_.dimensions.width, style_.dimensions.height); }
  void setWidth(float width) { setDimensions(width, style_.dimensions.height); }
  void setLineSpacing(float spacing);
  float getLineSpacing() const { return style_.lineSpacing; }

  std::size_t getLineCount() const { return layout_.lines.size(); }
  // The layout behind the label (glyph positions, lines).
  const text::TextLayout& getLayout() const { return layout_; }
  // The rendered picture (drawn now if it is out of date), rasterised for a
  // screen of `scale` pixels per unit: the texture is the content size times
  // `scale`, drawn into the unscaled content box. The label keeps the picture
  // of the scale it was last drawn at and redraws it when the scale changes.
  TexturePtr getTexture(float scale = 1);

  void draw(RenderQueue& queue, const DrawContext& ctx) override;

 private:
  void relayout();

  std::string text_;
  text::TextStyle style_;
  text::TextLayout layout_;
  Color4B textColor_ = Color4B::white();
  Color4B outlineColor_ = Color4B::black();
  TexturePtr texture_;
  float textureScale_ = 1;
  bool textureDirty_ = true;
};

}  // namespace engine
