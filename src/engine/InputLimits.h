#pragma once
// Bounds on what the game reads from files it did not write itself (scripts,
// data tables, screen layouts) and from files a player can edit or damage
// (saves, settings). A file over the size bound is refused before it is read
// into memory; a JSON text nesting lists and records past the depth bound is
// refused before it is parsed, so that no reader (nor the JSON library's own
// walks over a parsed value) can run out of stack on it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// No file the game reads comes near this: the largest shipped one is a few
// hundred kilobytes.
inline constexpr std::size_t kMaxInputFileBytes = 16u * 1024u * 1024u;
// Lists and records inside one another; the shipped scripts and tables use
// fewer than ten levels.
inline constexpr int kMaxInputNesting = 64;

// A place in a text: line and column from 1, the column in bytes.
struct TextPlace {
  int line = 1;
  int column = 1;
  // "line 3, column 7"
  std::string describe() const;
};

// The place of the byte at `offset` (the end of the text when past it).
TextPlace placeInText(std::string_view text, std::size_t offset);

// The offset of the first '[' or '{' (outside strings) that opens a level
// deeper than `maxDepth`, or none when the text stays within it. Only the
// brackets are looked at: a text that is not valid JSON is left to the parser.
std::optional<std::size_t> jsonNestingPast(std::string_view text, int maxDepth = kMaxInputNesting);

// The message for a text nesting past `maxDepth`, with its place:
// "line 1, column 65: lists and records nested deeper than 64 levels".
// None when the text stays within it.
std::optional<std::string> jsonNestingFault(std::string_view text, int maxDepth = kMaxInputNesting);

// A line of a damaged text as a log shows it: printable ASCII kept, any other
// byte and '"' as '?', cut short, so a damaged file cannot flood or garble the log.
std::string shownLine(std::string_view line);

// The message for a file over the size bound ("larger than 16 MB (N bytes)").
std::string tooLargeMessage(std::size_t bytes);

}  // namespace engine
