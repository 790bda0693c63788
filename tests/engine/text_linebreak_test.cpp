// The line-breaking rules and the routine that fills lines, on characters
// one unit wide, so each case reads as "so many characters to a line".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/LineBreak.h"
#include "engine/text/Utf8.h"

namespace engine::text {
namespace {

std::vector<WrapItem> unitItems(const std::string& text) {
  std::vector<WrapItem> items;
  std::size_t pos = 0;
  while (pos < text.size()) items.push_back({nextCodepoint(text, pos), 1, 0});
  return items;
}

// Each line's characters, line feeds left out.
std::vector<std::string> lineTexts(const std::vector<WrapItem>& items, const Wrapped& w) {
  std::vector<std::string> out;
  for (const WrapLine& l : w.lines) {
    std::string s;
    for (std::size_t i = l.first; i < l.end; ++i)
      if (items[i].cp != U'\n') appendUtf8(s, items[i].cp);
    out.push_back(s);
  }
  return out;
}

struct BreakCase {
  const char* name;
  std::string text;
  float width;  // characters to a line; 0 for none
  std::vector<std::string> lines;
};

class LineBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreakTest, FillsLinesByTheRulesAndDropsNothing) {
  const BreakCase& c = GetParam();
  const std::vector<WrapItem> items = unitItems(c.text);
  const Wrapped w = wrapItems(items, c.width);
  EXPECT_EQ(lineTexts(items, w), c.lines);
  // Every item lies on exactly one line, in order, and inside the width
  // unless it stands alone at the start of its line.
  std::size_t next = 0;
  for (const WrapLine& l : w.lines) {
    EXPECT_EQ(l.first, next);
    next = l.end;
    if (c.width > 0 && l.end - l.first > 1) {
      EXPECT_LE(l.inkWidth, c.width);
    }
  }
  EXPECT_EQ(next, items.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreakTest,
    ::testing::Values(
        // A Latin name is kept whole: the break falls before it, never inside.
        BreakCase{"nameAfterEllipsis", "……Kestrin，你立了大功。", 8, {"……", "Kestrin，", "你立了大功。"}},
        BreakCase{"nameAfterFullStop",
                  "虎皮挂在府门外。……Kestrin，你立了大功。",
                  10,
                  {"虎皮挂在府门外。……", "Kestrin，你立", "了大功。"}},
        BreakCase{"nameBetweenChinese", "Kestrin与Pastrel同行", 9, {"Kestrin与", "Pastrel同行"}},
        BreakCase{"digitsStayTogether", "兵3000人", 4, {"兵", "3000", "人"}},
        // Closing punctuation never starts a line: the character before goes with it.
        BreakCase{"fullStopNeverStarts", "天地玄黄。", 4, {"天地玄", "黄。"}},
        BreakCase{"twoClosingMarks", "天地玄黄。」", 4, {"天地玄", "黄。」"}},
        BreakCase{"commaAfterName", "Kestrin，你", 7, {"Kestri", "n，你"}},
        BreakCase{"ellipsisNeverStarts", "天地玄黄……", 4, {"天地玄", "黄……"}},
        BreakCase{"quotes", "他说：“好”", 5, {"他说：", "“好”"}},
        // Opening marks never end a line.
        BreakCase{"openingNeverEnds", "天地玄「黄」", 4, {"天地玄", "「黄」"}},
        // Chinese breaks anywhere else; Latin words at blanks, which hang.
        BreakCase{"chineseAnywhere", "天地玄黄宇宙", 4, {"天地玄黄", "宇宙"}},
        BreakCase{"latinAtBlanks", "hello world", 8, {"hello ", "world"}},
        BreakCase{"blanksHang", "ab   cd", 3, {"ab   ", "cd"}},
        // A word longer than a line breaks where it must.
        BreakCase{"longWord", "Kestrinson", 4, {"Kest", "rins", "on"}},
        // Line feeds end lines; a text ending with one has an empty last line.
        BreakCase{"lineFeeds", "天\n\n地", 0, {"天", "", "地"}}, BreakCase{"trailingLineFeed", "天\n", 0, {"天", ""}},
        BreakCase{"lineFeedAndWrap", "天地玄\n黄", 2, {"天地", "玄", "黄"}},
        BreakCase{"noWidth", "天地玄黄宇宙洪荒", 0, {"天地玄黄宇宙洪荒"}}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return info.param.name; });

TEST(LineBreak, AnItemWiderThanTheLineStandsAloneAndTabsStopOnTheirGrid) {
  std::vector<WrapItem> items = {{U'天', 1, 0}, {U'图', 3, 0}, {U'地', 1, 0}};
  Wrapped w = wrapItems(items, 2);
  ASSERT_EQ(w.lines.size(), 3u);
  EXPECT_EQ(w.lines[1].first, 1u);
  EXPECT_EQ(w.lines[1].end, 2u);

  // A tab stops at the next multiple of the tab width from the line's start.
  items = {{U'a', 1, 0}, {U'\t', 0, 0}, {U'b', 1, 0}};
  w = wrapItems(items, 0, 4);
  EXPECT_EQ(w.x[2], 4);
  // Kerning moves an item only after another on its line.
  items = {{U'A', 2, 0}, {U'V', 2, -0.5f}};
  w = wrapItems(items, 0);
  EXPECT_EQ(w.x[1], 1.5f);
  items = {{U'天', 2, 0}, {U'地', 2, -0.5f}};
  w = wrapItems(items, 3);
  ASSERT_EQ(w.lines.size(), 2u);
  EXPECT_EQ(w.x[1], 0) << "no kerning at a line's start";
}

}  // namespace
}  // namespace engine::text
