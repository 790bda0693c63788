#include "core/SearchPathUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/Platform.h"

namespace core::SearchPathUtils {
namespace {

MovePathSink& movePathSink() {
  static MovePathSink sink;
  return sink;
}

void storeMovePath(const Path& path) {
  if (movePathSink()) movePathSink()(path);
}

// The approach search. Its open list is an ordered list that may hold a cell
// more than once: the entry with the lowest f is taken, and among equal f the
// one nearest the end of the list. A better entry for a cell takes the place
// of the first worse entry of that cell; every other entry is appended. An
// entry's place in the list is therefore its sequence number, and a heap
// ordered by (f, latest sequence number first) takes exactly the entry a scan
// of the list would. The entries of each cell are kept in list order so that
// "the first worse entry" is found without a scan of the whole list.
class ApproachSearch {
 public:
  bool run(const BlockGrid& map, PathCell from, PathCell to, int maxExpansions, Path& out) {
    begin(map.rows(), map.cols());
    const int rows = map.rows();
    const int cols = map.cols();
    const int tx = to.col;
    const int ty = to.row;

    append(map, from.col, from.row, 0, std::abs(from.col - tx) + std::abs(from.row - ty), 1);

    int expansions = 0;
    while (openCount_ > 0) {
      if (expansions > maxExpansions) return false;
      ++expansions;

      const int current = popBest();
      const Entry cur = entries_[current];
      closed_.push_back({cur.x, cur.y, cur.g, cur.parent});
      const int currentIndex = static_cast<int>(closed_.size());  // closed list counts from 1
      cell(index(map, cur.x, cur.y)).closed = true;

      static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};  // right, left, down, up
      for (const auto& step : kSteps) {
        const int x = cur.x + step[0];
        const int y = cur.y + step[1];
        if (x < 1 || x > cols || y < 1 || y > rows) continue;
        const int at = index(map, x, y);
        if (cell(at).closed || map[at].isBlock) continue;
        const int g = cur.g + 1;
        const int h = std::abs(x - tx) + std::abs(y - ty);
        if (!improve(at, g, h, currentIndex)) append(map, x, y, g, h, currentIndex);
      }

      remove(current);

      if (std::abs(cur.x - tx) <= 2 && std::abs(cur.y - ty) <= 2) {
        out.clear();
        for (int i = currentIndex;; i = closed_[i - 1].parent) {
          out.push_back({closed_[i - 1].y, closed_[i - 1].x});
          if (i == 1) break;
        }
        return true;
      }
    }
    return false;
  }

 private:
  struct Entry {
    int x, y;  // column, row
    int g, h, f;
    int parent;  // index into the closed list, from 1
    std::uint32_t seq;
    std::uint32_t version;
    bool open;
    int prev, next;  // the other open entries of the same cell, in list order
  };
  struct ClosedEntry {
    int x, y, g, parent;
  };
  struct HeapItem {
    int f;
    std::uint32_t seq;
    std::uint32_t version;
    int entry;
  };
  struct CellState {
    std::uint32_t stamp;
    bool closed;
    int head, tail;  // open entries of the cell
  };
  // Heap order: the lowest f first, then the latest place in the list.
  struct Worse {
    bool operator()(const HeapItem& a, const HeapItem& b) const {
      if (a.f != b.f) return a.f > b.f;
      return a.seq < b.seq;
    }
  };

  static int index(const BlockGrid& map, int x, int y) { return map.indexOf(y, x); }

  void begin(int rows, int cols) {
    cols_ = cols;
    const auto cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    entries_.clear();
    closed_.clear();
    heap_.clear();
    openCount_ = 0;
    nextSeq_ = 0;
    if (cells_.size() < cells) cells_.resize(cells, CellState{0, false, -1, -1});
    if (++stamp_ == 0) {
      for (auto& c : cells_) c.stamp = 0;
      stamp_ = 1;
    }
  }

  CellState& cell(int at) {
    CellState& c = cells_[at];
    if (c.stamp != stamp_) c = CellState{stamp_, false, -1, -1};
    return c;
  }

