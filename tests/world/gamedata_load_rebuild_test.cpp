// The world state across loads and rebuilds: records the game itself writes
// that a load must take back, a battle whose rebuild fails half-way, what a
// loaded battle save leaves for the next battle, and story requests with
// missing arguments.
#include "core/AudioMgr.h"
#include "core/Assert.h"
#include "gamedata_fixture.h"
#include "world/GeneralDataConst.h"

namespace gamedata_test {
namespace {

using core::Value;
namespace C = world::GeneralDataConst;
namespace Mgr = world::GeneralDataMgr;

class LoadAndRebuildTest : public GameDataTest {
 protected:
  // A campaign battle in its second round, with a hurt protagonist.
  void makeBattle() {
    startCampaign(2, "苍衡");
    gd().chengchi_wujiang["北平"] = {"主角", "步兵1"};
    gd().initBattleInfo("31.tmx", 30, "", 0, {"晴", "雨"}, {"风"}, Value::list({unit("主角"), unit("步兵1")}),
                        Value::newTable(), Value::list({unit("骑兵5"), unit("步兵7")}));
    gd().initMapView();
    Mgr::getGeneralBattleData("主角")->subHp(17);
    gd().setCurSide(world::PHASE_PLAYER);
    gd().curPlotInfo->kind = core::PlotKind::Battle;  // the End-turn button does this
  }

  void restartProcess() {
    world::GameData::init();
    Mgr::reset();
    core::AudioMgr::reset();
  }
};

TEST_F(LoadAndRebuildTest, RecordsTheGameWritesLoadAgain) {
  struct Case {
    const char* name;
    std::function<void(world::GameData&)> change;
    std::function<void(world::GameData&)> check;
  };
  const std::vector<Case> cases{
      {"protagonist past level 50 through level items",
       [](world::GameData& g) { g.zhujiao.level = 53; },
       [](world::GameData& g) { EXPECT_EQ(g.zhujiao.level, 53); }},
      {"playthrough gifts numbered as the counter stood at a new game",
       [](world::GameData& g) {
         g.equipItems.push_back(world::EquipItem{world::ItemExp(0), "玉玺", 1, g.equipIndex});
         g.equipItems.push_back(world::EquipItem{world::ItemExp(0), "铁剑", 1, g.equipIndex});
       },
       [](world::GameData& g) {
         ASSERT_EQ(g.equipItems.size(), 2u);
         EXPECT_EQ(g.equipItems[0].itemId, "玉玺");
         EXPECT_EQ(g.equipItems[0].itemIndex, 0);
         EXPECT_EQ(g.equipItems[1].itemIndex, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startCampaign(1);
    c.change(gd());
    ASSERT_TRUE(gd().save(false, 12));
    restartProcess();
    ASSERT_TRUE(gd().load(12));
    c.check(gd());
  }

  // An older record whose pieces carry no running number.
  startCampaign(1);
  gd().addItem("铁剑");
  ASSERT_TRUE(gd().save(false, 12));
  std::string text = slotText(12);
  const std::string line = "            [\"itemIndex\"] = 1,\n";
  auto at = text.find(line);
  ASSERT_NE(at, std::string::npos);
  writeSlot(12, text.erase(at, line.size()));
  restartProcess();
  ASSERT_TRUE(gd().load(12));
  ASSERT_EQ(gd().equipItems.size(), 1u);
  EXPECT_EQ(gd().equipItems[0].itemId, "铁剑");
}

TEST_F(LoadAndRebuildTest, BattleThatCannotBeRebuiltLeavesTheRunningOneAsItWas) {
  makeBattle();
  ASSERT_TRUE(gd().autoSave());

  // The running battle moves on after the save, with music of its own.
  Mgr::getGeneralBattleData("骑兵5")->setRowAndCol(7, 7);
  gd().war.bigA2 = true;
  gd().ZJtargetCount = 3;
  core::AudioMgr::playMusic("Track3", true);
  const auto view = gd().mapView.lock();
  ASSERT_TRUE(view);
  const auto hero = Mgr::getGeneralBattleData("主角");
  const Value enemies = Mgr::getAllGeneralBattleSaveData("enemy");
  const auto info = gd().battleInfo;
  const auto weather = gd().weatherMgr;

  // The slot is sound, but its battlefield cannot be built.
  world::setMapViewMaker([](const world::BattleInfo&, const Value&) -> world::MapViewRef {
    throw core::AssertionError("地图文件不存在");
  });
  EXPECT_FALSE(gd().load(1));
  EXPECT_FALSE(gd().lastLoadOk);

  EXPECT_EQ(Mgr::getGeneralBattleData("主角"), hero);
  EXPECT_EQ(Mgr::getAllGeneralBattleSaveData("enemy"), enemies);
  EXPECT_EQ(Mgr::getGeneralBattleData("骑兵5")->getRow(), 7);
  EXPECT_EQ(gd().battleInfo, info);
  EXPECT_EQ(gd().weatherMgr, weather);
  EXPECT_TRUE(gd().war.bigA2);
  EXPECT_EQ(gd().ZJtargetCount, 3);
  EXPECT_FALSE(gd().isSkipBattleStartPlot());
  EXPECT_EQ(gd().mapView.lock(), view);
  EXPECT_EQ(view->getParent(), scenePtr().get());
  EXPECT_EQ(core::AudioMgr::getCurMusic(), (core::MusicRecord{"Track3", true}));
}

TEST_F(LoadAndRebuildTest, NextBattleAfterALoadedOneStartsOnAFreshField) {
  makeBattle();
  ASSERT_TRUE(gd().autoSave());
  restartProcess();
  ASSERT_TRUE(gd().load(1));
  ASSERT_TRUE(gd().isSkipBattleStartPlot());
  ASSERT_FALSE(gd().mapData.isNil());

  // The resumed campaign battle ends; the next battle is a story battle.
  gd().removeMapView();
  gd().initBattleInfo("1.tmx", 20, "试战", 0, {"晴"}, {}, Value::list({unit("主角")}), Value::newTable(),
                      Value::list({unit("骑兵9")}));
  EXPECT_FALSE(gd().isSkipBattleStartPlot());
  gd().initMapView();
  EXPECT_EQ(views_->lastInfo.mapId, "1.tmx");
  EXPECT_EQ(views_->lastMapData, Value::newTable());
}

TEST_F(LoadAndRebuildTest, GearRequestWithoutIdsGivesTheDefaultGear) {
  startCampaign(1);
  gd().zhujiao.level = 12;  // default gear of level 12: the second pieces
  core::EventMgr::triggerEvent(core::EventConst::ADD_PLAYER, "苍岚", true);
  Mgr::changeEquip("苍岚", C::EQUIP_WUQI, "铁剑");
  Mgr::changeEquip("苍岚", C::EQUIP_FANGJU, "铁甲");
  core::EventMgr::triggerEvent(core::EventConst::SET_PLAYER_EQUIPS, "苍岚", std::nullopt, 1, std::nullopt, 1,
                               "默认装备");
  EXPECT_EQ(Mgr::getEquip("苍岚", C::EQUIP_WUQI)->getId(), "大剑");
  EXPECT_EQ(Mgr::getEquip("苍岚", C::EQUIP_FANGJU)->getId(), "铜铠");
  EXPECT_TRUE(gd().equipItems.empty());
}

}  // namespace
}  // namespace gamedata_test
