// The title screen on the virtual clock: built by the title scene, its three
// buttons, the new-game chain from army type to name ending in a new
// campaign on the main scene, the army types and gifts of each playthrough,
// the endgame stage reset, the load path (empty, damaged and good slots) and
// a picture of the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "campaign/GameStartUI.h"
#include "core/GameStartScene.h"
#include "core/MainScene.h"
#include "engine/Director.h"
#include "rules/ArmyInfo.h"
#include "title_support.h"

namespace title_test {
namespace {

using campaign::GameStartUI;

class TitleScreen : public WorldTest {
 protected:
  // The title scene as the game opens it, with its title screen.
  std::shared_ptr<GameStartUI> openTitleScene() {
    core::sceneHooks().makeGameStartUI = campaign::makeGameStartUI;
    auto title = core::GameStartScene::create();
    engine::Director::instance().replaceScene(title);
    advanceFrames(1);
    auto ui = std::dynamic_pointer_cast<GameStartUI>(gd().gameStartUI.lock());
    EXPECT_TRUE(ui);
    EXPECT_EQ(ui ? ui->getParent() : nullptr, title.get());
    return ui;
  }
  // A title screen on the test's scene, for a playthrough count.
  std::shared_ptr<GameStartUI> titleFor(int count, int allDone = 0) {
    gd().COUNT = count;
    gd().allDone = allDone;
    auto ui = engine::make<GameStartUI>();
    scene().addChild(ui);
    return ui;
  }
  void tapNode(const engine::NodePtr& node) {
    ASSERT_TRUE(node);
    const engine::Vec2 p = list_test::centreOf(*node);
    tap(p.x, p.y);
  }
  bool onMainScene() const {
    return dynamic_cast<core::MainScene*>(engine::Director::instance().getRunningScene()) != nullptr;
  }
  int clicks() const {
    const auto& calls = audio()->calls();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const auto& c) {
      return c.op == "playEffect" && c.path.find("quelt/sound/Se9.wav") != std::string::npos;
    }));
  }
  // Types a name into the box and presses Return.
  void typeName(GameStartUI& ui, const std::string& name) {
    tapNode(ui.nameBox);
    ASSERT_TRUE(ui.nameBox->isAttached());
    engine::Director::instance().dispatchTextInput(name);
    engine::Director::instance().dispatchTextReturn();
  }
};

TEST_F(TitleScreen, TheTitleSceneShowsTheScreenWithItsButtonsAndMenusHidden) {
  startCampaign();
  ASSERT_TRUE(gd().save(false, 12));
  auto ui = openTitleScene();
  ASSERT_TRUE(ui);
  ASSERT_TRUE(ui->rootNode && ui->startButton && ui->loadButton && ui->pkButton);
  EXPECT_TRUE(ui->rootNode->isVisible());
  EXPECT_EQ(audio()->currentMusic(), "quelt/music/Track21.ogg");  // the generated track
  EXPECT_TRUE(audio()->musicLoops());

  // "Root" centred on the screen.
  const engine::Size screen = engine::Director::instance().getWinSize();
  const engine::Vec2 c = list_test::centreOf(*ui->rootNode);
  EXPECT_NEAR(c.x, screen.width / 2, 0.5);
  EXPECT_NEAR(c.y, screen.height / 2, 0.5);

  const std::vector<campaign::ListSelectMenuPtr> menus = {ui->bingzhongMenu, ui->tianfuMenu,     ui->nanduMenu,
                                                          ui->loadMenuSelect, ui->itemMenuSelect0, ui->itemMenuSelect1};
  for (const auto& m : menus) {
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->isShown()) << m->getName();
    EXPECT_EQ(m->getLocalZOrder(), 100) << m->getName();
  }
  EXPECT_EQ(ui->bingzhongMenu->headerText(1), "兵种");
  EXPECT_EQ(ui->bingzhongMenu->headerText(2), "基本属性");
  EXPECT_EQ(ui->tianfuMenu->rowCount(), 5u);
  EXPECT_EQ(ui->nanduMenu->rows()[3].key, "修罗");
  ASSERT_EQ(ui->loadMenuSelect->rowCount(), 1u);
  EXPECT_EQ(ui->loadMenuSelect->rows()[0].key, "大地图存档2");
  // The versus lists: "确定" on both, "带装备" on the second.
  EXPECT_TRUE(ui->itemMenuSelect0->button(campaign::MENU_OK));
  EXPECT_FALSE(ui->itemMenuSelect0->button(campaign::MENU_WITH_GEAR));
  EXPECT_TRUE(ui->itemMenuSelect1->button(campaign::MENU_WITH_GEAR));
}

