#pragma once
// The movement range of a unit: the cells it can reach in one action, with
// terrain costs, zones of control around opponents and the movement bonuses of
// talents, statuses and horses, plus the 0/1 grid of the same cells that the
// player's path search walks on.
//
// The order of the cells is part of the answer: the AI's choices depend on
// it. The own cell comes first; the others come in the order a depth-first
// walk first enters them, trying the neighbours up, left, down, right, and
// walking again from a cell whenever it is reached with more movement left
// than it had.
#include <vector>

#include "battle/MapUnit.h"
#include "battle/UnitRegistry.h"
#include "core/AStar.h"

namespace battle {

struct MoveRange {
  // The cells in the order they first entered the range, the own cell first.
  core::Path path;
  // [row][col]: 0 for a cell of the range, 1 for every other cell.
  core::ReachGrid reach;
};

namespace PathUtils {

// The movement budget of the start cell: movement + 1 and the bonuses, at
// least 1 so that the unit always holds its own cell.
int getMoveBudget(const MapUnit& general);

// The range on the loaded map. The three lists name the units that may stand
// in the way; only the opponents among them count (the enemies for a player
// or friend unit; the friends, then the players, for an enemy unit), and only
// those shown. Entries that are placeholders are skipped.
MoveRange makePath(const MapUnit& general, const MapUtils::UnitList& playerList,
                   const MapUtils::UnitList& friendList, const MapUtils::UnitList& enemyList);
// The same with the shown, living units of each side.
MoveRange makePath(const MapUnit& general);

// The range of a unit that cannot move: its own cell, with a grid that blocks
// every other cell.
MoveRange makeStandStillRange(const MapUnit& general);

}  // namespace PathUtils
}  // namespace battle
