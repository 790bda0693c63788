#pragma once
// UTF-8 decoding for text layout. Every text the game shows is UTF-8; a broken
// byte sequence (a truncated character, a stray continuation byte, an overlong
// form, a surrogate, a value past U+10FFFF) must never read past the end of the
// string or take good characters with it, so each maximal ill-formed piece is
// replaced by one U+FFFD and decoding resumes at the next byte that could start
// a character.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::text {

inline constexpr char32_t kReplacementChar = U'\uFFFD';

// Decodes the code point that starts at `pos` and moves `pos` past it.
// Precondition: pos < text.size().
char32_t nextCodepoint(std::string_view text, std::size_t& pos);

// Decodes the whole text.
std::u32string decodeUtf8(std::string_view text);

// Appends the UTF-8 form of `cp` (U+FFFD for surrogates and values past U+10FFFF).
void appendUtf8(std::string& out, char32_t cp);
std::string encodeUtf8(std::u32string_view text);

}  // namespace engine::text
