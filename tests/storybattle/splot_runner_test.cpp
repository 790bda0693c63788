// The battle-script runner on the fixture field with the real battle map
// view: set-up from a fixture script, the opening list and the first check,
// blocks that run once or at every check, the win and the loss, the skipped
// player phase, leaving the scene, and scripts that cannot be read.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/AppHooks.h"
#include "story_battle_support.h"

namespace story_test {
namespace {

namespace EC = core::EventConst;

class SPlotRunnerTest : public StoryBattleTest {
 protected:
  void watchAll() {
    trace.watch({EC::ADD_NONTOUCH_LAYER, EC::REMOVE_NONTOUCH_LAYER, EC::BATTLE_START_PLOT_DONE, EC::PLOT_SHOW_DIALOG,
                 EC::PLOT_SKIP_PLAYER_TURN, EC::BATTLE_OVER, EC::SAVE_DATA, EC::PLOT_OVER, EC::RE_INIT_NEIZHENG,
                 EC::DISABLE_BUTTON_NEIZHENG});
  }
  // The lines said in the battle since the trace was last cleared.
  std::vector<std::string> dialogs() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < trace.lines.size(); ++i) {
      if (trace.lines[i].rfind("plot_show_dialog", 0) == 0) out.push_back(*core::eventArg<std::string>(trace.args[i], 1));
    }
    return out;
  }
  // Starts the fixture battle and lets the opening's tip pass.
  void startOpened() {
    watchAll();
    start("90");
    settle();
    trace.clear();
  }
};

TEST_F(SPlotRunnerTest, TheScriptBuildsTheBattleAndTheOpeningRunsBeforeTheFirstCheck) {
  watchAll();
  start("90");
  // The battle stands as the script defines it, blocked until the opening is over.
  ASSERT_TRUE(gd().battleInfo);
  EXPECT_EQ(gd().battleInfo->battleName, "试炼之战");
  EXPECT_EQ(gd().getMaxRounds(), 20);
  EXPECT_FALSE(gd().mapView.expired());
  ASSERT_TRUE(unitById("澜川"));
  EXPECT_EQ(unitById("澜川")->getRow(), 12);
  EXPECT_EQ(unitById("沈星野")->getCol(), 5);
  EXPECT_FALSE(unitById("骑兵3")->isVisible());
  EXPECT_EQ(runner->nextPlotIndex, 91);
  EXPECT_EQ(runner->conditonPlot.length(), 4u);
  EXPECT_EQ(runner->conditionVarTestPlot.length(), 1u);
  // The music starts at once; the tip holds the opening for its 0.4 s.
  ASSERT_TRUE(core::AudioMgr::getCurMusic());
  EXPECT_EQ(core::AudioMgr::getCurMusic()->filename, "Track3");
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"add_nontouch_layer:战中检测剧情"}));
  EXPECT_FALSE(gd().checkVars({"Var500"}));
  settle();
  EXPECT_TRUE(gd().checkVars({"Var500"}));
  EXPECT_EQ(trace.lines, (std::vector<std::string>{
                             "add_nontouch_layer:战中检测剧情", "remove_nontouch_layer:战中检测剧情",
                             // The first check: plain blocks first, then the VarTest-headed one.
                             "add_nontouch_layer:战中检测剧情", "plot_show_dialog:澜川",
                             "remove_nontouch_layer:战中检测剧情", "add_nontouch_layer:战中检测剧情",
                             "plot_show_dialog:沈星野", "remove_nontouch_layer:战中检测剧情",
                             "battle_start_plot_done", "remove_nontouch_layer:战前剧情结束，移除"}));
}

TEST_F(SPlotRunnerTest, EveryCheckWalksTheBlocksAndCallsItsCallerBackOnce) {
  startOpened();
  // The one-shot block ran at the opening's check; the round block runs at every check.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(checkSettled(), 1);
  EXPECT_EQ(dialogs(), (std::vector<std::string>{"每回必说", "每回必说"}));
  trace.clear();
  gd().battleInfo->curRound = 2;
  EXPECT_EQ(checkSettled(), 1);
  EXPECT_TRUE(dialogs().empty());
  // A unit's death check passes more arguments; only the continuation counts.
  auto calls = std::make_shared<int>(0);
  core::EventMgr::triggerEvent(EC::PLOT_CHECK_CONDTION2, std::function<void()>([calls] { ++*calls; }),
                               std::string("GeneralPropTest"), std::any(unitById("步兵1")));
  EXPECT_EQ(*calls, 1);
}

