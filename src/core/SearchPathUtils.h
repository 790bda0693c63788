#pragma once
// The three grid path searches that units walk along: the player's move
// (getAPath), the AI's weighted search towards a goal (getAiAPath) and the
// AI's approach towards a distant target (getAiAPath2).
//
// Paths are lists of cells {row, col}, rows and columns from 1, row 1 at the
// top. getAPath and getAiAPath without path adjustment also hand their path
// to the move-path store (the world state's movePath); a failed search leaves
// the store as it was.
#include <functional>
#include <optional>

#include "core/AStar.h"
#include "core/AiAStar.h"

namespace core::SearchPathUtils {

// Receives every stored path. The world state installs it at start-up; with
// none installed, stored paths go nowhere.
using MovePathSink = std::function<void(const Path&)>;
// Installs the sink and returns the previous one.
MovePathSink setMovePathSink(MovePathSink sink);

// AStar in four directions over the 0/1 grid. Nothing when there is no path
// or the path is one cell (start equal to goal); otherwise the path start
// first and goal last, which is also stored.
std::optional<Path> getAPath(const ReachGrid& map, int fromRow, int fromCol, int toRow, int toCol);

// AiAStar over the blocking grid. Nothing when there is no path or the path is
// one cell. With needAdjustPath the path comes start first and nothing is
// stored; without it the path comes goal first, and that goal-first path is
// stored. The cost is the goal node's f either way.
std::optional<SearchResult> getAiAPath(const BlockGrid& map, int fromRow, int fromCol, int toRow, int toCol,
                                       bool needAdjustPath = false);

// Best-first search with unit steps (terrain costs ignored, only isBlock
// counts) that stops at the first cell it settles within 2 rows and 2 columns
// of the target. The path runs from that cell back to the start, which comes
// last. Nothing when the start is already that close (a one-cell path), when
// no path exists, or after more than 200 expansions on "android" and more than
// 1000 elsewhere. Stores nothing.
std::optional<Path> getAiAPath2(const BlockGrid& map, int fromRow, int fromCol, int toRow, int toCol);

}  // namespace core::SearchPathUtils
