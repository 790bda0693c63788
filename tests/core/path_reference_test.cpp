// The searches against literal list-based versions of themselves on random
// grids. The literal versions keep plain ordered open and closed lists and
// scan them, so any difference in the chosen node, the replacement of a worse
// node or the re-opening of a closed one shows up as a different path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/SearchPathUtils.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "path_test_grids.h"

namespace {

using core::BlockGrid;
using core::Path;
using core::PathCell;
using core::ReachGrid;
using core::SearchResult;

// Nodes sit in a pool that only grows. A replaced or re-opened cell gets a fresh node, while
// children made earlier keep pointing at the old one and its route.
struct ListNode {
  int row, col;
  double g, h, f;
  int parent;  // index into the node pool, -1 for the start
};

// `free(row, col)` tells whether a step may enter the cell, `step(row, col,
// diagonal)` what it costs.
template <typename Free, typename Step>
std::optional<SearchResult> listAStar(int rows, int cols, PathCell start, PathCell goal, bool fourDir, Free free,
                                      Step step) {
  // The start's f is 0 and not its estimate, which changes nothing because it is alone in the open
  // list. If start and goal coincide, it is returned at once as a one-cell path of cost 0.
  std::vector<ListNode> pool{{start.row, start.col, 0, 0, 0, -1}};
  std::vector<int> open{0}, closed;
  auto find = [&](const std::vector<int>& list, int row, int col) {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (pool[list[i]].row == row && pool[list[i]].col == col) return static_cast<int>(i);
    return -1;
  };
  // The order of the offsets is part of the expected result: new cells join the open list in this
  // order and the earliest wins a tie, so swapping two can give another path of equal cost.
  const std::vector<std::pair<int, int>> four = {{1, 0}, {0, 1}, {0, -1}, {-1, 0}};
  const std::vector<std::pair<int, int>> eight = {{1, 1}, {1, 0}, {1, -1}, {0, 1},
                                                  {0, -1}, {-1, 1}, {-1, 0}, {-1, -1}};
  while (!open.empty()) {
    // The strict comparison keeps the earliest of equal entries: with f values 30, 20, 20 the
    // second is taken.
    std::size_t best = 0;
    for (std::size_t i = 1; i < open.size(); ++i)
      if (pool[open[i]].f < pool[open[best]].f) best = i;
    const int current = open[best];
    open.erase(open.begin() + best);
    if (pool[current].row == goal.row && pool[current].col == goal.col) {
      SearchResult r;
      r.cost = pool[current].f;
      for (int n = current; n >= 0; n = pool[n].parent) r.path.push_back({pool[n].row, pool[n].col});
      return r;
    }
    for (auto [dr, dc] : fourDir ? four : eight) {
      const int row = pool[current].row + dr, col = pool[current].col + dc;
      if (row < 1 || row > rows || col < 1 || col > cols) continue;
      // The goal is entered without asking free, so a goal of value 2 or 3 can be reached. Callers
      // turn away a forbidden goal before they call.
      const bool isGoal = row == goal.row && col == goal.col;
      if (!isGoal && !free(row, col)) continue;
      const double g = pool[current].g + step(row, col, dr != 0 && dc != 0);
      double h;
      const int ar = std::abs(row - goal.row), ac = std::abs(col - goal.col);
      if (fourDir) {
        h = 10.0 * (ar + ac);
      } else {
        // Diagonals cover the shorter distance and straight steps the rest. With ar 3 and ac 1, m
        // is 1 and h is 10 * (1.4 + 4 - 2) = 34: one diagonal of 14 and two straight steps of 10.
        const int m = std::min(ar, ac);
        h = 10 * (1.4 * m + ar + ac - 2 * m);
      }
      const ListNode node{row, col, g, h, g + h, current};
      const int inOpen = find(open, row, col), inClosed = find(closed, row, col);
      if (inOpen < 0 && inClosed < 0) {
        pool.push_back(node);
        open.push_back(static_cast<int>(pool.size()) - 1);
      } else if (inOpen >= 0) {
        // A better node takes over the old one's place in the open list and so keeps its rank in
        // ties. A re-opened closed cell goes to the end instead.
        if (pool[open[inOpen]].f > node.f) {
          pool.push_back(node);
          open[inOpen] = static_cast<int>(pool.size()) - 1;
        }
      } else if (pool[closed[inClosed]].f > node.f) {
        pool.push_back(node);
        open.push_back(static_cast<int>(pool.size()) - 1);
        closed.erase(closed.begin() + inClosed);
      }
    }
    closed.push_back(current);
  }
  return std::nullopt;
}

// parent is a position in the closed list counted from 1. The start names itself, so the walk back
// has to stop at position 1.
struct ListEntry {
  int x, y, g, h, f, parent;
};

std::optional<Path> listApproach(const BlockGrid& map, PathCell from, PathCell to, int limit) {
  const int tx = to.col, ty = to.row;
  std::vector<ListEntry> open{{from.col, from.row, 0, 0, 0, 1}}, closed;
  open[0].h = open[0].f = std::abs(from.col - tx) + std::abs(from.row - ty);
  int count = 0;
  while (!open.empty()) {
    // The check comes before the increment, so limit + 1 expansions are allowed: 201 for a limit
    // of 200.
    if (count > limit) return std::nullopt;
    ++count;
    // Scanning from the back with a strict comparison lets the latest of equal entries win, the
    // opposite of listAStar.
    std::size_t best = open.size() - 1;
    for (std::size_t i = open.size() - 1; i-- > 0;)
      if (open[i].f < open[best].f) best = i;
    // This is a copy because push_back below can move the entries. The original stays in open
    // until its neighbours are done; they are added behind it, so best still points at it for the
    // erase.
    const ListEntry cur = open[best];
    closed.push_back(cur);
    const int index = static_cast<int>(closed.size());
    for (auto [dx, dy] : std::vector<std::pair<int, int>>{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int x = cur.x + dx, y = cur.y + dy;
      bool refused = x < 1 || x > map.cols() || y < 1 || y > map.rows();
      for (const auto& c : closed) refused = refused || (c.x == x && c.y == y);
      if (refused || map.at(y, x).isBlock) continue;
      const int g = cur.g + 1, h = std::abs(x - tx) + std::abs(y - ty);
      const ListEntry e{x, y, g, h, g + h, index};
      bool replaced = false;
      for (auto& o : open)
        if (o.x == x && o.y == y && o.g > g) {
          o = e;
          replaced = true;
          break;
        }
      // An entry with an equal or lower g does not stop the new one from being appended. A cell
      // can therefore wait in open twice and be expanded twice, and both expansions count against
      // the limit.
      if (!replaced) open.push_back(e);
    }
    open.erase(open.begin() + best);
    if (std::abs(cur.x - tx) <= 2 && std::abs(cur.y - ty) <= 2) {
      Path p;
      for (int i = index;; i = closed[i - 1].parent) {
        p.push_back({closed[i - 1].y, closed[i - 1].x});
        if (i == 1) break;
      }
      // Only the start has position 1, so a start already within two rows and columns of the
      // target gives no path.
      if (p.size() <= 1) return std::nullopt;
      return p;
    }
  }
  return std::nullopt;
}

// The ASSERT leaves only this helper, so later rounds still run after a mismatch. Costs are
// compared exactly: regrouping the arithmetic in listAStar can break the match by a rounding
// difference.
void expectSame(const std::optional<SearchResult>& got, const std::optional<SearchResult>& want) {
  ASSERT_EQ(got.has_value(), want.has_value());
  if (!got) return;
  EXPECT_EQ(got->path, want->path);
  EXPECT_EQ(got->cost, want->cost);
}

class PathReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousLog_ = engine::setLogSink([](engine::LogLevel, std::string_view) {});
  }
  void TearDown() override {
    engine::setLogSink(previousLog_);
    engine::setPlatformName("linux");
  }
  // Each test gets a new fixture and so starts from the same seed. An added or moved pick shifts
  // the grids of the rounds after it.
  std::mt19937 gen_{20240611};
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }

 private:
  engine::LogSink previousLog_;
};

