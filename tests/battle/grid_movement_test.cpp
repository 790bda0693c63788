// Movement ranges: terrain costs, impassable cells, zones of control, allies
// passed through, the bonuses of talents, statuses and horses, and the exact
// order in which the cells come.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "battle/MapUtils.h"
#include "battle/PathUtils.h"
#include "grid_support.h"

namespace MapUtils = battle::MapUtils;
namespace PathUtils = battle::PathUtils;
using battle::Cell;
using grid_test::addUnit;
using grid_test::FakePtr;
using grid_test::GridTest;
using grid_test::makeUnit;
using Cells = std::vector<Cell>;
using Picture = std::vector<std::string>;

namespace {

// The reach grid drawn as text: 'o' in the range, '.' outside; the mover's
// cell as 'P' and shown opponents as 'E' (these must be outside the range).
Picture picture(const battle::MoveRange& range, const battle::MapUnit& mover) {
  Picture out;
  for (int r = 1; r <= range.reach.rows(); ++r) {
    std::string line;
    for (int c = 1; c <= range.reach.cols(); ++c) {
      const bool in = range.reach.at(r, c) == 0;
      char mark = in ? 'o' : '.';
      if (r == mover.getRow() && c == mover.getCol()) mark = in ? 'P' : '?';
      if (auto u = MapUtils::getGeneralByRowAndCol(r, c); u && u->isOpponentOf(mover)) mark = in ? '!' : 'E';
      line += mark;
    }
    out.push_back(line);
  }
  return out;
}

// The path and the reach grid describe the same cells, each once, own cell first.
void expectConsistent(const battle::MoveRange& range, const battle::MapUnit& mover) {
  ASSERT_FALSE(range.path.empty());
  EXPECT_EQ(range.path.front(), (Cell{mover.getRow(), mover.getCol()}));
  std::set<std::pair<int, int>> seen;
  for (const Cell& c : range.path) {
    EXPECT_TRUE(seen.insert({c.row, c.col}).second) << "twice: " << c.row << "," << c.col;
    EXPECT_EQ(range.reach.at(c.row, c.col), 0);
  }
  int zeros = 0;
  for (int r = 1; r <= range.reach.rows(); ++r) {
    for (int c = 1; c <= range.reach.cols(); ++c) zeros += range.reach.at(r, c) == 0;
  }
  EXPECT_EQ(zeros, static_cast<int>(range.path.size()));
}

TEST_F(GridTest, CellsComeInTheOrderOfTheDepthFirstWalk) {
  grid_test::loadPlainMap(5, 5);
  FakePtr p = addUnit("昀舟", "player", 3, 3);
  p->movement = 2;
  battle::MoveRange range = PathUtils::makePath(*p);
  // Up first, then left, down, right; cells reached again with more
  // movement left are walked again but listed once.
  EXPECT_EQ(range.path, (Cells{{3, 3}, {2, 3}, {1, 3}, {2, 2}, {2, 4}, {3, 2}, {3, 1}, {4, 2}, {4, 3}, {5, 3},
                               {4, 4}, {3, 4}, {3, 5}}));
  expectConsistent(range, *p);
}

TEST_F(GridTest, OpenPlainGivesEveryCellWithinTheMovement) {
  grid_test::loadPlainMap(11, 11);
  FakePtr p = addUnit("昀舟", "player", 6, 6);
  p->movement = 4;
  battle::MoveRange range = PathUtils::makePath(*p);
  EXPECT_EQ(range.path.size(), 41u);
  EXPECT_EQ(Cells(range.path.begin(), range.path.begin() + 5), (Cells{{6, 6}, {5, 6}, {4, 6}, {3, 6}, {2, 6}}));
  for (const Cell& c : range.path) EXPECT_LE(std::abs(c.row - 6) + std::abs(c.col - 6), 4);
  expectConsistent(range, *p);

  // Movement 0 keeps the unit on its cell.
  p->movement = 0;
  range = PathUtils::makePath(*p);
  EXPECT_EQ(range.path, (Cells{{6, 6}}));
  expectConsistent(range, *p);
}

TEST_F(GridTest, TerrainCostsAndImpassableCells) {
  // Forest costs 2, hills 3; the gate cannot be entered.
  grid_test::loadTextMap({".fm#."});
  struct Case {
    int movement;
    bool ignoreTerrain;
    Cells expected;
  };
  const std::vector<Case> cases = {
      {0, false, {{1, 1}}},
      {1, false, {{1, 1}}},  // 2 movement left: forest would leave 0
      {2, false, {{1, 1}, {1, 2}}},
      {4, false, {{1, 1}, {1, 2}}},  // 3 left on the forest: the hill would leave 0
      {5, false, {{1, 1}, {1, 2}, {1, 3}}},
      {20, false, {{1, 1}, {1, 2}, {1, 3}}},  // nothing passes the gate
      {2, true, {{1, 1}, {1, 2}, {1, 3}}},
  };
  for (const Case& c : cases) {
    FakePtr p = makeUnit("昀舟", "player", 1, 1);
    p->costs = {{"树林", 2}, {"山地", 3}};
    p->movement = c.movement;
    p->ignoreTerrain = c.ignoreTerrain;
    EXPECT_EQ(PathUtils::makePath(*p, {}, {}, {}).path, c.expected)
        << "movement " << c.movement << (c.ignoreTerrain ? " ignoring terrain" : "");
  }
}

TEST_F(GridTest, AZoneOfControlEndsTheMoveButNotTheRange) {
  grid_test::loadPlainMap(7, 9);
  FakePtr p = addUnit("昀舟", "player", 4, 3);
  p->movement = 4;
  addUnit("澜川", "friend", 4, 2);  // allies neither block nor hold
  addUnit("霁屿", "enemy", 4, 5);
  battle::MoveRange range = PathUtils::makePath(*p);
  // The cells around the enemy can be entered, nothing beyond them.
  EXPECT_EQ(picture(range, *p), (Picture{
                                    ".ooo.....",
                                    "ooooo....",
                                    "ooooo....",
                                    "ooPoE....",
                                    "ooooo....",
                                    "ooooo....",
                                    ".ooo.....",
                                }));
  expectConsistent(range, *p);
}

TEST_F(GridTest, AUnitBetweenTwoEnemiesStillMovesAwayFreely) {
  grid_test::loadPlainMap(5, 5);
  FakePtr p = addUnit("昀舟", "player", 3, 3);
  p->movement = 2;
  addUnit("霁屿", "enemy", 3, 2);
  addUnit("墨衡", "enemy", 3, 4);
  battle::MoveRange range = PathUtils::makePath(*p);
  EXPECT_EQ(range.path, (Cells{{3, 3}, {2, 3}, {1, 3}, {2, 2}, {2, 4}, {4, 3}, {4, 2}, {5, 3}, {4, 4}}));
}

TEST_F(GridTest, CorridorsPastOpponents) {
  // A corridor along row 2 with a niche below it at (3, 3).
  const std::vector<std::string> map = {
      "#######",
      ".......",
      "##.####",
      "#######",
  };
  struct Case {
    const char* name;
    bool ignoreEnemy;
    std::vector<std::pair<std::string, Cell>> others;  // side, cell
    Picture expected;
  };
  const std::vector<Case> cases = {
      {"enemy in the niche", false, {{"enemy", {3, 3}}}, {".......", "Poo....", "..E....", "......."}},
      // Walking past costs 1 more next to the enemy instead.
      {"enemy in the niche, ignored", true, {{"enemy", {3, 3}}}, {".......", "Pooo...", "..E....", "......."}},
      {"ally in the corridor", false, {{"friend", {2, 3}}}, {".......", "Poooo..", "..o....", "......."}},
      {"enemy in the corridor", false, {{"enemy", {2, 4}}}, {".......", "PooE...", ".......", "......."}},
      // Ignoring it, the cell next to it costs 2 and leaves enough for the niche.
      {"enemy in the corridor, ignored", true, {{"enemy", {2, 4}}}, {".......", "PooE...", "..o....", "......."}},
  };
  for (const Case& c : cases) {
    grid_test::loadTextMap(map);
    FakePtr p = addUnit("昀舟", "player", 2, 1);
    p->movement = 4;
    p->ignoreEnemy = c.ignoreEnemy;
    for (const auto& [side, cell] : c.others) addUnit("x", side, cell.row, cell.col);
    EXPECT_EQ(picture(PathUtils::makePath(*p), *p), c.expected) << c.name;
  }
}

TEST_F(GridTest, OnlyShownOpponentsOfTheMoverCount) {
  grid_test::loadTextMap({".......", ".......", "......."});
  // An enemy mover: players and friends hold it, other enemies do not.
  FakePtr mover = addUnit("霁屿", "enemy", 2, 1);
  mover->movement = 3;
  addUnit("墨衡", "enemy", 2, 2);
  addUnit("昀舟", "player", 1, 4);
  FakePtr hidden = addUnit("铖野", "player", 3, 3);
  hidden->visible = false;
  FakePtr dead = addUnit("澜川", "friend", 2, 3);
  dead->dead = true;
  EXPECT_EQ(picture(PathUtils::makePath(*mover), *mover), (Picture{
                                                              "oooE...",
                                                              "Pooo...",
                                                              "ooo....",
                                                          }));
  // Lists handed in are taken as they are, except that units not shown are
  // skipped: the dead friend, still shown, holds the mover now.
  EXPECT_EQ(picture(PathUtils::makePath(*mover, {hidden}, {dead}, {}), *mover), (Picture{
                                                                                    "oooE...",
                                                                                    "Po.....",
                                                                                    "ooo....",
                                                                                }));
}

TEST_F(GridTest, TheRangeOfATornDownBattleUsesNobody) {
  grid_test::loadPlainMap(3, 3);
  FakePtr mover = makeUnit("昀舟", "player", 2, 2);
  mover->movement = 1;
  MapUtils::addGeneral(makeUnit("霁屿", "enemy", 1, 2));  // gone at once: nothing holds it
  EXPECT_EQ(PathUtils::makePath(*mover).path, (Cells{{2, 2}, {1, 2}, {2, 1}, {3, 2}, {2, 3}}));
}

TEST_F(GridTest, TalentsStatusesAndHorsesLengthenTheMove) {
  struct Case {
    int movement;
    std::set<std::string> talents, statuses;
    std::string horse;
    int budget;
  };
  const std::vector<Case> cases = {
      {5, {}, {}, "", 6},
      {5, {"移动力A"}, {}, "", 8},
      {5, {"移动力B"}, {}, "", 8},
      {5, {}, {"移动上升"}, "", 10},
      {5, {}, {}, "汗血宝马", 9},
      {5, {}, {}, "爪黄飞电", 8},
      {5, {}, {}, "赤兔马", 8},
      {5, {}, {}, "风车轮", 10},
      {5, {}, {}, "绝影", 7},
      {5, {"赤兔马"}, {}, "赤兔马", 10},
      {5, {"赤兔马"}, {}, "绝影", 7},
      {3, {"移动力A", "移动力B"}, {"移动上升"}, "风车轮", 16},
      {-4, {}, {}, "", 1},  // the own cell always stays
  };
  for (const Case& c : cases) {
    FakePtr p = makeUnit("昀舟", "player", 1, 1);
    p->movement = c.movement;
    p->talents = c.talents;
    p->statuses = c.statuses;
    p->accessory = c.horse;
    EXPECT_EQ(PathUtils::getMoveBudget(*p), c.budget) << c.movement << " " << c.horse;
  }
  // The budget is what the range spends: movement 0 on a windmill wheel
  // reaches 4 steps.
  grid_test::loadPlainMap(9, 9);
  FakePtr p = addUnit("昀舟", "player", 5, 5);
  p->movement = 0;
  p->accessory = "风车轮";
  EXPECT_EQ(PathUtils::makePath(*p).path.size(), 41u);
}

TEST_F(GridTest, AUnitThatCannotMoveHoldsOnlyItsCell) {
  grid_test::loadPlainMap(4, 5);
  FakePtr p = addUnit("昀舟", "player", 2, 3);
  battle::MoveRange range = PathUtils::makeStandStillRange(*p);
  EXPECT_EQ(range.path, (Cells{{2, 3}}));
  EXPECT_EQ(picture(range, *p), (Picture{".....", "..P..", ".....", "....."}));
}

// The most movement a unit can have left on arrival at every cell, found by
// relaxing until nothing changes: the rules of the range written the
// straightforward way.
constexpr std::pair<int, int> kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

std::set<std::pair<int, int>> referenceRange(const grid_test::FakeUnit& mover,
                                             const std::vector<grid_test::FakePtr>& opponents) {
  const int rows = MapUtils::getRows(), cols = MapUtils::getCols();
  auto idx = [&](int r, int c) { return (r - 1) * cols + (c - 1); };
  std::vector<int> extra(rows * cols, 0);
  std::vector<bool> zone(rows * cols, false), held(rows * cols, false);
  for (const auto& o : opponents) {
    if (!o->visible) continue;
    held[idx(o->row, o->col)] = true;
    for (auto [dr, dc] : kSteps) {
      int r = o->row + dr, c = o->col + dc;
      if (r < 1 || r > rows || c < 1 || c > cols) continue;
      if (mover.ignoreEnemy) extra[idx(r, c)] = 1;
      else zone[idx(r, c)] = true;
    }
  }
  std::vector<int> best(rows * cols, -1000);
  best[idx(mover.row, mover.col)] = PathUtils::getMoveBudget(mover);
  for (bool changed = true; changed;) {
    changed = false;
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= cols; ++c) {
        if (best[idx(r, c)] <= 0) continue;
        for (auto [dr, dc] : kSteps) {
          int nr = r + dr, nc = c + dc;
          if (nr < 1 || nr > rows || nc < 1 || nc > cols || held[idx(nr, nc)]) continue;
          int left = best[idx(r, c)] - mover.getTileMovementCost(MapUtils::getTileName(nr, nc)) - extra[idx(nr, nc)];
          if (zone[idx(nr, nc)]) left = std::min(left, 1);
          if (left > best[idx(nr, nc)] && !(nr == mover.row && nc == mover.col)) {
            best[idx(nr, nc)] = left;
            changed = true;
          }
        }
      }
    }
  }
  std::set<std::pair<int, int>> out;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      if (best[idx(r, c)] >= 1) out.insert({r, c});
    }
  }
  return out;
}