TEST_F(TitleScreen, NewGameChainByTapsEndsInANewCampaign) {
  auto ui = titleFor(0);
  gd().money = 99;
  tapNode(ui->startButton);
  EXPECT_FALSE(ui->rootNode->isVisible());
  EXPECT_FALSE(ui->uiNode->isVisible());
  EXPECT_TRUE(ui->bingzhongMenu->isShown());
  EXPECT_EQ(lastTip(), "这片土地期待一个领袖，你从小修炼武艺，立志成为一名……");
  EXPECT_EQ(gd().getMoney(), 1000);  // the new game's purse
  EXPECT_EQ(gd().zhujiao.level, 1);

  // Army type: the second row, by a tap.
  const std::string army = ui->bingzhongMenu->rows()[1].key;
  tapRow(*ui->bingzhongMenu, 1);
  settle();
  EXPECT_EQ(ui->bingzhongMenu->headerText(1), army);
  tapButton(*ui->bingzhongMenu, campaign::MENU_OK);
  EXPECT_EQ(gd().zhujiao.bingzhong, army);
  EXPECT_FALSE(ui->bingzhongMenu->isShown());
  EXPECT_TRUE(ui->tianfuMenu->isShown());
  EXPECT_EQ(lastTip(), "你为了报效国家从小勤学苦练……");

  // Talent "智力", by a long press.
  const engine::Vec2 p = list_test::centreOf(*ui->tianfuMenu->rowNode(2));
  touchDown(p.x, p.y);
  advance(0.6);
  touchUp(p.x, p.y);
  tapButton(*ui->tianfuMenu, campaign::MENU_OK);
  EXPECT_EQ(gd().zhujiao.tianfu, "智力");
  const world::ZhujiaoRecord& z = gd().zhujiao;
  for (int v : {z.gongji, z.fangyu, z.zhili, z.minjie, z.liliang}) EXPECT_EQ(v, 5);
  EXPECT_FALSE(ui->tianfuMenu->isShown());
  EXPECT_TRUE(ui->nanduMenu->isShown());
  EXPECT_EQ(lastTip(), "选择难度（仅修罗通关提升周目）");

  // Difficulty "休闲": 5000 silver.
  tapRow(*ui->nanduMenu, 0);
  settle();
  tapButton(*ui->nanduMenu, campaign::MENU_OK);
  EXPECT_EQ(gd().nandu, "休闲");
  EXPECT_EQ(gd().getMoney(), 5000);
  EXPECT_FALSE(ui->nanduMenu->isShown());
  ASSERT_TRUE(ui->nameBox && ui->nameButton);
  EXPECT_EQ(ui->nameEntry->getLocalZOrder(), 101);
  EXPECT_EQ(ui->nameBox->getContentSize(), engine::Size(300, 40));
  EXPECT_EQ(ui->nameButton->getContentSize(), engine::Size(120, 48));
  EXPECT_EQ(ui->nameButton->getTitleText(), "使用默认名字");
  EXPECT_FALSE(onMainScene());

  // The name, typed and confirmed with Return (no click), opens the main scene.
  const int clicksBefore = clicks();
  typeName(*ui, "苍衡");
  EXPECT_EQ(gd().zhujiao.name, "苍衡");
  EXPECT_EQ(clicks(), clicksBefore);
  advanceFrames(1);
  EXPECT_TRUE(onMainScene());
  // Start and the three OKs clicked; a campaign exists with its cities.
  EXPECT_EQ(clicksBefore, 4);
  EXPECT_FALSE(gd().shili_chengchi.at("主角").empty());
  EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(TitleScreen, OkWithoutChoicesGivesTheDefaults) {
  auto ui = titleFor(0);
  tapNode(ui->startButton);
  tapButton(*ui->bingzhongMenu, campaign::MENU_OK);
  tapButton(*ui->tianfuMenu, campaign::MENU_OK);
  tapButton(*ui->nanduMenu, campaign::MENU_OK);
  EXPECT_EQ(gd().zhujiao.bingzhong, "步兵");
  EXPECT_EQ(gd().zhujiao.tianfu, "攻击");
  EXPECT_EQ(gd().nandu, "普通");
  EXPECT_EQ(gd().getMoney(), 1000);
  // The box untouched: the button confirms the default name.
  EXPECT_EQ(ui->nameBox->getString(), "");
  EXPECT_EQ(ui->nameBox->getPlaceHolder(), GameStartUI::NAME_PROMPT);
  tapNode(ui->nameButton);
  EXPECT_EQ(gd().zhujiao.name, "Alvestre");
  // A second confirmation (the button again) changes nothing.
  ui->nameBox->setString("另一个");
  ui->confirmName(true);
  EXPECT_EQ(gd().zhujiao.name, "Alvestre");
  advanceFrames(1);
  EXPECT_TRUE(onMainScene());
}

TEST_F(TitleScreen, NamesOfTheGamesGeneralsAreRefused) {
  auto ui = titleFor(0);
  tapNode(ui->startButton);
  tapButton(*ui->bingzhongMenu, campaign::MENU_OK);
  tapButton(*ui->tianfuMenu, campaign::MENU_OK);
  tapButton(*ui->nanduMenu, campaign::MENU_OK);
  for (const char* taken : {"主角", "步兵1", "  骑兵  "}) {
    ui->nameBox->setString(taken);
    ui->confirmName(true);
    EXPECT_EQ(lastTip(), "此名字已被使用，请换一个") << taken;
    advanceFrames(1);
    EXPECT_FALSE(onMainScene()) << taken;
  }
  ui->nameBox->setString("  苍衡 ");
  ui->confirmName(true);
  EXPECT_EQ(gd().zhujiao.name, "苍衡");
  advanceFrames(1);
  EXPECT_TRUE(onMainScene());
}

TEST_F(TitleScreen, ArmyTypesOfferedByPlaythroughCount) {
  const std::set<std::string> always = {"医士", "运粮车", "百姓",   "黄巾军",   "土偶",     "木人",    "连环马",
                                        "海盗", "金枪手", "守护者", "众神之王", "上古巨神", "Embrath", "猛虎"};
  const std::set<std::string> firstOnly = {"大天使", "泰坦", "黄金圣斗士"};
  for (int count : {0, 1, 4}) {
    auto ui = titleFor(count);
    std::set<std::string> offered;
    for (const auto& row : ui->bingzhongMenu->rows()) offered.insert(row.key);
    std::size_t left = 0;
    for (const rules::ArmyRow& a : rules::ArmyInfo()) {
      const bool hidden = always.contains(a.name) || (count == 0 && firstOnly.contains(a.name));
      left += hidden;
      EXPECT_EQ(offered.contains(a.name), !hidden) << a.name << " count " << count;
    }
    EXPECT_EQ(left, count == 0 ? 17u : 14u) << count;
    EXPECT_EQ(offered.size() + left, rules::ArmyInfo().size());
    // The value: the sum of the five growth rates.
    const auto& row0 = ui->bingzhongMenu->rows()[0];
    const rules::ArmyRow* a = rules::ArmyInfo().find(row0.key);
    ASSERT_TRUE(a);
    EXPECT_EQ(row0.labels[1],
              std::to_string(a->attackRate + a->defenseRate + a->moraleRate + a->mentalityRate + a->explodeRate));
    ui->removeFromParent();
  }
}

TEST_F(TitleScreen, GiftsAndEndgameStageByPlaythrough) {
  struct Case {
    int count;
    int allDone;
    std::vector<std::string> gifts;
    bool recordWritten;
  };
  const std::vector<Case> cases = {
      {0, 0, {}, false},
      {1, 3, {"玉玺"}, false},
      {2, 5, {"玉玺", "软猬甲"}, true},
      {3, 4, {"玉玺", "软猬甲", "Obrisk斧"}, false},
      {6, 5, {"玉玺", "软猬甲", "Obrisk斧"}, true},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(world::GameData::slotPath(world::SLOT_RECORD));
    auto ui = titleFor(c.count, c.allDone);
    tapNode(ui->startButton);
    std::vector<std::string> ids;
    std::set<int> indexes;
    for (const world::EquipItem& e : gd().equipItems) {
      ids.push_back(e.itemId);
      indexes.insert(e.itemIndex);
      EXPECT_EQ(e.level, 1) << e.itemId;
    }
    EXPECT_EQ(ids, c.gifts) << c.count;
    EXPECT_EQ(indexes.size(), ids.size()) << "each gift its own inventory number, count " << c.count;
    EXPECT_EQ(gd().allDone, c.allDone == 5 ? 0 : c.allDone) << c.count;
    EXPECT_EQ(slotExists(world::SLOT_RECORD), c.recordWritten) << c.count;
    if (c.recordWritten) {
      gd().COUNT = -1;
      gd().allDone = -1;
      ASSERT_TRUE(gd().load2());
      EXPECT_EQ(gd().COUNT, c.count);
      EXPECT_EQ(gd().allDone, 0);
    }
    ui->removeFromParent();
  }
}

TEST_F(TitleScreen, LoadWithoutSlotsComesBackToTheTitleAndStartStillWorks) {
  auto ui = titleFor(0);
  for (int round = 0; round < 2; ++round) {
    tapNode(ui->loadButton);
    EXPECT_FALSE(ui->rootNode->isVisible());
    EXPECT_TRUE(ui->loadMenuSelect->isShown());
    EXPECT_EQ(ui->loadMenuSelect->rowCount(), 0u);
    EXPECT_TRUE(gd().noClearPlot);
    // Nothing to choose: OK does nothing, Cancel goes back.
    tapButton(*ui->loadMenuSelect, campaign::MENU_OK);
    EXPECT_TRUE(ui->loadMenuSelect->isShown());
    tapButton(*ui->loadMenuSelect, campaign::MENU_CANCEL);
    EXPECT_FALSE(ui->loadMenuSelect->isShown());
    EXPECT_TRUE(ui->rootNode->isVisible());
    EXPECT_TRUE(ui->uiNode->isVisible());
    EXPECT_FALSE(gd().noClearPlot);
  }
  tapNode(ui->startButton);
  EXPECT_TRUE(ui->bingzhongMenu->isShown());
  EXPECT_EQ(gd().getMoney(), 1000);
  advanceFrames(1);
  EXPECT_FALSE(onMainScene());
}

TEST_F(TitleScreen, LoadOfADamagedSlotTipsAndOfAGoodOneEntersTheGame) {
  auto ui = titleFor(0);
  // Written after the screen was built: still offered.
  startCampaign();
  gd().money = 2468;
  ASSERT_TRUE(gd().save(false, 11));
  writeSlot(12, "local SaveDatas = {[\"zhujiao\"] = 12");
  gd().money = 5;

  tapNode(ui->loadButton);
  ASSERT_EQ(ui->loadMenuSelect->rowCount(), 2u);
  EXPECT_EQ(ui->loadMenuSelect->rows()[1].key, "大地图存档2");
  tapRow(*ui->loadMenuSelect, 1);
  settle();
  tapButton(*ui->loadMenuSelect, campaign::MENU_OK);
  EXPECT_EQ(lastTip(), "读取失败");
  EXPECT_TRUE(ui->rootNode->isVisible());
  advanceFrames(1);
  EXPECT_FALSE(onMainScene());

  tapNode(ui->loadButton);
  tapRow(*ui->loadMenuSelect, 0);
  settle();
  tapButton(*ui->loadMenuSelect, campaign::MENU_OK);
  EXPECT_TRUE(gd().lastLoadOk);
  EXPECT_EQ(gd().getMoney(), 2468);
  EXPECT_EQ(gd().zhujiao.name, "苍衡");
  advanceFrames(1);
  EXPECT_TRUE(onMainScene());
  EXPECT_FALSE(gd().flag);
  EXPECT_TRUE(reportedErrors().empty());
  // The keep flag the load button armed is not left for a later story battle:
  // the end of the next one clears its leftovers as usual.
  EXPECT_FALSE(gd().noClearPlot);
  gd().setVar("Var3", true);
  core::EventMgr::triggerEvent(core::EventConst::PLOT_OVER);
  EXPECT_TRUE(gd().getVar("Var3").isNil());
}

TEST_F(TitleScreen, PictureOfTheTitleScreenAndTheArmyTypeMenu) {
  auto ui = openTitleScene();
  ASSERT_TRUE(ui);
  renderFrame();
  ASSERT_TRUE(saveShot("campaign", "title_screen.png"));
  // The sky is drawn (not the clear colour) and the start button's face too.
  const engine::Color4B sky = pixelAt(40, 500);
  EXPECT_GT(sky.r + sky.g + sky.b, 60);
  const engine::Vec2 b = list_test::centreOf(*ui->startButton);
  const engine::Color4B face = pixelAt(static_cast<int>(b.x) - 80, static_cast<int>(b.y));
  EXPECT_GT(face.r, 150);

  tapNode(ui->startButton);
  ASSERT_TRUE(ui->bingzhongMenu->isShown());
  tapRow(*ui->bingzhongMenu, 2);
  settle();
  EXPECT_EQ(ui->bingzhongMenu->result(), ui->bingzhongMenu->rows()[2].key);
  advance(1.2);  // the tip has gone
  renderFrame();
  ASSERT_TRUE(saveShot("campaign", "title_army_menu.png"));
  // The menu's rows show their army types in ink on their paper.
  const pictures::Region menu = pictures::regionOfAll(*ui->bingzhongMenu);
  EXPECT_GT(menu.w, 100);
  EXPECT_GT(pictures::distinctColours(framePixels(), menu), 20);
  EXPECT_GT(pictures::countWhere(framePixels(), menu, pictures::isDark), 30) << "no text in the menu";
}

}  // namespace
}  // namespace title_test
