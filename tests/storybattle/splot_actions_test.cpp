// The runner's actions on a running story battle: music, dialogs and tips on
// the virtual clock, variables, the battle's reward, the victory-condition
// lines, and every action of the scripts carried out. Every action lets its
// list go on exactly once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/LayoutLoader.h"
#include "engine/widgets/Text.h"
#include "story_battle_support.h"
#include "storybattle/BattleWinUI.h"
#include "ui/TipUtils.h"

namespace story_test {
namespace {

namespace EC = core::EventConst;

// Runs short action lists on the runner of a started battle and compares their effects with the
// game data, the audio state and the nodes on screen. A list that waits is followed by moving the
// virtual clock forward and reading its completion count before and after.
class SPlotActionsTest : public StoryBattleTest {
 protected:
  // The base SetUp has to come first, and the battle must be started and settled before a test
  // uses `runner`.
  void SetUp() override {
    StoryBattleTest::SetUp();
    start("90");
    settle();
  }
  // Runs a list on the runner; the result counts its completions.
  std::shared_ptr<int> runList(const std::string& list) {
    // The counter is returned as a shared pointer, not as a number, so that a test can read it
    // again after the clock has moved.
    auto calls = std::make_shared<int>(0);
    runner->runPlot(js(list), [calls] { ++*calls; });
    return calls;
  }
};

TEST_F(SPlotActionsTest, PlayMusicPlaysLoopsOrStopsUnlessMusicIsOff) {
  EXPECT_EQ(*runList(R"([{"cmd":"PlayMusic","args":["Track5"]}])"), 1);
  ASSERT_TRUE(core::AudioMgr::getCurMusic());
  EXPECT_EQ(core::AudioMgr::getCurMusic()->filename, "Track5");
  EXPECT_TRUE(core::AudioMgr::getCurMusic()->isLoop);
  // "无" (none) as the track name stops the music that the previous list started.
  EXPECT_EQ(*runList(R"([{"cmd":"PlayMusic","args":["无"]}])"), 1);
  EXPECT_FALSE(core::AudioMgr::getCurMusic());
  // With music set to "关闭" (off) the track is not started, yet the action still lets its list go
  // on.
  gd().music = "关闭";
  EXPECT_EQ(*runList(R"([{"cmd":"PlayMusic","args":["Track7"]}])"), 1);
  EXPECT_FALSE(core::AudioMgr::getCurMusic());
}

TEST_F(SPlotActionsTest, TipAndDialogHoldTheListUntilTheyClose) {
  auto calls = runList(R"([{"cmd":"Tip","args":["伏兵来了"]}])");
  ASSERT_TRUE(ui::TipUtils::lastTipBox());
  // The tip is still open at 0.3 s and closed at 0.5 s, so the completion must fall between the
  // two.
  advance(0.3);
  EXPECT_EQ(*calls, 0);
  advance(0.2);
  EXPECT_EQ(*calls, 1);

  // On the battle map the unit says the line: (uid, text, continuation).
  trace.watch({EC::PLOT_SHOW_DIALOG});
  // The speaker may be a uid or a number, and the event keeps the type the script used: a string
  // in the first line, an int in the second.
  calls = runList(R"([{"cmd":"Dialog","args":["澜川","小心"]},{"cmd":"Dialog","args":[0,"跟上"]}])");
  settle();
  EXPECT_EQ(*calls, 1);
  ASSERT_EQ(trace.args.size(), 2u);
  // Event arguments count from 0, unlike script arguments, which count from 1.
  EXPECT_EQ(*core::eventArg<std::string>(trace.args[0], 0), "澜川");
  EXPECT_EQ(*core::eventArg<std::string>(trace.args[0], 1), "小心");
  EXPECT_TRUE(core::eventCallback(trace.args[0], 2));
  EXPECT_EQ(*core::eventArg<int>(trace.args[1], 0), 0);
  trace.stop();

  // Without a battle map, the line shows as a tip "uid:text" for 1 s.
  gd().removeMapView();
  advance(0.1);
  calls = runList(R"([{"cmd":"Dialog","args":["无名","你好"]}])");
  ASSERT_TRUE(ui::TipUtils::lastTipBox());
  // Checked on both sides of the 1 s mark: 0.9 s is too early, 1.1 s is past it.
  advance(0.9);
  EXPECT_EQ(*calls, 0);
  advance(0.2);
  EXPECT_EQ(*calls, 1);
}

TEST_F(SPlotActionsTest, VarSetKeepsTheValueGiven) {
  EXPECT_EQ(*runList(R"([{"cmd":"VarSet","args":["Var300",true]},{"cmd":"VarSet","args":["Var7",false]}])"), 1);
  EXPECT_TRUE(gd().checkVars({"Var300"}, {"Var7"}));
  // The stored value itself is compared, so a real false must have been kept.
  EXPECT_EQ(gd().getVar("Var7"), core::Value(false));
}

TEST_F(SPlotActionsTest, BattleExtraItemsBooksTheRewardAndShowsItWhileTheScriptGoesOn) {
  // Money and level are read before the list runs, since the expected sums build on them. At level
  // 5 the reward would be 500 + 700 + 300 = 1500, and the money would grow by the same 1500.
  const std::int64_t before = gd().getMoney();
  const int level = world::GeneralDataMgr::getKestrinLevel();
  // The count is already 1 here, with the panel still open: the action does not wait for Continue.
  EXPECT_EQ(*runList(R"([{"cmd":"BattleExtraItems","args":[300,"",0,"",0,"",0]}])"), 1);
  EXPECT_EQ(gd().getRewardMoney(), level * 100 + 700 + 300);
  EXPECT_EQ(gd().getMoney(), before + level * 100 + 1000);
  EXPECT_TRUE(gd().getRewardItems().empty());
  std::shared_ptr<storybattle::BattleWinUI> panel;
  // The action does not return its panel, so it is looked up among the runner's children by type.
  for (const auto& c : runner->getChildren())
    if (auto p = std::dynamic_pointer_cast<storybattle::BattleWinUI>(c)) panel = p;
  ASSERT_TRUE(panel);
  auto money = engine::widgets::seekWidgetByName<engine::widgets::Text>(panel->root(), "MoneyLabel");
  ASSERT_TRUE(money);
  EXPECT_EQ(money->getString(), std::to_string(level * 100 + 1000));
  for (const char* cell : {"RewardItemNode1", "RewardItemNode2", "RewardItemNode3"})
    EXPECT_FALSE(engine::widgets::seekNodeByName(panel->root(), cell)->isVisible()) << cell;
}

// The reward panel's cells by the number of items, and its Continue.
TEST_F(SPlotActionsTest, TheRewardPanelPlacesItsItemsAndContinueClosesIt) {
  struct Case {
    std::vector<std::string> items;
    std::vector<std::string> cells;  // the names shown in cells 1, 2, 3 ("" hidden)
  };
  // One item takes cell 1 and two take cells 2 and 3. With three, the first item goes to cell 2,
  // the second to cell 1 and the third to cell 3, so cell order is not item order.
  const Case cases[] = {
      {{"短剑"}, {"短剑", "", ""}},
      {{"短剑", "皮铠"}, {"", "短剑", "皮铠"}},
      {{"短剑", "皮铠", "恢复用豆"}, {"皮铠", "短剑", "恢复用豆"}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, int>> pairs;
    for (const auto& id : c.items) pairs.emplace_back(id, 0);
    // The reward is booked before the panel is created, because create() gets only the closing
    // callback and no items. Each row expects its own items alone, although the game data stays
    // the same throughout.
    gd().addBattleRewardItems(0, pairs);
    auto closed = std::make_shared<int>(0);
    auto panel = storybattle::BattleWinUI::create([closed] { ++*closed; });
    runner->addChild(panel);
    EXPECT_GT(panel->getWidth(), 0);
    for (int i = 0; i < 3; ++i) {
      auto cell = engine::widgets::seekNodeByName(panel->root(), "RewardItemNode" + std::to_string(i + 1));
      ASSERT_TRUE(cell);
      EXPECT_EQ(cell->isVisible(), !c.cells[static_cast<std::size_t>(i)].empty()) << i + 1;
      // A hidden cell has been checked fully at this point; its label text does not matter.
      if (!cell->isVisible()) continue;
      // The search starts at the cell, not at the panel's root, as every cell shown has a label of
      // this name.
      auto name = engine::widgets::seekWidgetByName<engine::widgets::Text>(cell, "NameLabel");
      EXPECT_EQ(name->getString(), c.cells[static_cast<std::size_t>(i)]) << i + 1;
    }
    auto button = engine::widgets::seekWidgetByName<engine::widgets::Button>(panel->root(), "ContinueButton");
    ASSERT_TRUE(button);
    tapButton(button);
    advance(0.1);
    EXPECT_EQ(*closed, 1);
    // `panel` still holds the node after it has left the runner, so its missing parent can be
    // checked.
    EXPECT_EQ(panel->getParent(), nullptr);
  }
}

TEST_F(SPlotActionsTest, BattleWinConditionKeepsItsLines) {
  // In the raw string \n stays two characters; reading the JSON turns them into a line break, and
  // the action splits the text there into two entries.
  EXPECT_EQ(*runList(R"([{"cmd":"BattleWinCondition","args":["歼灭所有敌军！\n守住城门"]}])"), 1);
  EXPECT_EQ(runner->winConditions, (std::vector<std::string>{"歼灭所有敌军！", "守住城门"}));
}

TEST_F(SPlotActionsTest, EveryActionOfTheScriptsIsCarriedOut) {
  std::vector<std::string> logs;
  // The sink writes to the local `logs` and must be put back before the test ends. Only EXPECTs
  // stand in between, as a failing ASSERT would return early and leave the sink pointing at a dead
  // vector.
  auto old = engine::setLogSink([&](engine::LogLevel, std::string_view line) { logs.emplace_back(line); });
  // Every action name of the scripts is known to the runner.
  for (const storybattle::PlotWord& w : storybattle::plotVocabulary()) {
    // Each word must be registered as exactly one of the two: an action is no guard, and a guard
    // is no action.
    EXPECT_EQ(runner->plotTable().hasAction(w.name), !w.isGuard) << w.name;
    EXPECT_EQ(runner->plotTable().hasGuard(w.name), w.isGuard) << w.name;
  }
  // VarSet comes last, so Var8 being true shows that the two actions before it let the list go on.
  const std::string list = R"([{"cmd":"GeneralShow","args":["骑兵3"]},{"cmd":"ShowMenu","args":[true]},
    {"cmd":"VarSet","args":["Var8",true]}])";
  auto calls = runList(list);
  settle();
  EXPECT_EQ(*calls, 1);
  EXPECT_TRUE(gd().checkVars({"Var8"}));
  engine::setLogSink(old);
  // The text searched for means "not yet implemented"; no line logged during the run may contain
  // it.
  for (const std::string& l : logs) EXPECT_EQ(l.find("尚未实现"), std::string::npos) << l;
}

}  // namespace
}  // namespace story_test
