// The win/loss check of campaign battles on a real battle map (the shipped
// map of 襄阳): the check that lets the battle go on, the one that ends it
// with the win even when both sides are gone, and whole battles from the
// campaign map's attack and defence through the battle map back to the
// campaign map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleServices.h"
#include "battle/General.h"
#include "battle/MapUtils.h"
#include "battle/UnitRegistry.h"
#include "battlemap/MapView.h"
#include "battlemap/NewTurnView.h"
#include "battlemap/TurnLayer.h"
#include "campaign/BigMapRunner.h"
#include "cbattle_support.h"
#include "engine/Director.h"
#include "engine/audio/AudioEngine.h"

namespace cbattle_test {
namespace {

class CampaignCheck : public CampaignBattleTest {
 protected:
  void SetUp() override {
    CampaignBattleTest::SetUp();
    battle::installBattleServices();
    battlemap::installMapViewMaker();
    watch({EC::PLOT_CHECK_CONDTION});
    random_->setStrict(false);
  }
  void TearDown() override {
    runner_.reset();
    gd().removeMapView();
    advance(0.5);
    battlemap::resetPhaseServices();
    battlemap::uninstallMapViewMaker();
    battle::uninstallBattleServices();
    battle::MapUtils::reset();
    CampaignBattleTest::TearDown();
  }

  battle::GeneralPtr unit(const std::string& uid) {
    return battle::asGeneral(battle::MapUtils::getGeneralById(uid, true));
  }
  void fell(const std::string& uid) {
    auto g = unit(uid);
    ASSERT_TRUE(g) << uid;
    g->battleModel->setHp(0);
  }
  battlemap::MapViewPtr view() { return battlemap::MapView::current(); }
  int count(const std::string& line) { return static_cast<int>(std::count(raised.begin(), raised.end(), line)); }

  // The attack of 新野 on 襄阳, its owner's last city: two sortie generals,
  // one host defender (never free, so the outcome draws nothing), one ally.
  void attackWorld() {
    city("主角", "新野", {"主角", "Helvane", "Junessa", "Junessa"}, {{"步兵", 1}});
    city("蜀汉", "襄阳", {"泰坦1"});
    gd().curPlotInfo = world::PlotInfo{core::PlotKind::Scene, "00"};
  }

  campaign::BigMapRunnerPtr runner_;
};

TEST_F(CampaignCheck, WhileBothSidesStandTheCheckSweepsTheFallenAndGoesOnOnce) {
  attackWorld();
  campaign::startWar(nullptr, sortie({"主角", "Helvane"}), "新野", "襄阳");
  ASSERT_TRUE(view());
  fell("步兵1001");
  const auto money = gd().money;
  raised.clear();
  int goesOn = 0;
  campaign::checkConditions(nullptr, [&] { ++goesOn; });

  EXPECT_EQ(goesOn, 1);
  auto fallen = unit("步兵1001");
  EXPECT_FALSE(fallen->isVisible());
  EXPECT_TRUE(fallen->battleModel->isDie());
  EXPECT_EQ(fallen->getCurrentHp(), 0);
  EXPECT_TRUE(unit("泰坦1")->isVisible());
  // Both guards failed: nothing changed and nothing ran.
  EXPECT_EQ(gd().money, money);
  EXPECT_EQ(cities("主角"), UidList{"新野"});
  EXPECT_TRUE(raised.empty());
  EXPECT_TRUE(view());
}

TEST_F(CampaignCheck, WhenBothSidesAreGoneOnlyTheWinApplies) {
  attackWorld();
  campaign::startWar(nullptr, sortie({"主角", "Helvane"}), "新野", "襄阳");
  for (const char* uid : {"主角", "Helvane", "泰坦1", "步兵1001"}) fell(uid);
  gd().war.fires.push_back({3, 4, {}, ""});
  auto* nullAudio = dynamic_cast<engine::NullAudioEngine*>(&engine::audio());
  ASSERT_TRUE(nullAudio);
  nullAudio->clearCalls();
  raised.clear();
  int goesOn = 0;
  campaign::checkConditions(nullptr, [&] { ++goesOn; });

  EXPECT_EQ(goesOn, 0);
  EXPECT_FALSE(view());
  EXPECT_FALSE(gd().mapView.lock());
  // The win: the city is the player's; the loss would have emptied the
  // sortie city's barracks.
  EXPECT_EQ(cities("主角"), (UidList{"襄阳", "新野"}));
  EXPECT_EQ(soldiers("新野", "步兵"), 1);
  EXPECT_EQ(gd().money, 6000);
  EXPECT_EQ(raised, (std::vector<std::string>{"add_nontouch_layer:战中检测剧情", "battle_over",
                                              "remove_nontouch_layer:战中检测剧情", "disable_button_neizheng:true"}));
  EXPECT_DOUBLE_EQ(engine::Director::instance().getAnimationInterval(), 1.0 / 30);
  EXPECT_EQ(gd().curPlotInfo->kind, core::PlotKind::Scene);
  EXPECT_TRUE(gd().war.fires.empty());
  // Repeated roster entries go, the first of each staying.
  EXPECT_EQ(roster("新野"), (UidList{"主角", "Junessa"}));
  EXPECT_EQ(roster("襄阳"), UidList{"Helvane"});
  std::vector<std::string> unloaded;
  for (const auto& call : nullAudio->calls())
    if (call.op == "unloadEffect") unloaded.push_back(call.path);
  EXPECT_EQ(unloaded, world::battleSounds());
}

}  // namespace
}  // namespace cbattle_test

