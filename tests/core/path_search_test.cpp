// Path results of the three searches on small grids.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/SearchPathUtils.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "path_test_grids.h"

namespace {

using core::Path;
using core::PathCell;
namespace SearchPathUtils = core::SearchPathUtils;
using pathtest::blockGrid;
using pathtest::freeRows;
using pathtest::reachGrid;

// Every stored path, and the log lines, of one test.
class PathSearchTest : public ::testing::Test {
 protected:
  // Both sinks write into members of this fixture, so TearDown has to put the previous ones back
  // before the fixture is destroyed.
  void SetUp() override {
    engine::setPlatformName("linux");
    previousSink_ = SearchPathUtils::setMovePathSink([this](const Path& p) { stored_.push_back(p); });
    previousLog_ = engine::setLogSink([this](engine::LogLevel, std::string_view line) { log_.emplace_back(line); });
  }
  void TearDown() override {
    SearchPathUtils::setMovePathSink(previousSink_);
    engine::setLogSink(previousLog_);
    engine::setPlatformName("linux");
  }

  std::vector<Path> stored_;
  std::vector<std::string> log_;

 private:
  SearchPathUtils::MovePathSink previousSink_;
  engine::LogSink previousLog_;
};

// A straight run of cells from (row, fromCol) to (row, toCol), either way.
Path rowRun(int row, int fromCol, int toCol) {
  // The end test sits after the push so that toCol itself is included. Equal ends give one cell:
  // rowRun(1, 3, 3) is just (1,3).
  Path p;
  const int step = toCol >= fromCol ? 1 : -1;
  for (int c = fromCol;; c += step) {
    p.push_back({row, c});
    if (c == toCol) break;
  }
  return p;
}
Path colRun(int col, int fromRow, int toRow) {
  Path p;
  const int step = toRow >= fromRow ? 1 : -1;
  for (int r = fromRow;; r += step) {
    p.push_back({r, col});
    if (r == toRow) break;
  }
  return p;
}
// Joins two runs as they are, without merging a shared corner. The second run has to start one
// cell past the end of the first, or the corner appears twice.
Path operator+(Path a, const Path& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// An empty want means that the search returns nothing and also stores nothing.
struct ReachCase {
  const char* name;
  std::vector<std::string> grid;
  PathCell from, to;
  std::optional<Path> want;  // start first
};

// On an open 3 by 3 grid each cell on a shortest route from corner to corner has f 40, so the
// order in which neighbours are tried decides: down is entered before right, which gives the route
// down column 1 and then along row 3. A start equal to the goal counts as no path here, although
// the search itself is expected to return a single cell.
TEST_F(PathSearchTest, GetAPathFindsTheFirstShortestPathStartFirst) {
  const std::vector<ReachCase> cases = {
      {"straight line", {"....."}, {1, 1}, {1, 5}, rowRun(1, 1, 5)},
      {"straight line backwards", {"....."}, {1, 5}, {1, 2}, rowRun(1, 5, 2)},
      {"down before right on ties", freeRows(3, 3), {1, 1}, {3, 3}, Path{{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}}},
      {"detour round a wall", {"...", "##.", "..."}, {1, 1}, {3, 1},
       Path{{1, 1}, {1, 2}, {1, 3}, {2, 3}, {3, 3}, {3, 2}, {3, 1}}},
      {"goal of value 2 is entered", {"...", ".2.", "..."}, {1, 1}, {2, 2}, Path{{1, 1}, {2, 1}, {2, 2}}},
      {"last row and column are usable", freeRows(2, 4), {2, 1}, {2, 4}, rowRun(2, 1, 4)},
      {"a cell of value 2 on the way blocks", {".2."}, {1, 1}, {1, 3}, std::nullopt},
      {"goal of value 1", {"...", "...", "..#"}, {1, 1}, {3, 3}, std::nullopt},
      {"start equal to goal", freeRows(3, 3), {2, 2}, {2, 2}, std::nullopt},
      {"wall splits the grid", {"..#..", "..#..", "..#.."}, {1, 1}, {3, 5}, std::nullopt},
      {"goal outside the grid", freeRows(3, 3), {1, 1}, {4, 1}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stored_.clear();
    const auto grid = reachGrid(c.grid);
    const auto got = SearchPathUtils::getAPath(grid, c.from.row, c.from.col, c.to.row, c.to.col);
    EXPECT_EQ(got, c.want);
    if (c.want) {
      // This has to be an ASSERT, since the next line reads stored_[0]. Exactly one stored path
      // also rules out storing it twice.
      ASSERT_EQ(stored_.size(), 1u);
      EXPECT_EQ(stored_[0], *c.want);
    } else {
      EXPECT_TRUE(stored_.empty());
    }
  }
}

TEST_F(PathSearchTest, AStarLogsOnlyASearchThatRanDry) {
  auto walled = reachGrid({"..#..", "..#..", "..#.."});
  core::AStar& search = core::AStar::instance();
  // Row 1 is cut by the wall in column 3, so the search expands what it can reach and runs out of
  // cells. ElementsAre with one item also checks that the line is logged just once.
  search.init(walled, {1, 1}, {1, 5});
  EXPECT_FALSE(search.searchPath());
  EXPECT_THAT(log_, ::testing::ElementsAre("????"));

  // Without this the line from the first search would still be there and the emptiness check below
  // would fail.
  log_.clear();
  auto blockedGoal = reachGrid({"..#"});
  search.init(blockedGoal, {1, 1}, {1, 3});
  EXPECT_FALSE(search.searchPath());  // refused before searching
  EXPECT_TRUE(log_.empty());
}

// The same AStar instance is set up again for each search, so state left over from an earlier one
// would show in a later result. Leaving out the last argument of init gives four directions: four
// steps of 10 make 40.
TEST_F(PathSearchTest, AStarGivesThePathGoalFirstWithItsCost) {
  auto grid = reachGrid(freeRows(3, 3));
  core::AStar& search = core::AStar::instance();

  search.init(grid, {1, 1}, {3, 3});
  auto four = search.searchPath();
  ASSERT_TRUE(four);
  EXPECT_EQ(four->path, (Path{{3, 3}, {3, 2}, {3, 1}, {2, 1}, {1, 1}}));
  EXPECT_DOUBLE_EQ(four->cost, 40);

  // Eight directions: the diagonal neighbour comes first and costs 14.
  search.init(grid, {1, 1}, {3, 3}, false);
  auto eight = search.searchPath();
  ASSERT_TRUE(eight);
  EXPECT_EQ(eight->path, (Path{{3, 3}, {2, 2}, {1, 1}}));
  EXPECT_DOUBLE_EQ(eight->cost, 28);

  // Round a wall: one straight step, a diagonal, one straight step.
  auto walled = reachGrid({"...", ".#.", "..."});
  // The expected diagonal from (2,1) to (3,2) brushes the corner of the wall at (2,2), so cutting
  // a corner is allowed. The cost is 10 + 14 + 10 = 34.
  search.init(walled, {1, 1}, {3, 3}, false);
  auto round = search.searchPath();
  ASSERT_TRUE(round);
  EXPECT_EQ(round->path, (Path{{3, 3}, {3, 2}, {2, 1}, {1, 1}}));
  EXPECT_DOUBLE_EQ(round->cost, 34);
}

// cost is ten times the sum of the cells entered, without the start, and is read only when want
// holds a path.
struct BlockCase {
  const char* name;
  std::vector<std::string> grid;
  PathCell from, to;
  std::optional<Path> want;  // goal first
  double cost;
};

TEST_F(PathSearchTest, GetAiAPathWeighsTerrainAndStoresTheGoalFirstPath) {
  // The two terrain cases sit on either side of the break-even point. Through the 5 the direct way
  // costs 50 + 10 = 60, more than the detour of four cells at 40; through the 2 it costs 20 + 10 =
  // 30, so the detour loses.
  const std::vector<BlockCase> cases = {
      {"straight line", {"...."}, {1, 1}, {1, 4}, rowRun(1, 4, 1), 30},
      {"costly cell avoided", {".5.", "..."}, {1, 1}, {1, 3}, Path{{1, 3}, {2, 3}, {2, 2}, {2, 1}, {1, 1}}, 40},
      {"costly cell taken when cheaper", {".2.", "..."}, {1, 1}, {1, 3}, Path{{1, 3}, {1, 2}, {1, 1}}, 30},
      {"units block the way", {".#.", ".#.", "..."}, {1, 1}, {1, 3},
       rowRun(1, 3, 3) + colRun(3, 2, 3) + rowRun(3, 2, 1) + colRun(1, 2, 1), 60},
      {"down before right on ties", freeRows(2, 2), {1, 1}, {2, 2}, Path{{2, 2}, {2, 1}, {1, 1}}, 20},
      {"goal held by a unit", {"..#"}, {1, 1}, {1, 3}, std::nullopt, 0},
      {"no way through", {".#.", "#..", "..."}, {1, 1}, {3, 3}, std::nullopt, 0},
      {"start equal to goal", freeRows(2, 2), {1, 2}, {1, 2}, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto grid = blockGrid(c.grid);

    stored_.clear();
    const auto plain = SearchPathUtils::getAiAPath(grid, c.from.row, c.from.col, c.to.row, c.to.col);
    ASSERT_EQ(plain.has_value(), c.want.has_value());
    if (c.want) {
      EXPECT_EQ(plain->path, *c.want);
      EXPECT_DOUBLE_EQ(plain->cost, c.cost);
      ASSERT_EQ(stored_.size(), 1u);
      EXPECT_EQ(stored_[0], *c.want);
    } else {
      EXPECT_TRUE(stored_.empty());
    }

    stored_.clear();
    // With the last argument true the same path comes back start first and nothing is stored. The
    // cost does not change.
    const auto adjusted = SearchPathUtils::getAiAPath(grid, c.from.row, c.from.col, c.to.row, c.to.col, true);
    ASSERT_EQ(adjusted.has_value(), c.want.has_value());
    if (c.want) {
      EXPECT_EQ(adjusted->path, Path(c.want->rbegin(), c.want->rend()));
      EXPECT_DOUBLE_EQ(adjusted->cost, c.cost);
    }
    EXPECT_TRUE(stored_.empty());
  }
}

// want is empty both when the target cannot be approached and when the start is already close
// enough.
struct ApproachCase {
  const char* name;
  std::vector<std::string> grid;
  PathCell from, to;
  std::optional<Path> want;  // stopping cell first, start last
};

// The search ends at the first expanded cell within two rows and two columns of the target, so a
// target in column 8 is approached up to column 6. In the open grid down is entered after right
// and wins ties, so the walk follows column 1 to row 8 and then turns right, stopping at (8,6).
TEST_F(PathSearchTest, GetAiAPath2StopsNearTheTarget) {
  const std::vector<ApproachCase> cases = {
      {"straight approach", freeRows(10, 10), {1, 1}, {1, 8}, rowRun(1, 6, 1)},
      {"down first, the later entry wins ties", freeRows(10, 10), {1, 1}, {8, 8},
       rowRun(8, 6, 2) + colRun(1, 8, 1)},
      {"terrain costs are ignored", {"19999999"}, {1, 1}, {1, 8}, rowRun(1, 6, 1)},
      {"a blocked target is still approached", {".......#"}, {1, 1}, {1, 8}, rowRun(1, 6, 1)},
      // Equal f everywhere past the wall: the latest entry wins, which turns
      // the walk back up as soon as the wall is passed.
      {"round a wall", {"...#....", "...#....", "........"}, {1, 1}, {1, 8},
       rowRun(1, 6, 5) + colRun(5, 2, 3) + rowRun(3, 4, 1) + colRun(1, 2, 1)},
      {"start already close", freeRows(10, 10), {1, 1}, {3, 3}, std::nullopt},
      {"wall splits the grid", {"..#.....", "..#.....", "..#....."}, {1, 1}, {1, 8}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stored_.clear();
    const auto grid = blockGrid(c.grid);
    EXPECT_EQ(SearchPathUtils::getAiAPath2(grid, c.from.row, c.from.col, c.to.row, c.to.col), c.want);
    // This search stores nothing even when it finds a path, unlike getAPath and the plain
    // getAiAPath.
    EXPECT_TRUE(stored_.empty());
  }
}

// A one-row corridor settles one cell per expansion, so reaching a target
// n cells away takes exactly n - 2 expansions.
TEST_F(PathSearchTest, GetAiAPath2ExpansionLimitDependsOnThePlatform) {
  struct LimitCase {
    const char* platform;
    int length;
    bool found;
  };
  // The lengths are the last that succeeds and the first that fails. Length 203 needs 201
  // expansions, the most android allows, and 204 needs 202; elsewhere the most is 1001, reached at
  // length 1003. The ios and windows rows hold those platforms to the linux limit.
  const std::vector<LimitCase> cases = {
      {"android", 203, true},  {"android", 204, false}, {"linux", 204, true},
      {"linux", 1003, true},   {"linux", 1004, false},  {"ios", 1003, true},
      {"windows", 1004, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.platform) + " " + std::to_string(c.length));
    engine::setPlatformName(c.platform);
    const auto corridor = blockGrid({std::string(c.length, '.')});
    const auto got = SearchPathUtils::getAiAPath2(corridor, 1, 1, 1, c.length);
    ASSERT_EQ(got.has_value(), c.found);
    if (got) {
      EXPECT_EQ(*got, rowRun(1, c.length - 2, 1));
    }
  }
}

// The successful first search shows that the sink works, so a count still at 1 after the others
// means something. The last search does find a path and still must not store it.
TEST_F(PathSearchTest, AFailedSearchLeavesTheStoredPathAlone) {
  const auto open = reachGrid(freeRows(3, 3));
  const auto walled = reachGrid({".#.", ".#.", ".#."});
  ASSERT_TRUE(SearchPathUtils::getAPath(open, 1, 1, 1, 3));
  ASSERT_FALSE(SearchPathUtils::getAPath(walled, 1, 1, 1, 3));
  ASSERT_FALSE(SearchPathUtils::getAiAPath(blockGrid({".#."}), 1, 1, 1, 3));
  ASSERT_TRUE(SearchPathUtils::getAiAPath2(blockGrid(freeRows(1, 8)), 1, 1, 1, 8));
  EXPECT_EQ(stored_.size(), 1u);  // only the first search stored its path
}

}  // namespace