TEST_F(GridTest, TheRangeHoldsExactlyTheCellsReachableWithMovementLeft) {
  std::mt19937 gen(20240611);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
  for (int round = 0; round < 300; ++round) {
    const int rows = pick(3, 12), cols = pick(3, 12);
    std::vector<std::string> map(rows, std::string(cols, '.'));
    for (auto& line : map) {
      for (char& ch : line) ch = ".....fm#"[pick(0, 7)];
    }
    grid_test::loadTextMap(map);
    FakePtr mover = addUnit("主", pick(0, 1) ? "player" : "enemy", pick(1, rows), pick(1, cols));
    mover->movement = pick(0, 7);
    mover->ignoreEnemy = pick(0, 3) == 0;
    mover->costs = {{"树林", 2}, {"山地", 3}};
    std::vector<FakePtr> opponents;
    for (int i = pick(0, 6); i > 0; --i) {
      const int r = pick(1, rows), c = pick(1, cols);
      if (r == mover->row && c == mover->col) continue;
      FakePtr o = addUnit("敌" + std::to_string(i), mover->isEnemy() ? "player" : "enemy", r, c);
      o->visible = pick(0, 4) != 0;
      opponents.push_back(o);
    }
    battle::MoveRange range = PathUtils::makePath(*mover);
    std::set<std::pair<int, int>> got;
    for (const Cell& c : range.path) got.insert({c.row, c.col});
    ASSERT_EQ(got, referenceRange(*mover, opponents)) << "round " << round;
    expectConsistent(range, *mover);
  }
}

}  // namespace
