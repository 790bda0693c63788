// The script guards on a story battle of the fixture field: each guard with
// its true and false cases as a table, then the cases that depend on units
// falling, moving and hiding, the tiger battles' side effects, Else, and the
// assertions for operators, properties and areas no script may use.
#include <gtest/gtest.h>

#include <string>

#include "core/Assert.h"
#include "story_battle_support.h"
#include "storybattle/GuardTable.h"

namespace story_test {
namespace {

using core::Value;
using map_test::unit;

// The table holds the guards and actions, the walker evaluates items against it, and marks records
// which Mark actions ran. The battle is started first, then the table is filled and the walker
// created from it.
class GuardTableTest : public StoryBattleTest {
 protected:
  void SetUp() override {
    StoryBattleTest::SetUp();
    // Players at (row 12, col 3), (12, 5), (13, 4); the friend at (10, 8);
    // enemies at (3, 15), (4, 17) and, hidden, (2, 12).
    startBattle(Value::list({unit("澜川"), unit("沈星野"), unit("勇将")}),
                Value::list({unit("步兵1"), unit("弓兵2"), unit("骑兵3", {{"isHide", true}})}),
                Value::list({unit("猛将")}), /*story=*/true);
    table = std::make_shared<storybattle::PlotTable>();
    // Held weakly: the walker holds the table that holds this lookup.
    auto ref = std::make_shared<std::weak_ptr<storybattle::PlotWalker>>();
    // The lookup must be given before any walker exists, so it reads a shared box that stays empty
    // until SetUp's last statement. A guard that asked earlier would get null.
    storybattle::installStoryGuards(*table, [ref] { return ref->lock(); });
    // Two actions for the Else lists: Mark records, Set sets a variable.
    table->setAction("Mark", [this](const storybattle::PlotItem& item, storybattle::PlotFlow flow) {
      marks.push_back(item.args.stringOr(1, ""));
      flow.next();
    });
    table->setAction("Set", [](const storybattle::PlotItem& item, storybattle::PlotFlow flow) {
      gd().setVar(item.args.stringOr(1, ""), true);
      // Passes control to the item after this one; the third Else case needs it to reach the Mark
      // that follows its Set.
      flow.next();
    });
    walker = storybattle::PlotWalker::create(table);
    *ref = walker;
  }

  static world::GameData& gd() { return world::gameData(); }
  // Evaluates one item outside a plot, with an empty table and 1 as the remaining arguments. An
  // Else has no VarTest to refer to here, so its true and false cases go through runPlot instead.
  bool holds(const std::string& item) { return walker->evalGuard(js(item), Value::newTable(), 1); }
  // The guard's result is dropped, as only the exception matters. The fallback text matches no
  // expected message, so a guard that does not assert shows up as a mismatch.
  std::string assertion(const std::string& item) {
    try {
      holds(item);
    } catch (const core::AssertionError& e) {
      return e.what();
    }
    return "(no assertion)";
  }