  void push(int entry) {
    const Entry& e = entries_[entry];
    heap_.push_back({e.f, e.seq, e.version, entry});
    std::push_heap(heap_.begin(), heap_.end(), Worse{});
  }

  void append(const BlockGrid& map, int x, int y, int g, int h, int parent) {
    const int id = static_cast<int>(entries_.size());
    CellState& c = cell(index(map, x, y));
    entries_.push_back({x, y, g, h, g + h, parent, nextSeq_++, 0, true, c.tail, -1});
    if (c.tail >= 0) entries_[c.tail].next = id; else c.head = id;
    c.tail = id;
    ++openCount_;
    push(id);
  }

  // The first open entry of the cell, in list order, whose g is greater takes
  // the new values in its place. False when the cell has no such entry.
  bool improve(int at, int g, int h, int parent) {
    for (int id = cell(at).head; id >= 0; id = entries_[id].next) {
      Entry& e = entries_[id];
      if (e.g > g) {
        e.g = g;
        e.h = h;
        e.f = g + h;
        e.parent = parent;
        ++e.version;
        push(id);
        return true;
      }
    }
    return false;
  }

  int popBest() {
    for (;;) {
      const HeapItem top = heap_.front();
      const Entry& e = entries_[top.entry];
      if (e.open && e.version == top.version) return top.entry;
      std::pop_heap(heap_.begin(), heap_.end(), Worse{});
      heap_.pop_back();
    }
  }

  void remove(int id) {
    Entry& e = entries_[id];
    CellState& c = cell((e.y - 1) * cols_ + (e.x - 1));
    if (e.prev >= 0) entries_[e.prev].next = e.next; else c.head = e.next;
    if (e.next >= 0) entries_[e.next].prev = e.prev; else c.tail = e.prev;
    e.open = false;
    --openCount_;
  }

  std::vector<Entry> entries_;
  std::vector<ClosedEntry> closed_;
  std::vector<HeapItem> heap_;
  std::vector<CellState> cells_;
  std::uint32_t stamp_ = 0;
  std::uint32_t nextSeq_ = 0;
  int openCount_ = 0;
  int cols_ = 0;
};

ApproachSearch& approachSearch() {
  static ApproachSearch search;
  return search;
}

}  // namespace

MovePathSink setMovePathSink(MovePathSink sink) { return std::exchange(movePathSink(), std::move(sink)); }

std::optional<Path> getAPath(const ReachGrid& map, int fromRow, int fromCol, int toRow, int toCol) {
  AStar& search = AStar::instance();
  search.init(map, {fromRow, fromCol}, {toRow, toCol}, true);
  auto found = search.searchPath();
  if (!found || found->path.size() <= 1) return std::nullopt;
  Path path = std::move(found->path);
  std::reverse(path.begin(), path.end());
  storeMovePath(path);
  return path;
}

std::optional<SearchResult> getAiAPath(const BlockGrid& map, int fromRow, int fromCol, int toRow, int toCol,
                                       bool needAdjustPath) {
  AiAStar& search = AiAStar::instance();
  search.init(map, {fromRow, fromCol}, {toRow, toCol});
  auto found = search.searchPath();
  if (!found || found->path.size() <= 1) return std::nullopt;
  if (needAdjustPath) {
    std::reverse(found->path.begin(), found->path.end());
  } else {
    storeMovePath(found->path);
  }
  return found;
}

std::optional<Path> getAiAPath2(const BlockGrid& map, int fromRow, int fromCol, int toRow, int toCol) {
  if (!map.contains(fromRow, fromCol)) return std::nullopt;
  const int maxExpansions = engine::platformName() == "android" ? 200 : 1000;
  ApproachSearch& search = approachSearch();
  Path path;
  if (!search.run(map, {fromRow, fromCol}, {toRow, toCol}, maxExpansions, path) || path.size() <= 1) {
    return std::nullopt;
  }
  return path;
}

}  // namespace core::SearchPathUtils
