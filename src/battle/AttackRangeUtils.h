#pragma once
// Range ids ("RANGE_RECT_8") turned into the cells they cover around a centre
// cell: attack ranges, splash areas, strategy ranges and areas, special-attack
// ranges and the rings around a unit are all built here.
//
// A range is a list of cells on the loaded map (1 <= row <= rows,
// 1 <= col <= cols) in the shape's fixed order, with the centre last and
// only there. The directed shapes (singleLine, threeLine) run from the source
// cell through the centre and beyond; a centre equal to its source points
// them downwards.
//
//   auto cells = AttackRangeUtils::getAttackRange("RANGE_RECT_8", 5, 5, 5, 5);
//   // the eight neighbours, then (5, 5)
#include <string_view>
#include <vector>

#include "battle/MapUtils.h"

namespace battle::AttackRangeUtils {

using Cells = std::vector<Cell>;

// The range of the table row `rangeId` around (row, col), the action coming
// from (srcRow, srcCol). An id without a row stops with an assertion naming
// it (only the built-in tables name range ids). The row "none" has no shape:
// its range is the centre alone.
Cells getAttackRange(std::string_view rangeId, int row, int col, int srcRow, int srcCol);

// The shapes by name: the cells without the centre. a and b are the row's
// first and second number.
Cells self(int row, int col, int srcRow, int srcCol, int a = 0, int b = 0);
// Every cell of the map, row by row from the top, each row from the left.
Cells all(int row, int col, int srcRow, int srcCol, int a = 0, int b = 0);
// A cross with arms of `a` cells: the centre's column from the top, then its row from the left.
Cells line(int row, int col, int srcRow, int srcCol, int a, int b = 0);
// The cross of arms `b` without the cross of arms `a`.
Cells intervalLine(int row, int col, int srcRow, int srcCol, int a, int b);
// The square of side 2a + 1, row by row.
Cells rect(int row, int col, int srcRow, int srcCol, int a, int b = 0);
// The square walk of rect kept to cells within Manhattan distance `a`.
Cells circle(int row, int col, int srcRow, int srcCol, int a, int b = 0);
// The diamond of radius `b` without the diamond of radius `a`.
Cells intervalCircle(int row, int col, int srcRow, int srcCol, int a, int b);
// The a - 1 cells behind the centre, away from the source.
Cells singleLine(int row, int col, int srcRow, int srcCol, int a, int b = 0);
// singleLine with the cells beside each step.
Cells threeLine(int row, int col, int srcRow, int srcCol, int a, int b = 0);

}  // namespace battle::AttackRangeUtils
