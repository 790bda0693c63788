// The story battle bar and the three-slot load screen: the weather loop and
// the buttons the battle map switches, slots read from the manual saves,
// loading a filled slot, the empty slot's tip and Close.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/MainScene.h"
#include "core/ResMgr.h"
#include "core/SaveText.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/CheckBox.h"
#include "engine/widgets/LayoutLoader.h"
#include "engine/widgets/Text.h"
#include "rules/DataFile.h"
#include "rules/RuleData.h"
#include "storyscene/LoadUI.h"
#include "storyscene/SPlotUI.h"
#include "support/HeadlessTest.h"
#include "ui/SceneDialog.h"
#include "ui/TipUtils.h"
#include "ui/UIHelper.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"
#include "world/WeatherMgr.h"

namespace {

namespace EC = core::EventConst;

// The event manager, resources, rule data and world state are reached through static calls and
// outlive a single test. SetUp therefore resets them before it loads anything, and TearDown clears
// them again, shutting the game data down first and the headless engine last.
class BarsTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    core::EventMgr::reset();
    core::ResMgr::reset();
    rules::resetRuleData();
    rules::setDataDir("");
    rules::loadRuleData();
    world::GeneralDataMgr::reset();
    world::GameData::init();
  }
  void TearDown() override {
    world::GameData::shutdown();
    world::GeneralDataMgr::reset();
    core::ResMgr::reset();
    core::EventMgr::reset();
    rules::resetRuleData();
    HeadlessTest::TearDown();
  }
  // Gives an empty string when there is no tip box or it has no label, so a missing tip fails the
  // comparison instead of dereferencing null.
  std::string tip() {
    auto t = ui::TipUtils::lastTipBox();
    return t && t->getLabel() ? t->getLabel()->getString() : std::string();
  }
  // A widget that is missing or is no Text gives "?", which keeps it apart from a label that is
  // there but blank.
  static std::string textOf(const engine::NodePtr& root, const std::string& name) {
    auto t = std::dynamic_pointer_cast<engine::widgets::Text>(ui::UIHelper::seekNodeByName(root, name));
    return t ? t->getString() : "?";
  }
};

TEST_F(BarsTest, TheBattleBarLoopsTheRoundsWeatherAndFollowsTheMapsBlocking) {
  const struct {
    const char* weather;
    const char* stem;
  } stems[] = {{"晴", "qing"}, {"豪雨", "haoyu"}, {"阴", "yin"}, {"雨", "yu"}, {"雪", "xue"}, {"风", "feng"}, {"小雪", ""}};
  for (const auto& s : stems) EXPECT_EQ(storyscene::SPlotUI::weatherStem(s.weather), s.stem) << s.weather;

  world::gameData().weatherMgr = std::make_shared<world::WeatherMgr>();
  world::gameData().setWeather("晴");
  auto bar = engine::make<storyscene::SPlotUI>();
  scene().addChild(bar);
  EXPECT_FALSE(bar->isVisible());
  bar->show();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->shownStem(), "qing");
  world::gameData().setWeather("阴");
  // The event carries no weather, so the bar has to read it from the game data: 阴 set above turns
  // "qing" into "yin".
  core::EventMgr::triggerEvent(EC::SHOW_WEATHER);
  EXPECT_EQ(bar->shownStem(), "yin");

  auto save = std::dynamic_pointer_cast<engine::widgets::Button>(ui::UIHelper::seekNodeByName(bar, "SaveButton"));
  ASSERT_TRUE(save);
  core::EventMgr::triggerEvent(EC::SPLOT_UI_ENABLED, false);
  EXPECT_FALSE(save->isEnabled());
  core::EventMgr::triggerEvent(EC::SPLOT_UI_ENABLED, true);
  EXPECT_TRUE(save->isEnabled());
  // Off the scene the bar hears nothing and lets its weather sheet go.
  bar->removeFromParent();
  core::EventMgr::triggerEvent(EC::SHOW_WEATHER);
  // The local pointer still holds the bar here, so the sheet has to be released on leaving the
  // scene, not on destruction.
  EXPECT_EQ(core::ResMgr::spriteFramesCount(storyscene::SPlotUI::WEATHER_SHEET), 0);
}

