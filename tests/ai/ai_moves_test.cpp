// The best attack this turn and the move-cell choice towards a goal.
#include "ai_support.h"

namespace {

using namespace ai_test;
using battle::GeneralPtr;
namespace AiUtils = ai::AiUtils;

class MoveChoiceTest : public AiTest {};

TEST_F(MoveChoiceTest, BestAttackFromTheOwnCellFirst) {
  GeneralPtr u = addUnit("步兵1", "enemy", 5, 5);
  addUnit("步兵2", "player", 5, 6);
  addUnit("步兵3", "player", 4, 4);
  addUnit("步兵4", "player", 5, 8);  // a sure kill, but only from another cell
  // The two units in reach differ only in the second figure, 0 against 10, so that figure alone
  // must decide for 步兵3.
  pinAttack("步兵2", estimate(1, 0));
  pinAttack("步兵3", estimate(1, 10));
  pinAttack("步兵4", estimate(9999, 100));
  // A leftover path, put here to show that an attack without a move clears it.
  world::gameData().movePath = {{1, 1}, {1, 2}};
  auto best = AiUtils::newCalcTileCost(*u);
  ASSERT_TRUE(best);
  EXPECT_EQ(uidOf(best->targetInfo.mainTarget), "步兵3");
  EXPECT_EQ(best->cost, 14);
  EXPECT_EQ(best->targetInfo.moveRow, 5);
  EXPECT_EQ(best->targetInfo.moveCol, 5);
  EXPECT_TRUE(world::gameData().movePath.empty());

  // Entries that all score 0 give nothing.
  pinAttack("步兵2", estimate(1, 0, "mp"));
  pinAttack("步兵3", estimate(1, 0, "mp"));
  // The sure kill on 步兵4 does not step in either: with opponents in reach of the own cell, the
  // search does not go on to other cells.
  EXPECT_FALSE(AiUtils::newCalcTileCost(*u));
}

TEST_F(MoveChoiceTest, OutOfRangeOnlyTheFirstOpponentFoundCounts) {
  GeneralPtr u = addUnit("步兵1", "enemy", 5, 5);
  GeneralPtr first = addUnit("步兵2", "player", 2, 5);   // found first (the range walks up first)
  // Both opponents are three rows away, one above and one below, so distance gives neither an
  // advantage.
  GeneralPtr better = addUnit("步兵3", "player", 8, 5);  // a kill, never looked at
  pinAttack("步兵2", estimate(1, 0));
  pinAttack("步兵3", estimate(9999, 100));
  auto best = AiUtils::newCalcTileCost(*u);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->targetInfo.mainTarget, first);
  // The chosen cell must touch 2,5, the cell of the opponent found first.
  EXPECT_EQ(std::max(std::abs(best->targetInfo.moveRow - 2), std::abs(best->targetInfo.moveCol - 5)), 1);
  (void)better;
}

