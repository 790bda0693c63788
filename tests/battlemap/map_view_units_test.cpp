// Units on the map: a tap selects a unit and shows its range, a tap on a
// move box walks it along a found path under the blocker and opens its menu;
// the AI's walks, the charge record, Wait and Cancel, deaths, refreshing the
// acted marks and the special-attack effect.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/Animation.h"
#include "battlemap/MapViewConst.h"
#include "map_support.h"

namespace map_test {
namespace {

namespace EC = core::EventConst;
using battle::GeneralPtr;
using core::Value;
using engine::Vec2;

class MapViewUnits : public MapViewTest {
 protected:
  battlemap::MapViewPtr start(const Value& players) {
    auto view = startBattle(players, Value::list({unit("步兵6"), unit("步兵7")}), Value::newTable(), true);
    endOpening();
    // The bottom of the field, where the player's start points are.
    view->setViewPosition(Vec2(0, 139));
    return view;
  }

  // The cells the unit stands on while it walks, one entry per new cell.
  std::vector<std::pair<int, int>> walk(const GeneralPtr& g, double seconds) {
    std::vector<std::pair<int, int>> cells{{g->getRow(), g->getCol()}};
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      advanceFrames(1);
      if (std::pair{g->getRow(), g->getCol()} != cells.back()) cells.emplace_back(g->getRow(), g->getCol());
    }
    return cells;
  }
};

TEST_F(MapViewUnits, ATapSelectsAUnitAndATapOnItsRangeWalksItThere) {
  auto view = start(Value::list({unit("主角"), unit("步兵1")}));
  GeneralPtr hero = unitById("主角");
  log.watch({EC::ADD_NONTOUCH_LAYER, EC::REMOVE_NONTOUCH_LAYER, EC::GENERAL_MOVE});

  tapCell(*view, 12, 3);
  EXPECT_EQ(battle::MapUtils::getCurrentGeneral(), hero);
  ASSERT_TRUE(view->moveRangeLayer);
  EXPECT_EQ(view->moveRangeLayer->getParent(), view->bg.get());
  EXPECT_EQ(view->moveRangeLayer->getLocalZOrder(), battlemap::MapViewConst::ZORDER_MOVE_LAYER);
  // One box per cell of the range, the reach grid kept for the walk.
  EXPECT_EQ(view->moveRangeLayer->getChildrenCount(), hero->getMoveRange().cells.size());
  ASSERT_TRUE(view->mapBlock);
  EXPECT_TRUE(view->selectBoxNode->isVisible());
  EXPECT_EQ(view->selectBoxNode->getPosition(), battle::MapUtils::getPosByRowAndCol(12, 3));

  // Two cells up and one to the right.
  const Vec2 box = cellCentre(*view, 10, 4);
  tap(box.x, box.y);
  EXPECT_EQ(log.count(EC::GENERAL_MOVE), 1u);
  EXPECT_FALSE(view->moveRangeLayer);
  ASSERT_FALSE(view->movePath.empty());
  EXPECT_EQ(view->movePath.front(), (core::PathCell{12, 3}));
  EXPECT_EQ(view->movePath.back(), (core::PathCell{10, 4}));
  EXPECT_EQ(view->movePath.size(), 4u);
  EXPECT_EQ(hero->origRow, 12);
  EXPECT_EQ(hero->origCol, 3);

  // The destination is recorded first, then the unit steps along the path.
  std::vector<std::pair<int, int>> expected{{10, 4}};
  for (const auto& c : view->movePath) expected.emplace_back(c.row, c.col);
  EXPECT_EQ(walk(hero, 1.0), expected);
  EXPECT_EQ(hero->getPosition(), battle::MapUtils::getPosByRowAndCol(10, 4));
  // The walk blocked the map while it ran; the menu's unit is current.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"add_nontouch_layer:主角 move流程Start", "general_move",
                                                   "remove_nontouch_layer:主角 move流程End"}));
  EXPECT_FALSE(view->hasNonTouchLayer());
  EXPECT_EQ(battle::MapUtils::getCurrentGeneral(), hero);

  // Cancel puts it back at once and clears the selection.
  core::EventMgr::triggerEvent(EC::GENERAL_ACTION_CANCEL_NO_ANIMATION, hero);
  EXPECT_EQ(hero->getRow(), 12);
  EXPECT_EQ(hero->getCol(), 3);
  EXPECT_EQ(hero->getPosition(), battle::MapUtils::getPosByRowAndCol(12, 3));
  EXPECT_FALSE(battle::MapUtils::getCurrentGeneral());
  EXPECT_TRUE(view->movePath.empty());
}

