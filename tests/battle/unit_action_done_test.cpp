// The end of a unit's action: its effects, the grey tint, the delayed win/loss
// check and what its continuation does, the protagonist's extra action, and
// the death step of units the end-of-action effects bring down.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/General.h"
#include "core/EventConst.h"
#include "unit_support.h"

namespace {

namespace EC = core::EventConst;
using battle::GeneralPtr;
using unit_test::UnitTest;
using Lines = std::vector<std::string>;

// The tests compare the whole list of these events, so their order and number count as well as
// their presence. Watching a further event here would change the lines expected below.
class ActionDoneTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    log.watch({EC::GENERAL_SMALLMAP_DONE, EC::GENERAL_SMALLMAP_REFRESH, EC::PLOT_CHECK_CONDTION,
               EC::PLOT_CHECK_CONDTION2, EC::REMOVE_NONTOUCH_LAYER, EC::GENERAL_ACTION_DONE, EC::GENERAL_DIE});
  }
};

TEST_F(ActionDoneTest, TheCheckComesAfterATintAndItsContinuationFinishesTheAction) {
  answerChecks(true);
  GeneralPtr g = addUnit("步兵1", "player", 3, 3);
  // The current unit, the origin cell, curWJ and the move path are all filled in first, so that
  // the checks below prove the end of the action empties them.
  battle::MapUtils::setCurrentGeneral(g);
  g->origRow = 2;
  g->origCol = 2;
  world::gameData().curWJ = g;
  world::gameData().movePath = {{2, 2}, {3, 3}};
  bool done = false;
  g->makeActionDone([&] {
    done = true;
    // Put into the same list as the events, so that the comparison also fixes the callback's
    // place: after the check and before the input blocker is lifted.
    log.raised.push_back({"callback", {}});
  });
  EXPECT_TRUE(g->isActionDone());
  EXPECT_FALSE(g->origRow);
  EXPECT_TRUE(world::gameData().curWJ.expired());
  EXPECT_TRUE(world::gameData().movePath.empty());
  // Nothing but the minimap event may come before time passes; the check waits for the tint.
  EXPECT_EQ(log.lines(), Lines{"general_smallmap_done:步兵1"});
  // The two steps bracket the delay: nothing is called back at 0.18 s, and everything has happened
  // by 0.23 s.
  advance(0.18);
  EXPECT_FALSE(done);
  advance(0.05);
  EXPECT_EQ(g->animation->getColor(), engine::Color3B(155, 155, 155));
  EXPECT_EQ(log.lines(), (Lines{"general_smallmap_done:步兵1", "plot_check_condtion", "callback",
                                "remove_nontouch_layer", "general_action_done:步兵1"}));
  EXPECT_EQ(battle::MapUtils::getCurrentGeneral(), nullptr);

  // Acting again is allowed once refreshed.
  log.clear();
  g->refreshAction();
  EXPECT_FALSE(g->isActionDone());
  advance(0.25);
  EXPECT_EQ(g->animation->getColor(), engine::Color3B(255, 255, 255));
  // A second refresh of a unit that has not acted since must do nothing, hence one refresh line
  // for two calls.
  g->refreshAction();
  EXPECT_EQ(log.lines(), Lines{"general_smallmap_refresh:步兵1"});
}

TEST_F(ActionDoneTest, AStoryBattleAsksTheScriptAndAnEndedBattleCallsNothingBack) {
  answerChecks(false);
  world::gameData().war.story = true;
  GeneralPtr g = addUnit("步兵1", "player", 3, 3);
  bool done = false;
  g->makeActionDone([&] { done = true; });
  advance(0.3);
  EXPECT_FALSE(done);
  // The story flag swaps the check event for its second form. What follows an action hangs on the
  // continuation that event carries, so while nobody calls it the blocker stays up and no
  // general_action_done appears.
  EXPECT_EQ(log.lines(), (Lines{"general_smallmap_done:步兵1", "plot_check_condtion2"}));
}

TEST_F(ActionDoneTest, AContinuationCalledTwiceFinishesTheActionOnce) {
  // Two owners answering the check (or one answering twice) must not hand
  // the phase on twice.
  answerChecks(true);
  // Registered beside the fixture's own answer, so a single check event has its continuation
  // called twice.
  core::EventTable second;
  second.add(EC::PLOT_CHECK_CONDTION, [](const core::EventArgs& a) {
    if (auto next = core::eventCallback(a, 0)) next();
  });
  second.registerAll();
  GeneralPtr g = addUnit("步兵1", "player", 3, 3);
  int calls = 0;
  g->makeActionDone([&] { ++calls; });
  advance(0.25);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log.lines(), (Lines{"general_smallmap_done:步兵1", "plot_check_condtion", "remove_nontouch_layer",
                                "general_action_done:步兵1"}));
}

