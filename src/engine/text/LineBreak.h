#pragma once
// Where lines of text may break, and the one routine that fills lines inside
// a width. Every wrapping text of the game goes through it: the label's
// layout, the typewriter label (glyph by glyph), the rich label (in its own
// units), so a line is broken the same way wherever it is shown.
//
// Rules:
//  - A line feed ends a line (it belongs to the line it ends; a text that
//    ends with one has an empty last line).
//  - A line breaks before or after a Chinese (CJK) character, after blanks
//    (which hang past the end of the line and never start a wrapped line),
//    never inside a run of Latin letters, digits and other non-CJK marks, so
//    a Latin name or a number stays whole on one line where it fits.
//  - Closing punctuation (。，、！？；：」』）》…— and the like) never starts a
//    line and opening marks (「『（《“ and the like) never end one: the
//    character before moves down with it.
//  - Where a line has no such place (a word longer than the line), it breaks
//    before the character that does not fit; a line always holds at least one
//    character, even one wider than the width.
//  - Nothing is ever dropped: every item lies on exactly one line.
#include <cstddef>
#include <vector>

namespace engine::text {

enum class BreakClass {
  Blank,  // space, tab
  LineFeed,
  Opening,    // opening marks: no break after them
  Closing,    // closing punctuation: no break before it
  Ideograph,  // CJK characters: a break may fall on either side
  Word,       // Latin letters, digits and every other character: kept together
};

BreakClass breakClass(char32_t cp);
// Whether a wrap may fall between two neighbouring characters.
bool breakAllowed(char32_t before, char32_t after);

struct WrapItem {
  char32_t cp = 0;    // the character ('\t' advances to the next tab stop)
  float advance = 0;  // its width
  float kerning = 0;  // its shift after the item before it, when both share a line
};

struct WrapLine {
  std::size_t first = 0;  // the line's items are [first, end)
  std::size_t end = 0;
  bool lineFeed = false;  // ended by a line feed (its last item)
  float inkWidth = 0;     // right edge of its last non-blank item
  float penWidth = 0;     // right edge of its last item, hanging blanks included
};

struct Wrapped {
  std::vector<WrapLine> lines;
  std::vector<float> x;  // each item's left edge on its line
};

// Fills lines no wider than `width` (0: no wrapping) with the items in
// order. A tab advances to the next multiple of `tabWidth` from the line's
// start. An empty list gives no line.
Wrapped wrapItems(const std::vector<WrapItem>& items, float width, float tabWidth = 0);

}  // namespace engine::text