TEST_F(BarsTest, TheBattleBarsQuickDialogBoxShowsThePaceInForceAndAnswersUnderANarration) {
  auto& store = engine::UserDefault::instance();
  // Stored before the bar is made, so an unticked box is the right answer whatever tick the layout
  // has.
  store.setBoolForKey("QuickDialog", false);
  auto bar = engine::make<storyscene::SPlotUI>();
  scene().addChild(bar);
  bar->show();
  auto box = engine::widgets::seekWidgetByName<engine::widgets::CheckBox>(bar, "QuickDialogCheckBox");
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->isSelected()) << "the box shows the layout's tick, not the pace in force";

  // A narration band over the bar waits for a tap; the box still answers.
  bool closed = false;
  ui::SceneDialogUtils::ShowDialog("敌军从北面杀来。", [&] { closed = true; });
  advance(3);
  // The box's centre in its own space, turned into scene coordinates: a box 40 by 20 is tapped at
  // its (20, 10). A real tap is needed to show that the narration does not swallow it.
  const engine::Vec2 at =
      box->convertToWorldSpace(engine::Vec2(box->getContentSize().width / 2, box->getContentSize().height / 2));
  tap(at.x, at.y);
  EXPECT_TRUE(box->isSelected());
  // One tap writes both keys. The false default makes a key that was never written fail too.
  EXPECT_TRUE(store.getBoolForKey("QuickDialog", false));
  EXPECT_TRUE(store.getBoolForKey("StoryQuickDialog", false));
  EXPECT_FALSE(closed);
  // A tap away from the box reaches the narration, which shows it was still waiting.
  tap(400, 300);
  EXPECT_TRUE(closed);
}

TEST_F(BarsTest, TheLoadScreenShowsTheStorySlotsAndLoadsOnlyAFilledSlot) {
  // A story saved in the camp's slot, the second of the screen.
  auto& gd = world::gameData();
  gd.newStory();
  gd.setPlotTitle("第一章");
  gd.setSceneName("江边");
  // Saved before the screen is made, since the labels are checked straight after it joins the
  // scene. slotFile turns the place on the screen into the save slot's number.
  ASSERT_TRUE(gd.save(false, storyscene::LoadUI::slotFile(2)));

  int closed = 0;
  std::vector<int> loads;
  core::EventTable events;
  // A payload that is absent or not exactly an int throws here and fails the test. The list is
  // declared before the table, so it outlives the handler that refers to it.
  events.add(EC::LOAD_DATA, [&](const core::EventArgs& a) { loads.push_back(std::any_cast<int>(a.at(0))); },
             core::EventConst::PRIO_HIGH);
  events.registerAll();
  auto screen = engine::make<storyscene::LoadUI>([&] { ++closed; });
  scene().addChild(screen);
  EXPECT_FALSE(screen->record(1));
  ASSERT_TRUE(screen->record(2));
  EXPECT_FALSE(ui::UIHelper::seekNodeByName(screen->layout(), "TitleLabel1")->isVisible());
  EXPECT_EQ(textOf(screen->layout(), "TitleLabel2"), "第一章");
  EXPECT_EQ(textOf(screen->layout(), "SavingNameLabel2"), "江边");
  // Tests only the prefix, leaving the level itself open; the "?" of a missing label fails.
  EXPECT_EQ(textOf(screen->layout(), "LevelLabel2").rfind("Lv.", 0), 0u);

  screen->onSlot(1);
  EXPECT_EQ(tip(), "暂无存档");
  EXPECT_TRUE(loads.empty());
  screen->onSlot(2);
  EXPECT_EQ(loads, std::vector<int>{world::SLOT_STORY_CAMP});
  // The scene change is given two frames to take effect before the running scene is looked at.
  advanceFrames(2);
  EXPECT_NE(dynamic_cast<core::MainScene*>(engine::Director::instance().getRunningScene()), nullptr);
  // Loading leaves the screen without running the Close callback.
  EXPECT_EQ(closed, 0);
}

TEST_F(BarsTest, CloseRunsTheCallbackOnceAndADamagedSaveStaysOnTheScreen) {
  // The table is opened and never closed, so the file exists but cannot be parsed.
  ASSERT_TRUE(engine::FileUtils::instance().writeStringToFile(
      "local data = {\n", world::GameData::slotPath(storyscene::LoadUI::slotFile(1))));
  int closed = 0;
  auto screen = engine::make<storyscene::LoadUI>([&] { ++closed; });
  scene().addChild(screen);
  EXPECT_FALSE(screen->record(1));  // unreadable counts as empty
  screen->onClose();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(screen->getParent(), nullptr);
}

}  // namespace