  std::shared_ptr<storybattle::PlotTable> table;
  storybattle::PlotWalkerPtr walker;
  std::vector<std::string> marks;
};

TEST_F(GuardTableTest, EachGuardHoldsOrNotOnTheBattleAsItStands) {
  // Var7 is left unset; the falseConditions row with Var6 and Var7 shows that an unset variable
  // counts as false there.
  gd().setCareerism(50);
  gd().setVar("Var5", true);
  gd().setVar("Var6", false);
  // The matching row is built from the unit's live HP. It must be above 0, or the row expecting
  // HPCur = 0 to be false would be wrong.
  const int hp = unitById("澜川")->getCurrentHp();
  ASSERT_GT(hp, 0);
  // The battle's value is the left operand of a comparison: in round 1, [2,"<"] holds because 1 <
  // 2. Meeting without the attack range takes in diagonals, so 勇将 at (13, 4) meets 澜川 at (12, 3),
  // while 沈星野, two columns away, does not.
  struct Case {
    std::string item;
    bool holds;
  };
  // Tile arguments are column then row, the reverse of the positions noted in SetUp: 3,12 is row
  // 12, column 3, where 澜川 stands. Range corners may come in either order and the edges count, so
  // 15,3,17,4 and 17,4,15,3 both cover columns 15 to 17 and rows 3 to 4.
  const Case cases[] = {
      {R"({"cmd":"RoundsTest","args":[1,"="]})", true},
      {R"({"cmd":"RoundsTest","args":[2,"="]})", false},
      {R"({"cmd":"RoundsTest","args":[1,"<"]})", false},
      {R"({"cmd":"RoundsTest","args":[2,"<"]})", true},
      {R"({"cmd":"RoundsTest","args":[1,">="]})", true},
      {R"({"cmd":"RoundsTest","args":[2,">="]})", false},
      {R"({"cmd":"SideTest","args":["我军阶段"]})", true},
      {R"({"cmd":"SideTest","args":["敌军阶段"]})", false},
      {R"({"cmd":"EnterTileTest","args":[["player"],3,12]})", true},
      {R"({"cmd":"EnterTileTest","args":["player",3,12]})", true},
      {R"({"cmd":"EnterTileTest","args":[["enemy","friend"],3,12]})", false},
      {R"({"cmd":"EnterTileTest","args":[["player"],12,3]})", false},
      {R"({"cmd":"EnterTileTest","args":[["enemy"],12,2]})", false},  // hidden
      {R"({"cmd":"EnterRangeTest","args":[["enemy"],15,3,17,4]})", true},
      {R"({"cmd":"EnterRangeTest","args":[["enemy"],17,4,15,3]})", true},
      {R"({"cmd":"EnterRangeTest","args":["friend",1,1,8,10]})", true},
      {R"({"cmd":"EnterRangeTest","args":[["enemy"],1,1,14,14]})", false},
      {R"({"cmd":"GeneralMeetTest","args":["澜川",["player"],false]})", true},  // itself
      {R"({"cmd":"GeneralMeetTest","args":["澜川","勇将",false]})", true},
      {R"({"cmd":"GeneralMeetTest","args":["澜川","沈星野",false]})", false},
      {R"({"cmd":"GeneralMeetTest","args":["澜川",["enemy","friend"],false]})", false},
      {R"({"cmd":"GeneralMeetTest","args":["澜川",["player"],true]})", false},
      {R"({"cmd":"GeneralMeetTest","args":["无名",["player"],false]})", false},
      {R"({"cmd":"GeneralPropTest","args":["澜川","HPCur",)" + std::to_string(hp) + R"(,"="]})", true},
      {R"({"cmd":"GeneralPropTest","args":["澜川","HPCur",0,"="]})", false},
      {R"({"cmd":"GeneralPropTest","args":["无名","HPCur",0,">="]})", false},
      {R"({"cmd":"GeneralCountsTest","args":[["enemy"],2,"=","整个战场"]})", true},
      {R"({"cmd":"GeneralCountsTest","args":["enemy",3,"=","整个战场"]})", false},
      {R"({"cmd":"GeneralCountsTest","args":[["player","friend"],4,"=","整个战场"]})", true},
      {R"({"cmd":"GeneralCountsTest","args":[["enemy"],1,"=","指定区域",15,3,16,3]})", true},
      {R"({"cmd":"GeneralCountsTest","args":[["enemy"],1,"<","指定区域",1,1,14,14]})", true},
      {R"({"cmd":"GeneralCountsTest","args":[["enemy"],1,">=","指定区域",1,1,14,14]})", false},
      {R"({"cmd":"VarTest","args":[{"trueConditions":["Var5"]}]})", true},
      {R"({"cmd":"VarTest","args":[{"trueConditions":["Var5","Var6"]}]})", false},
      {R"({"cmd":"VarTest","args":[{"falseConditions":["Var6","Var7"]}]})", true},
      {R"({"cmd":"VarTest","args":[{"falseConditions":["Var5"]}]})", false},
      {R"({"cmd":"VarTest","args":[{}]})", true},
      {R"({"cmd":"VarTest","args":[{"inner":{"trueConditions":["Var9"]}}]})", true},
      {R"({"cmd":"BattleWinTest"})", false},
      {R"({"cmd":"BattleLoseTest"})", false},
      {R"({"cmd":"CareerismTest","args":[50,"="]})", true},
      {R"({"cmd":"CareerismTest","args":[40,"<"]})", false},
      {R"({"cmd":"MoneyTest","args":[1000,">="]})", true},
      {R"({"cmd":"MoneyTest","args":[1001,">="]})", false},
      // Not guards: an action's or an unknown name is false.
      {R"({"cmd":"Mark","args":["x"]})", false},
      {R"({"cmd":"Nobody"})", false},
  };
  for (const Case& c : cases) EXPECT_EQ(holds(c.item), c.holds) << c.item;
  // Mark was evaluated as a guard in the table above; an empty record shows that its action did
  // not run.
  EXPECT_TRUE(marks.empty());
}

TEST_F(GuardTableTest, FallenUnitsLeaveTheSetsButKeepTheirHp) {
  fell("步兵1");
  // Fallen from the moment the HP is 0, before any death animation.
  EXPECT_TRUE(holds(R"({"cmd":"GeneralPropTest","args":["步兵1","HPCur",0,"="]})"));
  // A fallen unit does not even meet its own side, though a standing one counts itself, as 澜川 does
  // in the table test.
  EXPECT_FALSE(holds(R"({"cmd":"GeneralMeetTest","args":["步兵1",["enemy"],false]})"));
  EXPECT_FALSE(holds(R"({"cmd":"EnterTileTest","args":[["enemy"],15,3]})"));
  EXPECT_TRUE(holds(R"({"cmd":"GeneralCountsTest","args":[["enemy"],1,"=","整个战场"]})"));
  EXPECT_FALSE(holds(R"({"cmd":"BattleWinTest"})"));
  fell("弓兵2");
  EXPECT_TRUE(holds(R"({"cmd":"BattleWinTest"})"));  // the hidden enemy does not count

  EXPECT_FALSE(holds(R"({"cmd":"BattleLoseTest"})"));
  // This one fall loses the battle although two other players and the friend still stand.
  fell("澜川");
  EXPECT_TRUE(holds(R"({"cmd":"BattleLoseTest"})"));
}

TEST_F(GuardTableTest, BattleLoseTestHoldsWithoutAPlayerUnitOfScriptIndexZero) {
  gd().removeMapView();
  startBattle(Value::list({unit("沈星野", {{"scriptIndex", 1}})}), Value::list({unit("步兵1")}), Value::newTable(),
              /*story=*/true);
  // Shows that a player unit is on the field, so the defeat comes from its scriptIndex of 1 and
  // not from an empty side.
  ASSERT_TRUE(unitById("沈星野"));
  EXPECT_TRUE(holds(R"({"cmd":"BattleLoseTest"})"));
}

TEST_F(GuardTableTest, GeneralMeetTestOverTheAttackRange) {
  const std::string meet = R"({"cmd":"GeneralMeetTest","args":["澜川",["enemy"],true]})";
  const std::string meetUid = R"({"cmd":"GeneralMeetTest","args":["澜川","步兵1",true]})";
  EXPECT_FALSE(holds(meet));
  unitById("步兵1")->setRowAndCol(11, 3);  // right above
  EXPECT_TRUE(holds(meet));
  EXPECT_TRUE(holds(meetUid));
  EXPECT_TRUE(holds(R"({"cmd":"GeneralMeetTest","args":["澜川",["enemy"],false]})"));
  fell("澜川");
  EXPECT_FALSE(holds(meet));  // the centre unit has fallen
}

TEST_F(GuardTableTest, BattleWinTestSetsTheTigerRewardsByRestCount) {
  fell("步兵1");
  fell("弓兵2");
  struct Case {
    std::optional<int> restCount;
    bool menghu;
    int bisha;
  };
  // 19 gives nothing, 20 sets menghu, and 40 gives bisha without menghu, so the higher reward
  // replaces the lower one. An unset count gives neither.
  for (const Case& c : {Case{std::nullopt, false, 0}, Case{19, false, 0}, Case{20, true, 0}, Case{40, false, 1}}) {
    gd().xiuxiCount = c.restCount;
    // BattleWinTest writes these fields as well as answering, so they are cleared before each row;
    // otherwise menghu from the row with 20 would still be true in the row with 40.
    gd().menghu = false;
    gd().bisha = 0;
    EXPECT_TRUE(holds(R"({"cmd":"BattleWinTest"})"));
    EXPECT_EQ(gd().menghu, c.menghu) << c.restCount.value_or(-1);
    EXPECT_EQ(gd().bisha, c.bisha) << c.restCount.value_or(-1);
  }
  // No reward while an enemy stands.
  gd().removeMapView();
  startBattle(Value::list({unit("澜川")}), Value::list({unit("步兵1")}), Value::newTable(), true);
  // 20 is the count that earned menghu above, so the flag staying false is due to the standing
  // enemy.
  gd().xiuxiCount = 20;
  gd().menghu = false;
  EXPECT_FALSE(holds(R"({"cmd":"BattleWinTest"})"));
  EXPECT_FALSE(gd().menghu);
}

TEST_F(GuardTableTest, ElseRunsWhenTheVarTestBeforeItFailsNow) {
  struct Case {
    const char* list;
    std::vector<std::string> marks;
  };
  const Case cases[] = {
      // The VarTest holds: its list runs, the Else list does not.
      {R"([[{"cmd":"VarTest","args":[{"trueConditions":["Var5"]}]},{"cmd":"Mark","args":["if"]}],
          [{"cmd":"Else"},{"cmd":"Mark","args":["else"]}]])",
       {"if"}},
      // It fails: the Else list runs.
      {R"([[{"cmd":"VarTest","args":[{"trueConditions":["Var8"]}]},{"cmd":"Mark","args":["if"]}],
          [{"cmd":"Else"},{"cmd":"Mark","args":["else"]}]])",
       {"else"}},
      // The first list sets its own false condition: the VarTest fails by the
      // time Else asks, so both run.
      {R"([[{"cmd":"VarTest","args":[{"falseConditions":["Var9"]}]},{"cmd":"Set","args":["Var9"]},
           {"cmd":"Mark","args":["if"]}],
          [{"cmd":"Else"},{"cmd":"Mark","args":["else"]}]])",
       {"if", "else"}},
  };
  gd().setVar("Var5", true);
  for (const Case& c : cases) {
    marks.clear();
    // The third plot sets Var9, and its VarTest holds only while Var9 is not true, so the variable
    // is emptied before each run.
    gd().setVar("Var9", core::Value());
    walker->runPlot(js(c.list), nullptr);
    // The comparison covers order as well as content and follows runPlot directly, so the plot has
    // to finish within that call.
    EXPECT_EQ(marks, c.marks) << c.list;
  }
}

