#pragma once
// The guards of the battle scripts: the conditions an event block tests
// against the battle map, the world state and the script variables.
//
//   RoundsTest(n, op)            the current round compared with n
//   SideTest(phase)              the current phase is "我军阶段" / "友军阶段" / "敌军阶段"
//   EnterTileTest(sides, c, r)   a visible living unit of the sides on the cell
//   EnterRangeTest(sides, c1, r1, c2, r2)   ... inside the rectangle
//   GeneralMeetTest(uid, sides | uid, useAttackRange)
//                                a neighbour of the living unit (its attack
//                                range's targets, or the 3 x 3 cells around it,
//                                itself included) is of the sides / has the uid
//   GeneralPropTest(uid, "HPCur", n, op)    the unit's HP, fallen or not
//   GeneralCountsTest(sides, n, op, "整个战场" | "指定区域", c1, r1, c2, r2)
//   VarTest({trueConditions, falseConditions})
//   Else                         the VarTest heading the previous sibling list fails now
//   BattleWinTest                no visible living enemy left
//   BattleLoseTest               the player unit with script index 0 has fallen or is missing
//   CareerismTest(n, op), MoneyTest(n, op)
//
// Operators are "=", "<" and ">="; any other stops the check with the
// assertion "undo .. <op>". Cells are column first.
#include <functional>

#include "core/Value.h"
#include "storybattle/PlotWalker.h"

namespace storybattle {

// Compares by the operator; throws core::AssertionError("undo .. " + op) for
// an operator it does not know.
bool checkTwo(double left, double right, const std::string& op);

// The side names of a sides argument: a list of names, or one name.
std::vector<std::string> sidesOf(const core::Value& arg);

// Fills the thirteen guards into a table. Else reads the walker the table
// serves (`walker` gives it; it may give null while none exists).
void installStoryGuards(PlotTable& table, std::function<PlotWalkerPtr()> walker);

}  // namespace storybattle
