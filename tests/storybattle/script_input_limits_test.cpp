// The battle-script reader against hostile input: nesting far past any
// script (once a stack overflow), values of the wrong kind where the reader
// peeks at an item before reading it (once an exception without file or
// place), numbers no double holds, and files over the size bound. Every one
// is refused with the file and the place, in a message of a few lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "rules/DataFile.h"
#include "storybattle/BattleScript.h"
#include "support/HeadlessTest.h"
#include "support/InputFixtures.h"

namespace {

std::string script(const std::string& start, const std::string& middle = "[]") {
  return R"({"battlePrepare": {"battleName": "试战", "levelAdd": 0, "mapId": "3.tmx", "maxRounds": 20,
             "weatherStart": ["晴"], "weatherType": ["普通"],
             "playerGeneralList": [{"uid": "主角"}],
             "enemyGeneralList": [{"uid": "步兵1", "aiType": "主动出击"}]},
  "battleStartPlot": )" +
         start + ", \"battleMiddlePlot\": " + middle + "}";
}

// A Tip inside `lists` nested lists of battleStartPlot: the script nests
// lists + 4 levels deep (the script, battleStartPlot, the item, its args).
std::string nestedTip(std::size_t lists) {
  return script("[" + std::string(lists, '[') + R"({"cmd":"Tip","args":["深处"]})" + std::string(lists, ']') + "]");
}

std::string refusal(const std::string& text) {
  try {
    storybattle::parseBattleScript(text, "s_plot07.json", "07");
  } catch (const rules::DataError& e) {
    return e.what();
  }
  return "accepted";
}

TEST(BattleScriptInputLimits, HostileScriptsAreRefusedWithFileAndPlace) {
  struct Case {
    const char* what;
    std::string text;
    std::string message;  // expected within the error
  };
  const Case cases[] = {
      {"20,000 lists at the front of battleStartPlot", script(inputfix::nestedLists(20000) + "]"),
       "data file s_plot07.json: line 5, column 85: lists and records nested deeper than 64 levels"},
      {"deep records in an argument", script(R"([{"cmd":"VarSet","args":["Var1", )" + std::string(5000, '{') + "]}]"),
       "nested deeper than 64 levels"},
      {"one level past the bound", nestedTip(61), "lists and records nested deeper than 64 levels"},
      {"a number cmd heading a nested list", script(R"([[{"cmd": 5}]])"),
       "row battleStartPlot[1][1], key cmd: must be a text"},
      {"a number cmd in a list", script(R"([{"cmd": "Tip", "args": ["a"]}, {"cmd": 5}])"),
       "row battleStartPlot[2], key cmd: must be a text"},
      {"a list cmd heading an event block", script("[]", R"([[{"cmd": ["Else"]}]])"),
       "row battleMiddlePlot block 1[1], key cmd: must be a text"},
      {"a record cmd before an Else list", script(R"([[{"cmd": {}}], [{"cmd": "Else"}]])"),
       "row battleStartPlot[1][1], key cmd: must be a text"},
      {"a number no double holds", script(R"([{"cmd": "Delay", "args": [1e400]}])"),
       "data file s_plot07.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    const std::string error = refusal(c.text);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    EXPECT_LT(error.size(), 400u) << c.what << ": the place is named, not spelt out level by level";
  }
  // Right at the bound a nested script is a script.
  EXPECT_EQ(refusal(nestedTip(60)), "accepted");
}

class BattleScriptFiles : public HeadlessTest {
 protected:
  void TearDown() override {
    storybattle::setScriptDir("");
    HeadlessTest::TearDown();
  }
};

TEST_F(BattleScriptFiles, AFileOverTheSizeBoundIsRefusedUnread) {
  const std::filesystem::path dir = std::filesystem::path(writablePath()) / "plots";
  inputfix::writeOversizedFile(dir / "s_plot07.json");
  storybattle::setScriptDir(dir.string());
  EXPECT_EQ(storybattle::presentScriptIndexes(), std::vector<std::string>{"07"}) << "present, though it cannot be read";
  try {
    storybattle::loadBattleScript("07");
    FAIL() << "an oversized script was read";
  } catch (const rules::DataError& e) {
    EXPECT_STREQ(e.what(), "data file s_plot07.json: larger than 16 MB (16777217 bytes), not read");
  }
}

}  // namespace