TEST_F(MapViewUnits, BoxesOfOccupiedCellsDoNotMove) {
  auto view = start(Value::list({unit("主角"), unit("步兵1")}));
  GeneralPtr hero = unitById("主角");
  log.watch({EC::GENERAL_MOVE, EC::GENERAL_SHOW_MENU});
  tapCell(*view, 12, 3);
  // The unit's own cell opens its menu without a move; an ally's cell refuses.
  Vec2 own = cellCentre(*view, 12, 3);
  tap(own.x, own.y);
  EXPECT_EQ(log.count(EC::GENERAL_SHOW_MENU), 1u);
  core::EventMgr::triggerEvent(EC::GENERAL_ACTION_CANCEL_NO_ANIMATION, hero);
  tapCell(*view, 12, 3);
  ASSERT_TRUE(view->moveRangeLayer);
  Vec2 ally = cellCentre(*view, 12, 5);
  tap(ally.x, ally.y);
  EXPECT_EQ(log.count(EC::GENERAL_MOVE), 0u);
  EXPECT_EQ(hero->getRow(), 12);
  EXPECT_EQ(hero->getCol(), 3);
}

TEST_F(MapViewUnits, CancelWithoutAMoveLeavesTheUnitWhereItIs) {
  auto view = start(Value::list({unit("主角")}));
  GeneralPtr hero = unitById("主角");
  tapCell(*view, 12, 3);
  core::EventMgr::triggerEvent(EC::GENERAL_ACTION_CANCEL_NO_ANIMATION, hero);
  EXPECT_EQ(hero->getRow(), 12);
  EXPECT_EQ(hero->getCol(), 3);
  EXPECT_FALSE(battle::MapUtils::getCurrentGeneral());
  EXPECT_FALSE(view->moveRangeLayer);
}

TEST_F(MapViewUnits, ChargingUnitsRecordTheCellsTheyCover) {
  // "沈星野" is of a charging class; "步兵1" is not.
  auto view = start(Value::list({unit("沈星野"), unit("步兵1")}));
  GeneralPtr rider = unitById("沈星野");
  GeneralPtr foot = unitById("步兵1");
  const std::string riderId(rider->getGid());

  view->showGeneralMoveRange(rider);
  core::EventMgr::triggerEvent(EC::GENERAL_MOVE, rider, 10, 4);
  EXPECT_EQ(gd().war.ChongJi[riderId], 3);
  advance(1);

  view->showGeneralMoveRange(foot);
  core::EventMgr::triggerEvent(EC::GENERAL_MOVE, foot, 11, 5);
  EXPECT_EQ(gd().war.ChongJi.count(std::string(foot->getGid())), 0u);
  advance(1);

  // The AI's walk to the unit's own cell records 0 and answers at once.
  gd().war.ChongJi[riderId] = 7;
  bool called = false;
  core::EventMgr::triggerEvent(EC::GENERAL_AI_MOVE, rider, rider->getRow(), rider->getCol(),
                               std::function<void()>([&] { called = true; }));
  EXPECT_TRUE(called);
  EXPECT_EQ(gd().war.ChongJi[riderId], 0);
}

TEST_F(MapViewUnits, TheAiWalksItsStoredPathOnlyWhenItStartsAtTheUnit) {
  auto view = start(Value::list({unit("主角")}));
  GeneralPtr foe = unitById("步兵6");  // at (3, 15)
  foe->setRowAndCol(5, 5);

  // A detour that starts on the unit and ends on the goal is walked as it is.
  gd().movePath = {{5, 5}, {6, 5}, {6, 6}, {6, 7}, {5, 7}};
  int calls = 0;
  core::EventMgr::triggerEvent(EC::GENERAL_AI_MOVE, foe, 5, 7, std::function<void()>([&] { ++calls; }));
  auto cells = walk(foe, 1.0);
  EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{5, 7}, {5, 5}, {6, 5}, {6, 6}, {6, 7}, {5, 7}}));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(view->movePath.empty());

  // The same path listed from the goal back does not start at the unit: a
  // fresh path from the unit's cell is walked instead.
  foe->setRowAndCol(5, 7);
  gd().movePath = {{5, 5}, {6, 5}, {6, 6}, {6, 7}, {5, 7}};
  core::EventMgr::triggerEvent(EC::GENERAL_AI_MOVE, foe, 5, 5, std::function<void()>([&] { ++calls; }));
  cells = walk(foe, 1.0);
  EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{5, 5}, {5, 7}, {5, 6}, {5, 5}}));
  EXPECT_EQ(calls, 2);
}

