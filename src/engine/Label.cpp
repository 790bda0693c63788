/*
 * Turns a string and a style into a laid-out text and, on demand, a texture. Setters that affect
 * the layout run it at once, so the content size is current when they return, and only mark the
 * texture as stale. Drawing asks for the texture at the queue's pixel scale, which rasterises it
 * again when it is stale or the scale has changed. Setters given the present value return early,
 * which keeps repeated calls from costing a layout.
 */
#include "engine/Label.h"

#include <cmath>

#include "engine/Renderer.h"
#include "engine/text/TextRenderer.h"

namespace engine {
namespace {
text::Color4B toText(const Color4B& c) { return text::Color4B{c.r, c.g, c.b, c.a}; }
}  // namespace

Label::Label() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

LabelPtr Label::create(const std::string& text, const std::string& fontName, float fontSize,
                       const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
  // The style fields are filled directly so that the text is laid out once, not once per setter.
  auto l = make<Label>();
  l->text_ = text;
  l->style_.fontName = fontName;
  l->style_.size = fontSize;
  l->style_.dimensions = text::TextSize{dimensions.width, dimensions.height};
  l->style_.hAlign = hAlign;
  l->style_.vAlign = vAlign;
  l->relayout();
  return l;
}

// Every change to text_ or style_ must end here, or the layout, the content size and the texture
// would disagree.
void Label::relayout() {
  layout_ = text::layoutText(text_, style_);
  setContentSize(Size(layout_.contentSize.width, layout_.contentSize.height));
  textureDirty_ = true;
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

void Label::setFontName(const std::string& name) {
  if (name == style_.fontName) return;
  style_.fontName = name;
  relayout();
}

void Label::setFontSize(float size) {
  if (size == style_.size) return;
  style_.size = size;
  relayout();
}

void Label::setTextColor(const Color4B& color) {
  if (color == textColor_) return;
  textColor_ = color;
  // Colour does not move glyphs, so the layout stays and only the picture is redrawn.
  textureDirty_ = true;
}

void Label::enableOutline(const Color4B& color, int size) {
  // A negative size counts as 0, the same value disableOutline sets.
  size = std::max(0, size);
  if (color != outlineColor_) {
    outlineColor_ = color;
    textureDirty_ = true;
  }
  if (size != style_.outline) {
    style_.outline = size;
    relayout();
  }
}

void Label::disableOutline() {
  if (style_.outline == 0) return;
  style_.outline = 0;
  relayout();
}

void Label::setHorizontalAlignment(TextHAlignment a) { setAlignment(a, style_.vAlign); }
void Label::setVerticalAlignment(TextVAlignment a) { setAlignment(style_.hAlign, a); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
  if (h == style_.hAlign && v == style_.vAlign) return;
  style_.hAlign = h;
  style_.vAlign = v;
  relayout();
}

void Label::setDimensions(float width, float height) {
  const text::TextSize d{std::max(0.0f, width), std::max(0.0f, height)};
  if (d == style_.dimensions) return;
  style_.dimensions = d;
  relayout();
}

void Label::setLineSpacing(float spacing) {
  if (spacing == style_.lineSpacing) return;
  style_.lineSpacing = spacing;
  relayout();
}

TexturePtr Label::getTexture(float scale) {
  // Written as a negation so that NaN also falls back to 1, not just zero and negative scales.
  if (!(scale > 0)) scale = 1;
  if (textureDirty_ || scale != textureScale_) {
    // Cleared even when no texture results, so an empty label is not rendered again on each draw.
    textureDirty_ = false;
    textureScale_ = scale;
    texture_.reset();
    if (!layout_.glyphs.empty()) {
      const text::TextBitmap bmp = text::renderLayout(layout_, toText(textColor_), toText(outlineColor_), scale);
      if (bmp.width > 0 && bmp.height > 0) {
        texture_ = Texture2D::createWithPixels(bmp.pixels.data(), bmp.width, bmp.height);
      }
    }
  }
  return texture_;
}

void Label::draw(RenderQueue& queue, const DrawContext& ctx) {
  const float scale = queue.pixelScale();
  TexturePtr tex = getTexture(scale);
  if (!tex) return;
  // The picture's top-left is the content box's top-left; a picture drawn
  // for a larger screen covers the same box.
  const float w = static_cast<float>(tex->getPixelsWide());
  const float h = static_cast<float>(tex->getPixelsHigh());
  // Node space has y pointing up, so the picture hangs down from the box's top. A 200 by 40
  // texture at scale 2 in a box 20 high lands at y = 20 - 20 = 0, 100 wide and 20 high.
  const float top = getContentSize().height;
  queue.addTexture(tex, Rect(0, 0, w, h), Rect(0, top - h / scale, w / scale, h / scale), ctx);
}

}  // namespace engine
