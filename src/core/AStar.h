#pragma once
// Grid cells, grids and the A* search over a grid of 0 (free) and other
// values (blocked) that walks a unit when the player moves it.
//
// Rows and columns count from 1, row 1 at the top. A search keeps its buffers
// between calls, so the many searches of one AI phase allocate almost nothing.
#include <cstdint>
#include <optional>
#include <vector>

namespace core {

struct PathCell {
  int row = 0;
  int col = 0;
  friend bool operator==(const PathCell&, const PathCell&) = default;
};
using Path = std::vector<PathCell>;

// A rectangular grid addressed as (row, col) from (1, 1) to (rows, cols).
template <typename T>
class Grid {
 public:
  Grid() = default;
  Grid(int rows, int cols, const T& fill = T{}) { assign(rows, cols, fill); }

  // Resizes and fills, keeping the storage already held.
  void assign(int rows, int cols, const T& fill = T{}) {
    rows_ = rows > 0 ? rows : 0;
    cols_ = cols > 0 ? cols : 0;
    cells_.assign(static_cast<std::size_t>(rows_) * cols_, fill);
  }

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  bool contains(int row, int col) const { return row >= 1 && row <= rows_ && col >= 1 && col <= cols_; }
  bool contains(PathCell c) const { return contains(c.row, c.col); }

  // Position of a cell in row-major order; the cell must lie inside the grid.
  int indexOf(int row, int col) const { return (row - 1) * cols_ + (col - 1); }

  const T& at(int row, int col) const { return cells_[indexOf(row, col)]; }
  T& at(int row, int col) { return cells_[indexOf(row, col)]; }
  const T& operator[](int index) const { return cells_[index]; }

 private:
  int rows_ = 0;
  int cols_ = 0;
  std::vector<T> cells_;
};

// The grid of the player's move: 0 for a free cell, any other value blocked.
using ReachGrid = Grid<int>;

// A found path, goal first and start last, with the goal node's f.
struct SearchResult {
  Path path;
  double cost = 0;
};

namespace detail {

// The A* loop shared by AStar and AiAStar. The open list is ordered: the node
// with the smallest f is taken, and among equal f the one standing first in
// the list. Appending puts a node last, an improvement takes the old node's
// place, and taking a node out keeps the others in order, so a node's place
// in the list is the sequence number it got when it was appended. Ordering a
// heap by (f, sequence number) therefore picks exactly the node the list
// would, without scanning it.
class AStarEngine {
 public:
  // `canEnter(index)` tells whether a step may go onto the cell with that
  // row-major index (the goal cell is entered whatever it says);
  // `stepCost(index, diagonal)` is the g that step adds. Start and goal lie
  // inside the grid.
  template <typename CanEnter, typename StepCost>
  bool run(int rows, int cols, PathCell start, PathCell goal, bool fourDir, CanEnter canEnter,
           StepCost stepCost, SearchResult& out);

 private:
  enum : std::uint8_t { kNone = 0, kOpen = 1, kClosed = 2 };
  struct Node {
    int row, col;
    int parent;  // index into nodes_, -1 for the start node
    double g, h, f;
  };
  struct OpenItem {
    double f;
    std::uint32_t seq;
    int node;
  };
  struct CellState {
    std::uint32_t stamp;  // search that last touched the cell
    std::uint8_t list;    // kNone, kOpen or kClosed
    int node;             // the node of the cell in its list
    std::uint32_t seq;    // place in the open list while open
  };

  void begin(int rows, int cols);
  CellState& cell(int index);
  void pushOpen(int node, std::uint32_t seq);
  int popOpen();
  void buildPath(int goalNode, SearchResult& out) const;

  std::vector<Node> nodes_;
  std::vector<OpenItem> heap_;
  std::vector<CellState> cells_;
  std::uint32_t stamp_ = 0;
  std::uint32_t nextSeq_ = 0;
  int cols_ = 0;
};

}  // namespace detail

// The A* search over a ReachGrid: four directions by default (down, right,
// left, up), step cost 10 and h = 10 x Manhattan distance; an eight-direction
// mode (diagonal step 14) exists as well. The grid handed to init must
// outlive the search.
class AStar {
 public:
  // The process-wide search object; one search runs at a time.
  static AStar& instance();

