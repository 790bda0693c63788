#pragma once
// Text layout: turns a UTF-8 string and a style into positioned glyphs and
// lines with the exact size of the text, using the real metrics of the fonts.
//
// Rules:
//  - A line feed ends a line; "a\n" is two lines, the second empty.
//  - A tab advances the pen to the next multiple of 4 space widths of the
//    font, measured from the start of the line.
//  - With a width given, lines wrap inside it by the rules of
//    engine/text/LineBreak.h: before or after a Chinese (CJK) character,
//    between Latin words at spaces and tabs, never before closing or after
//    opening punctuation; the blanks at a wrap hang past the end of the line
//    and do not count in its width. A word longer than a line is broken
//    between characters. A line always holds at least one character, even
//    one wider than the box.
//  - Widths are the sum of the glyph advances plus the kerning between
//    neighbouring glyphs that come from the same face (glyphs supplied by
//    different fallback faces are not kerned).
//  - Every line is one line height tall (the line skip of the first face of
//    the font's fallback chain) and lines are lineSpacing apart.
//  - An outline of o pixels adds o pixels on every side of the text; the wrap
//    width is the box width less both sides.
//  - The content size is the given dimensions where they are not 0, else the
//    extent of the text. Lines are aligned inside the content width (the
//    widest line when no width is given) and the block of lines inside the
//    content height; text taller than the given height overflows it.
//
// Coordinates are pixels with the origin at the top-left of the content box
// and y down.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

class FontSet;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct TextSize {
  float width = 0;
  float height = 0;
  bool operator==(const TextSize&) const = default;
};

struct TextStyle {
  std::string fontName;  // a family, a font file (.ttf/.ttc/.otf) or "" for the platform default
  float size = 16;       // in pixels; rounded to whole pixels
  int outline = 0;       // outline width in pixels (the game uses 0, 1 and 2)
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  TextSize dimensions;   // 0 means unbounded
  float lineSpacing = 0;  // extra pixels between lines
};

struct PlacedGlyph {
  char32_t codepoint = 0;
  std::size_t index = 0;  // position of the character in the decoded text
  float x = 0;            // pen position, left edge of the advance
  float baseline = 0;     // y of the baseline
  float advance = 0;
  std::size_t line = 0;
  std::uint8_t face = 0;  // which face of the fallback chain supplies it
};

struct TextLine {
  float x = 0, y = 0;  // top-left corner of the line's advance box
  float width = 0, height = 0;
  std::size_t firstGlyph = 0, glyphCount = 0;
};

struct TextLayout {
  TextStyle style;
  TextSize contentSize;  // the box the text is laid out in
  TextSize textSize;     // the extent of the text itself, outline included
  float lineHeight = 0;
  float ascent = 0;
  // Every drawn character (line feeds, tabs and the blanks hanging at wraps
  // are not), in text order.
  std::vector<PlacedGlyph> glyphs;
  std::vector<TextLine> lines;
  // The fonts the glyphs come from, kept alive for rendering.
  std::shared_ptr<FontSet> fonts;
};

TextLayout layoutText(std::string_view text, const TextStyle& style);

// Width and height of a text drawn in a font at a size, without wrapping or outline.
TextSize measureText(std::string_view text, const std::string& fontName, float size);

// Advance and line height of one character drawn alone. A line feed and other
// control characters have no width; a tab is 4 space widths.
TextSize measureGlyph(char32_t codepoint, const std::string& fontName, float size);

// Kerning applied between two neighbouring characters (0 when they come from different faces).
float measureKerning(char32_t left, char32_t right, const std::string& fontName, float size);

}  // namespace engine::text
