// The two tiger battles as the game ships them: the shipped scripts, rule
// tables and map 1, played through the runner on the real battle map view,
// won and lost by felling units, with the rewards, the slot-1 save and the
// way back to the home base.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "rules/BattleTables.h"
#include "rules/InfoTables.h"
#include "rules/RuleData.h"
#include "story_battle_support.h"
#include "storybattle/BattleConditionLayer.h"
#include "world/GeneralDataMgr.h"

namespace story_test {
namespace {

namespace EC = core::EventConst;

class TigerBattleTest : public ShippedStoryBattleTest {
 protected:
  void SetUp() override {
    ShippedStoryBattleTest::SetUp();
    gd().money = 1000;
    gd().shili_chengchi["主角"] = {"临川", "青石"};
    gd().chengchi_wujiang["临川"] = {"主角"};
    gd().curPlotInfo = world::PlotInfo{core::PlotKind::Scene, "00"};
    trace.watch({EC::BATTLE_OVER, EC::SAVE_DATA, EC::BATTLE_START_PLOT_DONE});
  }

  bool slotOneWritten() const { return std::ifstream(world::GameData::slotPath(1)).good(); }
};

TEST_F(TigerBattleTest, WinningTheFirstBringsTheTigerToTheFirstCity) {
  gd().xiuxiCount = 20;
  start("01");
  ASSERT_FALSE(gd().mapView.expired());
  ASSERT_TRUE(unitById("主角"));
  ASSERT_TRUE(unitById("猛虎"));
  EXPECT_TRUE(unitById("猛虎")->isEnemy());
  EXPECT_EQ(gd().getWeather(), "晴");
  EXPECT_EQ(core::AudioMgr::getCurMusic()->filename, "Track3");
  // The opening states the battle's conditions for a while before it ends.
  EXPECT_EQ(trace.count(EC::BATTLE_START_PLOT_DONE), 0u);
  advance(storybattle::BattleConditionLayer::SHOW_TIME + 0.1);
  EXPECT_EQ(trace.count(EC::BATTLE_START_PLOT_DONE), 1u);
  EXPECT_EQ(checkSettled(), 1);

  fell("猛虎");
  EXPECT_EQ(checkSettled(), 0);
  EXPECT_EQ(trace.count(EC::BATTLE_OVER), 1u);
  EXPECT_EQ(gd().chengchi_wujiang["临川"], (world::UidList{"猛虎", "主角"}));
  EXPECT_FALSE(gd().menghu);
  EXPECT_EQ(gd().bisha, 0);
  EXPECT_TRUE(gd().checkVars({"Var0", "Var53", "Var100"}));
  EXPECT_TRUE(slotOneWritten());
  EXPECT_TRUE(gd().mapView.expired());
  EXPECT_EQ(gd().curPlotInfo->kind, core::PlotKind::Scene);
}

TEST_F(TigerBattleTest, LosingTheFirstGivesNothing) {
  gd().xiuxiCount = 20;
  start("01");
  fell("主角");
  EXPECT_EQ(checkSettled(), 0);  // "未能驯服猛虎" shows first
  EXPECT_EQ(trace.count(EC::BATTLE_OVER), 1u);
  EXPECT_EQ(gd().chengchi_wujiang["临川"], (world::UidList{"主角"}));
  EXPECT_FALSE(gd().menghu);
  EXPECT_FALSE(gd().checkVars({"Var1"}));
  EXPECT_TRUE(gd().mapView.expired());

  // The tiger's own end-of-action check comes 0.2 s after the protagonist's:
  // the battle is over, so nothing answers it and nothing ends twice.
  EXPECT_EQ(checkSettled(), 0);
  EXPECT_EQ(trace.count(EC::BATTLE_OVER), 1u);
  EXPECT_EQ(trace.count(EC::SAVE_DATA), 1u);
}

TEST_F(TigerBattleTest, TheSecondIsWonOnlyWhenAllThreeTigersHaveFallen) {
  gd().xiuxiCount = 40;
  start("02");
  for (const char* uid : {"猛虎首领", "猛虎2", "猛虎3"}) ASSERT_TRUE(unitById(uid)) << uid;
  fell("猛虎2");
  fell("猛虎3");
  EXPECT_EQ(checkSettled(), 1);
  EXPECT_TRUE(gd().checkVars({"Var54", "Var101", "Var55", "Var102"}, {"Var100"}));
  EXPECT_EQ(gd().bisha, 0);
  fell("猛虎首领");
  fell("主角");  // falling in the same check: still a win
  EXPECT_EQ(checkSettled(), 0);
  EXPECT_EQ(trace.count(EC::BATTLE_OVER), 1u);
  EXPECT_EQ(gd().bisha, 1);
  EXPECT_TRUE(gd().checkVars({"Var0"}, {"Var1"}));
  EXPECT_EQ(gd().chengchi_wujiang["临川"], (world::UidList{"主角"}));
}

}  // namespace
}  // namespace story_test

namespace story_test {
namespace {

TEST_F(ShippedStoryBattleTest, ASortieBecomesUnitEntriesLeadFirstWithinItsLimitEachGeneralOnce) {
  auto uids = [](const core::Value& entries) {
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= entries.length(); ++i)
      out.push_back(entries.get(static_cast<std::int64_t>(i)).stringOr("uid", ""));
    return out;
  };
  auto list = [](std::vector<const char*> names, int maxLimit) {
    core::Value v = core::Value::newTable();
    for (const char* n : names) v.push(n);
    v.set("maxLimit", maxLimit);
    return v;
  };
  const core::Value sortie = list({"Pastrel", "!Helvane", "Kestrin", "主角", "Pastrel", "无名氏", "Helvane"}, 6);
  // In a campaign the lead's name and the protagonist record are two generals;
  // "!" leaves a general out wherever the list names him; no row, no unit.
  EXPECT_EQ(uids(storybattle::sortieToEntries(sortie)), (std::vector<std::string>{"主角", "Pastrel", "Kestrin"}));
  // In the story they are one, the lead, and he goes first.
  gd().newStory();
  EXPECT_EQ(uids(storybattle::sortieToEntries(sortie)), (std::vector<std::string>{"Kestrin", "Pastrel"}));
  EXPECT_EQ(uids(storybattle::sortieToEntries(list({"Pastrel", "Helvane", "Kestrin"}, 2))),
            (std::vector<std::string>{"Kestrin", "Pastrel"}));
}

}  // namespace
}  // namespace story_test
