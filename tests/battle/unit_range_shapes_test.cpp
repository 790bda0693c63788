// Range shapes: every shape as cells in its fixed order, clipped to the map,
// the centre once and last, directed shapes led away from their source.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/AttackRangeUtils.h"
#include "battle/MapUtils.h"
#include "core/Assert.h"
#include "rules/BattleTables.h"
#include "rules/DataFile.h"
#include "rules/RuleData.h"
#include "unit_support.h"

namespace {

using battle::Cell;
using Cells = std::vector<Cell>;
namespace ARU = battle::AttackRangeUtils;

class RangeShapeTest : public ::testing::Test {
 protected:
  // The range tables are read from the data directory, so it must be set before loading; the map
  // supplies the bounds that shapes are clipped to.
  void SetUp() override {
    rules::resetRuleData();
    rules::setDataDir(unit_test::dataDir());
    rules::loadBattleTables();
    // 10 rows, 12 columns.
    battle::MapUtils::initLevel(unit_test::textMap(std::vector<std::string>(10, std::string(12, '.'))), "shapes.tmx");
  }
  // Rules, map and data directory are global state, so they are put back for whatever test runs
  // next.
  void TearDown() override {
    battle::MapUtils::reset();
    rules::resetRuleData();
    rules::setDataDir("");
  }
};

// Cells are row, then column, counted from 1. The source matters to directed shapes only, so the
// other cases repeat the centre there; the name only labels a failure.
struct ShapeCase {
  const char* name;
  const char* rangeId;
  Cell centre;
  Cell source;
  Cells expected;
};

TEST_F(RangeShapeTest, ShapesGiveTheirCellsInOrderWithTheCentreLast) {
  // Directed shapes step by the sign of centre minus source, whatever the distance: from (8, 5) to
  // (5, 5) the step is one row up, giving (4, 5). Three-line shapes add side cells after each
  // step, column +1 and -1 when the row changes, then row +1 and -1 when the column changes. On
  // the diagonal both apply, so (7, 6) lies below (6, 6) and again left of (7, 7).
  const std::vector<ShapeCase> cases = {
      {"self", "RANGE_SELF", {5, 5}, {5, 5}, {{5, 5}}},
      {"none is the centre alone", "RANGE_NONE", {5, 5}, {5, 5}, {{5, 5}}},
      {"line 1 in the bottom-left corner", "RANGE_LINE_4", {10, 1}, {10, 1}, {{9, 1}, {10, 2}, {10, 1}}},
      {"line 2 in the middle", "RANGE_LINE_8", {5, 5}, {5, 5},
       {{3, 5}, {4, 5}, {6, 5}, {7, 5}, {5, 3}, {5, 4}, {5, 6}, {5, 7}, {5, 5}}},
      {"interval line 1 to 2", "RANGE_INTERVAL_LINE_4", {5, 5}, {5, 5}, {{3, 5}, {7, 5}, {5, 3}, {5, 7}, {5, 5}}},
      {"rect 1 in the top-left corner", "RANGE_RECT_8", {1, 1}, {1, 1}, {{1, 2}, {2, 1}, {2, 2}, {1, 1}}},
      {"rect 1 in the middle", "RANGE_RECT_8", {5, 5}, {5, 5},
       {{4, 4}, {4, 5}, {4, 6}, {5, 4}, {5, 6}, {6, 4}, {6, 5}, {6, 6}, {5, 5}}},
      {"circle 2 on the right edge", "RANGE_CIRCLE_12", {5, 12}, {5, 12},
       {{3, 12}, {4, 11}, {4, 12}, {5, 10}, {5, 11}, {6, 11}, {6, 12}, {7, 12}, {5, 12}}},
      {"interval circle 1 to 2", "RANGE_INTERVAL_CIRCLE_8", {5, 5}, {5, 5},
       {{3, 5}, {4, 4}, {4, 6}, {5, 3}, {5, 7}, {6, 4}, {6, 6}, {7, 5}, {5, 5}}},
      {"single line away from a source on the left", "RANGE_SINGLE_LINE_3", {5, 5}, {5, 4}, {{5, 6}, {5, 7}, {5, 5}}},
      {"single line from its own cell runs down", "RANGE_SINGLE_LINE_3", {5, 5}, {5, 5}, {{6, 5}, {7, 5}, {5, 5}}},
      {"single line upwards", "RANGE_SINGLE_LINE_2", {5, 5}, {8, 5}, {{4, 5}, {5, 5}}},
      {"single line off the bottom edge", "RANGE_SINGLE_LINE_3", {10, 5}, {9, 5}, {{10, 5}}},
      {"three line downwards", "RANGE_THREE_LINE_3", {5, 5}, {4, 5},
       {{6, 5}, {6, 6}, {6, 4}, {7, 5}, {7, 6}, {7, 4}, {5, 5}}},
      {"three line to the left on the left edge", "RANGE_THREE_LINE_3", {5, 2}, {5, 3},
       {{5, 1}, {6, 1}, {4, 1}, {5, 2}}},
      // A diagonal source: the cells beside two consecutive steps come once for each.
      {"three line on a diagonal", "RANGE_THREE_LINE_3", {5, 5}, {4, 4},
       {{6, 6}, {6, 7}, {6, 5}, {7, 6}, {5, 6}, {7, 7}, {7, 8}, {7, 6}, {8, 7}, {6, 7}, {5, 5}}},
  };
  for (const ShapeCase& c : cases) {
    // Comparing whole vectors makes order and repeated cells count, not just membership.
    EXPECT_EQ(ARU::getAttackRange(c.rangeId, c.centre.row, c.centre.col, c.source.row, c.source.col), c.expected)
        << c.name;
  }
}

TEST_F(RangeShapeTest, WholeMapAndSizesAwayFromTheEdges) {
  Cells all = ARU::getAttackRange("RANGE_ALL", 4, 7, 4, 7);
  // 10 rows of 12 cells. The centre is left out of the row-by-row walk and appended, so the total
  // stays 120.
  ASSERT_EQ(all.size(), 120u);
  EXPECT_EQ(all.front(), (Cell{1, 1}));
  EXPECT_EQ(all[1], (Cell{1, 2}));
  EXPECT_EQ(all.back(), (Cell{4, 7}));
  EXPECT_EQ(std::count(all.begin(), all.end(), Cell{4, 7}), 1);

  // 2n(n + 1) + 1 cells for a diamond of radius n, 4n + 1 for a cross.
  EXPECT_EQ(ARU::getAttackRange("RANGE_CIRCLE_24", 5, 6, 5, 6).size(), 25u);
  EXPECT_EQ(ARU::getAttackRange("RANGE_CIRCLE_40", 5, 6, 5, 6).size(), 41u);
  // With the source on the centre the line runs down, from row 1 to row 5, the centre included.
  EXPECT_EQ(ARU::getAttackRange("RANGE_SINGLE_LINE_5", 1, 6, 1, 6).size(), 5u);
}

TEST_F(RangeShapeTest, AnUnknownRangeIdStops) {
  // An unknown id throws instead of returning an empty list, so a misspelt id cannot pass for a
  // shape without cells.
  EXPECT_THROW(ARU::getAttackRange("RANGE_NO_SUCH", 5, 5, 5, 5), core::AssertionError);
}

}  // namespace
