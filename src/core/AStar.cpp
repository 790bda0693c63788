/*
 * Supplies the bookkeeping around the A* loop, which is a template in the header, and the AStar
 * front end. begin prepares the reused buffers, the loop pushes and pops nodes through a heap, and
 * buildPath follows the parent links once the goal is taken.
 */
#include "core/AStar.h"

#include <algorithm>

#include "engine/Log.h"

namespace core {
namespace detail {

namespace {
// Heap order: the smallest f first, then the earliest place in the open list.
struct LaterInOpenList {
  // The standard heap keeps the greatest item in front, so the comparison is reversed: of two
  // items with f 40, seq 3 is taken before seq 7.
  template <typename Item>
  bool operator()(const Item& a, const Item& b) const {
    if (a.f != b.f) return a.f > b.f;
    return a.seq > b.seq;
  }
};
}  // namespace

void AStarEngine::begin(int rows, int cols) {
  cols_ = cols;
  nodes_.clear();
  heap_.clear();
  nextSeq_ = 0;
  const auto count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  // cells_ only grows. Raising stamp_ makes the marks of earlier searches stale without clearing
  // them, and cell() resets each one on first touch.
  if (cells_.size() < count) cells_.resize(count, CellState{0, kNone, -1, 0});
  if (++stamp_ == 0) {  // the stamp wrapped: forget every old mark
    for (auto& c : cells_) c.stamp = 0;
    stamp_ = 1;
  }
}

AStarEngine::CellState& AStarEngine::cell(int index) {
  CellState& c = cells_[index];
  if (c.stamp != stamp_) c = CellState{stamp_, kNone, -1, 0};
  return c;
}

void AStarEngine::pushOpen(int node, std::uint32_t seq) {
  heap_.push_back({nodes_[node].f, seq, node});
  std::push_heap(heap_.begin(), heap_.end(), LaterInOpenList{});
}

int AStarEngine::popOpen() {
  while (!heap_.empty()) {
    std::pop_heap(heap_.begin(), heap_.end(), LaterInOpenList{});
    const OpenItem item = heap_.back();
    heap_.pop_back();
    const Node& n = nodes_[item.node];
    const CellState& c = cell((n.row - 1) * cols_ + (n.col - 1));
    // Items left behind by an improvement or by taking the node out are stale.
    if (c.list == kOpen && c.node == item.node) return item.node;
  }
  return -1;
}

void AStarEngine::buildPath(int goalNode, SearchResult& out) const {
  out.path.clear();
  // h is 0 at the goal, so f is the sum of the step costs: three straight steps of an AStar search
  // give 30.
  out.cost = nodes_[goalNode].f;
  for (int n = goalNode; n >= 0; n = nodes_[n].parent) out.path.push_back({nodes_[n].row, nodes_[n].col});
}

}  // namespace detail

AStar& AStar::instance() {
  static AStar search;
  return search;
}

void AStar::init(const ReachGrid& map, PathCell startPoint, PathCell endPoint, bool four_dir) {
  map_ = &map;
  start_ = startPoint;
  end_ = endPoint;
  fourDir_ = four_dir;
}

std::optional<SearchResult> AStar::searchPath() {
  if (map_ == nullptr || !map_->contains(start_) || !map_->contains(end_)) return std::nullopt;
  const ReachGrid& map = *map_;
  // The engine enters the goal without asking canEnter, so this is the one test of its value: 1 is
  // refused, while a goal holding 2 can still be reached.
  if (map.at(end_.row, end_.col) == 1) return std::nullopt;
  SearchResult result;
  const bool found = engine_.run(
      map.rows(), map.cols(), start_, end_, fourDir_, [&map](int index) { return map[index] == 0; },
      [](int, bool diagonal) { return diagonal ? 10 * 1.4 : 10.0; }, result);
  if (!found) {
    engine::logInfo("????");
    return std::nullopt;
  }
  return result;
}

}  // namespace core
