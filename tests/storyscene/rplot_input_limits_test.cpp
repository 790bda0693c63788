// The story-scene reader against hostile input: nesting far past any script
// (once a stack overflow, and 547 MB of place texts at 10,000 levels),
// numbers no double holds, and files over the size bound. Every one is
// refused with the file and the place, in a message of a few lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "rules/DataFile.h"
#include "storyscene/RPlotScript.h"
#include "support/HeadlessTest.h"
#include "support/InputFixtures.h"

namespace {

std::string refusal(const std::string& text) {
  try {
    storyscene::parseRPlotScript(text, "r_plot09.json");
  } catch (const rules::DataError& e) {
    return e.what();
  }
  return "accepted";
}

// A Tip inside `blocks` nested blocks of the first section: the script nests
// blocks + 5 levels deep (the script, the scene, the section, the item, its args).
std::string nestedTip(std::size_t blocks) {
  return "[[[" + std::string(blocks, '[') + R"({"cmd":"Tip","args":["深处"]})" + std::string(blocks, ']') + "]]]";
}

TEST(StoryScriptInputLimits, HostileScriptsAreRefusedWithFileAndPlace) {
  struct Case {
    const char* what;
    std::string text;
    std::string message;  // expected within the error
  };
  const Case cases[] = {
      {"20,000 lists at the front", inputfix::nestedLists(20000),
       "data file r_plot09.json: line 1, column 65: lists and records nested deeper than 64 levels"},
      {"10,000 nested blocks inside a section", "[[[" + inputfix::nestedLists(10000) + "]]]",
       "line 1, column 65: lists and records nested deeper than 64 levels"},
      {"brackets inside a text do not count",
       R"([[[{"cmd":"Tip","args":[")" + std::string(100, '[') + R"("]}, {"cmd": 5}]]])",
       "row scene 1 section 1 item 2, key cmd: must be a text"},
      {"one level past the bound", nestedTip(60), "nested deeper than 64 levels"},
      {"a number no double holds", R"([[[{"cmd":"Delay","args":[-1e999]}]]])",
       "data file r_plot09.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    const std::string error = refusal(c.text);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    EXPECT_LT(error.size(), 400u) << c.what << ": the place is named, not spelt out level by level";
  }
  EXPECT_EQ(refusal(nestedTip(59)), "accepted");
}

class StoryScriptFiles : public HeadlessTest {
 protected:
  void TearDown() override {
    storyscene::setRPlotScriptDir("");
    HeadlessTest::TearDown();
  }
};

TEST_F(StoryScriptFiles, AFileOverTheSizeBoundIsRefusedUnread) {
  const std::filesystem::path dir = std::filesystem::path(writablePath()) / "rplots";
  inputfix::writeOversizedFile(dir / "r_plot09.json");
  storyscene::setRPlotScriptDir(dir.string());
  EXPECT_EQ(storyscene::presentRPlotIndexes(), std::vector<std::string>{"09"});
  try {
    storyscene::loadRPlotScript("09");
    FAIL() << "an oversized script was read";
  } catch (const rules::DataError& e) {
    EXPECT_STREQ(e.what(), "data file r_plot09.json: larger than 16 MB (16777217 bytes), not read");
  }
}

}  // namespace