TEST_F(MoveChoiceTest, MoveCellTowardsAGoal) {
  GeneralPtr u = addUnit("步兵1", "enemy", 5, 5);  // movement 4
  addUnit("步兵2", "enemy", 5, 7);
  // Counts the calls of the arrival callback, so a second call would show as well as a missing
  // one.
  int arrived = 0;
  auto arrive = [&arrived] { ++arrived; };

  // The goal is two rows and one column away, three steps within a movement of 4.
  auto inside = AiUtils::calcMoveTile(*u, 3, 6, arrive);
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->moveRow, 3);
  EXPECT_EQ(inside->moveCol, 6);
  EXPECT_TRUE(inside->canMoveToDestination);
  EXPECT_EQ(arrived, 1) << "at once, while planning";
  const core::Path& stored = world::gameData().movePath;
  ASSERT_FALSE(stored.empty());
  // This is the reverse of the long approach's path, which starts at the unit's cell. Code that
  // reads movePath must know which of the two filled it.
  EXPECT_EQ(stored.front(), (battle::Cell{3, 6})) << "the weighted path is kept goal first";
  EXPECT_EQ(stored.back(), (battle::Cell{5, 5}));

  auto beyond = AiUtils::calcMoveTile(*u, 5, 12, arrive);
  ASSERT_TRUE(beyond);
  EXPECT_FALSE(beyond->canMoveToDestination);
  EXPECT_EQ(arrived, 1);
  // The goal is seven columns away. The test adds row and column steps and expects the full
  // movement of 4, without naming the cell.
  EXPECT_EQ(std::abs(beyond->moveRow - 5) + std::abs(beyond->moveCol - 5), 4) << "as far as the range goes";

  // A goal that is held gives no result at all, unlike a goal out of range, which gives the
  // nearest advance.
  EXPECT_FALSE(AiUtils::calcMoveTile(*u, 5, 7, arrive)) << "a unit stands on the goal";
  EXPECT_FALSE(AiUtils::calcMoveTile(*u, 5, 5, arrive)) << "the own cell";

  // A unit that cannot move: its own cell, short of the goal.
  u->getStatusMgr().addStatus("定身");
  // The status came after the range was worked out, so the old range must be dropped for it to
  // count.
  u->resetMoveRangeCache();
  auto still = AiUtils::calcMoveTile(*u, 3, 6, arrive);
  ASSERT_TRUE(still);
  EXPECT_EQ(still->moveRow, 5);
  EXPECT_EQ(still->moveCol, 5);
  EXPECT_FALSE(still->canMoveToDestination);
}

TEST_F(MoveChoiceTest, ThePublishedRangeServesItsUnitOnly) {
  GeneralPtr u = addUnit("步兵1", "enemy", 5, 5);
  GeneralPtr other = addUnit("步兵2", "enemy", 9, 9);
  world::gameData().curWJ = u;
  // An invented range of a single cell: an answer of 5,6 can only come from the published range,
  // not from a fresh search.
  world::gameData().moveRange = {{5, 6}};
  EXPECT_EQ(AiUtils::getMoveRangeOf(*u), (core::Path{{5, 6}}));
  EXPECT_EQ(AiUtils::getMoveRangeOf(*other), other->getMoveRange(true).cells);
  auto choice = AiUtils::calcMoveTile(*u, 5, 9);
  ASSERT_TRUE(choice);
  // The goal at 5,9 lies outside the invented range, so the unit advances to the range's one cell.
  EXPECT_EQ(choice->moveCol, 6);
}

TEST_F(MoveChoiceTest, UnusedScorersAgreeWithTheirSiblings) {
  // A strategy reached from a move cell carries that cell; a cell with an
  // attack and a strategy gives the better one.
  GeneralPtr m = addUnit("策士1", "enemy", 5, 1, core::Value::newTable(), 3);
  // The target is five columns from the caster, so a strategy that reaches two cells needs a move
  // first.
  GeneralPtr t = addUnit("步兵2", "player", 5, 6);
  pinMagic("落石", "步兵2", 100);
  ai::MagicCost far = AiUtils::getNewMagicCost(*m, "落石");
  EXPECT_EQ(far.cost, 78);
  EXPECT_EQ(far.targetInfo.mainTarget, t);
  // The cell to cast from must be within two steps of the target, counting rows and columns
  // together.
  EXPECT_LE(std::abs(far.targetInfo.moveRow - 5) + std::abs(far.targetInfo.moveCol - 6), 2);
  EXPECT_EQ(AiUtils::getNewMagicCost(*m, "小补给").cost, 0) << "no ally to heal but the healthy caster";

  pinAttack("步兵2", estimate(1, 0));
  ai::TileCost here = AiUtils::calcTileCost(*m, 5, 4);
  EXPECT_EQ(here.type, "magic");
  // From 5,4 both an attack and the strategy are possible. The strategy loses 1 for that, giving
  // 77, and still beats the attack.
  EXPECT_EQ(here.cost, 78 - 1);
}

}  // namespace