TEST_F(SPlotRunnerTest, TheLastVisibleEnemyFallingWinsAndEndsTheBattle) {
  struct Case {
    std::optional<int> restCount;
    bool tigerJoins;
    int bisha;
  };
  const Case cases[] = {{std::nullopt, false, 0}, {20, true, 0}, {40, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.restCount.value_or(-1));
    gd().xiuxiCount = c.restCount;
    gd().bisha = 0;
    gd().shili_chengchi["主角"] = {"临川"};
    gd().chengchi_wujiang["临川"] = {"澜川"};
    gd().curPlotInfo = world::PlotInfo{core::PlotKind::Battle, "90"};
    auto bar = engine::Node::create();
    bar->setVisible(false);
    scene().addChild(bar);
    gd().neizhengUI.node = bar;
    startOpened();
    // Var0 is written after the slot-1 save.
    std::optional<bool> var0AtSave;
    core::EventTable atSave;
    atSave.add(EC::SAVE_DATA, [&](const core::EventArgs&) { var0AtSave = gd().checkVars({"Var0"}); });
    atSave.registerAll();

    fell("步兵1");
    EXPECT_EQ(checkSettled(), 1);  // an enemy still stands
    EXPECT_TRUE(gd().checkVars({"Var53", "Var100"}));
    EXPECT_EQ(trace.count(EC::BATTLE_OVER), 0u);
    fell("弓兵2");
    EXPECT_EQ(checkSettled(), 0);  // the hidden enemy does not count; the battle ends in this check
    EXPECT_EQ(dialogs(), (std::vector<std::string>{"每回必说", "每回必说", "胜了"}));
    EXPECT_EQ(trace.count(EC::BATTLE_OVER), 1u);
    EXPECT_EQ(trace.count(EC::RE_INIT_NEIZHENG), 1u);
    ASSERT_EQ(trace.count(EC::SAVE_DATA), 1u);
    EXPECT_EQ(var0AtSave, false);
    EXPECT_TRUE(gd().checkVars({"Var0"}));
    EXPECT_TRUE(gd().mapView.expired());
    EXPECT_FALSE(gd().war.story);
    EXPECT_EQ(gd().curPlotInfo->kind, core::PlotKind::Scene);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(runner->isBattleOver());
    EXPECT_FALSE(gd().menghu);
    EXPECT_EQ(gd().bisha, c.bisha);
    EXPECT_EQ(gd().chengchi_wujiang["临川"],
              c.tigerJoins ? world::UidList({"猛虎", "澜川"}) : world::UidList({"澜川"}));
    // The runner stays, idle and registered.
    EXPECT_EQ(core::EventMgr::handlerCount(EC::PLOT_CHECK_CONDTION2), 1u);

    atSave.clear();
    trace.stop();
    trace.clear();
    runner->removeFromParent();
    runner.reset();
    bar->removeFromParent();
    gd().plotOver();
  }
}

TEST_F(SPlotRunnerTest, ThePlayerLeaderFallingLosesAndTheLoseListEndsCleanly) {
  startOpened();
  fell("澜川");
  auto calls = raiseCheck();
  EXPECT_EQ(trace.count(EC::BATTLE_OVER), 0u);  // the tip shows first
  settle();
  EXPECT_EQ(*calls, 0);
  EXPECT_EQ(trace.count(EC::BATTLE_OVER), 1u);
  EXPECT_FALSE(gd().checkVars({"Var1"}));  // nothing after the defeat runs
  EXPECT_FALSE(runner->isBattleOver());
  EXPECT_EQ(trace.lines.back(), "remove_nontouch_layer:战中检测剧情");
  EXPECT_TRUE(gd().mapView.expired());
}

// The leader's death check and the killer's own action-end check arrive
// together: the second waits for the first, which ends the battle, so the
// loss is tipped, ended and saved once and the second check is not answered.
TEST_F(SPlotRunnerTest, TwoChecksAtOnceRunTheLossOnce) {
  startOpened();
  fell("澜川");
  auto first = raiseCheck();
  auto second = raiseCheck();
  settle();
  EXPECT_EQ(trace.count(EC::BATTLE_OVER), 1u);
  EXPECT_EQ(*first + *second, 0);
  EXPECT_FALSE(gd().checkVars({"Var1"}));
}

TEST_F(SPlotRunnerTest, AListStillWaitingWhenTheRunnerLeavesEndsWhereItStands) {
  startOpened();
  fell("澜川");
  auto calls = raiseCheck();  // the lose list shows its tip first
  runner->removeFromParent();
  runner.reset();
  trace.clear();
  settle();
  EXPECT_EQ(*calls, 0);
  EXPECT_EQ(trace.count(EC::BATTLE_OVER), 0u);
  EXPECT_FALSE(gd().checkVars({"Var1"}));
}

