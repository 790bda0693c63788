/*
 * Checks where layout puts lines and glyphs: wrapping, tabs, alignment, outlines, invalid bytes
 * and control characters. The helpers measure text with the same font and size they lay it out
 * with, so boxes and expected positions are built from measured widths and hold for whatever
 * default font is installed. The wrapping cases run through one parameterised test that compares
 * the text of each line; the other tests check coordinates directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/text/FontCache.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace engine::text {
namespace {

// The platform default font covers Chinese, so every Chinese character has one advance.
const std::string kFont = "";
constexpr float kSize = 16;

float width(std::string_view text) { return measureText(text, kFont, kSize).width; }

// Rebuilds the text of each line from its range of glyphs. Line feeds and blanks that hang at a
// wrap are not in that range, so they are missing from the result.
std::vector<std::string> lineTexts(const TextLayout& layout) {
  std::vector<std::string> out;
  for (const TextLine& line : layout.lines) {
    std::string s;
    for (std::size_t i = 0; i < line.glyphCount; ++i) appendUtf8(s, layout.glyphs[line.firstGlyph + i].codepoint);
    out.push_back(s);
  }
  return out;
}

TextLayout wrapped(std::string_view text, float boxWidth) {
  TextStyle style;
  style.fontName = kFont;
  style.size = kSize;
  // A height of 0 leaves the height to the text, and a width of 0 turns wrapping off.
  style.dimensions = {boxWidth, 0};
  return layoutText(text, style);
}

// A box given as the width of a sample text makes a case independent of the font. With an extra of
// -1 the box is one pixel too narrow for its three characters, so only two fit on a line.
struct WrapCase {
  const char* name;
  std::string text;
  std::string widthOf;  // the box is as wide as this text ...
  float extra;          // ... plus this
  std::vector<std::string> lines;
};

class TextWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapTest, BreaksLinesInsideTheBox) {
  const WrapCase& c = GetParam();
  // Without a sample text, extra is the whole width: 3 pixels for the box narrower than a
  // character, 0 for the cases that do not wrap.
  const float box = c.widthOf.empty() ? c.extra : width(c.widthOf) + c.extra;
  const TextLayout layout = wrapped(c.text, box);
  EXPECT_EQ(lineTexts(layout), c.lines);
  for (const TextLine& line : layout.lines) {
    // A single glyph may stick out of the box. In the 3-pixel case each character still gets a
    // line of its own, since wrapping could not move forward otherwise.
    if (box > 0 && line.glyphCount > 1) {
      EXPECT_LE(line.width, box);
    }
  }
}

// The case name becomes part of the test's name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrapTest,
    ::testing::Values(
        WrapCase{"chineseThreePerLine", "山河志霁屿昀舟", "山河志", 0, {"山河志", "霁屿昀", "舟"}},
        WrapCase{"chineseJustUnder", "山河志霁屿昀舟", "山河志", -1, {"山河", "志霁", "屿昀", "舟"}},
        WrapCase{"boxNarrowerThanOneCharacter", "山河志", "", 3, {"山", "河", "志"}},
        WrapCase{"chinesePunctuation", "霁屿，昀舟。", "霁屿，", 0, {"霁屿，", "昀舟。"}},
        WrapCase{"latinWords", "hello world foo", "hello world", 0, {"hello world", "foo"}},
        WrapCase{"latinWordMovesWhole", "hello world", "hello wor", 0, {"hello", "world"}},
        WrapCase{"blanksHangAtTheWrap", "ab   cd", "ab ", 0, {"ab", "cd"}},
        WrapCase{"longWordByCharacter", "aaaaaaaaaa", "aaaa", 0, {"aaaa", "aaaa", "aa"}},
        WrapCase{"longWordAfterShortOne", "a bbbbbbbb", "bbbb", 0, {"a", "bbbb", "bbbb"}},
        WrapCase{"latinAfterChinese", "霁屿hello", "霁屿hel", 0, {"霁屿", "hello"}},
        WrapCase{"chineseAfterLatin", "hello霁屿", "hello霁", 0, {"hello霁", "屿"}},
        WrapCase{"lineFeedInsideWrap", "山河志\n霁", "山河", 0, {"山河", "志", "霁"}},
        WrapCase{"lineFeedsUnbounded", "山\n\n河", "", 0, {"山", "", "河"}},
        WrapCase{"leadingLineFeed", "\n山", "", 0, {"", "山"}},
        WrapCase{"trailingLineFeed", "山\n", "", 0, {"山", ""}},
        WrapCase{"leadingBlanksKept", "  ab", "", 0, {"  ab"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayoutTest, HangingBlanksDoNotCountInTheLineWidth) {
  const TextLayout layout = wrapped("ab   cd", width("ab "));
  ASSERT_EQ(layout.lines.size(), 2u);
  // The blanks after "ab" take no part in the width, which would otherwise shift the line when it
  // is centred or set to the right.
  EXPECT_EQ(layout.lines[0].width, width("ab"));
  EXPECT_EQ(layout.lines[1].x, 0);
  // A blank at the end of an unwrapped text is part of it.
  EXPECT_GT(width("ab "), width("ab"));
}

TEST(TextLayoutTest, TabsAdvanceToTheNextMultipleOfFourSpaces) {
  // The tab width is derived from the measured blank, as in the layout itself.
  const float tab = 4 * measureGlyph(U' ', kFont, kSize).width;
  ASSERT_GT(tab, 0);
  TextStyle style;
  style.fontName = kFont;
  style.size = kSize;
  struct Case {
    std::string text;
    float xOfLast;
  };
  const float wide = width("abcdefghij");
  // A tab goes to the next stop, not a fixed distance on: after "a" the b lands on the first stop.
  // If the ten letters were 75 wide and a tab 16, floor(75 / 16) + 1 = 5 would put b at 80. In the
  // last case stops count from the start of the second line.
  for (const Case& c : {Case{"\tb", tab}, Case{"a\tb", tab}, Case{"\t\tb", 2 * tab},
                        Case{"abcdefghij\tb", (std::floor(wide / tab) + 1) * tab}, Case{"x\ny\tb", tab}}) {
    SCOPED_TRACE(c.text);
    const TextLayout layout = layoutText(c.text, style);
    // back() on an empty vector is undefined, so the test has to stop here if nothing was laid
    // out.
    ASSERT_FALSE(layout.glyphs.empty());
    EXPECT_EQ(layout.glyphs.back().codepoint, U'b');
    EXPECT_EQ(layout.glyphs.back().x, c.xOfLast);
    EXPECT_EQ(layout.lines.back().width, c.xOfLast + measureGlyph(U'b', kFont, kSize).width);
  }
}

TEST(TextLayoutTest, AlignmentOffsetsInsideTheBox) {
  const float lh = measureGlyph(U'山', kFont, kSize).height;
  const float w = width("山河");
  struct Case {
    HAlign h;
    VAlign v;
    float x, y;
  };
  // Centring splits the free room in half: a text 32 wide in the 200 box would start at (200 - 32)
  // / 2 = 84. Right and bottom use all of the free room.
  for (const Case& c : {Case{HAlign::Left, VAlign::Top, 0, 0}, Case{HAlign::Center, VAlign::Top, (200 - w) / 2, 0},
                        Case{HAlign::Right, VAlign::Top, 200 - w, 0},
                        Case{HAlign::Left, VAlign::Center, 0, (100 - lh) / 2},
                        Case{HAlign::Right, VAlign::Bottom, 200 - w, 100 - lh}}) {
    TextStyle style;
    style.fontName = kFont;
    style.size = kSize;
    style.dimensions = {200, 100};
    style.hAlign = c.h;
    style.vAlign = c.v;
    const TextLayout layout = layoutText("山河", style);
    SCOPED_TRACE(::testing::Message() << int(c.h) << "," << int(c.v));
    // With both dimensions set, the content is as large as the box, however small the text is.
    EXPECT_EQ(layout.contentSize, (TextSize{200, 100}));
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].x, c.x);
    EXPECT_EQ(layout.lines[0].y, c.y);
    EXPECT_EQ(layout.glyphs[0].x, c.x);
    // Glyph positions already include the alignment, so nothing has to be added when drawing. The
    // baseline lies one ascent below the top of the line.
    EXPECT_EQ(layout.glyphs[0].baseline, c.y + layout.ascent);
  }
}

TEST(TextLayoutTest, UnboundedLinesAlignToTheWidestAndStackWithSpacing) {
  TextStyle style;
  style.fontName = kFont;
  style.size = kSize;
  style.hAlign = HAlign::Center;
  style.lineSpacing = 3;
  const TextLayout layout = layoutText("山\n山河", style);
  const float lh = layout.lineHeight;
  // Spacing goes between lines only, so two lines get it once.
  EXPECT_EQ(layout.contentSize, (TextSize{width("山河"), 2 * lh + 3}));
  ASSERT_EQ(layout.lines.size(), 2u);
  // Without a box the widest line sets the width, and the shorter one is centred against it.
  EXPECT_EQ(layout.lines[0].x, (width("山河") - width("山")) / 2);
  EXPECT_EQ(layout.lines[1].x, 0);
  EXPECT_EQ(layout.lines[1].y, lh + 3);

  // A width alone leaves the height to the text.
  style.dimensions = {300, 0};
  EXPECT_EQ(layoutText("山\n山河", style).contentSize, (TextSize{300, 2 * lh + 3}));
}

TEST(TextLayoutTest, OutlineAddsItsWidthOnEverySide) {
  TextStyle style;
  style.fontName = kFont;
  style.size = kSize;
  style.outline = 2;
  const TextLayout layout = layoutText("山河", style);
  // An outline of 2 on both sides adds 4 in each direction, and the text itself moves in by 2.
  EXPECT_EQ(layout.contentSize, (TextSize{width("山河") + 4, layout.lineHeight + 4}));
  EXPECT_EQ(layout.glyphs[0].x, 2);
  EXPECT_EQ(layout.lines[0].y, 2);

  // Inside a box the outline narrows the wrap width.
  style.dimensions = {width("山河") + 3, 0};
  // The outline takes 4 of the box, which leaves the text one pixel short of its width, so it
  // wraps. One pixel more, below, and it fits exactly.
  EXPECT_EQ(layoutText("山河", style).lines.size(), 2u);
  style.dimensions = {width("山河") + 4, 0};
  EXPECT_EQ(layoutText("山河", style).lines.size(), 1u);
}

TEST(TextLayoutTest, InvalidBytesLayOutAsReplacementCharacters) {
  TextStyle style;
  style.fontName = kFont;
  // The first two bytes begin a three-byte character that never ends; together they become one
  // replacement, and the b after them is kept. The literal is split because b is a hex digit and
  // would otherwise join the escape before it.
  const TextLayout layout = layoutText("a\xE4\xB8" "b\xFF", style);
  std::u32string got;
  for (const PlacedGlyph& g : layout.glyphs) got.push_back(g.codepoint);
  EXPECT_EQ(got, (std::u32string{U'a', kReplacementChar, U'b', kReplacementChar}));
  // Replacement characters take up room like other glyphs.
  EXPECT_GT(layout.contentSize.width, width("ab"));
}

TEST(TextLayoutTest, ControlCharactersTakeNoRoom) {
  // A carriage return and a control byte add no width, whether inside the text or at its end.
  EXPECT_EQ(width("霁\r屿\x01"), width("霁屿"));
}

}  // namespace
}  // namespace engine::text
