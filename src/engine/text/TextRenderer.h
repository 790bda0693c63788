#pragma once
// Rasterises a text layout into an RGBA8 pixel buffer for a label's texture.
#include <cstdint>
#include <vector>

#include "engine/text/TextLayout.h"

namespace engine::text {

struct Color4B {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Color4B&) const = default;
};

// Rows from the top, 4 bytes per pixel in the order R, G, B, A, straight
// (not premultiplied) alpha; the buffer is the layout's content size rounded
// up to whole pixels.
struct TextBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  Color4B at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return Color4B{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
};

// Draws the layout: with an outline, the outline of every glyph first in
// `outlineColor`, then the glyphs in `textColor` over it. The colours' alpha
// scales the coverage. Glyph ink that falls outside the content box is cut off.
//
// `scale` above or below 1 draws the same layout for a screen with that many
// pixels per layout pixel: the bitmap is the content size times `scale`
// (rounded up) and every glyph is rasterised from the font at the scaled
// size, where the layout put it, so line breaks and alignment stay those of
// the layout while the edges stay as crisp as at 1.
TextBitmap renderLayout(const TextLayout& layout, Color4B textColor, Color4B outlineColor = Color4B{0, 0, 0, 255},
                        float scale = 1);

}  // namespace engine::text