TEST_F(SPlotRunnerTest, AWinAndALossInOneCheckCountAsAWin) {
  startOpened();
  for (const char* uid : {"步兵1", "弓兵2", "澜川"}) fell(uid);
  EXPECT_EQ(checkSettled(), 0);
  EXPECT_EQ(trace.count(EC::BATTLE_OVER), 1u);
  EXPECT_TRUE(gd().checkVars({"Var0"}, {"Var1"}));
}

TEST_F(SPlotRunnerTest, WithNoVisiblePlayerUnitThePlayerPhaseIsSkipped) {
  watchAll();
  start("91");
  const auto& l = trace.lines;
  ASSERT_NE(std::find(l.begin(), l.end(), "remove_nontouch_layer:战前剧情结束，移除"), l.end());
  // The opening done, the next phase of round 1 begins by itself.
  auto view = battlemap::MapView::current();
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->isPhaseCycleRunning());
  advance(1);
  EXPECT_NE(gd().getCurSide(), world::PHASE_PLAYER);
  EXPECT_EQ(gd().getCurRound(), 1);
}

TEST_F(SPlotRunnerTest, ARestoredBattleSkipsItsOpeningButNotItsCheck) {
  watchAll();
  runner = storybattle::SPlotRunner::create("91");
  scene().addChild(runner);
  gd().skipBattleStartPlot = true;  // as a load of a battle save leaves it
  runner->run();
  EXPECT_FALSE(gd().isSkipBattleStartPlot());
  // No unit of the player's stands: the next phase starts at once.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"battle_start_plot_done", "add_nontouch_layer:turn layer start",
                                                   "remove_nontouch_layer:战前剧情结束，移除"}));
}

TEST_F(SPlotRunnerTest, TheClosingListLeadsToTheNextScene) {
  start("91");
  settle();
  trace.watch({EC::NEXT_PLOT});
  runner->runEndPlot();
  ASSERT_EQ(trace.args.size(), 1u);
  EXPECT_EQ(*core::eventArg<core::PlotKind>(trace.args[0], 0), core::PlotKind::Scene);
  EXPECT_EQ(*core::eventArg<std::string>(trace.args[0], 1), "92");
}

TEST_F(SPlotRunnerTest, ASortieListReplacesTheScriptsPlayers) {
  start("90", core::Value::list({core::Value::record({{"uid", "沈星野"}})}));
  ASSERT_TRUE(unitById("沈星野"));
  EXPECT_EQ(unitById("沈星野")->getRow(), 12);
  EXPECT_EQ(unitById("沈星野")->getCol(), 3);
  EXPECT_FALSE(unitById("澜川"));
}

TEST_F(SPlotRunnerTest, LeavingTheSceneUnregistersAndEndsThePlot) {
  startOpened();
  ASSERT_TRUE(gd().checkVars({"Var10", "Var500"}));
  runner->removeFromParent();
  EXPECT_EQ(trace.count(EC::PLOT_OVER), 1u);
  EXPECT_EQ(core::EventMgr::handlerCount(EC::PLOT_CHECK_CONDTION2), 0u);
  // Plot-local variables go with the plot; the others stay.
  EXPECT_TRUE(gd().checkVars({"Var500"}, {"Var10"}));
}

TEST_F(SPlotRunnerTest, AScriptThatCannotBeReadGivesNoRunnerAndChangesNothing) {
  for (const char* index : {"89", "92", "9", "../90"}) {
    SCOPED_TRACE(index);
    core::PlotRunner made = storybattle::makeSPlotRunner(index, std::any{});
    EXPECT_FALSE(made);
    EXPECT_FALSE(gd().battleInfo);
    EXPECT_TRUE(gd().mapView.expired());
    EXPECT_EQ(core::EventMgr::handlerCount(EC::PLOT_CHECK_CONDTION2), 0u);
  }
  ASSERT_EQ(reportedErrors().size(), 4u);
  EXPECT_NE(reportedErrors()[0].find("s_plot89.json"), std::string::npos);
  EXPECT_NE(reportedErrors()[1].find("battleMiddlePlot block 1[2][1], key cmd: \"BattleOvre\" is no action or guard"),
            std::string::npos)
      << reportedErrors()[1];
  // A good one through the same maker reaches the battle map.
  core::PlotRunner made = storybattle::makeSPlotRunner("90", std::any{});
  ASSERT_TRUE(made);
  scene().addChild(made.node);
  made.run();
  EXPECT_FALSE(gd().mapView.expired());
  made.node->removeFromParent();
}

}  // namespace
}  // namespace story_test
