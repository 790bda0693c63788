// The story data check: the shipped scripts pass it, and each kind of
// dangling name in a fixture is reported with its file and place.
#include <gtest/gtest.h>

#include <set>

#include "rplot_fixture.h"
#include "scenes/StoryDataCheck.h"
#include "story/BattleScript.h"

namespace {

using StoryDataCheckTest = RPlotTest;

TEST_F(StoryDataCheckTest, TheShippedScriptsPass) {
  scenes::setRPlotScriptDir("");
  EXPECT_NO_THROW(scenes::checkShippedStoryData());
}

// Lookups over small fixed sets, so each case shows one missing name.
scenes::StoryDataLookups fixtureLookups() {
  // The sets are static because the returned lambdas read them after this function has ended. 步兵
  // is a general but no role and 士兵 a role but no general, so asking the wrong table fails.
  static const std::set<std::string> generals{"Kestrin", "Pastrel", "步兵"};
  static const std::set<std::string> roles{"Kestrin", "Pastrel", "士兵"};
  static const std::set<std::string> items{"恢复用米"};
  // Track15 exists only as .ogg, so the good PlayMusic step passes through the second of the two
  // extensions the check accepts.
  static const std::set<std::string> files{"quelt/tmx/rmap/MMap-62.jpg", "quelt/sound/Se_e_03.wav",
                                           "quelt/head/7.png", "quelt/head/8.png", "quelt/head/0.png",
                                           "quelt/music/Track15.ogg"};
  scenes::StoryDataLookups l;
  // Numbered copies share one entry: 士兵01 becomes 士兵 and 步兵1 becomes 步兵 before the second lookup.
  auto strip = [](std::string s) { return rules::removeDigits(s); };
  l.hasGeneral = [=](const std::string& u) { return generals.count(u) > 0 || generals.count(strip(u)) > 0; };
  l.hasRole = [=](const std::string& r) { return roles.count(r) > 0 || roles.count(strip(r)) > 0; };
  // No digits are stripped here, so 士兵01 is unknown although hasRole accepts it; the RoleChange
  // case depends on that difference.
  l.hasRoleExact = [](const std::string& r) { return roles.count(r) > 0; };
  l.hasItem = [](const std::string& i) { return items.count(i) > 0; };
  l.fileExists = [](const std::string& f) { return files.count(f) > 0; };
  // Each path this can return is listed in files, so a portrait never adds a problem to the counts
  // the tests expect.
  l.generalPortrait = [=](const std::string& u) {
    return std::string(u == "Kestrin" ? "quelt/head/7.png" : u == "Pastrel" ? "quelt/head/8.png" : "quelt/head/0.png");
  };
  return l;
}

TEST_F(StoryDataCheckTest, EachDanglingNameIsReportedWithItsPlace) {
  // Seven steps that all resolve against the fixture, which makes a step added after them item
  // 1.8. Var700 is the only variable they set, so the VarTest case reading Var701 finds no setter.
  const std::string good = R"([{"cmd": "LoadBackground", "args": ["MMap-62"]},
      {"cmd": "RolePlay", "args": ["士兵01", 50, 60, "up", "士兵01", 0]},
      {"cmd": "Dialog", "args": ["Pastrel", "走"]}, {"cmd": "PlaySound", "args": ["Se_e_03.wav", 0]},
      {"cmd": "PlayMusic", "args": ["Track15"]}, {"cmd": "AddItem", "args": ["恢复用米"]},
      {"cmd": "VarSet", "args": ["Var700", true]}])";
  // An empty expect means no problem may be found. The other rows must give exactly one, so each
  // bad step holds a single unknown name: in FightGeneralsInfo, Pastrel resolves and Nobody does
  // not.
  const struct {
    std::string steps;  // one more step after the good ones
    std::string expect;
  } cases[] = {
      {"", ""},
      {R"({"cmd": "RolePlay", "args": ["鹰澜", 50, 60, "up", "鹰澜", 0]})", "item 1.8: RolePlay: no role '鹰澜'"},
      {R"({"cmd": "RoleAddOrLevel", "args": ["Morvane", "add", 1]})", "no general row for 'Morvane'"},
      {R"({"cmd": "FightGeneralsInfo", "args": [true, 6, 2, "Pastrel", "Nobody"]})", "no general row for 'Nobody'"},
      {R"({"cmd": "AddItem", "args": ["天书"]})", "no item '天书'"},
      {R"({"cmd": "LoadBackground", "args": ["MMap-999"]})", "missing quelt/tmx/rmap/MMap-999.jpg"},
      {R"({"cmd": "PlaySound", "args": ["boom.wav", 0]})", "missing quelt/sound/boom.wav"},
      {R"({"cmd": "PlayMusic", "args": ["../x"]})", "'../x' is no music track"},
      {R"({"cmd": "PlayMusic", "args": ["Track99"]})", "missing quelt/music/Track99.mp3 (or .ogg)"},
      {R"({"cmd": "PlayMusic", "args": ["无"]})", ""},
      {R"({"cmd": "RoleChange", "args": ["士兵01", 409]})", "RoleChange: no role '士兵01'"},
      {R"({"cmd": "VarTest", "args": [{"trueConditions": ["Var701"]}]})", "VarTest reads Var701, which no script sets"},
  };
  for (const auto& c : cases) {
    // Dropping the final bracket leaves the step list open for one more step; the four brackets
    // added below then close it and the three lists put around it.
    std::string items = good.substr(0, good.size() - 1);
    if (!c.steps.empty()) items += ", " + c.steps;
    const std::string text = "[[[" + items + "]]]]";
    const auto problems =
        scenes::checkStoryData({{"r_plot05.json", scenes::parseRPlotScript(text, "r_plot05.json")}}, {},
                               fixtureLookups());
    if (c.expect.empty()) {
      // The message operand is evaluated only when the expectation fails, so front() is not called
      // on an empty list.
      EXPECT_TRUE(problems.empty()) << problems.front();
      continue;
    }
    // Stops before problems[0] is read from an empty list; a higher count would mean that
    // something besides the added name was reported.
    ASSERT_EQ(problems.size(), 1u) << c.steps;
    EXPECT_NE(problems[0].find("r_plot05.json: scene 1 section 1"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(c.expect), std::string::npos) << problems[0];
  }
}

