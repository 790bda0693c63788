#include "battle/PathUtils.h"

#include <string>
#include <string_view>
#include <utility>

#include "battle/MapUtils.h"

namespace battle::PathUtils {

namespace {

// Extra cost of a cell: none, a number (an opponent's cell, or a cell next to
// one for a unit that walks past opponents), or a zone of control.
constexpr int kNoExtra = 0;
constexpr int kZone = -1;
constexpr int kOpponentCell = 255;
// A numeric extra cost from here up belongs to an opponent's own cell, which
// a neighbouring opponent's zone never overwrites.
constexpr int kOpponentCellFloor = 200;

// Work buffers of one range computation, kept between calls so that a phase
// of many ranges allocates almost nothing.
struct Work {
  int rows = 0;
  int cols = 0;
  std::vector<int> extra;
  std::vector<int> movement;
  std::vector<char> checked;
  std::vector<int> tileCost;  // the unit's terrain cost per cell; -1 until asked
  // Terrain costs by name within one computation (a map has few terrains).
  std::vector<std::pair<std::string_view, int>> costByName;
  const MapUnit* unit = nullptr;
  core::Path* path = nullptr;

  void reset(int r, int c) {
    rows = r;
    cols = c;
    const std::size_t n = static_cast<std::size_t>(r) * static_cast<std::size_t>(c);
    extra.assign(n, kNoExtra);
    movement.assign(n, 0);
    checked.assign(n, 0);
    tileCost.assign(n, -1);
    costByName.clear();
  }
  bool onMap(int row, int col) const { return row >= 1 && row <= rows && col >= 1 && col <= cols; }
  int index(int row, int col) const { return (row - 1) * cols + (col - 1); }

  int terrainCost(int row, int col, int idx) {
    int& cached = tileCost[idx];
    if (cached >= 0) return cached;
    const std::string& name = MapUtils::getTileName(row, col);
    for (const auto& [known, cost] : costByName) {
      if (known == name) return cached = cost;
    }
    const int cost = unit->getTileMovementCost(name);
    costByName.emplace_back(name, cost);
    return cached = cost;
  }

  // Marks a neighbour of an opponent: a zone of control (value kZone) or an
  // extra cost, unless the cell is an opponent's own.
  void setPathAll(int row, int col, int value) {
    if (!onMap(row, col)) return;
    int& e = extra[index(row, col)];
    if (e >= kOpponentCellFloor) return;
    e = value;
  }

  void loopPath(int row, int col) {
    const int idx = index(row, col);
    if (movement[idx] <= 0) return;
    if (!checked[idx]) {
      path->push_back({row, col});
      checked[idx] = 1;
    }
    static constexpr std::pair<int, int> kSteps[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};  // up, left, down, right
    for (const auto& [dr, dc] : kSteps) {
      const int nr = row + dr, nc = col + dc;
      if (!onMap(nr, nc)) continue;
      const int v = index(nr, nc);
      if (checked[v] && movement[v] >= movement[idx]) continue;
      int cost = terrainCost(nr, nc, v);
      if (extra[v] > 0) cost += extra[v];
      movement[v] = movement[idx] - cost;
      if (extra[v] == kZone && movement[v] > 1) movement[v] = 1;
      loopPath(nr, nc);
    }
  }
};

Work& work() {
  static Work w;
  return w;
}

void markOpponents(Work& w, const MapUtils::UnitList& list, bool ignoreEnemy) {
  const int value = ignoreEnemy ? 1 : kZone;
  for (const MapUnitPtr& u : list) {
    if (!u || !u->isVisible()) continue;
    const int row = u->getRow(), col = u->getCol();
    if (w.onMap(row, col)) w.extra[w.index(row, col)] = kOpponentCell;
    w.setPathAll(row + 1, col, value);
    w.setPathAll(row - 1, col, value);
    w.setPathAll(row, col + 1, value);
    w.setPathAll(row, col - 1, value);
  }
}

}  // namespace

int getMoveBudget(const MapUnit& general) {
  int budget = general.getProp(MapUnit::PROP_MOVEMENT) + 1;
  if (general.hasTF("移动力A")) budget += 2;
  if (general.hasStatus("移动上升")) budget += 4;
  if (general.hasTF("移动力B")) budget += 2;
  const std::string_view horse = general.getEquipName(MapUnit::EQUIP_SHIPIN);
  if (horse == "汗血宝马") budget += 3;
  if (horse == "爪黄飞电") budget += 2;
  if (horse == "赤兔马") budget += 2;
  if (horse == "风车轮") budget += 4;
  if (horse == "绝影") budget += 1;
  if (general.hasTF("赤兔马") && horse == "赤兔马") budget += 2;
  // A unit always holds its own cell, whatever lowered its movement.
  return budget < 1 ? 1 : budget;
}

MoveRange makePath(const MapUnit& general, const MapUtils::UnitList& playerList,
                   const MapUtils::UnitList& friendList, const MapUtils::UnitList& enemyList) {
  Work& w = work();
  w.reset(MapUtils::getRows(), MapUtils::getCols());
  w.unit = &general;

  const bool ignoreEnemy = general.isCanMoveIgnoreEnemy();
  if (general.isEnemy()) {
    markOpponents(w, friendList, ignoreEnemy);
    markOpponents(w, playerList, ignoreEnemy);
  } else {
    markOpponents(w, enemyList, ignoreEnemy);
  }

  MoveRange range;
  range.reach.assign(w.rows, w.cols, 1);
  const int row = general.getRow(), col = general.getCol();
  if (w.onMap(row, col)) {
    range.path.reserve(64);
    w.path = &range.path;
    w.movement[w.index(row, col)] = getMoveBudget(general);
    w.loopPath(row, col);
    w.path = nullptr;
    for (const core::PathCell& c : range.path) range.reach.at(c.row, c.col) = 0;
  }
  w.unit = nullptr;
  return range;
}

MoveRange makePath(const MapUnit& general) {
  return makePath(general, MapUtils::getAllPlayersGeneral(), MapUtils::getAllFriendsGeneral(),
                  MapUtils::getAllEnemiesGeneral());
}

MoveRange makeStandStillRange(const MapUnit& general) {
  MoveRange range;
  range.reach.assign(MapUtils::getRows(), MapUtils::getCols(), 1);
  if (range.reach.contains(general.getRow(), general.getCol())) {
    range.path.push_back({general.getRow(), general.getCol()});
    range.reach.at(general.getRow(), general.getCol()) = 0;
  }
  return range;
}

}  // namespace battle::PathUtils
