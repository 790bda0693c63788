// The End-turn and Retreat buttons: which units end their actions, the
// fallen leaving the field, the battle autosave, and the retreat question.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battlemap/NewTurnView.h"
#include "map_support.h"

namespace map_test {
namespace {

namespace EC = core::EventConst;
using battle::GeneralPtr;
using core::Value;

class TurnButtons : public MapViewTest {};

TEST_F(TurnButtons, OnlyShownLivingUnitsRunTheirEndOfAction) {
  auto view = startBattle(Value::list({unit("主角"), unit("步兵1"), unit("步兵2", {{"isHide", true}})}),
                          Value::list({unit("步兵6")}));
  endOpening();
  GeneralPtr fallen = unitById("步兵1");
  fallen->battleModel->setHp(0);
  view->turnView->onEndTurn();
  // Every player unit counts as acted; only the shown living one ran its
  // action's end, whose check follows 0.2 s later.
  for (const char* uid : {"主角", "步兵1", "步兵2"}) EXPECT_TRUE(unitById(uid)->isActionDone()) << uid;
  advance(0.25);
  EXPECT_EQ(steps, (std::vector<std::string>{"check:我军阶段"}));
  // The fallen one left the field.
  EXPECT_FALSE(fallen->isVisible());
  EXPECT_TRUE(fallen->battleModel->isDie());
}

TEST_F(TurnButtons, AFallenFriendStillShownIsHiddenSoTheEnemyPhaseFollows) {
  auto view = startBattle(Value::list({unit("主角")}), Value::list({unit("步兵6")}), Value::list({unit("步兵3")}),
                          true);
  endOpening();
  unitById("步兵3")->battleModel->setHp(0);
  view->turnView->onEndTurn();
  EXPECT_FALSE(unitById("步兵3")->isVisible());
  advance(0.31);
  EXPECT_EQ(gd().getCurSide(), world::PHASE_ENEMY);
}

TEST_F(TurnButtons, TheAutosaveIsWrittenOnlyOutsideStoryBattlesWithAPlotPosition) {
  struct Case {
    const char* name;
    bool story;
    bool plot;
    bool saved;
  };
  const std::vector<Case> cases = {
      {"campaign battle", false, true, true},
      {"story battle", true, true, false},
      {"no campaign (versus)", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.stop();
    log.clear();
    gd().removeMapView();
    gd().curPlotInfo.reset();
    if (c.plot) gd().curPlotInfo = world::PlotInfo{core::PlotKind::Scene, "05"};
    auto view = startBattle(Value::list({unit("主角")}), Value::list({unit("步兵6")}), Value::newTable(), c.story);
    endOpening();
    log.watch({EC::AUTO_SAVE_DATA});
    view->turnView->onEndTurn();
    EXPECT_EQ(log.count(EC::AUTO_SAVE_DATA), c.saved ? 1u : 0u);
    if (c.saved) {
      EXPECT_EQ(gd().curPlotInfo->kind, core::PlotKind::Battle);
    }
    advance(2);
  }
}

TEST_F(TurnButtons, ConfirmedRetreatFellsThePlayersAndRunsTheWinLossCheckAtOnce) {
  struct Case {
    const char* name;
    bool checkEndsTheBattle;
  };
  const Case cases[] = {{"the check finds the loss", true}, {"the check lets the battle go on", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gd().removeMapView();
    answerChecks(!c.checkEndsTheBattle);
    auto view = startBattle(Value::list({unit("主角", {{"fangjuId", "风神盾"}}), unit("步兵1"),
                                         unit("步兵2", {{"isHide", true}})}),
                            Value::list({unit("步兵6")}));
    endOpening();
    steps.clear();
    auto& buttons = *view->turnView;

    // "否" changes nothing.
    buttons.onRetreat();
    ASSERT_TRUE(buttons.getRetreatDialog());
    EXPECT_EQ(buttons.getRetreatDialog()->getContent(), "是否撤退");
    tapButton(buttons.getRetreatDialog()->getRightButton());
    EXPECT_FALSE(buttons.getRetreatDialog());
    EXPECT_FALSE(unitById("主角")->isDie());
    EXPECT_TRUE(steps.empty());

    // "是": the revival armour cannot save the protagonist; the hidden unit
    // is not on the field and stays as it was; the check runs there and then.
    buttons.onRetreat();
    tapButton(buttons.getRetreatDialog()->getLeftButton());
    EXPECT_FALSE(buttons.getRetreatDialog());
    for (const char* uid : {"主角", "步兵1"}) {
      SCOPED_TRACE(uid);
      EXPECT_TRUE(unitById(uid)->isDie());
      EXPECT_TRUE(unitById(uid)->battleModel->isDie());
    }
    EXPECT_FALSE(unitById("步兵2")->isDie());
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), "check:我军阶段");
    advance(1);
    const bool computerPhase = std::find(steps.begin(), steps.end(), "ai:enemy:1") != steps.end();
    if (c.checkEndsTheBattle) {
      // No computer phase is waited for: the check's answer is the end.
      EXPECT_EQ(steps, std::vector<std::string>{"check:我军阶段"});
      EXPECT_EQ(gd().getCurSide(), world::PHASE_PLAYER);
    } else {
      // Kept going, the player's phase ends as with End-turn.
      EXPECT_FALSE(unitById("主角")->isVisible());
      EXPECT_TRUE(computerPhase);
    }
  }
}

TEST_F(TurnButtons, RetreatFromAWatchedBattleActsDuringTheComputerPhases) {
  // No player unit: the two computer sides fight, and Retreat ends the watch.
  auto view = startBattle(Value::newTable(), Value::list({unit("步兵6")}), Value::list({unit("步兵3")}));
  endOpening();
  // A computer phase under way, its blocker up.
  gd().setCurSide(world::PHASE_ENEMY);
  core::EventMgr::triggerEvent(EC::ADD_NONTOUCH_LAYER, std::string("Ai Run Start"));
  auto& buttons = *view->turnView;
  EXPECT_FALSE(buttons.canAct());
  EXPECT_TRUE(buttons.canRetreat());
  steps.clear();
  buttons.onRetreat();
  ASSERT_TRUE(buttons.getRetreatDialog());
  tapButton(buttons.getRetreatDialog()->getLeftButton());
  EXPECT_TRUE(unitById("步兵3")->isDie());
  EXPECT_FALSE(unitById("步兵6")->isDie());
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front().rfind("check:", 0), 0u);
}

TEST_F(TurnButtons, TheViewsOwnRetreatDialogFellsThePlayersAndStartsTheEnemyPhase) {
  // Nothing in the game opens it; it works all the same.
  auto view = startBattle(Value::list({unit("主角"), unit("步兵1")}), Value::list({unit("步兵6")}));
  endOpening();
  view->initDialog_KillAll(true);
  auto dialog = std::dynamic_pointer_cast<ui::Dialog>(view->dialog);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->getContent(), "是否撤退");
  tapButton(dialog->getLeftButton());
  EXPECT_FALSE(view->dialog);
  EXPECT_TRUE(unitById("主角")->isDie());
  EXPECT_TRUE(unitById("步兵1")->isDie());
  EXPECT_TRUE(view->hasNonTouchLayer());
  advance(0.31);
  EXPECT_EQ(gd().getCurSide(), world::PHASE_ENEMY);
}

}  // namespace
}  // namespace map_test
