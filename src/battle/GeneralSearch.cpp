// The battle unit's spatial searches: its movement range with the cache of
// computer-controlled units, the free cell nearest to another unit, the
// nearest opponents, the weakest ally and the recovery cells within reach.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

#include "battle/General.h"
#include "rules/MapTileInfo.h"
#include "world/GameData.h"

namespace battle {

namespace {

// Squares keep the order of straight-line distances, so comparisons need no root: 3 rows and 4
// columns apart give 25.
int squaredDistance(const General& a, const General& b) {
  const int dr = a.getRow() - b.getRow();
  const int dc = a.getCol() - b.getCol();
  return dr * dr + dc * dc;
}

GeneralList generalsOf(const MapUtils::UnitList& units) {
  GeneralList out;
  for (const MapUnitPtr& u : units)
    if (GeneralPtr g = asGeneral(u)) out.push_back(g);
  return out;
}

}  // namespace

std::string General::getOppositeDir() const { return MapUtils::getOppositeDir(getDir()).value_or(""); }

// --- movement range ---------------------------------------------------------------

void General::resetMoveRangeCache() { cacheMoveRange_.reset(); }

// Both path variants are cached together, so one computation answers either flag. The cache is not
// compared with the unit's position or the map, so it holds until resetMoveRangeCache drops it.
UnitMoveRange General::getMoveRange(bool isNoContainOthers) const {
  if (!isPlayer() && cacheMoveRange_) {
    const MoveRangeCache& c = *cacheMoveRange_;
    return {isNoContainOthers ? c.filtered : c.full.path, c.full.reach};
  }
  // This result is not cached, so it does not outlast the status that holds the unit in place.
  if (!canMove()) {
    // The own cell, and a grid that lets no path leave it.
    MoveRange still = PathUtils::makeStandStillRange(*this);
    return {{{getRow(), getCol()}}, std::move(still.reach)};
  }
  MoveRange full = PathUtils::makePath(*this);
  Cells filtered;
  for (const Cell& c : full.path)
    if (!MapUtils::getGeneralByRowAndCol(c.row, c.col)) filtered.push_back(c);
  // Filled before the return, which may move filtered out and would leave an empty list to store.
  cacheMoveRange_ = MoveRangeCache{filtered, full};
  return {isNoContainOthers ? std::move(filtered) : full.path, full.reach};
}

// --- nearest reachable cell ----------------------------------------------------------

std::optional<Cell> General::getNearestTile(const General& target) const {
  // Two ways lead to a cell: a target beyond the movement on one axis gives the outermost cell of
  // the reach toward it, a closer one starts a search outward from the target.
  const Cells range = reach();
  const int m = model->getMovement();
  const int fr = getRow(), fc = getCol();
  const int tr = target.getRow(), tc = target.getCol();

  auto inRange = [&range](int r, int c) {
    return std::any_of(range.begin(), range.end(), [&](const Cell& x) { return x.row == r && x.col == c; });
  };

  // Each axis is tested alone: with movement 5, a target 4 rows and 4 columns away still goes to
  // the search, though it is 8 steps off.
  if (m < std::abs(fr - tr) || m < std::abs(fc - tc)) {
    // Far away: head for the edge of the reach on the target's side.
    if (range.empty()) return std::nullopt;
    auto extreme = [&range](auto better) {
      Cell best = range.front();
      for (const Cell& c : range)
        if (better(c, best)) best = c;
      return best;
    };
    // Rows are tested before columns and one axis decides alone: movement 4, unit on row 10 and
    // target on row 3 give 7 > 4, so the smallest row wins. The last return needs no test, since
    // one of the four cases must hold here.
    if (fr - tr > m) return extreme([](const Cell& a, const Cell& b) { return a.row < b.row; });
    if (tr - fr > m) return extreme([](const Cell& a, const Cell& b) { return a.row > b.row; });
    if (fc - tc > m) return extreme([](const Cell& a, const Cell& b) { return a.col < b.col; });
    return extreme([](const Cell& a, const Cell& b) { return a.col > b.col; });
  }

  // Depth first from the target's cell over free cells, stopping at the
  // first cell of the reach found around each cell.
  constexpr int kMaxExpanded = 51;
  std::set<std::pair<int, int>> visited;
  Cells candidates;
  int expanded = 0;
  const int rows = MapUtils::getRows();
  const int cols = MapUtils::getCols();
  std::function<void(int, int)> expand = [&](int row, int col) {
    // The cap counts expanded cells over the whole search, not depth; candidates found before it
    // are kept.
    if (expanded >= kMaxExpanded) return;
    ++expanded;
    visited.insert({row, col});
    const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};  // up, down, left, right
    for (const auto& s : steps) {
      const int r = row + s[0];
      const int c = col + s[1];
      if (r < 1 || r > rows || c < 1 || c > cols) continue;
      if (MapUtils::getTileInfo(r, c).isCannotMove) continue;
      if (visited.count({r, c}) || !MapUtils::canPutGeneral(r, c)) continue;
      // The break ends only this cell's loop; callers go on with their other directions. A found
      // cell is not marked visited, so it may be listed twice, which does not change the pick.
      if (inRange(r, c)) {
        candidates.push_back({r, c});
        break;
      }
      expand(r, c);
    }
  };
  expand(tr, tc);

