/*
 * Works in two steps: init stores the grid's address and both cells, then searchPath checks them
 * and hands the grid to the engine as callbacks on cell indexes.
 */
#include "core/AiAStar.h"

namespace core {

AiAStar& AiAStar::instance() {
  static AiAStar search;
  return search;
}

void AiAStar::init(const BlockGrid& map, PathCell startPoint, PathCell endPoint) {
  map_ = &map;
  start_ = startPoint;
  end_ = endPoint;
}

std::optional<SearchResult> AiAStar::searchPath() {
  // The bounds tests come first because the goal cell is read by row and column just below.
  if (map_ == nullptr || !map_->contains(start_) || !map_->contains(end_)) return std::nullopt;
  const BlockGrid& map = *map_;
  if (map.at(end_.row, end_.col).isBlock) return std::nullopt;
  SearchResult result;
  const bool found = engine_.run(
      map.rows(), map.cols(), start_, end_, true, [&map](int index) { return map[index].isNonBlock; },
      [&map](int index, bool) { return 10 * map[index].cost; }, result);
  if (!found) return std::nullopt;
  return result;
}

}  // namespace core