  void init(const ReachGrid& map, PathCell startPoint, PathCell endPoint, bool four_dir = true);
  void init(ReachGrid&&, PathCell, PathCell, bool = true) = delete;

  // The path from the goal back to the start, both included, and its cost;
  // nothing when the goal's value is 1, when a point lies outside the grid or
  // when no path exists (logged as "????").
  std::optional<SearchResult> searchPath();

 private:
  const ReachGrid* map_ = nullptr;
  PathCell start_{}, end_{};
  bool fourDir_ = true;
  detail::AStarEngine engine_;
};

// ---------------------------------------------------------------------------

namespace detail {

template <typename CanEnter, typename StepCost>
bool AStarEngine::run(int rows, int cols, PathCell start, PathCell goal, bool fourDir,
                      CanEnter canEnter, StepCost stepCost, SearchResult& out) {
  static constexpr int kFour[4][2] = {{1, 0}, {0, 1}, {0, -1}, {-1, 0}};
  static constexpr int kEight[8][2] = {{1, 1}, {1, 0}, {1, -1}, {0, 1}, {0, -1}, {-1, 1}, {-1, 0}, {-1, -1}};
  const int(*dirs)[2] = fourDir ? kFour : kEight;
  const int dirCount = fourDir ? 4 : 8;

  begin(rows, cols);
  auto estimate = [&](int row, int col) -> double {
    const int dr = row > goal.row ? row - goal.row : goal.row - row;
    const int dc = col > goal.col ? col - goal.col : goal.col - col;
    if (fourDir) return 10.0 * (dr + dc);
    const int m = dr < dc ? dr : dc;
    return 10 * (1.4 * m + dr + dc - 2 * m);
  };

  nodes_.push_back({start.row, start.col, -1, 0, 0, 0});
  {
    CellState& s = cell((start.row - 1) * cols + (start.col - 1));
    s.list = kOpen;
    s.node = 0;
    s.seq = nextSeq_++;
    pushOpen(0, s.seq);
  }

  for (int current = popOpen(); current >= 0; current = popOpen()) {
    const Node cur = nodes_[current];
    const int curIndex = (cur.row - 1) * cols + (cur.col - 1);
    cell(curIndex).list = kNone;  // taken out of the open list
    if (cur.row == goal.row && cur.col == goal.col) {
      buildPath(current, out);
      return true;
    }
    for (int d = 0; d < dirCount; ++d) {
      const int row = cur.row + dirs[d][0];
      const int col = cur.col + dirs[d][1];
      if (row < 1 || row > rows || col < 1 || col > cols) continue;
      const int index = (row - 1) * cols + (col - 1);
      if (!(row == goal.row && col == goal.col) && !canEnter(index)) continue;
      const bool diagonal = dirs[d][0] != 0 && dirs[d][1] != 0;
      const double g = cur.g + stepCost(index, diagonal);
      const double h = estimate(row, col);
      const double f = g + h;
      CellState& s = cell(index);
      if (s.list == kNone) {
        nodes_.push_back({row, col, current, g, h, f});
        s.list = kOpen;
        s.node = static_cast<int>(nodes_.size()) - 1;
        s.seq = nextSeq_++;
        pushOpen(s.node, s.seq);
      } else if (s.list == kOpen) {
        if (nodes_[s.node].f > f) {
          nodes_.push_back({row, col, current, g, h, f});
          s.node = static_cast<int>(nodes_.size()) - 1;  // same place in the list
          pushOpen(s.node, s.seq);
        }
      } else if (nodes_[s.node].f > f) {  // closed: opened again at the end
        nodes_.push_back({row, col, current, g, h, f});
        s.list = kOpen;
        s.node = static_cast<int>(nodes_.size()) - 1;
        s.seq = nextSeq_++;
        pushOpen(s.node, s.seq);
      }
    }
    CellState& s = cell(curIndex);
    s.list = kClosed;
    s.node = current;
  }
  return false;
}

}  // namespace detail

}  // namespace core
