/*
 * Checks decodeUtf8 against a table of well-formed and broken byte strings, and encodeUtf8 by a
 * round trip and by values that have no encoding. In both directions bad input turns into the
 * replacement character instead of an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/Utf8.h"

namespace engine::text {
namespace {

constexpr char32_t R = kReplacementChar;

struct DecodeCase {
  // Becomes the suffix of the test name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::string bytes;
  std::u32string expected;
};

class Utf8DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, DecodesOrReplacesEachIllFormedPiece) {
  const DecodeCase& c = GetParam();
  // An exact-size heap copy, so a read past the end shows under the sanitizers.
  std::vector<char> exact(c.bytes.begin(), c.bytes.end());
  EXPECT_EQ(decodeUtf8(std::string_view(exact.data(), exact.size())), c.expected);
}

// A sequence cut short counts as one piece, so E4 B8 gives one R. Bytes that can never belong
// together are replaced singly: A0 may not follow ED, so ED A0 80 gives three. Literals are split
// before a letter such as b because a hex escape would swallow it as another digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8DecodeTest,
    ::testing::Values(
        DecodeCase{"empty", "", U""},
        DecodeCase{"mixed", "a\xE4\xB8\xAD" "b", U"a\u4E2Db"},
        DecodeCase{"fourByte", "\xF0\x9F\x98\x80", U"\U0001F600"},
        DecodeCase{"truncatedAtEnd", "\xE4\xB8", {R}},
        DecodeCase{"truncatedBeforeAscii", "\xE4\xB8" "a", {R, U'a'}},
        DecodeCase{"truncatedBeforeLead", "\xE4\xE4\xB8\xAD", {R, U'\u4E2D'}},
        DecodeCase{"strayContinuation", "\x80" "a", {R, U'a'}},
        DecodeCase{"overlongTwoByte", "\xC0\xAF", {R, R}},
        DecodeCase{"overlongThreeByte", "\xE0\x80\xAF", {R, R, R}},
        DecodeCase{"surrogate", "\xED\xA0\x80", {R, R, R}},
        DecodeCase{"pastMaximum", "\xF4\x90\x80\x80", {R, R, R, R}},
        DecodeCase{"neverValidByte", "\xFF\xFE" "z", {R, R, U'z'}},
        DecodeCase{"leadAtEndAfterText", "\xE4\xB8\xAD" "x\xF0", {U'\u4E2D', U'x', R}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Encode, RoundTripsAndReplacesUnencodableValues) {
  const std::u32string text = U"山河 a\U0001F600";
  EXPECT_EQ(decodeUtf8(encodeUtf8(text)), text);
  // A lone surrogate and the value just past U+10FFFF each become EF BF BD, the encoding of
  // U+FFFD.
  EXPECT_EQ(encodeUtf8(std::u32string{char32_t(0xD800), char32_t(0x110000)}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace engine::text