TEST_F(ActionDoneTest, TheAgileProtagonistActsTwiceAPhase) {
  answerChecks(true);
  zhujiao().tianfu = "敏捷";
  GeneralPtr hero = addUnit("主角", "player", 3, 3);
  hero->makeActionDone();
  advance(0.3);
  // The first action ends in full, with its event raised, and yet leaves the unit ready and
  // untinted. Only the second leaves it done and grey.
  EXPECT_FALSE(hero->isActionDone());
  EXPECT_EQ(hero->animation->getColor(), engine::Color3B(255, 255, 255));
  EXPECT_EQ(log.count("general_action_done"), 1u);
  hero->makeActionDone();
  advance(0.3);
  EXPECT_TRUE(hero->isActionDone());
  EXPECT_EQ(hero->animation->getColor(), engine::Color3B(155, 155, 155));
}

TEST_F(ActionDoneTest, EndOfActionBlowsGoThroughTheDeathStepOfThoseTheyBringDown) {
  answerChecks(true);
  GeneralPtr monk = addUnit("步兵1", "player", 4, 4, core::Value::record({{"wuqiId", "水磨禅杖"}}));
  GeneralPtr healthy = addUnit("骑兵1", "enemy", 4, 5);
  GeneralPtr weak = addUnit("骑兵2", "enemy", 3, 4);
  // The weapon's blow reaches the units beside and above the wielder at (4, 4), but this one,
  // touching only at the corner, must keep its full HP.
  GeneralPtr diagonal = addUnit("骑兵3", "enemy", 5, 5);
  weak->battleModel->setHp(1);
  const int hp = healthy->getCurrentHp();
  monk->makeActionDone();
  // Five per cent of the maximum, rounded down: a maximum of 130 would lose 650 / 100 = 6. The
  // loss is there before any time has passed.
  EXPECT_EQ(healthy->getCurrentHp(), hp - healthy->getMaxHp() * 5 / 100);
  EXPECT_EQ(diagonal->getCurrentHp(), diagonal->getMaxHp());
  EXPECT_TRUE(weak->isDie());
  EXPECT_EQ(log.count("general_die"), 1u);
  advance(0.5);
  EXPECT_FALSE(weak->isVisible());
  EXPECT_TRUE(healthy->isVisible());
}

TEST_F(ActionDoneTest, ABlowThatEndsTheBattleLeavesNoActionEndWaitingOnTheGoneMap) {
  answerChecks(true);
  GeneralPtr monk = addUnit("步兵1", "player", 4, 4, core::Value::record({{"wuqiId", "水磨禅杖"}}));
  GeneralPtr last = addUnit("骑兵1", "enemy", 4, 5);
  last->battleModel->setHp(1);
  // The last enemy's death ends the battle: the map goes, as the versus
  // check takes it down.
  core::EventTable end;
  // The death is raised while makeActionDone is still running, so the map leaves the scene in the
  // middle of that call.
  end.add(EC::GENERAL_DIE, [this](const core::EventArgs&) { bg_->removeFromParent(); });
  end.registerAll();
  bool continued = false;
  // What follows an action (the phase's next unit) holds the phase's units.
  monk->makeActionDone([&continued, monk] { continued = monk != nullptr; });
  ASSERT_TRUE(last->isDie());
  advance(1.0);
  EXPECT_FALSE(continued);
  // Once the battle's own references go, nothing keeps its units.
  std::weak_ptr<battle::General> gone = monk;
  // Recorded event arguments can hold units too, so the log is emptied with the other references
  // before the final check.
  log.clear();
  monk.reset();
  last.reset();
  units_.clear();
  bg_.reset();
  world::gameData().bg.reset();
  world::gameData().mapView.reset();
  EXPECT_TRUE(gone.expired());
}

TEST_F(ActionDoneTest, TheWaveSkillHealsByTheCellsMovedAndThenForgetsThem) {
  zhujiao().skill["踏浪"] = 2;
  GeneralPtr hero = addUnit("主角", "player", 3, 3);
  hero->battleModel->setHp(10);
  // Empties the MP, so that the value read afterwards is the gain alone.
  hero->battleModel->subMp(hero->getMaxMp());
  world::gameData().war.ChongJi["凌霄"] = 3;
  hero->makeActionDone();
  // With 3 cells moved and skill level 2 the HP go from 10 to 10 + 42 = 52 and the MP from 0 to
  // 18, each held to the unit's maximum.
  EXPECT_EQ(hero->getCurrentHp(), std::min(hero->getMaxHp(), 10 + 3 * 2 * 7));
  EXPECT_EQ(hero->getCurrentMp(), std::min(hero->getMaxMp(), 3 * 2 * 3));
  // The count must fall back to 0, or the next action would heal for the same cells again.
  EXPECT_EQ(world::gameData().war.ChongJi["凌霄"], 0);
}

}  // namespace