TEST_F(GuardTableTest, WhatNoScriptMayAskStopsTheCheckWithItsMessage) {
  struct Case {
    std::string item;
    std::string message;
  };
  // The operators evaluated in the other tests are =, < and >=. Here <= and != raise an assertion
  // that names the rejected operator, and an unsupported property or area is named the same way.
  const Case cases[] = {
      {R"({"cmd":"RoundsTest","args":[1,"<="]})", "undo .. <="},
      {R"({"cmd":"MoneyTest","args":[1,"!="]})", "undo .. !="},
      {R"({"cmd":"GeneralPropTest","args":["澜川","MPCur",0,"="]})", "undo MPCur"},
      {R"({"cmd":"GeneralCountsTest","args":[["enemy"],0,"=","半个战场"]})", "undo 半个战场"},
      {R"({"cmd":"Else"})", "Else的父事件的上一个命令必定是VarTest"},
  };
  for (const Case& c : cases) EXPECT_EQ(assertion(c.item), c.message) << c.item;
  // Else after a list that is not headed by a VarTest.
  EXPECT_THROW(walker->runPlot(js(R"([[{"cmd":"Mark","args":["a"]}],[{"cmd":"Else"}]])"), nullptr),
               core::AssertionError);
}

}  // namespace
}  // namespace story_test
