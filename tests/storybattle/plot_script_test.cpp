// The battle-script reader: what a good script gives, the refusals of
// malformed scripts (each naming file, place and key), and the checks of the
// shipped scripts against the maps and the general rows they name.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/tmx/TmxMap.h"
#include "rules/DataFile.h"
#include "rules/GeneralInfo.h"
#include "rules/InfoTables.h"
#include "rules/RuleData.h"
#include "storybattle/BattleScript.h"
#include "storybattle/PlotWalker.h"
#include "support/HeadlessTest.h"

namespace {

// A minimal good script with one piece replaced: `prepareExtra` is spliced
// into battlePrepare, `start` and `middle` are the two lists.
std::string script(const std::string& prepareExtra, const std::string& start = "[]",
                   const std::string& middle = "[]", const std::string& more = "") {
  // Both prepareExtra and more are pasted in behind a finished value, so each has to begin with a
  // comma. A key that the base already has, such as mapId, then stands twice in the record, and
  // the refusal cases count on the later one being read.
  return R"({"battlePrepare": {"battleName": "试战", "levelAdd": 0, "mapId": "3.tmx", "maxRounds": 20,
             "weatherStart": ["晴"], "weatherType": ["普通"],
             "playerGeneralList": [{"uid": "主角"}],
             "enemyGeneralList": [{"uid": "步兵1", "aiType": "主动出击"}])" +
         prepareExtra + "}, \"battleStartPlot\": " + start + ", \"battleMiddlePlot\": " + middle + more + "}";
}

TEST(BattleScriptReader, AGoodScriptGivesItsDefinitionAndLists) {
  // The three texts cover the shapes that the reader must accept together: a friend with a target,
  // a nested list in the opening, and an event block whose VarTest list is followed by an Else
  // list.
  const storybattle::BattleScript s = storybattle::parseBattleScript(
      script(R"(, "friendGeneralList": [{"uid": "步兵2", "aiType": "攻击武将", "aiArgs": {"fixTarget": "主角"}}])",
             R"([{"cmd":"PlayMusic","args":["Track6"]},[{"cmd":"Delay","args":[5]}]])",
             R"([[{"cmd":"VarTest","args":[{"trueConditions":["Var3"]}]},[{"cmd":"BattleOver"}]],
                 [{"cmd":"BattleWinTest"},[{"cmd":"VarTest","args":[{}]},{"cmd":"GameWin"}],
                  [{"cmd":"Else"},{"cmd":"GameWin"}]]])",
             R"(, "battleEndPlot": [{"cmd":"GameWin"}])"),
      "s_plot03.json", "03");
  // The index is the third argument of the call, given apart from the file name.
  EXPECT_EQ(s.index, "03");
  EXPECT_EQ(s.battlePrepare.mapId, "3.tmx");
  EXPECT_EQ(s.battlePrepare.weatherType, std::vector<std::string>{"普通"});
  EXPECT_TRUE(s.hasFriendList);
  EXPECT_EQ(s.battlePrepare.friendGeneralList.get(1).get("aiArgs").stringOr("fixTarget", ""), "主角");
  EXPECT_EQ(s.battlePrepare.enemyGeneralList.get(1).stringOr("aiType", ""), "主动出击");
  ASSERT_EQ(s.battleStartPlot.length(), 2u);
  EXPECT_EQ(storybattle::itemKind(s.battleStartPlot.get(2)), storybattle::ItemKind::NestedList);
  // Read from left to right: block 1, its first item, the arguments, the first argument, its
  // trueConditions, and the first name in them.
  EXPECT_EQ(s.battleMiddlePlot.get(1).get(1).get("args").get(1).get("trueConditions").stringOr(1, ""), "Var3");
  EXPECT_EQ(s.battleEndPlot.length(), 1u);

  // Left-out parts: no allies, no closing list.
  const storybattle::BattleScript bare = storybattle::parseBattleScript(script(""), "s_plot04.json");
  // The flag is what tells a list left out from one that is present but empty; both have length 0.
  // Code that only walks the friends can therefore skip the flag.
  EXPECT_FALSE(bare.hasFriendList);
  EXPECT_EQ(bare.battlePrepare.friendGeneralList.length(), 0u);
  EXPECT_EQ(bare.battleEndPlot.length(), 0u);
}