TEST_F(PathReferenceTest, AStarMatchesTheListSearchInBothModes) {
  for (int round = 0; round < 400; ++round) {
    const int rows = pick(1, 14), cols = pick(1, 14);
    ReachGrid grid(rows, cols);
    const int walls = pick(0, 40);
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c)
        if (pick(1, 100) <= walls) grid.at(r, c) = pick(1, 3);
    const PathCell from{pick(1, rows), pick(1, cols)}, to{pick(1, rows), pick(1, cols)};
    // Rounds 0, 3, 6 and so on search in eight directions, 134 of the 400.
    const bool fourDir = round % 3 != 0;
    SCOPED_TRACE("round " + std::to_string(round));

    core::AStar::instance().init(grid, from, to, fourDir);
    const auto got = core::AStar::instance().searchPath();
    std::optional<SearchResult> want;
    if (grid.at(to.row, to.col) != 1)
      want = listAStar(
          rows, cols, from, to, fourDir, [&](int r, int c) { return grid.at(r, c) == 0; },
          [](int, int, bool diagonal) { return diagonal ? 10 * 1.4 : 10.0; });
    expectSame(got, want);
  }
}

TEST_F(PathReferenceTest, AiAStarMatchesTheListSearchWithUnevenCosts) {
  // Costs below 1 make the estimate overshoot, so closed cells get re-opened.
  const double costs[] = {0.5, 1, 1, 2, 3, 0.25};
  for (int round = 0; round < 400; ++round) {
    const int rows = pick(1, 14), cols = pick(1, 14);
    BlockGrid grid(rows, cols);
    const int walls = pick(0, 35);
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c) {
        if (pick(1, 100) <= walls) grid.at(r, c) = {true, false, 999};
        else grid.at(r, c) = {false, true, costs[pick(0, 5)]};
      }
    const PathCell from{pick(1, rows), pick(1, cols)}, to{pick(1, rows), pick(1, cols)};
    SCOPED_TRACE("round " + std::to_string(round));

    // A step is charged for the cell it enters, so the goal's cost counts and the start's does
    // not. Entering a cell of cost 0.25 adds 2.5, while the estimate reckons 10 a step.
    core::AiAStar::instance().init(grid, from, to);
    const auto got = core::AiAStar::instance().searchPath();
    std::optional<SearchResult> want;
    if (!grid.at(to.row, to.col).isBlock)
      want = listAStar(
          rows, cols, from, to, true, [&](int r, int c) { return grid.at(r, c).isNonBlock; },
          [&](int r, int c, bool) { return 10 * grid.at(r, c).cost; });
    expectSame(got, want);
  }
}

TEST_F(PathReferenceTest, ApproachSearchMatchesTheListSearchOnEveryPlatformLimit) {
  for (int round = 0; round < 400; ++round) {
    // Grids reach 900 cells, so a search on android can run into its limit of 201 expansions.
    const bool android = round % 2 == 0;
    engine::setPlatformName(android ? "android" : "linux");
    const int rows = pick(1, 30), cols = pick(1, 30);
    BlockGrid grid(rows, cols);
    const int walls = pick(0, 35);
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c)
        if (pick(1, 100) <= walls) grid.at(r, c) = {true, false, 999};
    const PathCell from{pick(1, rows), pick(1, cols)}, to{pick(1, rows), pick(1, cols)};
    SCOPED_TRACE("round " + std::to_string(round));

    EXPECT_EQ(core::SearchPathUtils::getAiAPath2(grid, from.row, from.col, to.row, to.col),
              listApproach(grid, from, to, android ? 200 : 1000));
  }
}

}  // namespace
