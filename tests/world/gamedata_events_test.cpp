// The world-state handlers, driven end to end through the event bus.
#include <functional>
#include <optional>

#include "core/Startup.h"
#include "gamedata_fixture.h"
#include "world/GeneralDataConst.h"

namespace gamedata_test {
namespace {

using core::EventMgr::triggerEvent;
namespace EC = core::EventConst;

const std::vector<std::string_view>& worldEvents() {
  static const std::vector<std::string_view> events{
      EC::NEXT_PLOT,          EC::PLOT_OVER,          EC::ADD_PLAYER,      EC::SET_PLAYER_EQUIPS,
      EC::SET_SCENE_NAME,     EC::SET_PLOT_TITLE,     EC::PLOT_ADD_CAREERISM, EC::UPDATE_SCENE_INDEX,
      EC::UPDATE_SECTION_INDEX, EC::NEW_GAME,         EC::AUTO_SAVE_DATA,  EC::SAVE_DATA,
      EC::SAVE_DATA2,         EC::LOAD_DATA,          EC::LOAD_DATA2};
  return events;
}

TEST_F(GameDataTest, EachWorldEventHasOneHandlerForTheWholeProcess) {
  for (auto e : worldEvents()) EXPECT_EQ(core::EventMgr::handlerCount(e), 1u) << e;
  // Building the record again replaces the registrations.
  world::GameData::init();
  for (auto e : worldEvents()) EXPECT_EQ(core::EventMgr::handlerCount(e), 1u) << e;
  world::GameData::shutdown();
  for (auto e : worldEvents()) EXPECT_EQ(core::EventMgr::handlerCount(e), 0u) << e;
  // Start-up builds it at the world state's place.
  core::clearStartupSteps();
  world::registerWorldStateStartupStep();
  ASSERT_EQ(core::startupSteps().size(), 1u);
  EXPECT_EQ(core::startupSteps()[0].order, core::StartupOrder::WorldState);
  EXPECT_TRUE(core::runStartup());
  core::clearStartupSteps();
  for (auto e : worldEvents()) EXPECT_EQ(core::EventMgr::handlerCount(e), 1u) << e;
}

TEST_F(GameDataTest, NextPlotIsSetBeforeEveryOtherHandlerSeesIt) {
  triggerEvent(EC::NEW_GAME);
  std::optional<world::PlotInfo> seen;
  core::EventTable other;
  other.add(EC::NEXT_PLOT, [&](const core::EventArgs&) { seen = gd().getPlotInfo(); });
  other.registerAll();
  // Registered after the other handler, the world state still goes first.
  world::GameData::init();
  triggerEvent(EC::NEW_GAME);
  triggerEvent(EC::NEXT_PLOT, core::PlotKind::Battle, "05", core::Value::list({unit("主角")}));
  EXPECT_EQ(gd().getPlotInfo(), (world::PlotInfo{core::PlotKind::Battle, "05"}));
  EXPECT_EQ(seen, (world::PlotInfo{core::PlotKind::Battle, "05"}));
}

TEST_F(GameDataTest, StoryEventsReachTheRecord) {
  random_->pushInt(1);
  triggerEvent(EC::NEW_GAME);
  ASSERT_EQ(gd().money, 1000);
  gd().zhujiao.bingzhong = "步兵";
  gd().zhujiao.level = 6;

  triggerEvent(EC::ADD_PLAYER, "步兵3", false, 2);
  EXPECT_FALSE(world::GeneralDataMgr::isExisted("步兵3"));
  triggerEvent(EC::ADD_PLAYER, "苍岚", "add", 2);
  triggerEvent(EC::ADD_PLAYER, "骑兵4", true);
  ASSERT_TRUE(world::GeneralDataMgr::isExisted("苍岚"));
  EXPECT_EQ(world::GeneralDataMgr::isExisted("苍岚")->getLevel(), 6);
  EXPECT_TRUE(world::GeneralDataMgr::isExisted("骑兵4"));

  triggerEvent(EC::SET_PLAYER_EQUIPS, "苍岚", "铁剑", 2, "铁甲", 1, "赤兔马");
  EXPECT_EQ(world::GeneralDataMgr::getEquip("苍岚", world::GeneralDataConst::EQUIP_WUQI)->getId(), "铁剑");
  EXPECT_EQ(world::GeneralDataMgr::getEquip("苍岚", world::GeneralDataConst::EQUIP_SHIPIN)->getId(), "赤兔马");

  triggerEvent(EC::SET_SCENE_NAME, "长坂坡");
  triggerEvent(EC::SET_PLOT_TITLE, "第三章");
  triggerEvent(EC::UPDATE_SCENE_INDEX, 3);
  triggerEvent(EC::UPDATE_SECTION_INDEX, 2.0);
  EXPECT_EQ(gd().getSceneName(), "长坂坡");
  EXPECT_EQ(gd().getPlotTitle(), "第三章");
  EXPECT_EQ(gd().sceneIndex, 3);
  EXPECT_EQ(gd().sectionIndex, 2);

  // The change is applied; its continuation is the screens' to call.
  int continued = 0;
  triggerEvent(EC::PLOT_ADD_CAREERISM, -10, std::function<void()>([&] { ++continued; }));
  EXPECT_EQ(gd().getCareerism(), 40);
  EXPECT_EQ(continued, 0);
}

TEST_F(GameDataTest, SaveAndLoadEvents) {
  random_->pushInt(3);
  triggerEvent(EC::NEW_GAME);
  gd().zhujiao.name = "苍衡";
  gd().zhujiao.bingzhong = "骑兵";
  gd().nandu = "普通";

  // The End-turn button's autosave is the battle slot's ordinary save.
  triggerEvent(EC::AUTO_SAVE_DATA);
  const std::string autosaved = slotText(1);
  ASSERT_FALSE(autosaved.empty());
  triggerEvent(EC::SAVE_DATA, true, 1);
  EXPECT_EQ(slotText(1), autosaved);

  triggerEvent(EC::SAVE_DATA, false, 11);
  EXPECT_TRUE(gd().lastSaveOk);
  triggerEvent(EC::SAVE_DATA, false);  // no slot: nothing is written
  EXPECT_FALSE(gd().lastSaveOk);

  gd().addMoney(500);
  triggerEvent(EC::LOAD_DATA, 11);
  EXPECT_TRUE(gd().lastLoadOk);
  EXPECT_EQ(gd().money, 1000);
  EXPECT_EQ(gd().shili_chengchi.at("主角"), world::UidList{"天水"});

  // A slot that is not there leaves the campaign running as it is.
  gd().addMoney(5);
  triggerEvent(EC::LOAD_DATA, 13);
  EXPECT_FALSE(gd().lastLoadOk);
  EXPECT_EQ(gd().money, 1005);
  EXPECT_EQ(gd().zhujiao.name, "苍衡");

  triggerEvent(EC::SAVE_DATA2, 2);
  gd().COUNT = 0;
  triggerEvent(EC::LOAD_DATA2);
  EXPECT_EQ(gd().COUNT, 2);
}

TEST_F(GameDataTest, TitleFlowLoadsFromTheTitleScreen) {
  // A campaign saved in an earlier session.
  random_->pushInt(2);
  triggerEvent(EC::NEW_GAME);
  gd().zhujiao.name = "苍衡";
  gd().zhujiao.bingzhong = "步兵";
  gd().zhujiao.level = 4;
  gd().nandu = "困难";
  ASSERT_TRUE(gd().save(false, 12));

  // The title screen's load button: slot 20, the constant world, the keep flag, the load.
  world::GameData::init();
  world::GeneralDataMgr::reset();
  triggerEvent(EC::LOAD_DATA2);
  gd().initConstData();
  gd().setNoClearBattleInfo(true);
  triggerEvent(EC::LOAD_DATA, 12);
  ASSERT_TRUE(gd().lastLoadOk);
  EXPECT_EQ(gd().zhujiao.name, "苍衡");
  EXPECT_EQ(gd().nandu, "困难");
  EXPECT_EQ(world::GeneralDataMgr::isExisted("主角")->getLevel(), 4);
  // The next plot end keeps what was just loaded.
  triggerEvent(EC::PLOT_OVER);
  EXPECT_FALSE(gd().noClearPlot);
  EXPECT_EQ(gd().zhujiao.name, "苍衡");
}

}  // namespace
}  // namespace gamedata_test
