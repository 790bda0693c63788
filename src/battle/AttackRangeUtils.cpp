/*
 * Looks up a range row by id, runs the shape function its type names and appends the centre to the
 * cells that come back. The shape functions share one signature so that they fit a single table,
 * and those that ignore the source or a number leave it unnamed. The plain shapes add cells
 * through put, which drops the centre and whatever is off the map; the interval shapes subtract a
 * smaller shape from a larger one. Results depend on the map size MapUtils reports at the time of
 * the call.
 */
#include "battle/AttackRangeUtils.h"

#include <cstdlib>
#include <string>

#include "core/Assert.h"
#include "rules/RangeInfo.h"

namespace battle::AttackRangeUtils {

namespace {

// Rows and columns count from 1, and the last row and column belong to the map.
bool onMap(int row, int col) {
  return row >= 1 && row <= MapUtils::getRows() && col >= 1 && col <= MapUtils::getCols();
}

// Adds a cell when it lies on the map and is not the centre.
void put(Cells& out, int r, int c, int row, int col) {
  // Leaving the centre out here is what lets getAttackRange add it exactly once, at the end; line,
  // for one, passes over it twice.
  if ((r != row || c != col) && onMap(r, c)) out.push_back({r, c});
}

bool contains(const Cells& cells, const Cell& c) {
  for (const Cell& x : cells)
    if (x == c) return true;
  return false;
}

// The cells of `outer` that are not in `inner`, in the order of `outer`.
Cells without(const Cells& outer, const Cells& inner) {
  Cells out;
  for (const Cell& c : outer)
    if (!contains(inner, c)) out.push_back(c);
  return out;
}

int sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The direction of the directed shapes: away from the source; downwards when
// the centre is the source.
void direction(int row, int col, int srcRow, int srcCol, int& dr, int& dc) {
  // Only the signs count, so a source off both axes gives a diagonal: centre (3, 6) with source
  // (5, 5) points to (-1, 1).
  dr = sign(row - srcRow);
  dc = sign(col - srcCol);
  if (dr == 0 && dc == 0) dr = 1;
}

}  // namespace

Cells self(int, int, int, int, int, int) { return {}; }

Cells all(int row, int col, int, int, int, int) {
  Cells out;
  for (int r = 1; r <= MapUtils::getRows(); ++r)
    for (int c = 1; c <= MapUtils::getCols(); ++c) put(out, r, c, row, col);
  return out;
}

Cells line(int row, int col, int, int, int a, int) {
  Cells out;
  // A missing number arrives as 0 and gives no cells, which in the interval shapes means nothing
  // is cut out.
  if (a <= 0) return out;
  for (int r = row - a; r <= row + a; ++r) put(out, r, col, row, col);
  for (int c = col - a; c <= col + a; ++c) put(out, row, c, row, col);
  return out;
}

Cells intervalLine(int row, int col, int srcRow, int srcCol, int a, int b) {
  // With a = 1 and b = 3 the cells at distance 2 and 3 remain on each arm, eight in all away from
  // the edges.
  if (b <= a) return {};
  return without(line(row, col, srcRow, srcCol, b), line(row, col, srcRow, srcCol, a));
}

Cells rect(int row, int col, int, int, int a, int) {
  Cells out;
  if (a <= 0) return out;
  // At the corner (1, 1) with a = 1 only (1, 2), (2, 1) and (2, 2) are left.
  for (int r = row - a; r <= row + a; ++r)
    for (int c = col - a; c <= col + a; ++c) put(out, r, c, row, col);
  return out;
}

Cells circle(int row, int col, int, int, int a, int) {
  Cells out;
  if (a <= 0) return out;
  for (int r = row - a; r <= row + a; ++r)
    for (int c = col - a; c <= col + a; ++c)
      if (std::abs(r - row) + std::abs(c - col) <= a) put(out, r, c, row, col);
  return out;
}

Cells intervalCircle(int row, int col, int srcRow, int srcCol, int a, int b) {
  if (b <= a) return {};
  return without(circle(row, col, srcRow, srcCol, b), circle(row, col, srcRow, srcCol, a));
}

Cells singleLine(int row, int col, int srcRow, int srcCol, int a, int) {
  Cells out;
  if (a <= 0) return out;
  int dr = 0, dc = 0;
  direction(row, col, srcRow, srcCol, dr, dc);
  // The length counts the centre, so a = 1 adds nothing. With a = 3, centre (5, 6) and source (5,
  // 5) the cells are (5, 7) and (5, 8).
  for (int i = 1; i <= a - 1; ++i) put(out, row + dr * i, col + dc * i, row, col);
  return out;
}

Cells threeLine(int row, int col, int srcRow, int srcCol, int a, int) {
  Cells out;
  if (a <= 0) return out;
  int dr = 0, dc = 0;
  direction(row, col, srcRow, srcCol, dr, dc);
  for (int i = 1; i <= a - 1; ++i) {
    const int r = row + dr * i;
    const int c = col + dc * i;
    put(out, r, c, row, col);
    // The side cells lie across the direction: a vertical step widens along its row, a horizontal
    // one along its column, and a diagonal step does both.
    if (dr != 0) {
      put(out, r, c + 1, row, col);
      put(out, r, c - 1, row, col);
    }
    if (dc != 0) {
      put(out, r + 1, c, row, col);
      put(out, r - 1, c, row, col);
    }
  }
  return out;
}

Cells getAttackRange(std::string_view rangeId, int row, int col, int srcRow, int srcCol) {
  const rules::RangeInfoRow* config = rules::InfoUtil::getRangeConfig(rangeId);
  // Has to come before the first use of config, which is null for an unknown id.
  core::gameAssert(config != nullptr, "没有范围配置：" + std::string(rangeId));
  const int a = config->args.size() > 0 ? config->args[0] : 0;
  const int b = config->args.size() > 1 ? config->args[1] : 0;
  using Shape = Cells (*)(int, int, int, int, int, int);
  static const std::pair<std::string_view, Shape> shapes[] = {
      {"self", &self},     {"all", &all},       {"line", &line},
      {"intervalLine", &intervalLine},          {"rect", &rect},
      {"circle", &circle}, {"intervalCircle", &intervalCircle},
      {"singleLine", &singleLine},              {"threeLine", &threeLine},
  };
  Cells out;
  for (const auto& [name, shape] : shapes) {
    if (name == config->rangeType) {
      out = shape(row, col, srcRow, srcCol, a, b);
      break;
    }
  }
  // "none", and any shape without a builder, is the centre alone.
  out.push_back({row, col});
  return out;
}

}  // namespace battle::AttackRangeUtils
