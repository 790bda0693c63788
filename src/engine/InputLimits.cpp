/*
 * Guards text input before it is parsed and words the messages about it. The nesting scan yields a
 * byte offset, which is turned into a line and column only when there is a fault to report. All
 * functions work on views and keep no state.
 */
#include "engine/InputLimits.h"

namespace engine {

std::string TextPlace::describe() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

TextPlace placeInText(std::string_view text, std::size_t offset) {
  TextPlace p;
  const std::size_t end = offset < text.size() ? offset : text.size();
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

std::optional<std::size_t> jsonNestingPast(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;  // the escaped byte cannot end the string
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > maxDepth) return i;
        break;
      case ']':
      case '}':
        // Stray closing brackets must not take the depth below zero, or they would hide the same
        // number of openings after them.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return std::nullopt;
}

std::optional<std::string> jsonNestingFault(std::string_view text, int maxDepth) {
  const auto at = jsonNestingPast(text, maxDepth);
  if (!at) return std::nullopt;
  return placeInText(text, *at).describe() + ": lists and records nested deeper than " + std::to_string(maxDepth) +
         " levels";
}

std::string shownLine(std::string_view line) {
  constexpr std::size_t kMax = 60;
  std::string out;
  for (std::size_t i = 0; i < line.size() && i < kMax; ++i) {
    // Unsigned, so that bytes from 0x80 up fail the range test on every platform; a multi-byte
    // UTF-8 character shows as several '?'.
    const unsigned char c = static_cast<unsigned char>(line[i]);
    out += c >= 0x20 && c < 0x7f && c != '"' ? static_cast<char>(c) : '?';
  }
  if (line.size() > kMax) out += "...";
  return out;
}

std::string tooLargeMessage(std::size_t bytes) {
  return "larger than " + std::to_string(kMaxInputFileBytes / (1024u * 1024u)) + " MB (" + std::to_string(bytes) +
         " bytes), not read";
}

}  // namespace engine