TEST_F(StoryDataCheckTest, BattleScriptsAreCheckedTooAndTheirVariablesCountForScenes) {
  const std::string battle = R"({"battlePrepare": {"battleName": "试", "levelAdd": -2, "mapId": "5.tmx",
      "maxRounds": 20, "weatherStart": ["晴", "晴", "阴", "晴", "阴"], "weatherType": ["普通"],
      "playerGeneralList": [{"uid": "Kestrin"}],
      "enemyGeneralList": [{"uid": "步兵1", "aiType": "主动出击"}, {"uid": "Ghost", "aiType": "主动出击", "wuqiId": "无名刀"}]},
    "battleStartPlot": [{"cmd": "Dialog", "args": ["Pastrel", "来了"]}, {"cmd": "VarSet", "args": ["Var705", true]}],
    "battleMiddlePlot": [[{"cmd": "BattleWinTest"}, [{"cmd": "FaceToFace", "args": ["Kestrin", "Nobody"]},
                          {"cmd": "BattleOver"}]]]})";
  const story::BattleScript b = story::parseBattleScript(battle, "s_plot05.json", "05");
  // Var705 is set only in the battle's opening plot, so a complaint about this VarTest would show
  // up as a fourth problem.
  const std::string scene = R"([[[[{"cmd": "VarTest", "args": [{"trueConditions": ["Var705"]}]},
      {"cmd": "Dialog", "args": ["Kestrin", "好"]}]]]])";
  const auto problems = scenes::checkStoryData({{"r_plot06.json", scenes::parseRPlotScript(scene, "r_plot06.json")}},
                                               {&b}, fixtureLookups());
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("s_plot05.json: enemyGeneralList entry 2: no general row for 'Ghost'"), std::string::npos)
      << problems[0];
  EXPECT_NE(problems[1].find("no item '无名刀'"), std::string::npos) << problems[1];
  // The place is a path of positions: list 1, its item 2, which is itself a list, and that list's
  // item 1.
  EXPECT_NE(problems[2].find("battleMiddlePlot block 1.2.1: FaceToFace: no general row for 'Nobody'"),
            std::string::npos)
      << problems[2];
}

TEST_F(StoryDataCheckTest, EveryPersonOfTheCastJoinsAndLevels) {
  int persons = 0;
  for (const std::string& role : scenes::RPlotRoleInfo::names()) {
    if (!rules::InfoUtil::getGeneralConfig(role)) continue;  // a generic extra
    ++persons;
    // The record is looked up right after the trigger, so the event has to be handled before
    // triggerEvent returns.
    core::EventMgr::triggerEvent(core::EventConst::ADD_PLAYER, role, std::string("add"), 1);
    const auto record = world::GeneralDataMgr::isExisted(role);
    ASSERT_TRUE(record) << role;
    const int level = record->getLevel();
    record->levelUp();
    EXPECT_EQ(record->getLevel(), level + 1) << role;
    EXPECT_GT(record->getMaxHp(), 0) << role;
  }
  // Without a lower bound the test would also pass if the list of names were empty or each role
  // were skipped.
  EXPECT_GT(persons, 100);
}

}  // namespace
