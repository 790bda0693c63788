// What a campaign battle's end writes into the campaign: city owners,
// rosters, troops, fatigue, money, reputation, the win count, the generals
// who change sides and their records, the tavern; every general the campaign
// held is still held once afterwards (but for the host generals of a fallen
// faction, who fall with it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cbattle_support.h"
#include "world/GeneralData.h"

namespace cbattle_test {
namespace {

class CampaignOutcome : public CampaignBattleTest {
 protected:
  // An attack from 新野 on 襄阳 as the set-up leaves it.
  void attackHandOver(const UidList& fought) {
    gd().chubingCity = "新野";
    gd().fangyuCity = "襄阳";
    gd().tempChuZhanWJ = fought;
    gd().gongzhanWJ2 = fought.back();
  }
  void defenceHandOver(const std::string& from, const std::string& to, const std::string& lastAttacker) {
    gd().chubingCity = from;
    gd().fangyuCity = to;
    gd().gongzhanWJ = lastAttacker;
  }
  std::string sideOf(const std::string& uid) {
    auto g = world::GeneralDataMgr::isExisted(uid);
    return g ? g->getSide() : "";
  }
  int fatigue(const std::string& uid) { return gd().PLD[uid]; }
};

TEST_F(CampaignOutcome, AttackWonOnACityItsOwnerCanLose) {
  gd().nandu = "困难";
  city("主角", "新野", {"主角", "Helvane", "Junessa"}, {{"步兵", 3}});
  city("主角", "江州", {"Rennoth"});
  city("蜀汉", "江夏", {"Corvath"});
  city("蜀汉", "襄阳", {"Osgarn", "Pastrel"}, {{"弓兵", 6}});
  world::GeneralDataMgr::regGeneralData("Osgarn", "enemy");
  gd().PLD = {{"Helvane", 80}, {"主角", 10}, {"Rennoth", 50}, {"Junessa", 30}};
  attackHandOver({"Helvane", "主角"});
  const auto before = everyGeneral();
  // The set-up drew the defenders' free lists; they only count if 襄阳 was
  // its owner's last city.
  gd().freeWJ4player = {"Osgarn"};
  gd().freeWJ4enemy = {"Pastrel"};
  // Osgarn joins the player, Pastrel falls back to 江夏.
  random_->pushInts({1, 4});
  campaign::applyAttackWon();

  EXPECT_EQ(everyGeneral(), before);
  EXPECT_TRUE(gd().freeWJ4player.empty());
  EXPECT_TRUE(gd().freeWJ4enemy.empty());
  EXPECT_EQ(cities("主角"), (UidList{"襄阳", "新野", "江州"}));
  EXPECT_EQ(cities("蜀汉"), UidList{"江夏"});
  EXPECT_EQ(roster("襄阳"), (UidList{"Osgarn", "主角"}));
  EXPECT_EQ(roster("新野"), (UidList{"Helvane", "Junessa"}));
  EXPECT_EQ(roster("江夏"), (UidList{"Pastrel", "Corvath"}));
  EXPECT_EQ(sideOf("Osgarn"), "player");
  for (const auto& row : rules::BingZhongCostConst()) EXPECT_EQ(soldiers("襄阳", row.armyType), 0) << row.armyType;
  EXPECT_EQ(soldiers("新野", "步兵"), 3);
  // The sortie is tired, everyone else has rested.
  EXPECT_EQ(fatigue("Helvane"), 99);
  EXPECT_EQ(fatigue("主角"), 50);
  EXPECT_EQ(fatigue("Rennoth"), 0);
  EXPECT_EQ(fatigue("Junessa"), 0);
  EXPECT_EQ(gd().money, 6000);
  EXPECT_EQ(gd().shengwang, 41);
  EXPECT_EQ(gd().zhujiao.win, 1);
  EXPECT_EQ(shownTip(), campaign::kAttackWonTip);
}

TEST_F(CampaignOutcome, AttackWonOnAFactionsLastCityScattersItsFreeGenerals) {
  city("主角", "新野", {"主角", "Helvane"});
  city("东吴", "建业", {"Corvath"});
  city("蜀汉", "襄阳", {"Osgarn", "Pastrel", "Junessa", "泰坦3"});
  city("西方", "海外", {"Belkor"});
  attackHandOver({"主角"});
  gd().freeWJ4player = {"Osgarn"};
  gd().freeWJ4enemy = {"Pastrel", "Junessa", "Kelvorn"};
  // Candidates in key order: 东吴, 蜀汉 (falling), 西方. Pastrel goes to 东吴,
  // Junessa draws the falling faction, Kelvorn the western host: the tavern.
  random_->pushInts({1, 2, 3});
  campaign::applyAttackWon();

  EXPECT_EQ(roster("建业"), (UidList{"Corvath", "Pastrel"}));
  EXPECT_EQ(roster("新野"), (UidList{"Helvane", "Osgarn"}));
  EXPECT_EQ(roster("襄阳"), UidList{"主角"});
  EXPECT_EQ(gd().jiuguanWJ, (UidList{"Junessa", "Kelvorn"}));
  EXPECT_TRUE(gd().freeWJ4player.empty());
  EXPECT_TRUE(gd().freeWJ4enemy.empty());
  EXPECT_EQ(sideOf("Osgarn"), "player");
  EXPECT_TRUE(cities("蜀汉").empty());
  EXPECT_EQ(cities("主角"), (UidList{"襄阳", "新野"}));
  EXPECT_EQ(shownTip(), std::string(campaign::kAttackWonTip) + "\n" + "Pastrel加入了东吴势力\n" +
                            "Osgarn加入了主角势力-新野\n");
  EXPECT_EQ(gd().money, 6000);
}

TEST_F(CampaignOutcome, AttackWonOnALastCityWithoutFreeGeneralsShowsNoTip) {
  city("主角", "新野", {"主角", "Helvane"});
  city("蜀汉", "襄阳", {"泰坦1", "Dremmik"});
  attackHandOver({"Helvane"});
  campaign::applyAttackWon();
  EXPECT_EQ(shownTip(), "");
  EXPECT_EQ(roster("襄阳"), UidList{"Helvane"});
  EXPECT_EQ(gd().money, 6000);
  EXPECT_EQ(gd().shengwang, 41);
  EXPECT_EQ(gd().zhujiao.win, 1);
  EXPECT_TRUE(random_->draws().empty());
}

TEST_F(CampaignOutcome, ACityEmptiedByItsOnlyGeneralsVictoryIsGivenUp) {
  city("主角", "新野", {"Helvane"}, {{"步兵", 2}});
  city("主角", "江州", {"主角"});
  city("蜀汉", "襄阳", {"泰坦1"});
  attackHandOver({"Helvane"});
  campaign::applyAttackWon();
  EXPECT_EQ(roster("襄阳"), UidList{"Helvane"});
  EXPECT_EQ(cities("主角"), (UidList{"襄阳", "江州"}));
  // Nobody holds it; its soldiers stay.
  EXPECT_EQ(soldiers("新野", "步兵"), 2);
}

TEST_F(CampaignOutcome, FatigueByDifficulty) {
  struct Case {
    const char* nandu;
    int afterWin, afterLoss;
  };
  const std::vector<Case> cases = {{"休闲", 70, 70}, {"普通", 90, 90}, {"困难", 99, 90}, {"修罗", 99, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nandu);
    for (bool won : {true, false}) {
      gd().shili_chengchi.clear();
      gd().chengchi_wujiang.clear();
      gd().nandu = c.nandu;
      city("主角", "新野", {"主角", "Helvane", "Junessa"});
      city("蜀汉", "襄阳", {"泰坦1"});
      city("蜀汉", "江夏", {"Corvath"});
      gd().PLD = {{"Helvane", 70}, {"Junessa", 40}};
      attackHandOver({"Helvane"});
      random_->setStrict(false);  // the other draws do not matter here
      if (won)
        campaign::applyAttackWon();
      else
        campaign::applyAttackLost();
      EXPECT_EQ(fatigue("Helvane"), won ? c.afterWin : c.afterLoss) << (won ? "won" : "lost");
      EXPECT_EQ(fatigue("Junessa"), won ? 0 : 40) << (won ? "won" : "lost");
    }
  }
}

TEST_F(CampaignOutcome, AttackLostSendsDefectorsUntilTheProtagonistStandsFirm) {
  struct Case {
    const char* name;
    std::vector<int> generalDraws;
    UidList home, attacked;
  };
  const std::vector<Case> cases = {
      {"Helvane goes, the protagonist stays, Junessa goes", {1, 3, 1}, {"凌霄"}, {"Junessa", "Helvane", "Osgarn"}},
      {"the protagonist draws 1: Junessa cannot go", {2, 1}, {"Helvane", "凌霄", "Junessa"}, {"Osgarn"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gd().shili_chengchi.clear();
    gd().chengchi_wujiang.clear();
    // The protagonist stands in the roster under his display name.
    city("主角", "新野", {"Helvane", "凌霄", "Junessa"}, {{"步兵", 5}});
    city("主角", "江州", {"Rennoth"});
    city("蜀汉", "襄阳", {"Osgarn"}, {{"步兵", 4}, {"弓兵", 3}});
    gd().freeWJ4player = {"Osgarn"};
    gd().freeWJ4enemy = {"Pastrel"};
    attackHandOver({"Helvane"});
    const std::int64_t money = gd().money.value_or(0);
    random_->clearDraws();
    // One draw per army type: the odd ones lose their soldiers.
    const auto& types = rules::BingZhongCostConst();
    for (std::size_t i = 0; i < types.size(); ++i) random_->pushInt(types.at(i).armyType == "弓兵" ? 1 : 2);
    for (int d : c.generalDraws) random_->pushInt(d);
    campaign::applyAttackLost();

    EXPECT_EQ(random_->pending(), 0u);
    EXPECT_EQ(roster("新野"), c.home);
    EXPECT_EQ(roster("襄阳"), c.attacked);
    EXPECT_EQ(soldiers("新野", "步兵"), 0);
    EXPECT_EQ(soldiers("襄阳", "步兵"), 4);
    EXPECT_EQ(soldiers("襄阳", "弓兵"), 0);
    EXPECT_TRUE(gd().freeWJ4player.empty());
    EXPECT_TRUE(gd().freeWJ4enemy.empty());
    EXPECT_EQ(cities("主角"), (UidList{"新野", "江州"}));
    EXPECT_EQ(cities("蜀汉"), UidList{"襄阳"});
    EXPECT_EQ(gd().money.value_or(0), money);
    EXPECT_EQ(gd().zhujiao.win, 0);
    EXPECT_EQ(shownTip(), "");
  }
}

TEST_F(CampaignOutcome, DefenceWonEmptiesTheAttackersBarracksOnly) {
  city("主角", "新野", {"主角"});
  city("蜀汉", "襄阳", {"Osgarn", "Pastrel"}, {{"步兵", 7}});
  defenceHandOver("襄阳", "新野", "Pastrel");
  campaign::applyDefenceWon();
  EXPECT_EQ(soldiers("襄阳", "步兵"), 0);
  EXPECT_EQ(roster("襄阳"), (UidList{"Osgarn", "Pastrel"}));
  EXPECT_EQ(gd().money, 7000);
  EXPECT_EQ(gd().shengwang, 40);
  EXPECT_EQ(gd().zhujiao.win, 1);
  EXPECT_EQ(shownTip(), campaign::kDefenceWonTip);
}

TEST_F(CampaignOutcome, DefenceLostGivesTheCityToTheAttackerWithItsDefectors) {
  city("主角", "江州", {"Rennoth"});
  city("主角", "新野", {"凌霄", "Helvane", "Junessa"}, {{"步兵", 12}});
  city("蜀汉", "襄阳", {"Osgarn", "Pastrel"});
  city("东吴", "建业", {"Corvath"});
  gd().xiuxiCount = 14;
  defenceHandOver("襄阳", "新野", "Pastrel");
  const auto before = everyGeneral();
  // The protagonist's 1 does not keep him; Helvane stays and goes over.
  random_->pushInts({1, 1, 5});
  campaign::applyDefenceLost();

  EXPECT_EQ(everyGeneral(), before);
  EXPECT_EQ(roster("江州"), (UidList{"Junessa", "凌霄", "Rennoth"}));
  EXPECT_EQ(roster("新野"), (UidList{"Helvane", "Pastrel"}));
  EXPECT_EQ(roster("襄阳"), UidList{"Osgarn"});
  EXPECT_EQ(cities("主角"), UidList{"江州"});
  EXPECT_EQ(cities("蜀汉"), (UidList{"襄阳", "新野"}));
  // Each army type the city recruits: old + 3 + 14 / 7, at most 15.
  const auto* army = rules::ChengChiArmyConst().find("新野");
  ASSERT_TRUE(army);
  for (const auto& type : army->armyTypes) EXPECT_EQ(soldiers("新野", type), type == "步兵" ? 15 : 5) << type;
  EXPECT_EQ(gd().money, 5000);
  EXPECT_EQ(gd().zhujiao.win, 0);
}

TEST_F(CampaignOutcome, DefenceOfTheLastCityLostPlaysTheMonthAgainFromTheAutosave) {
  city("主角", "新野", {"主角", "Helvane"}, {{"步兵", 3}});
  city("蜀汉", "襄阳", {"Osgarn"});
  gd().curPlotInfo = world::PlotInfo{core::PlotKind::Scene, "00"};
  ASSERT_TRUE(gd().save(false, world::SLOT_CAMPAIGN));
  // What the attack and the battle changed since.
  gd().money = 1;
  roster("新野").clear();
  defenceHandOver("襄阳", "新野", "Osgarn");
  campaign::applyDefenceLost();

  EXPECT_TRUE(gd().lastLoadOk);
  EXPECT_EQ(gd().money, 5000);
  EXPECT_EQ(roster("新野"), (UidList{"主角", "Helvane"}));
  EXPECT_EQ(cities("主角"), UidList{"新野"});
  EXPECT_EQ(shownTip(), campaign::kReloadTip);
  EXPECT_EQ(raised.back(), "load_data:2");
  // No plot end follows a campaign battle, so nothing is left armed for one.
  EXPECT_FALSE(gd().noClearPlot);
}

}  // namespace
}  // namespace cbattle_test
