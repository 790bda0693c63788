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

void drawPass(TextBitmap& out, const TextLayout& layout, FontSet& fonts, int outline, Color4B color, float scale) {
  if (color.a == 0) return;
  for (const PlacedGlyph& pg : layout.glyphs) {
    if (pg.codepoint == U' ' || pg.face >= fonts.faceCount()) continue;
    Face* face = outline > 0 ? fonts.outlineFace(pg.face, outline) : &fonts.face(pg.face);
    if (!face) continue;
    const Glyph& g = face->renderedGlyph(pg.codepoint);
    drawGlyph(out, g, static_cast<int>(std::lround(pg.x * scale)), static_cast<int>(std::lround(pg.baseline * scale)),
              color);
  }
}

}  // namespace

TextBitmap renderLayout(const TextLayout& layout, Color4B textColor, Color4B outlineColor, float scale) {
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  // Far beyond any screen; keeps a bad scale from asking for a huge bitmap.
  scale = std::min(scale, 16.0f);
  TextBitmap out;
  // A scaled size within float noise of a whole pixel is that pixel.
  const float slack = scale == 1 ? 0.0f : 1e-3f;
  out.width = std::max(0, static_cast<int>(std::ceil(layout.contentSize.width * scale - slack)));
  out.height = std::max(0, static_cast<int>(std::ceil(layout.contentSize.height * scale - slack)));
  out.pixels.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
  if (out.pixels.empty() || !layout.fonts || layout.fonts->empty()) return out;

  std::shared_ptr<FontSet> scaled;
  int outline = layout.style.outline;
  if (scale != 1) {
    // The same fallback chain at the scaled size, the outline scaled with it
    // (never thinner than the one pixel it was).
    scaled = fontSet(layout.fonts->name(), static_cast<float>(layout.fonts->pixelSize()) * scale);
    if (!scaled || scaled->empty()) return out;
    if (outline > 0) outline = std::max(1, static_cast<int>(std::lround(static_cast<float>(outline) * scale)));
  }
  FontSet& fonts = scaled ? *scaled : *layout.fonts;
  if (outline > 0) drawPass(out, layout, fonts, outline, outlineColor, scale);
  drawPass(out, layout, fonts, 0, textColor, scale);
  return out;
}

}  // namespace engine::text