TEST(BattleScriptReader, MalformedScriptsAreRefusedNamingTheirPlace) {
  struct Case {
    std::string text;
    // A fragment is enough, because the start of the message is the same for all cases and is
    // checked once in the loop.
    std::string message;  // expected within the error text
  };
  // Places count from 1 and go inwards: "block 1[2][1]" is the first item of the list that stands
  // second in event block 1. Each case breaks one rule in a script that is otherwise good, so the
  // message can be traced to that rule. The levelAdd of 4294967296 is 2 to the power of 32: a
  // whole number, so it passes the check that 1.5 fails and reaches the range check.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {"[]", "a battle script is a record"},
      {script("", "[]", "[]", R"(, "battleMidPlot": [])"), "key battleMidPlot: unknown key"},
      {R"({"battleStartPlot": [], "battleMiddlePlot": []})", "key battlePrepare: missing"},
      {script(R"(, "mapId": "../1.tmx")"), "row battlePrepare, key mapId"},
      {script(R"(, "maxRounds": 0)"), "key maxRounds: must be 1 or more"},
      {script(R"(, "levelAdd": 1.5)"), "key levelAdd: must be a whole number"},
      {script(R"(, "weatherStart": ["晴", "冰雹"])"), "unknown weather \"冰雹\""},
      {script(R"(, "weatherStart": ["普通"])"), "unknown weather \"普通\""},
      {script(R"(, "enemyGeneralList": [])"), "key enemyGeneralList: needs at least one unit"},
      {script(R"(, "enemyGeneralList": [{"uid": "步兵1"}, {"uid": "步兵1"}])"),
       "row enemyGeneralList[2], key uid: \"步兵1\" is listed twice"},
      {script(R"(, "enemyGeneralList": [{"uid": "步兵1", "aiType": "乱跑"}])"), "unknown AI type \"乱跑\""},
      {script(R"(, "enemyGeneralList": [{"uid": "步兵1", "hp": 3}])"), "row enemyGeneralList[1], key hp: unknown key"},
      {script(R"(, "enemyGeneralList": [{"uid": "步兵1", "aiType": "到指定点", "aiArgs": {"fixRow": 3}}])"),
       "\"到指定点\" needs fixRow and fixCol"},
      {script(R"(, "enemyGeneralList": [{"uid": "步兵1", "aiType": "跟随武将"}])"), "\"跟随武将\" needs fixTarget"},
      {script(R"(, "enemyGeneralList": [{"uid": "步兵1"}, {"uid": "步兵2", "scriptIndex": 0}])"),
       "row enemyGeneralList[2], key scriptIndex: start point 0 is taken"},
      {script(R"(, "enemyGeneralList": [{"uid": "步兵1", "isHide": "yes"}])"), "key isHide: must be true or false"},
      {script("", R"([{"cmd":"PlayMusik","args":["Track3"]}])"),
       "row battleStartPlot[1], key cmd: \"PlayMusik\" is no action or guard"},
      {script("", R"([{"cmd":"PlayMusic"}])"), "\"PlayMusic\" takes 1 arguments, not 0"},
      {script("", R"([{"cmd":"VarSet","args":["Flag1", true]}])"), "a variable is named \"Var\" followed by a number"},
      {script("", R"([{"cmd":"VarSet","args":["Var1", null]}])"), "null is not allowed"},
      {script("", R"([[]])"), "row battleStartPlot[1]: a nested list holds at least one item"},
      {script("", R"([{"cmd":"Tip","args":["好"],"delay":3}])"), "key delay: unknown key"},
      {script("", "[]", R"([[]])"), "row battleMiddlePlot block 1: an event block is a list of at least one item"},
      {script("", "[]", R"([[{"cmd":"Else"},[{"cmd":"GameWin"}]]])"), "Else never heads a block"},
      {script("", R"([[{"cmd":"GameWin"}],[{"cmd":"Else"},{"cmd":"GameWin"}]])"),
       "row battleStartPlot[2], key cmd: the list before an Else list must be headed by VarTest"},
      {script("", R"([[{"cmd":"GameWin"},{"cmd":"Else"}]])"), "row battleStartPlot[1][2], key cmd: Else stands first"},
      {script("", R"([{"cmd":"Else"}])"), "row battleStartPlot[1], key cmd: Else stands first"},
      {script("", "[]", R"([[{"cmd":"RoundsTest","args":[3,"<="]}]])"),
       "row battleMiddlePlot block 1[1], key args[2]: the comparison is"},
      {script("", "[]", R"([[{"cmd":"GeneralPropTest","args":["步兵1","MPCur",0,"="]}]])"),
       "the only property is \"HPCur\""},
      {script("", "[]", R"([[{"cmd":"GeneralCountsTest","args":[["enemy"],0,"=","指定区域"]}]])"),
       "\"指定区域\" takes 8 arguments"},
      {script("", "[]", R"([[{"cmd":"VarTest","args":[{"trueCondition":["Var1"]}]}]])"),
       "key trueCondition: unknown key"},
      {script("", "[]", R"([[{"cmd":"SideTest","args":["我方"]}]])"), "the phase is"},
      {script("", "[]", R"([[{"cmd":"BattleWinTest"},[{"cmd":"Dialog","args":["主角"]}]]])"),
       "row battleMiddlePlot block 1[2][1], key args: \"Dialog\" takes 2 arguments, not 1"},
      {script(R"(, "levelAdd": 4294967296)"), "key levelAdd: out of range"},
      {script("", R"([{"cmd":"PkGeneralAction","args":[true,"飞天"]}])"),
       "row battleStartPlot[1], key args[2]: \"飞天\" is no duel action"},
      {script("", R"([{"cmd":"PkGeneralAttack2","args":[false,"跳舞",true]}])"), "\"跳舞\" is no duel action"},
      {script("", R"([{"cmd":"PkGeneralAttack","args":[true,"攻击",false]}])"),
       "key args[2]: \"攻击\" is no duel attack"},
      {script("", R"([{"cmd":"PkGeneralAction","args":[true,3]}])"), "key args[2]: must be a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      // The result is dropped because a return is already the failure. Only DataError is caught;
      // an exception of another type leaves the loop and fails the test without trying the
      // remaining cases.
      storybattle::parseBattleScript(c.text, "s_plot07.json");
      ADD_FAILURE() << "accepted";
    } catch (const rules::DataError& e) {
      const std::string what = e.what();
      // The message has to begin with the file name passed to the reader, so that a refusal tells
      // which script is meant.
      EXPECT_EQ(what.rfind("data file s_plot07.json", 0), 0u) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

TEST(BattleScriptReader, OnlyTwoDigitIndexesNameAScriptFile) {
  EXPECT_EQ(storybattle::scriptFileName("07"), "s_plot07.json");
  // One digit, three digits, a letter, path characters and nothing at all: each gives an empty
  // result and not an exception.
  for (const char* bad : {"7", "007", "a1", "../", "1/", ""}) EXPECT_FALSE(storybattle::scriptFileName(bad)) << bad;
  // Loading turns the same refusal into a DataError, so a caller that skips scriptFileName still
  // gets no script for such an index.
  EXPECT_THROW(storybattle::loadBattleScript("../01"), rules::DataError);
}

TEST(BattleScriptReader, VariableNames) {
  EXPECT_EQ(storybattle::varNumber("Var53"), 53);
  // Zero is an ordinary variable number, so a result of 0 cannot be taken as a sign of a bad name.
  // That question goes to isVarName.
  EXPECT_EQ(storybattle::varNumber("Var0"), 0);
  // The prefix is matched with its capital letter, and digits alone may follow it up to the end,
  // at least one of them.
  for (const char* bad : {"Var", "var5", "Var5a", "Var-1", "Foo5"}) EXPECT_FALSE(storybattle::isVarName(bad)) << bad;
}

// ---- The shipped scripts ----------------------------------------------------

class ShippedScripts : public HeadlessTest {
 protected:
  // The order matters: the reset drops rows left by an earlier test, and the data directory is set
  // before the tables are loaded from it. Without the tables the lookups of general rows below
  // would have nothing to find.
  void SetUp() override {
    HeadlessTest::SetUp();
    rules::resetRuleData();
    rules::setDataDir("");
    rules::loadInfoTables();
  }
  // Undoes the set-up in reverse, dropping the rule data before the base class tears down, so that
  // later tests do not start with these tables.
  void TearDown() override {
    rules::resetRuleData();
    HeadlessTest::TearDown();
  }
};

// Every shipped script reads, names maps that hold a start point for every
// unit entry, and names generals that have rule rows.
TEST_F(ShippedScripts, EveryScriptReadsAndFitsItsMapAndTheGeneralRows) {
  const std::vector<std::string> indexes = storybattle::presentScriptIndexes();
  // With no scripts the loop would not run and the test would pass without checking anything.
  ASSERT_FALSE(indexes.empty());
  for (const std::string& index : indexes) {
    SCOPED_TRACE("s_plot" + index);
    const storybattle::BattleScript s = storybattle::loadBattleScript(index);
    const engine::tmx::TmxMap map = engine::tmx::TmxMap::load("quelt/tmx/" + s.battlePrepare.mapId);
    // Pairs each unit list with the object group that holds its start points. The lists are held
    // by reference, so the array must not outlive s.
    const struct {
      const core::Value& list;
      const char* group;
    } sides[] = {{s.battlePrepare.playerGeneralList, "playerBegin"},
                 {s.battlePrepare.friendGeneralList, "friendAIBegin"},
                 {s.battlePrepare.enemyGeneralList, "enemyAIBegin"}};
    for (const auto& side : sides) {
      std::set<std::string> starts;
      // A map without the group leaves the set empty. That is fine for a side without units, while
      // any unit on that side then fails for want of a start point.
      if (const auto* group = map.findObjectGroup(side.group))
        for (const auto& o : group->objects) starts.insert(o.name);
      for (std::size_t i = 1; i <= side.list.length(); ++i) {
        const core::Value& e = side.list.get(static_cast<std::int64_t>(i));
        const std::string uid = e.stringOr("uid", "");
        // An entry without a scriptIndex uses its place in the list, counted from 0: the third
        // entry starts at point 2. Moving entries around therefore moves such units on the map.
        const auto scriptIndex = e.intOr("scriptIndex", static_cast<std::int64_t>(i) - 1);
        // Start points are found by object name, so the number is compared as plain text: 7
        // matches an object named "7" but not "07".
        EXPECT_TRUE(starts.count(std::to_string(scriptIndex))) << uid << " has no start point " << scriptIndex;
        EXPECT_TRUE(rules::InfoUtil::getGeneralConfig(rules::InfoUtil::getGeneralConfigId(uid))) << uid << " has no general row";
      }
    }
  }
}

// Every item of a list, nested lists included.
void eachItem(const core::Value& list, const std::function<void(const core::Value&)>& fn) {
  // Goes into nested lists in written order and hands over single items alone, so a guard deep
  // inside a block is seen like one at its head.
  for (std::size_t i = 1; i <= list.length(); ++i) {
    const core::Value& item = list.get(static_cast<std::int64_t>(i));
    if (storybattle::itemKind(item) == storybattle::ItemKind::NestedList) {
      eachItem(item, fn);
    } else {
      fn(item);
    }
  }
}

// A guard on a unit that is not in the battle could never hold: a slip there
// would silently keep its block from ever running.
TEST_F(ShippedScripts, GuardsNameUnitsOfTheirBattle) {
  for (const std::string& index : storybattle::presentScriptIndexes()) {
    SCOPED_TRACE("s_plot" + index);
    const storybattle::BattleScript s = storybattle::loadBattleScript(index);
    // Units of all three sides go into one set, because a guard may name any of them, hidden ones
    // included.
    std::set<std::string> uids;
    for (const core::Value* list : {&s.battlePrepare.playerGeneralList, &s.battlePrepare.friendGeneralList,
                                    &s.battlePrepare.enemyGeneralList})
      for (std::size_t i = 1; i <= list->length(); ++i) uids.insert(list->get(static_cast<std::int64_t>(i)).stringOr("uid", ""));
    for (std::size_t b = 1; b <= s.battleMiddlePlot.length(); ++b) {
      eachItem(s.battleMiddlePlot.get(static_cast<std::int64_t>(b)), [&](const core::Value& item) {
        const std::string name = storybattle::itemName(item);
        // For these two guards the first argument is a uid. Another guard that names a unit has to
        // be added here to be covered.
        if (name == "GeneralPropTest" || name == "GeneralMeetTest") {
          const std::string uid = item.get("args").stringOr(1, "");
          EXPECT_TRUE(uids.count(uid)) << name << " names " << uid << ", who is not in the battle";
        }
      });
    }
  }
}

// The two tiger hunts, both on map 1 under one name; the tigers are beasts.
TEST_F(ShippedScripts, TheTigerBattles) {
  for (const char* index : {"01", "02"}) {
    SCOPED_TRACE(index);
    const storybattle::BattleScript s = storybattle::loadBattleScript(index);
    EXPECT_EQ(s.battlePrepare.battleName, "伏虎之战");
    EXPECT_EQ(s.battlePrepare.mapId, "1.tmx");
    const core::Value& enemies = s.battlePrepare.enemyGeneralList;
    for (std::size_t i = 1; i <= enemies.length(); ++i) {
      const std::string uid = enemies.get(static_cast<std::int64_t>(i)).stringOr("uid", "");
      // Looks the row up from the uid in one call, where the test above goes through the config
      // id.
      const rules::GeneralRow* row = rules::InfoUtil::getGeneralConfigForUid(uid);
      // The row is dereferenced on the next line, so a missing one has to end the test here.
      ASSERT_TRUE(row) << uid;
      EXPECT_EQ(row->armyType, "猛虎") << uid;
    }
    EXPECT_EQ(s.battlePrepare.levelAdd, 1);
    EXPECT_EQ(s.battlePrepare.maxRounds, 99);
    EXPECT_EQ(s.battlePrepare.weatherStart, (std::vector<std::string>{"晴", "晴", "阴", "晴", "阴"}));
    EXPECT_EQ(s.battlePrepare.playerGeneralList.get(1).stringOr("uid", ""), "主角");
    // The music is looked for in the very first item of the opening, so nothing may be put before
    // it in these two scripts.
    EXPECT_EQ(s.battleStartPlot.get(1).get("args").stringOr(1, ""), "Track3");
    // Neither script has a closing list; the length is 0 whether the key is left out or its list
    // is empty.
    EXPECT_EQ(s.battleEndPlot.length(), 0u);
  }
  // Here the two hunts differ: "01" has three event blocks, "02" has five and three tigers. A
  // block added to either script has to be counted here.
  EXPECT_EQ(storybattle::loadBattleScript("01").battleMiddlePlot.length(), 3u);
  EXPECT_EQ(storybattle::loadBattleScript("02").battleMiddlePlot.length(), 5u);
  EXPECT_EQ(storybattle::loadBattleScript("02").battlePrepare.enemyGeneralList.length(), 3u);
}

}  // namespace
