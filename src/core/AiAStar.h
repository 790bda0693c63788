#pragma once
// The battle AI's A* search over a grid of cell records with terrain costs:
// how far a unit gets towards a goal, and the path a story command walks.
#include <optional>

#include "core/AStar.h"

namespace core {

// One cell of a blocking grid: whether it can be entered and what stepping
// onto it costs (the unit's terrain cost; a cell held by a unit costs the
// maximum movement cost and blocks).
struct BlockCell {
  bool isBlock = false;
  bool isNonBlock = true;  // always the opposite of isBlock
  double cost = 1;
};
using BlockGrid = Grid<BlockCell>;

// Four directions (down, right, left, up); stepping onto a cell costs
// 10 x its cost; h = 10 x Manhattan distance. A step may go onto a cell whose
// isNonBlock is true, or onto the goal. The grid handed to init must outlive
// the search.
class AiAStar {
 public:
  // The process-wide search object; one search runs at a time.
  static AiAStar& instance();

  void init(const BlockGrid& map, PathCell startPoint, PathCell endPoint);
  void init(BlockGrid&&, PathCell, PathCell) = delete;

  // The path from the goal back to the start, both included, and its cost
  // (the goal node's f); nothing when the goal's isBlock is true, when a point
  // lies outside the grid or when no path exists.
  std::optional<SearchResult> searchPath();

 private:
  const BlockGrid* map_ = nullptr;
  PathCell start_{}, end_{};
  detail::AStarEngine engine_;
};

}  // namespace core
