// What each button of the home-base bar does: the menus and screens it opens
// and whether the bar switches off, the rest turn, the music switch with its
// tip, and the save and load menus against real slot files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "campaign/HomeBaseActions.h"
#include "core/EventConst.h"
#include "engine/FileUtils.h"
#include "homebar_support.h"

namespace {

namespace EC = core::EventConst;
using bigmap_test::HomeBarTest;

class HomeBarActionsTest : public HomeBarTest {
 protected:
  void SetUp() override {
    HomeBarTest::SetUp();
    gd().newGame();
    gd().zhujiao.bingzhong = "步兵";
  }
};

TEST_F(HomeBarActionsTest, ButtonsOpenTheirMenus) {
  struct Case {
    const char* button;
    std::string field;
    std::vector<std::string> log;
  };
  const std::vector<Case> cases = {
      // The sortie-city menu's rows are rebuilt by the bar, not by the button.
      {"FightButton", campaign::MENU_SORTIE_CITY, {"text 1 出兵城池", "text 2 武将数", "callback", "show"}},
      {"ChangeButton", campaign::MENU_ZHUANZHI, {"init", "callback", "show"}},
      {"BishaButton", campaign::MENU_BISHA, {"init", "callback", "show"}},
      {"JiuguanButton", campaign::MENU_JIUGUAN, {"init", "callback", "show"}},
      {"PracticeButton", campaign::MENU_PRACTICE, {"init", "callback", "show"}},
      {"ZhaoBingButton", campaign::MENU_ZHAOBING_CITY,
       {"init", "text 1 招兵城池", "text 2 士兵数", "text 3 上限", "callback", "show"}},
      {"DiaoBingButton", campaign::MENU_DIAOBING_FROM, {"init", "text 1 调兵城池", "text 2 武将数", "callback", "show"}},
  };
  auto bar = makeBar();
  for (const auto& c : cases) {
    clearLogs();
    tapButton(bar, c.button);
    EXPECT_EQ(menu(c.field).log, c.log) << c.button;
    EXPECT_FALSE(bar->buttonsEnabled()) << c.button;
    // While the menu is open, the other buttons do nothing.
    tapButton(bar, "ShopButton");
    EXPECT_EQ(shop_.shows, 0) << c.button;
    menu(c.field).close();
    EXPECT_TRUE(bar->buttonsEnabled()) << c.button;
  }
}

TEST_F(HomeBarActionsTest, ScreensSwitchTheBarOffUntilClosed) {
  auto bar = makeBar();
  for (auto [button, screen] : {std::pair{"EquipsButton", &equip_}, std::pair{"ShopButton", &shop_}}) {
    tapButton(bar, button);
    EXPECT_EQ(screen->shows, 1) << button;
    EXPECT_FALSE(bar->buttonsEnabled()) << button;
    ASSERT_TRUE(screen->closed);
    screen->closed();
    EXPECT_TRUE(bar->buttonsEnabled()) << button;
  }
}

TEST_F(HomeBarActionsTest, RestTurnLeavesTheButtonsOn) {
  // A quiet month: no computer city has the generals to expand or attack.
  for (const auto& [faction, cities] : gd().shili_chengchi)
    if (faction != "主角")
      for (const auto& city : cities) gd().chengchi_wujiang[city].clear();
  auto bar = makeBar();
  ASSERT_FALSE(gd().xiuxiCount);
  tapButton(bar, "XiuXiButton");
  EXPECT_EQ(gd().xiuxiCount.value_or(0), 1);
  EXPECT_TRUE(bar->buttonsEnabled());
  // The month's report and the campaign autosave.
  EXPECT_TRUE(engine::FileUtils::instance().isFileExist(world::GameData::slotPath(world::SLOT_CAMPAIGN)));
}

TEST_F(HomeBarActionsTest, SetButtonTogglesTheMusicAndTellsTheState) {
  auto bar = makeBar();
  gd().music.clear();  // absent counts as on
  gd().nandu = "困难";
  gd().COUNT = 2;
  core::AudioMgr::playMusic("Track5", true);
  ASSERT_TRUE(core::AudioMgr::getCurMusic());

  tapButton(bar, "SetButton");
  EXPECT_EQ(gd().music, "关闭");
  EXPECT_EQ(lastTip(), "当前难度困难\n当前周目2\n当前音乐关闭");
  EXPECT_FALSE(core::AudioMgr::getCurMusic());
  EXPECT_TRUE(bar->buttonsEnabled());
  // While off, nothing plays.
  core::AudioMgr::playMusic("Track6", true);
  EXPECT_FALSE(core::AudioMgr::getCurMusic());

  advance(1.5);
  tapButton(bar, "SetButton");
  EXPECT_EQ(gd().music, "打开");
  EXPECT_EQ(lastTip(), "当前难度困难\n当前周目2\n当前音乐打开");
  // Switching on plays nothing now; the next track asked for does.
  EXPECT_FALSE(core::AudioMgr::getCurMusic());
  core::AudioMgr::playMusic("Track6", true);
  EXPECT_TRUE(core::AudioMgr::getCurMusic());
}

TEST_F(HomeBarActionsTest, SaveWritesTheChosenSlot) {
  auto bar = makeBar();
  auto& save = menu(campaign::MENU_SAVE);
  tapButton(bar, "SaveButton");
  EXPECT_EQ(save.rows, (std::vector<std::string>{"大地图存档1", "大地图存档2", "大地图存档3"}));
  EXPECT_TRUE(save.shown);
  EXPECT_TRUE(bar->buttonsEnabled());

  // No choice: nothing is written.
  save.close();
  for (int slot : {11, 12, 13})
    EXPECT_FALSE(engine::FileUtils::instance().isFileExist(world::GameData::slotPath(slot))) << slot;

  save.result = "大地图存档2";
  save.close();
  EXPECT_TRUE(engine::FileUtils::instance().isFileExist(world::GameData::slotPath(12)));
  EXPECT_FALSE(engine::FileUtils::instance().isFileExist(world::GameData::slotPath(11)));
  EXPECT_EQ(lastTip(), "保存成功");

  // The load menu of the same bar offers the new slot at its next opening.
  tapButton(bar, "LoadButton");
  EXPECT_EQ(menu(campaign::MENU_LOAD).rows, (std::vector<std::string>{"大地图存档2"}));
}

TEST_F(HomeBarActionsTest, FailedSaveSaysSo) {
  // A folder where the slot file should be: the write cannot replace it.
  std::filesystem::create_directories(world::GameData::slotPath(13));
  auto bar = makeBar();
  tapButton(bar, "SaveButton");
  menu(campaign::MENU_SAVE).result = "大地图存档3";
  menu(campaign::MENU_SAVE).close();
  EXPECT_EQ(lastTip(), "保存失败");
}

TEST_F(HomeBarActionsTest, LoadReplacesTheWorldAndRedrawsTheMap) {
  // A campaign autosave in which the player has taken 建业.
  for (auto& [faction, cities] : gd().shili_chengchi) std::erase(cities, "建业");
  gd().shili_chengchi["主角"].push_back("建业");
  ASSERT_TRUE(gd().save(false, world::SLOT_CAMPAIGN));
  const world::UidList saved = gd().shili_chengchi["主角"];
  gd().shili_chengchi["主角"] = {saved.front()};

  auto runner = makeRunner();
  clearLogs();
  // The runner's bar has the recording menus.
  auto& load = menu(campaign::MENU_LOAD);
  tapButton(runner->neizhengUI, "LoadButton");
  EXPECT_EQ(load.rows, (std::vector<std::string>{"大地图自动存档"}));
  EXPECT_TRUE(load.shown);
  EXPECT_TRUE(runner->neizhengUI->buttonsEnabled());

  int redraws = 0;
  core::EventTable listen;
  listen.add(EC::REFRESH_BIGMAP, [&](const core::EventArgs&) { ++redraws; });
  listen.registerAll();
  load.result = "大地图自动存档";
  load.close();
  EXPECT_EQ(gd().shili_chengchi["主角"], saved);
  EXPECT_EQ(lastTip(), "读取成功");
  EXPECT_EQ(redraws, 1);
  // The sortie-city menu lists the loaded cities.
  EXPECT_EQ(menu(campaign::MENU_SORTIE_CITY).log, (std::vector<std::string>{"init"}));
  // The map shows the loaded owner.
  for (std::size_t i = 0; i < runner->chengchiNames.size(); ++i)
    if (runner->chengchiNames[i]->getString() == "建业") {
      EXPECT_EQ(gd().chengchiIcons.at(i).lock()->getName(), "quelt/big_map/chengchi_ZJ.png");
    }
  // No stale keep-the-plot flag is left armed by the load.
  EXPECT_FALSE(gd().noClearPlot);
}

TEST_F(HomeBarActionsTest, LoadOfABadFileChangesNothing) {
  std::ofstream(world::GameData::slotPath(11)) << "local SaveDatas = {broken";
  const auto before = gd().shili_chengchi;
  auto bar = makeBar();
  int redraws = 0;
  core::EventTable listen;
  listen.add(EC::REFRESH_BIGMAP, [&](const core::EventArgs&) { ++redraws; });
  listen.registerAll();
  auto& load = menu(campaign::MENU_LOAD);
  tapButton(bar, "LoadButton");
  ASSERT_EQ(load.rows, (std::vector<std::string>{"大地图存档1"}));
  clearLogs();
  load.result = "大地图存档1";
  load.close();
  EXPECT_EQ(lastTip(), "读取失败");
  EXPECT_EQ(gd().shili_chengchi, before);
  EXPECT_EQ(redraws, 0);
  EXPECT_TRUE(menu(campaign::MENU_SORTIE_CITY).log.empty());
}

TEST_F(HomeBarActionsTest, LoadWithoutSavesOrChoiceDoesNothing) {
  auto bar = makeBar();
  auto& load = menu(campaign::MENU_LOAD);
  tapButton(bar, "LoadButton");
  EXPECT_TRUE(load.rows.empty());
  clearLogs();
  load.result = "";
  load.close();
  EXPECT_EQ(lastTip(), "");
  EXPECT_TRUE(menu(campaign::MENU_SORTIE_CITY).log.empty());
}

TEST(HomeSlotRows, NamesOfTheSlots) {
  const std::vector<std::pair<int, std::string>> want = {
      {1, "战场自动存档"}, {2, "大地图自动存档"}, {11, "大地图存档1"}, {12, "大地图存档2"}, {13, "大地图存档3"}};
  ASSERT_EQ(campaign::homeSlotRows().size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(campaign::homeSlotRows()[i].slot, want[i].first);
    EXPECT_EQ(campaign::homeSlotRows()[i].text, want[i].second);
    EXPECT_EQ(campaign::homeSlotForText(want[i].second), want[i].first);
  }
  EXPECT_FALSE(campaign::homeSlotForText(""));
  EXPECT_FALSE(campaign::homeSlotForText("大地图存档4"));
}

}  // namespace
