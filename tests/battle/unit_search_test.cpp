// The battle unit's searches: the movement range and its cache, the free cell
// nearest to a target with its tie-breaks, the nearest opponents, the weakest
// ally and the recovery cells within reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/General.h"
#include "battle/PathUtils.h"
#include "unit_support.h"

namespace {

using battle::Cell;
using battle::GeneralList;
using battle::GeneralPtr;
using unit_test::UnitTest;
using Cells = std::vector<Cell>;
using Ids = std::vector<std::string>;

Ids ids(const GeneralList& list) {
  Ids out;
  for (const auto& g : list) out.push_back(g->getId());
  return out;
}

using SearchTest = UnitTest;

TEST_F(SearchTest, OnlyComputerUnitsKeepTheirRangeUntilTheirActionEnds) {
  GeneralPtr player = addUnit("步兵1", "player", 4, 4);
  GeneralPtr enemy = addUnit("骑兵1", "enemy", 4, 8);
  GeneralPtr mover = addUnit("步兵2", "player", 1, 8);

  battle::UnitMoveRange full = player->getMoveRange();
  battle::MoveRange expected = battle::PathUtils::makePath(*player);
  EXPECT_EQ(full.cells, expected.path);
  EXPECT_EQ(full.cells.front(), (Cell{4, 4}));
  // The free cells of the range: the own cell is not one.
  Cells free = player->getMoveRange(true).cells;
  EXPECT_EQ(free.size(), full.cells.size() - 1);
  EXPECT_EQ(std::count(free.begin(), free.end(), Cell{4, 4}), 0);

  Cells before = enemy->getMoveRange(true).cells;
  Cells playerBefore = player->getMoveRange(true).cells;
  // Another unit steps into both ranges.
  mover->setRowAndCol(4, 6);
  EXPECT_EQ(enemy->getMoveRange(true).cells, before);
  EXPECT_TRUE(enemy->hasMoveRangeCache());
  EXPECT_NE(player->getMoveRange(true).cells, playerBefore);
  enemy->makeActionDone();
  EXPECT_FALSE(enemy->hasMoveRangeCache());
  EXPECT_NE(enemy->getMoveRange(true).cells, before);
}

TEST_F(SearchTest, AnImmobilisedUnitHasOnlyItsCellAndAGridThatHoldsItThere) {
  GeneralPtr g = addUnit("骑兵1", "enemy", 3, 3);
  g->getStatusMgr().addStatus("定身");
  for (bool flag : {false, true}) {
    battle::UnitMoveRange r = g->getMoveRange(flag);
    EXPECT_EQ(r.cells, (Cells{{3, 3}}));
    ASSERT_EQ(r.blocks.rows(), battle::MapUtils::getRows());
    int open = 0;
    for (int row = 1; row <= r.blocks.rows(); ++row)
      for (int col = 1; col <= r.blocks.cols(); ++col) open += r.blocks.at(row, col) == 0;
    EXPECT_EQ(open, 1);
    EXPECT_EQ(r.blocks.at(3, 3), 0);
  }
  EXPECT_FALSE(g->hasMoveRangeCache());
}

TEST_F(SearchTest, AFarTargetSendsTheUnitToTheEdgeOfItsReach) {
  GeneralPtr g = addUnit("步兵1", "enemy", 8, 5);
  GeneralPtr target = addUnit("骑兵1", "player", 2, 10);  // six rows up and five columns right
  Cells reach = g->getMoveRange(true).cells;
  ASSERT_FALSE(reach.empty());
  Cell top = reach.front();
  for (const Cell& c : reach)
    if (c.row < top.row) top = c;
  EXPECT_EQ(g->getNearestTile(*target), std::optional<Cell>(top));

  // An empty reach (the AI's hand-off for this unit) gives nothing.
  world::gameData().curWJ = g;
  world::gameData().moveRange = {};
  EXPECT_EQ(g->getNearestTile(*target), std::nullopt);
}

TEST_F(SearchTest, TheNearSearchStopsAtTheFirstReachableCellAroundEachCellAndKeepsTheFirstOfEqualOnes) {
  loadMap({"##########", "#.......##", "###.######", "###.######", "##########", "##########", "##########",
           "##########"});
  GeneralPtr g = addUnit("步兵1", "enemy", 2, 8);
  GeneralPtr target = addUnit("骑兵1", "player", 2, 5);
  world::gameData().curWJ = g;
  world::gameData().moveRange = {{2, 3}, {3, 4}, {2, 7}};
  // From (2, 5): left to (2, 4), whose first free neighbour (3, 4) is in reach (so
  // (2, 3) is never looked at); then right to (2, 6), which finds (2, 7).
  // Both lie two steps from the target: the first found wins.
  EXPECT_EQ(g->getNearestTile(*target), std::optional<Cell>(Cell{3, 4}));
  // Without (3, 4) the search goes down the side corridor and back, then finds (2, 3) first.
  world::gameData().moveRange = {{2, 3}, {2, 7}};
  EXPECT_EQ(g->getNearestTile(*target), std::optional<Cell>(Cell{2, 3}));
}

TEST_F(SearchTest, ATargetWalledInGivesNoCell) {
  loadMap({".#........", "#.........", ".#........", "..........", "..........", "..........", "..........",
           ".........."});
  GeneralPtr g = addUnit("步兵1", "enemy", 2, 5);
  GeneralPtr target = addUnit("骑兵1", "player", 2, 2);
  addUnit("骑兵2", "player", 2, 3);
  EXPECT_EQ(g->getNearestTile(*target), std::nullopt);
}

TEST_F(SearchTest, NearestOpponentsWithTheirTieBreaks) {
  GeneralPtr g = addUnit("步兵1", "player", 5, 5);
  EXPECT_EQ(g->getNearestOppotenter(), nullptr);
  EXPECT_EQ(g->getNearestOppotenter2(), std::nullopt);
  GeneralPtr a = addUnit("骑兵1", "enemy", 5, 8);  // 9
  GeneralPtr b = addUnit("骑兵2", "enemy", 2, 5);  // 9 as well, registered later
  EXPECT_EQ(g->getNearestOppotenter(), a);
  EXPECT_EQ(g->getFirstOppotenter(), a);
  // Two opponents: only the first of the list.
  EXPECT_EQ(ids(*g->getNearestOppotenter2()), Ids{"骑兵1"});
  GeneralPtr c = addUnit("骑兵3", "enemy", 8, 1);  // 25
  EXPECT_EQ(ids(*g->getNearestOppotenter2()), (Ids{"骑兵1", "骑兵3"}));
  addUnit("骑兵4", "enemy", 6, 5);  // 1
  GeneralPtr e = addUnit("骑兵5", "enemy", 1, 1);  // 32
  EXPECT_EQ(g->getNearestOppotenter()->getId(), "骑兵4");
  // Five: the first, then the two farthest of the rest.
  EXPECT_EQ(ids(*g->getNearestOppotenter2()), (Ids{"骑兵1", "骑兵5", "骑兵3"}));
  (void)b;
  (void)c;
  (void)e;
}

TEST_F(SearchTest, TheWeakestAllyOfEachSide) {
  GeneralPtr player = addUnit("步兵1", "player", 1, 1);
  GeneralPtr hurtPlayer = addUnit("步兵2", "player", 1, 3);
  GeneralPtr friendly = addUnit("步兵3", "friend", 1, 5);
  GeneralPtr hurtFriend = addUnit("步兵4", "friend", 1, 7);
  GeneralPtr enemy = addUnit("骑兵1", "enemy", 5, 1);
  GeneralPtr hurtEnemy = addUnit("骑兵2", "enemy", 5, 3);
  hurtPlayer->battleModel->setHp(hurtPlayer->getMaxHp() / 2);
  friendly->battleModel->setHp(friendly->getMaxHp() / 10);
  hurtFriend->battleModel->setHp(hurtFriend->getMaxHp() / 20);
  hurtEnemy->battleModel->setHp(hurtEnemy->getMaxHp() / 3);

  EXPECT_EQ(player->getLowHpFriend(), nullptr);
  // A friend unit looks after the player's units only.
  EXPECT_EQ(friendly->getLowHpFriend(), hurtPlayer);
  EXPECT_EQ(enemy->getLowHpFriend(), hurtEnemy);
  // The unit itself can be the answer when it stands first.
  enemy->battleModel->setHp(1);
  EXPECT_EQ(enemy->getLowHpFriend(), enemy);
}

TEST_F(SearchTest, RecoveryCellsWithinReachBestFirst) {
  GeneralPtr g = addUnit("步兵1", "enemy", 4, 4);
  EXPECT_TRUE(g->getAllRecoverTiles().empty());
  loadMap({"..........", "..........", "...v......", "....c.....", "..........", "..........", "..........",
           ".........."});
  GeneralPtr h = addUnit("步兵2", "enemy", 4, 3);
  auto tiles = h->getAllRecoverTiles();
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[0].tile, (Cell{4, 5}));
  EXPECT_EQ(tiles[0].curePercent, 25);
  EXPECT_EQ(tiles[1].tile, (Cell{3, 4}));
  EXPECT_EQ(tiles[1].curePercent, 10);
  EXPECT_EQ(h->getOppositeDir(), "up");
}

}  // namespace