  std::optional<Cell> best;
  int bestDistance = 0;
  for (const Cell& c : candidates) {
    const int d = std::abs(c.row - tr) + std::abs(c.col - tc);
    // Strictly smaller, so the first cell found wins a tie; without candidates the result stays
    // nullopt.
    if (!best || d < bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  return best;
}

// --- opponents and allies ----------------------------------------------------------------

GeneralPtr General::getFirstOppotenter() const {
  GeneralList list = generalsOf(MapUtils::getAllOppositeGenerals(*this));
  return list.empty() ? nullptr : list.front();
}

GeneralPtr General::getNearestOppotenter() const {
  GeneralPtr best;
  int bestDistance = 0;
  for (const GeneralPtr& g : generalsOf(MapUtils::getAllOppositeGenerals(*this))) {
    const int d = squaredDistance(*this, *g);
    if (!best || d < bestDistance) {
      best = g;
      bestDistance = d;
    }
  }
  return best;
}

std::optional<GeneralList> General::getNearestOppotenter2() const {
  GeneralList list = generalsOf(MapUtils::getAllOppositeGenerals(*this));
  if (list.empty()) return std::nullopt;
  GeneralList out;
  out.push_back(list.front());
  list.erase(list.begin());
  auto takeFarthest = [&] {
    auto far = list.begin();
    for (auto it = list.begin(); it != list.end(); ++it)
      if (squaredDistance(*this, **it) > squaredDistance(*this, **far)) far = it;
    out.push_back(*far);
    list.erase(far);
  };
  // Size of the result: one or two opponents give 1, three or four give 2, five or more give 3,
  // because each removal shrinks the list the next test sees.
  if (list.size() >= 2) {
    takeFarthest();
    if (list.size() >= 3) takeFarthest();
  }
  return out;
}

GeneralPtr General::getLowHpFriend() const {
  GeneralList candidates;
  // A unit that is neither enemy nor friend keeps the list empty and gets null.
  if (isEnemy()) candidates = generalsOf(MapUtils::getAllEnemiesGeneral());
  if (isFriend()) candidates = generalsOf(MapUtils::getAllPlayersGeneral());
  if (candidates.empty()) return nullptr;
  auto share = [](const General& g) {
    // The cast avoids integer division, which would turn 30 of 40 into 0.
    return g.getMaxHp() > 0 ? static_cast<double>(g.getCurrentHp()) / g.getMaxHp() : 0.0;
  };
  GeneralPtr best = candidates.front();
  const std::string name = getName();
  for (std::size_t i = 1; i < candidates.size(); ++i) {
    const GeneralPtr& g = candidates[i];
    const std::string other = g->getName();
    if (name.empty() || other.empty() || other == name) continue;
    if (share(*g) < share(*best)) best = g;
  }
  return best;
}

std::vector<RecoverTile> General::getAllRecoverTiles() const {
  std::vector<RecoverTile> out;
  for (const Cell& c : reach()) {
    const rules::MapTileRow& tile = MapUtils::getTileInfo(c.row, c.col);
    if (tile.isRecoverTile && tile.curePercent) out.push_back({c, *tile.curePercent});
  }
  // Stable, so cells with equal percentages stay in the order of the reach.
  std::stable_sort(out.begin(), out.end(),
                   [](const RecoverTile& a, const RecoverTile& b) { return a.curePercent > b.curePercent; });
  return out;
}

}  // namespace battle
