#pragma once
// The small markup shared by the typewriter and rich text labels: a text is
// either plain (one run, no attributes) or runs written one after another,
//
//   [name=value name2=value2]the run's text[/name]
//
// where the tag's name is its first attribute's name and the run ends at the
// first "[/name]" after the opening tag. A value made only of digits and "."
// is a number; the value's text is kept as written either way (a colour
// "000000" stays six characters). A bracketed group without "=" is dropped.
//
// Texts outside that form are read leniently: text before, between or after
// runs becomes a run without attributes, a stray closing tag is dropped, an
// opening tag that is never closed runs to the end of the text, and a "["
// with no "]" after it is kept as text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui::markup {

struct AttrValue {
  std::string text;               // as written
  std::optional<double> number;   // set when the value is a number
};

struct Run {
  // In the order written; the first one names the tag.
  std::vector<std::pair<std::string, AttrValue>> attributes;
  std::string text;

  const AttrValue* find(std::string_view name) const;
  bool has(std::string_view name) const { return find(name) != nullptr; }
};

std::vector<Run> parse(std::string_view text);

// Byte length of the character starting with `lead`: 1 for 1..127, 2 for
// 192..223, 3 for 224..239, 4 for 240..247, 1 for any other byte.
std::size_t charLength(unsigned char lead);
// The text cut into characters by that rule (a character cut short by the
// end of the text keeps the bytes that are there).
std::vector<std::string> splitChars(std::string_view text);

// Reads "RRGGBB" from two hexadecimal digits per component; nullopt for a
// pair that is not hexadecimal (or missing).
std::optional<unsigned> hexPair(std::string_view s, std::size_t at);

}  // namespace ui::markup
