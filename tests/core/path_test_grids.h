#pragma once
// Small grids drawn as text for the path-search tests: one string per row,
// row 1 first, one character per column.
#include <ostream>
#include <string>
#include <vector>

#include "core/AiAStar.h"
#include "core/AStar.h"

namespace core {
inline void PrintTo(const PathCell& c, std::ostream* os) { *os << "(" << c.row << "," << c.col << ")"; }
}  // namespace core

namespace pathtest {

// '.' is 0, '#' is 1, a digit is its value.
inline core::ReachGrid reachGrid(const std::vector<std::string>& rows) {
  core::ReachGrid g(static_cast<int>(rows.size()), rows.empty() ? 0 : static_cast<int>(rows[0].size()));
  for (int r = 1; r <= g.rows(); ++r)
    for (int c = 1; c <= g.cols(); ++c) {
      const char ch = rows[r - 1][c - 1];
      g.at(r, c) = ch == '.' ? 0 : ch == '#' ? 1 : ch - '0';
    }
  return g;
}

// '.' is a free cell of cost 1, a digit a free cell of that cost, '#' a
// blocked cell (cost 999, as a cell held by a unit).
inline core::BlockGrid blockGrid(const std::vector<std::string>& rows) {
  core::BlockGrid g(static_cast<int>(rows.size()), rows.empty() ? 0 : static_cast<int>(rows[0].size()));
  for (int r = 1; r <= g.rows(); ++r)
    for (int c = 1; c <= g.cols(); ++c) {
      const char ch = rows[r - 1][c - 1];
      if (ch == '#') g.at(r, c) = {true, false, 999};
      else g.at(r, c) = {false, true, ch == '.' ? 1.0 : static_cast<double>(ch - '0')};
    }
  return g;
}

inline std::vector<std::string> freeRows(int rows, int cols) {
  return std::vector<std::string>(rows, std::string(cols, '.'));
}

}  // namespace pathtest
