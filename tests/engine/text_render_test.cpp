/*
 * Lays out short strings with layoutText, draws them with renderLayout and inspects the resulting
 * pixels instead of comparing against a stored picture. The layout serves as the reference: its
 * content size gives the expected bitmap size, and its glyph positions and baseline tell where ink
 * may lie. Colours come back with straight alpha, so colour and coverage are checked separately.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/text/TextLayout.h"
#include "engine/text/TextRenderer.h"

namespace engine::text {
namespace {

TextStyle style(float size, int outline = 0) {
  TextStyle s;
  s.fontName = "隶书";
  s.size = size;
  s.outline = outline;
  return s;
}

// Number of pixels with some alpha in columns [x0, x1).
int inkInColumns(const TextBitmap& bmp, int x0, int x1) {
  int n = 0;
  for (int y = 0; y < bmp.height; ++y) {
    // The column range is clamped to the bitmap, so a glyph box that sticks out past an edge adds
    // nothing instead of reading outside the buffer.
    for (int x = std::max(0, x0); x < std::min(bmp.width, x1); ++x) n += bmp.at(x, y).a > 0;
  }
  return n;
}

TEST(TextRenderTest, PixelsAreInkedWhereTheGlyphsAreAndClearElsewhere) {
  // The two spaces are glyphs 1 and 2, which makes four glyphs, and using one character twice lets
  // the ink counts be compared.
  const TextLayout layout = layoutText("中  中", style(32));
  const Color4B gold{250, 200, 20, 255};
  const TextBitmap bmp = renderLayout(layout, gold);
  ASSERT_EQ(bmp.width, static_cast<int>(layout.contentSize.width));
  ASSERT_EQ(bmp.height, static_cast<int>(layout.contentSize.height));
  ASSERT_EQ(bmp.pixels.size(), static_cast<std::size_t>(bmp.width * bmp.height * 4));
  ASSERT_EQ(layout.glyphs.size(), 4u);

  const PlacedGlyph& first = layout.glyphs[0];
  const PlacedGlyph& last = layout.glyphs[3];
  const int firstInk = inkInColumns(bmp, int(first.x), int(first.x + first.advance));
  EXPECT_GT(firstInk, 40);
  EXPECT_EQ(inkInColumns(bmp, int(last.x), int(last.x + last.advance)), firstInk);
  // One column is left out on either side of the gap, so ink touching a character's border does
  // not count against the spaces.
  EXPECT_EQ(inkInColumns(bmp, int(layout.glyphs[1].x) + 1, int(last.x) - 1), 0);

  // Straight alpha: every inked pixel has exactly the text colour, and the
  // heart of the character is fully covered.
  int opaque = 0;
  for (int y = 0; y < bmp.height; ++y) {
    for (int x = 0; x < bmp.width; ++x) {
      const Color4B p = bmp.at(x, y);
      if (p.a == 0) continue;
      // Alpha is set to 255 on the copy so that only the colour is compared. Premultiplied output
      // would fail here: at alpha 128 the red of 250 would be about 125. The extra parentheses
      // keep the commas in the braces from splitting the macro's arguments.
      EXPECT_EQ((Color4B{p.r, p.g, p.b, 255}), gold);
      opaque += p.a == 255;
    }
  }
  EXPECT_GT(opaque, 20);
}

TEST(TextRenderTest, OutlineSurroundsTheFillFromEverySide) {
  const Color4B white{255, 255, 255, 255}, red{255, 0, 0, 255};
  const TextLayout layout = layoutText("口", style(40, 2));
  const TextBitmap bmp = renderLayout(layout, white, red);

  // Walking in from each edge through the middle of the character, the first
  // inked pixel is outline and white fill follows within a few pixels.
  const int midX = bmp.width / 2, midY = static_cast<int>(layout.glyphs[0].baseline - layout.ascent / 3);
  struct Walk {
    int x, y, dx, dy;
  };
  for (const Walk& w : {Walk{0, midY, 1, 0}, Walk{bmp.width - 1, midY, -1, 0}, Walk{midX, 0, 0, 1},
                        Walk{midX, bmp.height - 1, 0, -1}}) {
    SCOPED_TRACE(::testing::Message() << "walk " << w.dx << "," << w.dy);
    int x = w.x, y = w.y;
    while (x >= 0 && y >= 0 && x < bmp.width && y < bmp.height && bmp.at(x, y).a == 0) x += w.dx, y += w.dy;
    ASSERT_TRUE(x >= 0 && y >= 0 && x < bmp.width && y < bmp.height);
    const Color4B edge = bmp.at(x, y);
    // Red has green 0 and white has green 255, so the green channel alone tells outline from fill.
    EXPECT_EQ(edge.g, 0) << "outline first";
    int steps = 0;
    while (steps < 6 && !(bmp.at(x, y).g == 255 && bmp.at(x, y).a == 255)) x += w.dx, y += w.dy, ++steps;
    EXPECT_LT(steps, 6) << "fill follows the outline";
    EXPECT_GE(steps, 1);
  }
}

TEST(TextRenderTest, ColourAlphaScalesCoverage) {
  const TextBitmap bmp = renderLayout(layoutText("河", style(24)), Color4B{0, 0, 0, 100});
  std::uint8_t maxAlpha = 0;
  // Alpha is the fourth byte of a pixel, hence the start at 3 and the step of 4. A fully covered
  // pixel must end at exactly 100, the alpha of the text colour.
  for (std::size_t i = 3; i < bmp.pixels.size(); i += 4) maxAlpha = std::max(maxAlpha, bmp.pixels[i]);
  EXPECT_EQ(maxAlpha, 100);
}

TEST(TextRenderTest, EmptyTextGivesAnEmptyOrClearBuffer) {
  const TextBitmap none = renderLayout(layoutText("", style(16)), Color4B{});
  EXPECT_EQ(none.width, 0);
  EXPECT_TRUE(none.pixels.empty());

  TextStyle boxed = style(16);
  boxed.dimensions = {10, 7};
  const TextBitmap clear = renderLayout(layoutText(" \n", boxed), Color4B{});
  EXPECT_EQ(clear.width, 10);
  EXPECT_EQ(clear.height, 7);
  EXPECT_TRUE(std::all_of(clear.pixels.begin(), clear.pixels.end(), [](auto v) { return v == 0; }));
}

TEST(TextRenderTest, TextOutsideASmallBoxIsCutOff) {
  TextStyle boxed = style(32);
  // Text of size 32 cannot fit in a box 10 high, yet the bitmap must keep the size of the box.
  boxed.dimensions = {20, 10};
  boxed.vAlign = VAlign::Bottom;
  const TextBitmap bmp = renderLayout(layoutText("山河志", boxed), Color4B{});
  EXPECT_EQ(bmp.width, 20);
  EXPECT_EQ(bmp.height, 10);
}

}  // namespace
}  // namespace engine::text