TEST_F(MapViewUnits, AnAiWalkWithoutAPathAnswersAtOnce) {
  auto view = start(Value::list({unit("主角")}));
  GeneralPtr foe = unitById("步兵6");
  foe->setRowAndCol(8, 8);
  gd().movePath.clear();
  int calls = 0;
  // Far outside its range.
  core::EventMgr::triggerEvent(EC::GENERAL_AI_MOVE, foe, 1, 1, std::function<void()>([&] { ++calls; }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(foe->getRow(), 8);
  EXPECT_EQ(foe->getCol(), 8);
}

TEST_F(MapViewUnits, WaitEndsTheActionAndTheLastActionLeavesThePhaseRunning) {
  auto view = start(Value::list({unit("主角")}));
  GeneralPtr hero = unitById("主角");
  tapCell(*view, 12, 3);
  core::EventMgr::triggerEvent(EC::GENERAL_ACTION_STOP, hero);
  EXPECT_TRUE(hero->isActionDone());
  EXPECT_FALSE(view->mapBlock);
  EXPECT_FALSE(view->moveRangeLayer);
  advance(1);
  // The check after the action ran; the phase waits for End-turn.
  EXPECT_EQ(steps, (std::vector<std::string>{"check:我军阶段"}));
  EXPECT_EQ(gd().getCurSide(), world::PHASE_PLAYER);
  EXPECT_FALSE(view->isPhaseCycleRunning());
  EXPECT_FALSE(battle::MapUtils::getCurrentGeneral());
}

TEST_F(MapViewUnits, ADeathClearsTheSelection) {
  auto view = start(Value::list({unit("主角")}));
  tapCell(*view, 12, 3);
  ASSERT_TRUE(battle::MapUtils::getCurrentGeneral());
  core::EventMgr::triggerEvent(EC::GENERAL_DIE, unitById("步兵6"));
  EXPECT_FALSE(battle::MapUtils::getCurrentGeneral());
  EXPECT_FALSE(view->moveRangeLayer);
  EXPECT_FALSE(view->mapBlock);
  EXPECT_FALSE(view->selectBoxNode->isVisible());
}

TEST_F(MapViewUnits, RefreshingSparesUnitsThatAreNotShown) {
  start(Value::list({unit("主角"), unit("步兵1")}));
  GeneralPtr hero = unitById("主角");
  GeneralPtr hidden = unitById("步兵1");
  hero->updateActionDoneStatus(true);
  hidden->updateActionDoneStatus(true);
  hidden->setHide(true);
  core::EventMgr::triggerEvent(EC::REFRESH_GENERALS, battle::GeneralList{hero, hidden});
  EXPECT_FALSE(hero->isActionDone());
  EXPECT_TRUE(hidden->isActionDone());
}

TEST_F(MapViewUnits, TheSpecialAttackEffectSlidesInFromTheAttackersSide) {
  auto view = start(Value::list({unit("主角")}));
  auto effects = [&] {
    std::vector<engine::NodePtr> out;
    for (const auto& c : scene().getChildren())
      if (std::dynamic_pointer_cast<battle::BigA>(c)) out.push_back(c);
    return out;
  };
  rules::BigAttackRow unnamed;
  unnamed.id = "1";
  unnamed.length = 5;
  core::EventMgr::triggerEvent(EC::SHOW_BIG_ATTACK, 5, 5, std::string("right"), unnamed);
  EXPECT_TRUE(effects().empty());

  rules::BigAttackRow slide = unnamed;
  slide.name = "qinglong";
  slide.moveBy = 1;
  const Vec2 s = battle::MapUtils::getTouchPosByRowAndCol(5, 5, *view->bg);
  core::EventMgr::triggerEvent(EC::SHOW_BIG_ATTACK, 5, 5, std::string("up"), slide);
  ASSERT_EQ(effects().size(), 1u);
  auto effect = effects().front();
  EXPECT_EQ(effect->getLocalZOrder(), battlemap::MapViewConst::ZORDER_BIG_ATTACK);
  EXPECT_EQ(effect->getPosition(), Vec2(s.x + 24, s.y - 24));
  EXPECT_EQ(effect->getRotation(), -90);
  advance(0.35);
  EXPECT_EQ(effect->getPosition(), Vec2(s.x + 24, s.y + 24));
}

}  // namespace
}  // namespace map_test
