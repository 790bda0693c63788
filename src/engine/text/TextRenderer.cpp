#include "engine/text/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/text/FontCache.h"

namespace engine::text {
namespace {

// Source-over compositing of `color` at coverage `cov` onto a straight-alpha pixel.
inline void blend(std::uint8_t* px, Color4B color, unsigned cov) {
  const unsigned sa = (cov * color.a + 127) / 255;
  if (sa == 0) return;
  const unsigned da = px[3];
  if (sa == 255 || da == 0) {
    px[0] = color.r;
    px[1] = color.g;
    px[2] = color.b;
    px[3] = static_cast<std::uint8_t>(sa);
    return;
  }
  // out_a = sa + da (1 - sa); out_c = (c_s sa + c_d da (1 - sa)) / out_a, all in 0..255 units.
  const unsigned dw = da * (255 - sa);  // destination weight, scaled by 255
  const unsigned oa255 = sa * 255 + dw;
  px[0] = static_cast<std::uint8_t>((color.r * sa * 255 + px[0] * dw + oa255 / 2) / oa255);
  px[1] = static_cast<std::uint8_t>((color.g * sa * 255 + px[1] * dw + oa255 / 2) / oa255);
  px[2] = static_cast<std::uint8_t>((color.b * sa * 255 + px[2] * dw + oa255 / 2) / oa255);
  px[3] = static_cast<std::uint8_t>((oa255 + 127) / 255);
}

void drawGlyph(TextBitmap& out, const Glyph& g, int penX, int baseline, Color4B color) {
  if (g.alpha.empty()) return;
  const int x0 = penX + g.left, y0 = baseline + g.top;
  const int fromX = std::max(0, -x0), toX = std::min(g.width, out.width - x0);
  const int fromY = std::max(0, -y0), toY = std::min(g.height, out.height - y0);
  for (int y = fromY; y < toY; ++y) {
    const std::uint8_t* src = g.alpha.data() + static_cast<std::size_t>(y) * g.width;
    std::uint8_t* dst = out.pixels.data() + ((static_cast<std::size_t>(y0 + y) * out.width) + x0) * 4;
    for (int x = fromX; x < toX; ++x) {
      if (src[x]) blend(dst + x * 4, color, src[x]);
    }
  }
}

void drawPass(TextBitmap& out, const TextLayout& layout, FontSet& fonts, int outline, Color4B color) {
  if (color.a == 0) return;
  for (const PlacedGlyph& pg : layout.glyphs) {
    if (pg.codepoint == U' ') continue;
    Face* face = outline > 0 ? fonts.outlineFace(pg.face, outline) : &fonts.face(pg.face);
    if (!face) continue;
    const Glyph& g = face->renderedGlyph(pg.codepoint);
    drawGlyph(out, g, static_cast<int>(std::lround(pg.x)), static_cast<int>(std::lround(pg.baseline)), color);
  }
}

}  // namespace

TextBitmap renderLayout(const TextLayout& layout, Color4B textColor, Color4B outlineColor) {
  TextBitmap out;
  out.width = std::max(0, static_cast<int>(std::ceil(layout.contentSize.width)));
  out.height = std::max(0, static_cast<int>(std::ceil(layout.contentSize.height)));
  out.pixels.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
  if (out.pixels.empty() || !layout.fonts || layout.fonts->empty()) return out;

  FontSet& fonts = *layout.fonts;
  if (layout.style.outline > 0) drawPass(out, layout, fonts, layout.style.outline, outlineColor);
  drawPass(out, layout, fonts, 0, textColor);
  return out;
}

}  // namespace engine::text
