#pragma once
// Small pieces the strategy cast's files share. Not for use elsewhere.
#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/General.h"
#include "battle/MapUtils.h"
#include "core/Random.h"
#include "world/IntOf.h"

namespace battle::magic_detail {

// A unit the sequence can still work with.
inline bool present(const GeneralPtr& g) { return g && g->model && g->battleModel; }

inline int draw(int lo, int hi) { return core::randomInt(lo, hi); }
// floor(v), kept inside int.
inline int floorInt(double v) { return world::floorToInt(v); }

// Rage and spirit stay within 0 .. 100.
inline int gauge(int value) { return std::clamp(value, 0, 100); }

inline bool contains(const GeneralList& list, const GeneralPtr& g) {
  return std::find(list.begin(), list.end(), g) != list.end();
}

inline bool stepped(const std::vector<GeneralWeak>& list, const GeneralPtr& g) {
  for (const GeneralWeak& w : list)
    if (w.lock() == g) return true;
  return false;
}

// Row-major order of the units' cells: top row first, then left to right.
inline void sortByCell(GeneralList& list) {
  const int cols = MapUtils::getCols();
  std::stable_sort(list.begin(), list.end(), [cols](const GeneralPtr& a, const GeneralPtr& b) {
    return a->getRow() * cols + a->getCol() < b->getRow() * cols + b->getCol();
  });
}

}  // namespace battle::magic_detail