namespace cbattle_test {
namespace {

// Whole battles on the running campaign map: the campaign map raises the
// battle, the battle map's End-turn button leads to the check that ends it,
// and the campaign map comes back with the new owners.
class CampaignWholeBattle : public CampaignCheck {
 protected:
  void SetUp() override {
    CampaignCheck::SetUp();
    campaign::installCampaignBattle();
    runner_ = campaign::BigMapRunner::create();
    scene().addChild(runner_);
  }
  // The icon drawn for a city (icons are drawn in the city table's order).
  std::string iconOf(const std::string& cityName) {
    const auto& table = rules::ChengChiConst();
    for (std::size_t i = 0; i < table.size(); ++i)
      if (table.at(i).name == cityName) {
        auto icon = gd().chengchiIcons.at(i).lock();
        return icon ? icon->getName() : "";
      }
    return "";
  }
};

TEST_F(CampaignWholeBattle, AnAttackWonAndADefenceLostEndOnTheCampaignMap) {
  struct Case {
    const char* name;
    bool attack;
    UidList fallen;
    UidList playerCities;
    const char* xiangyangIcon;
    const char* xinyeIcon;
    std::vector<std::string> generals;
    bool onlyCity = false;
  };
  const std::vector<Case> cases = {
      // The host general falls with his faction's last city.
      {"attack won", true, {"泰坦1"}, {"襄阳", "新野", "江州"}, "quelt/big_map/chengchi_ZJ.png",
       "quelt/big_map/chengchi_ZJ.png", {"Helvane", "Junessa", "Rennoth", "主角"}},
      {"defence lost after the retreat", false, {"主角", "Helvane", "Junessa"}, {"江州"},
       "quelt/big_map/chengchi_SH.png", "quelt/big_map/chengchi_SH.png",
       {"Helvane", "Junessa", "Rennoth", "主角", "泰坦1"}},
      // The month is played again from the campaign autosave the attack began with.
      {"defence of the last city lost", false, {"主角", "Helvane", "Junessa"}, {"新野"},
       "quelt/big_map/chengchi_SH.png", "quelt/big_map/chengchi_ZJ.png", {"Helvane", "Junessa", "主角", "泰坦1"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gd().shili_chengchi.clear();
    gd().chengchi_wujiang.clear();
    gd().shili_chengchi["主角"] = {};
    city("主角", "新野", {"主角", "Helvane", "Junessa"});
    if (!c.onlyCity) city("主角", "江州", {"Rennoth"});
    city("蜀汉", "襄阳", {"泰坦1"});
    gd().curPlotInfo = world::PlotInfo{core::PlotKind::Scene, "00"};
    ASSERT_TRUE(gd().save(false, world::SLOT_CAMPAIGN));
    runner_->LoadChengChi();
    raised.clear();
    if (c.attack)
      core::EventMgr::triggerEvent(EC::START_WAR, sortie({"主角", "Helvane"}), std::string("新野"),
                                   std::string("襄阳"));
    else
      core::EventMgr::triggerEvent(EC::START_WAR2, sortie({"泰坦1"}), std::string("襄阳"), std::string("新野"));

    // The campaign map is down while the battle map is up.
    ASSERT_TRUE(view());
    EXPECT_FALSE(runner_->neizhengUI);
    EXPECT_FALSE(runner_->bg);
    EXPECT_TRUE(gd().chengchiIcons.empty());
    advance(0.1);
    for (const auto& uid : c.fallen) fell(uid);
    view()->turnView->onEndTurn();
    advance(1.0);

    EXPECT_FALSE(view());
    EXPECT_EQ(count("battle_over"), 1);
    EXPECT_EQ(cities("主角"), c.playerCities);
    ASSERT_TRUE(runner_->bg);
    ASSERT_TRUE(runner_->neizhengUI);
    EXPECT_EQ(gd().chengchiIcons.size(), rules::ChengChiConst().size());
    EXPECT_EQ(iconOf("襄阳"), c.xiangyangIcon);
    EXPECT_EQ(iconOf("新野"), c.xinyeIcon);
    // The bar's buttons come back on after the battle is over.
    auto over = std::find(raised.begin(), raised.end(), "battle_over");
    EXPECT_NE(std::find(over, raised.end(), "disable_button_neizheng:true"), raised.end());
    // Every general is still held, once.
    EXPECT_EQ(everyGeneral(), c.generals);
  }
}

TEST_F(CampaignWholeBattle, ABattleRestoredFromItsSaveKnowsItsGarrison) {
  city("主角", "新野", {"主角", "Helvane", "Junessa"});
  city("蜀汉", "襄阳", {"泰坦1"});
  gd().curPlotInfo = world::PlotInfo{core::PlotKind::Scene, "00"};
  core::EventMgr::triggerEvent(EC::START_WAR, sortie({"主角", "Helvane"}), std::string("新野"), std::string("襄阳"));
  ASSERT_TRUE(view());
  advance(0.1);
  gd().curPlotInfo->kind = core::PlotKind::Battle;
  ASSERT_TRUE(gd().save(true, world::SLOT_BATTLE));
  // Another battle of this process left its garrison behind.
  gd().removeMapView();
  gd().gongzhanWJ2 = "Junessa";
  gd().defenseAI = true;
  ASSERT_TRUE(gd().load(world::SLOT_BATTLE));
  ASSERT_TRUE(view());
  EXPECT_FALSE(gd().defenseAI);
  advance(0.1);
  fell("泰坦1");
  view()->turnView->onEndTurn();
  advance(1.0);

  EXPECT_FALSE(view());
  EXPECT_EQ(roster("襄阳"), UidList{"Helvane"});
  EXPECT_EQ(roster("新野"), (UidList{"主角", "Junessa"}));
}

}  // namespace
}  // namespace cbattle_test

namespace cbattle_test {
namespace {

TEST_F(CampaignWholeBattle, TheLastEnemysDeathCheckEndsTheBattleThere) {
  city("主角", "新野", {"主角", "Helvane"});
  city("蜀汉", "襄阳", {"泰坦1"});
  city("蜀汉", "江夏", {"Corvath"});
  gd().curPlotInfo = world::PlotInfo{core::PlotKind::Scene, "00"};
  core::EventMgr::triggerEvent(EC::START_WAR, sortie({"主角"}), std::string("新野"), std::string("襄阳"));
  ASSERT_TRUE(view());
  advance(0.1);
  watch({EC::GENERAL_DIE});
  raised.clear();
  // Whatever the draw of the defender's fate, the battle is won.
  random_->setStrict(false);
  battle::GeneralPtr last = unit("泰坦1");
  fell("泰坦1");
  bool deathStepRan = false;
  last->checkDie([&] { deathStepRan = true; });
  advance(1.0);

  // The death step stops at the check: no fall, no words, no callback.
  EXPECT_FALSE(deathStepRan);
  EXPECT_EQ(count("general_die"), 0);
  EXPECT_EQ(count("plot_check_condtion"), 1);
  EXPECT_EQ(count("battle_over"), 1);
  EXPECT_FALSE(view());
  EXPECT_EQ(cities("主角"), (UidList{"襄阳", "新野"}));
  EXPECT_EQ(roster("襄阳").back(), "主角");
  EXPECT_EQ(gd().zhujiao.win, 1);
}

}  // namespace
}  // namespace cbattle_test
