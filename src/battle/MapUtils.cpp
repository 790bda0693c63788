/*
 * Keeps the current battle map as a single shared grid state and answers cell, pixel, terrain,
 * blocking and placement queries from it. Loading a map builds a fresh state from the tile map's
 * layers and object groups, then swaps it in; before that the grid has no cells. Rows and columns
 * count from 1 at the top left, and pixel helpers convert between that top-down view and the
 * engine's bottom-up one. Movement grids combine terrain with the units in play, and start-cell
 * searches use the same terrain and occupancy tests to place a unit. Terrain changes and some
 * start-point corrections are written back into the shared state, so they last until the next load
 * or reset.
 */
#include "battle/MapUtils.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "core/Assert.h"
#include "core/Random.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/tmx/TmxMap.h"
#include "rules/MagicInfo.h"
#include "rules/ResPathInfo.h"

namespace battle::MapUtils {

namespace {

// getTileName hands this out by reference, so it has to outlive every call.
const std::string kPlain(rules::kDefaultTile);
const std::string kTmxFolder = "quelt/tmx/";

// The default value is the unloaded state: with 0 rows and 0 columns onMap refuses every cell, so
// terrain queries answer plain and nothing can be placed.
struct GridState {
  bool loaded = false;
  std::string mapId;
  int rows = 0;
  int cols = 0;
  // Never 0, because getRowAndColByPos divides by the block size even when no map is loaded.
  int blockWidth = MapConst::BLOCK_WIDTH;
  int blockHeight = MapConst::BLOCK_HEIGHT;
  std::string smallRes;
  std::string bigRes;
  // Terrain name per cell, row by row from the top-left; empty = no name of its own.
  std::vector<std::string> data;
  BeginPoses beginPoses;
};

// Created on first use and overwritten by initLevel and reset. References into its terrain names
// or start points must not be kept across either call.
GridState& state() {
  static GridState s;
  return s;
}

bool onMap(int row, int col) {
  const GridState& s = state();
  return row >= 1 && row <= s.rows && col >= 1 && col <= s.cols;
}

// Turns a 1-based cell into a 0-based index: with 20 columns, (3, 5) gives 2 * 20 + 4 = 44. The
// cell must have passed onMap first, since a row or column of 0 would wrap around in the unsigned
// arithmetic.
std::size_t cellIndex(int row, int col) {
  return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(state().cols) + static_cast<std::size_t>(col - 1);
}

// A map file name may not reach outside the map folder.
bool isPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    // A std::string can carry a NUL in its middle, where a C-style path would end early, so it is
    // refused along with both separators.
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

// A start object's name as a start index: a whole number, possibly written
// with a zero fraction ("3.0") or surrounding blanks.
std::optional<int> parseStartIndex(const std::string& name) {
  const char* begin = name.c_str();
  char* end = nullptr;
  double v = std::strtod(begin, &end);
  // strtod leaves end at the start when it read no number, which tells an empty or wordy name
  // apart from a real 0.
  if (end == begin) return std::nullopt;
  while (*end == ' ' || *end == '\t') ++end;
  // strtod also accepts "inf" and "nan", hence the finite test, and the 1e9 limit keeps the cast
  // below inside int. "3.0" gives 3, while "3.5" and "3a" give no index.
  if (*end != '\0' || !std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 1e9) return std::nullopt;
  return static_cast<int>(v);
}

// The pointer leads into the given poses, so the caller fills them directly. Null means the object
// group holds no start points, and buildState passes over it.
std::map<int, StartPoint>* groupByName(BeginPoses& poses, std::string_view name) {
  if (name == GROUP_PLAYER) return &poses.playerBegin;
  if (name == GROUP_FRIEND) return &poses.friendAIBegin;
  if (name == GROUP_ENEMY) return &poses.enemyAIBegin;
  return nullptr;
}

GridState buildState(const engine::tmx::TmxMap& map, const std::string& mapId) {
  GridState s;
  s.loaded = true;
  s.mapId = mapId;
  // A negative size becomes 0 here, otherwise the unsigned cell count below would turn huge.
  s.rows = map.height > 0 ? map.height : 0;
  s.cols = map.width > 0 ? map.width : 0;
  s.blockWidth = map.tileWidth > 0 ? map.tileWidth : MapConst::BLOCK_WIDTH;
  s.blockHeight = map.tileHeight > 0 ? map.tileHeight : MapConst::BLOCK_HEIGHT;
  s.smallRes = kTmxFolder + map.properties.getString("SmallMap");
  s.bigRes = kTmxFolder + mapId;

  // Terrain: every cell where a layer named after a terrain has a tile takes
  // that name; terrains are taken in table order, so a later one wins a cell
  // two layers cover.
  const std::size_t cells = static_cast<std::size_t>(s.rows) * static_cast<std::size_t>(s.cols);
  s.data.assign(cells, std::string());
  for (const rules::MapTileRow& tile : rules::MapTileInfo()) {
    const engine::tmx::TmxLayer* layer = map.findLayer(tile.name);
    if (!layer) continue;
    for (int y = 0; y < layer->height; ++y) {
      for (int x = 0; x < layer->width; ++x) {
        if (!layer->hasTile(x, y)) continue;
        const std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(layer->width) + x;
        // The bound drops tiles of a layer that holds more cells than the map, so the write stays
        // inside data.
        if (index < cells) s.data[index] = tile.name;
      }
    }
  }

  // Start points: one-cell objects named by start index; a later object with
  // the same index replaces an earlier one.
  for (const engine::tmx::TmxObjectGroup& group : map.objectGroups) {
    std::map<int, StartPoint>* target = groupByName(s.beginPoses, group.name);
    if (!target) continue;
    for (const engine::tmx::TmxObject& obj : group.objects) {
      std::optional<int> index = parseStartIndex(obj.name);
      if (!index) {
        throw core::AssertionError("地图" + mapId + "的出场点名称不是整数: " + group.name + " \"" + obj.name + "\"");
      }
      // Point objects carry no size: they stand for one tile.
      const double w = obj.width > 0 ? obj.width : s.blockWidth;
      const double h = obj.height > 0 ? obj.height : s.blockHeight;
      StartPoint p;
      // Floor plus 1 turns pixels into a 1-based cell: a top of 96 with a height of 48 gives row
      // 3. An object beyond the map's top or left edge gives 0 or less; the placement code below
      // deals with those values.
      p.row = static_cast<int>(std::floor(obj.top() / h)) + 1;
      p.col = static_cast<int>(std::floor(obj.x / w)) + 1;
      p.dir = obj.properties.getString("orientation");
      (*target)[*index] = std::move(p);
    }
  }
  return s;
}

engine::Size screenSize() { return engine::Director::instance().getVisibleSize(); }

// Last resort for terrain lookups, so getTileInfo can always return a reference. If the table
// lacks even the default terrain, a row with nothing but its name set is built once and kept.
const rules::MapTileRow& plainRow() {
  if (const rules::MapTileRow* row = rules::MapTileInfo().find(rules::kDefaultTile)) return *row;
  static const rules::MapTileRow fallback = [] {
    rules::MapTileRow r;
    r.name = kPlain;
    return r;
  }();
  return fallback;
}

}  // namespace

// --- loading ---------------------------------------------------------------

void initLevel(const std::string& mapId) {
  // Checked before the name is joined to the folder path, so a bad name never reaches the loader.
  if (!isPlainFileName(mapId)) throw core::AssertionError("地图文件名无效: \"" + mapId + "\"");
  engine::tmx::TmxMap map = engine::tmx::TmxMap::load(kTmxFolder + mapId);
  initLevel(map, mapId);
}

void initLevel(const engine::tmx::TmxMap& map, const std::string& mapId) {
  // Built completely before the shared state is touched: a start point with a bad name throws here
  // and leaves the previous map and its units as they were.
  GridState fresh = buildState(map, mapId);
  state() = std::move(fresh);
  clearGenerals();
}

void reset() {
  state() = GridState{};
  clearGenerals();
}

// --- size ------------------------------------------------------------------

int getRows() { return state().rows; }
int getCols() { return state().cols; }
int getBlockWidth() { return state().blockWidth; }
int getBlockHeight() { return state().blockHeight; }

// Without a loaded map the visible screen width stands in, so callers do not get 0.
float getMapWidth() {
  const GridState& s = state();
  return s.loaded ? static_cast<float>(s.cols * s.blockWidth) : screenSize().width;
}

float getMapHeight() {
  const GridState& s = state();
  return s.loaded ? static_cast<float>(s.rows * s.blockHeight) : screenSize().height;
}

const std::string& getMapId() { return state().mapId; }
const std::string& getBackgroundRes() { return state().bigRes; }
const std::string& getBackgroundSmallRes() { return state().smallRes; }

// --- conversions -----------------------------------------------------------

engine::Vec2 getPosByRowAndCol(int row, int col) {
  // The engine's y grows upwards while rows grow downwards, hence rows - row. With 10 rows of 48
  // pixels, row 1 lies at y = 432 and row 10 at y = 0; the result is the cell's lower left corner.
  const GridState& s = state();
  return {static_cast<float>((col - 1) * s.blockWidth), static_cast<float>((s.rows - row) * s.blockHeight)};
}

Cell getRowAndColByPos(float x, float yTop) {
  // yTop is measured down from the map's top edge. Floor instead of plain truncation matters left
  // of or above the map: -1 gives cell 0, which is off the map, where truncation would give cell
  // 1.
  const GridState& s = state();
  return {static_cast<int>(std::floor(yTop / s.blockHeight)) + 1, static_cast<int>(std::floor(x / s.blockWidth)) + 1};
}

// Snaps a point to its cell. The input y runs down from the top, but the returned y runs up from
// the bottom.
engine::Vec2 getPosByPos(float x, float yTop) {
  Cell c = getRowAndColByPos(x, yTop);
  return getPosByRowAndCol(c.row, c.col);
}

engine::Vec2 getTouchPosByMapPos(float x, float y, const engine::Node& mapBg) {
  return mapBg.convertToWorldSpace(engine::Vec2(x, y));
}

engine::Vec2 getTouchPosByRowAndCol(int row, int col, const engine::Node& mapBg) {
  engine::Vec2 p = getPosByRowAndCol(row, col);
  return getTouchPosByMapPos(p.x, p.y, mapBg);
}

engine::Vec2 getMapPosByTouchPos(float sx, float sy, const engine::Node& mapBg) {
  engine::Vec2 p = mapBg.convertToNodeSpace(engine::Vec2(sx, sy));
  // Flips y into the top-down form getRowAndColByPos expects: on a map 480 high, a node y of 470
  // becomes 10, which is row 1.
  return {p.x, getMapHeight() - p.y};
}

Cell getRowAndColByTouchPos(float sx, float sy, const engine::Node& mapBg) {
  engine::Vec2 p = getMapPosByTouchPos(sx, sy, mapBg);
  return getRowAndColByPos(p.x, p.y);
}

MapArea getMapAreaByTouchPos(float sx, float sy) {
  engine::Size size = screenSize();
  engine::Vec2 origin = engine::Director::instance().getVisibleOrigin();
  // The first flag means left of the visible area's centre, the second below it. A point exactly
  // on a centre line counts as right or upper.
  return {sx < origin.x + size.width / 2, sy < origin.y + size.height / 2};
}

MapArea getMapAreaByMapPos(float x, float y, const engine::Node& mapBg) {
  engine::Vec2 p = getTouchPosByMapPos(x, y, mapBg);
  return getMapAreaByTouchPos(p.x, p.y);
}

engine::Rect getRealTileBox(int row, int col, const engine::Node& mapBg) {
  engine::Vec2 p = getTouchPosByRowAndCol(row, col, mapBg);
  return {p.x, p.y, static_cast<float>(state().blockWidth), static_cast<float>(state().blockHeight)};
}

// --- terrain ---------------------------------------------------------------

const std::string& getTileName(int row, int col) {
  // A cell off the map reads as plain terrain, not as an obstacle, so code that must stay on the
  // map has to test onMap itself.
  if (!onMap(row, col)) return kPlain;
  const std::string& name = state().data[cellIndex(row, col)];
  return name.empty() ? kPlain : name;
}

const rules::MapTileRow& getTileInfo(int row, int col) {
  // A cell whose name has no row in the terrain table is treated as plain too.
  if (const rules::MapTileRow* r = rules::MapTileInfo().find(getTileName(row, col))) return *r;
  return plainRow();
}

const std::string& getTileNameByPos(float x, float yTop) {
  Cell c = getRowAndColByPos(x, yTop);
  return getTileName(c.row, c.col);
}

const rules::MapTileRow& getTileInfoByPos(float x, float yTop) {
  Cell c = getRowAndColByPos(x, yTop);
  return getTileInfo(c.row, c.col);
}

// Returns the name the cell held before. No value means either that the cell is off the map or
// that it had no name of its own, and callers cannot tell the two apart. Storing an empty name
// makes the cell plain again.
std::optional<std::string> setTileType(int row, int col, const std::string& tileType) {
  if (!onMap(row, col)) return std::nullopt;
  std::string& slot = state().data[cellIndex(row, col)];
  std::optional<std::string> old;
  if (!slot.empty()) old = slot;
  slot = tileType;
  return old;
}

void changeTileType(int row, int col, const std::string& newTileType) { setTileType(row, col, newTileType); }

std::string getTileMark(int row, int col) { return getTileInfo(row, col).extraRes.value_or(""); }

bool isRecoverTile(int row, int col) { return getTileInfo(row, col).isRecoverTile; }

bool isFireTile(int row, int col) { return getTileName(row, col) == "火陷阱"; }

bool isSupportMagicTile(std::string_view magicId, int row, int col) {
  const rules::MagicInfoRow* magic = rules::InfoUtil::getMagicConfig(magicId);
  core::gameAssert(magic != nullptr, "策略错误，不是有效的策略:" + std::string(magicId));
  const rules::MapTileRow& tile = getTileInfo(row, col);
  // Every listed element must be supported by the terrain; a strategy with an empty list works on
  // any cell.
  for (const std::string& element : magic->limitTiles()) {
    if (!tile.supports(element)) return false;
  }
  return true;
}

// --- directions ------------------------------------------------------------

const BeginPoses& getBeginPoses() { return state().beginPoses; }

std::optional<std::string> calcDirection(int fromRow, int fromCol, int toRow, int toCol,
                                         std::optional<std::string> defaultDir) {
  if (fromRow == toRow && fromCol == toCol) return defaultDir;
  // A difference in rows outweighs any difference in columns: from (2, 2) to (3, 9) is "down".
  // Left and right come up only within one row.
  if (fromRow == toRow) return std::string(toCol < fromCol ? "left" : "right");
  return std::string(toRow < fromRow ? "up" : "down");
}

std::optional<std::string> getOppositeDir(std::string_view dir) {
  if (dir == "up") return std::string("down");
  if (dir == "down") return std::string("up");
  if (dir == "left") return std::string("right");
  if (dir == "right") return std::string("left");
  return std::nullopt;
}

// --- blocking grids --------------------------------------------------------

namespace {

// The occupant of every cell: the first shown, living unit standing there.
std::vector<const MapUnit*> occupants(const UnitList& inPlay) {
  const GridState& s = state();
  std::vector<const MapUnit*> occ(static_cast<std::size_t>(s.rows) * static_cast<std::size_t>(s.cols), nullptr);
  for (const MapUnitPtr& u : inPlay) {
    // cellIndex needs a cell on the map, so units without a stored cell (row or column 0) are left
    // out.
    if (!u || !onMap(u->getRow(), u->getCol())) continue;
    const MapUnit*& slot = occ[cellIndex(u->getRow(), u->getCol())];
    if (!slot) slot = u.get();
  }
  return occ;
}

// With opponentsOnly false every occupant blocks, including the general itself if it is in the
// list. With it true, units of the general's own camp are ignored and their cells count as bare
// terrain.
core::BlockGrid blocksFor(const MapUnit& general, bool opponentsOnly) {
  const GridState& s = state();
  const UnitList inPlay = getAllGenerals();
  const std::vector<const MapUnit*> occ = occupants(inPlay);
  core::BlockGrid grid(s.rows, s.cols);
  for (int row = 1; row <= s.rows; ++row) {
    for (int col = 1; col <= s.cols; ++col) {
      core::BlockCell& cell = grid.at(row, col);
      const MapUnit* occupant = occ[cellIndex(row, col)];
      if (occupant && (!opponentsOnly || occupant->isOpponentOf(general))) {
        cell.isBlock = true;
        cell.isNonBlock = false;
        // The cost is raised along with the flag, so a search that looks only at costs also finds
        // the cell expensive.
        cell.cost = rules::LimitValueInfo::Max_Movement_Cost;
        continue;
      }
      const std::string& name = getTileName(row, col);
      // The block flag comes from the terrain table alone, while the cost below depends on the
      // unit, so two units can share flags but differ in costs.
      cell.isBlock = getTileInfo(row, col).isCannotMove;
      cell.isNonBlock = !cell.isBlock;
      cell.cost = general.getTileMovementCost(name);
    }
  }
  return grid;
}

}  // namespace

core::BlockGrid getMapBlocksByGeneral(const MapUnit& general) { return blocksFor(general, false); }
core::BlockGrid getMapBlocksByGeneral2(const MapUnit& general) { return blocksFor(general, true); }

bool canPutGeneral(int row, int col) {
  // onMap has to come first: off the map getTileInfo answers with plain terrain, which could pass
  // the second test.
  return onMap(row, col) && !getTileInfo(row, col).isCannotMove && getGeneralByRowAndCol(row, col) == nullptr;
}

// --- start cells -----------------------------------------------------------

namespace {

// In a story battle each side has its own group. Otherwise friends share the player's group, and
// defenseAI swaps the camps, so the player starts from the enemy points and the enemy from the
// player points. The reference leads into the shared state, so changes made through it persist.
std::map<int, StartPoint>& startGroup(std::string_view side, const BattleKind& kind) {
  BeginPoses& poses = state().beginPoses;
  const bool playerCamp = side == MapUnit::SIDE_PLAYER || side == MapUnit::SIDE_FRIEND;
  if (kind.story) {
    if (side == MapUnit::SIDE_PLAYER) return poses.playerBegin;
    if (side == MapUnit::SIDE_FRIEND) return poses.friendAIBegin;
    return poses.enemyAIBegin;
  }
  if (kind.defenseAI) return playerCamp ? poses.enemyAIBegin : poses.playerBegin;
  return playerCamp ? poses.playerBegin : poses.enemyAIBegin;
}

std::string_view groupName(std::string_view side, const BattleKind& kind) {
  const std::map<int, StartPoint>& g = startGroup(side, kind);
  const BeginPoses& poses = state().beginPoses;
  // Compares addresses, not contents, to name the group that was really chosen, after any swap of
  // camps.
  if (&g == &poses.playerBegin) return GROUP_PLAYER;
  if (&g == &poses.friendAIBegin) return GROUP_FRIEND;
  return GROUP_ENEMY;
}

// Tries the cells (r + i, c + j), i over [0, di] and j over [0, dj] (counting
// towards the sign of each), i in the outer loop.
std::optional<StartPoint> blockSearch(const StartPoint& p, int di, int dj) {
  const int si = di < 0 ? -1 : 1;
  const int sj = dj < 0 ? -1 : 1;
  // The end value di + si makes di itself the last step: 5 runs 0 to 5 and -5 runs 0 to -5, so a 5
  // by 5 call tries 36 cells, the starting point first.
  for (int i = 0; i != di + si; i += si) {
    for (int j = 0; j != dj + sj; j += sj) {
      if (canPutGeneral(p.row + i, p.col + j)) return StartPoint{p.row + i, p.col + j, p.dir};
    }
  }
  return std::nullopt;
}

// The nearest free cell of the whole map (Manhattan distance, then top row
// first, then left column first).
std::optional<StartPoint> nearestFreeCell(const StartPoint& p) {
  std::optional<StartPoint> best;
  long bestDist = std::numeric_limits<long>::max();
  for (int row = 1; row <= state().rows; ++row) {
    for (int col = 1; col <= state().cols; ++col) {
      const long d = std::labs(static_cast<long>(row) - p.row) + std::labs(static_cast<long>(col) - p.col);
      // The strict comparison keeps the first cell found at a given distance, which yields the tie
      // order. Testing the distance first also spares the occupancy lookup for cells that cannot
      // win.
      if (d < bestDist && canPutGeneral(row, col)) {
        bestDist = d;
        best = StartPoint{row, col, p.dir};
      }
    }
  }
  return best;
}

// Row or column 0 is not negative: such a point stays as stored, fails canPutGeneral and is
// handled like a taken one.
bool isNegative(const StartPoint& p) { return p.row < 0 || p.col < 0; }

// A point below the map's origin moves to (1, 1) for good; then the first free
// cell of the 6 x 6 block from there, if any.
std::optional<StartPoint> fixNegative(StartPoint& stored) {
  // The argument is the entry in the shared state, so later calls see (1, 1) even when this search
  // finds no free cell. The facing is kept.
  stored.row = 1;
  stored.col = 1;
  return blockSearch(stored, 5, 5);
}

// The length of the group's run of indices 1, 2, 3 ...
int runLength(const std::map<int, StartPoint>& group) {
  // Counting stops at the first gap: indices 1, 2, 4 give 2, and a group that starts at 2 gives 0.
  int n = 0;
  while (group.count(n + 1)) ++n;
  return n;
}

StartPoint cornerPoint() {
  const int rows = state().rows, cols = state().cols;
  // Each corner is drawn only if the ones before it failed, so the chances differ: with even draws
  // they are 16, 12, 9 and 27 in 64, the top right being likeliest. All corners lie one cell in
  // from the edge.
  if (core::randomInt(1, 4) == 1) return {2, 2, "down"};
  if (core::randomInt(1, 4) == 1) return {rows - 1, cols - 1, "down"};
  if (core::randomInt(1, 4) == 1) return {rows - 1, 2, "down"};
  return {2, cols - 1, "down"};
}

}  // namespace

// A story battle takes the exact point. Other battles try the unit's own point, then a point drawn
// from the group or a corner, then four blocks around that point, then the whole map.
StartPoint getBeginPosBySideAndScriptIndex(std::string_view side, int scriptIndex, const BattleKind& kind) {
  std::map<int, StartPoint>& group = startGroup(side, kind);

  if (kind.story) {
    // The stored point is returned without testing terrain or occupancy, and a missing one is an
    // error instead of being replaced by another cell.
    auto it = group.find(scriptIndex);
    if (it == group.end()) {
      throw core::AssertionError("地图" + state().mapId + "缺少出场点: " + std::string(groupName(side, kind)) +
                                 "(" + std::string(side) + ") 序号" + std::to_string(scriptIndex));
    }
    return it->second;
  }

  auto find = [&](int index) -> StartPoint* {
    auto it = group.find(index);
    return it == group.end() ? nullptr : &it->second;
  };

  StartPoint* stored = find(scriptIndex);
  if (stored && isNegative(*stored)) {
    if (auto found = fixNegative(*stored)) return *found;
  }
  if (stored && canPutGeneral(stored->row, stored->col)) return *stored;

  // The own point is missing or taken: a point drawn from the group, or a
  // corner of the map when the group has no run of indices from 1.
  StartPoint p;
  const int n = runLength(group);
  if (n > 0) {
    // Not null, because runLength guarantees that every index from 1 to n exists.
    StartPoint* drawn = find(core::randomInt(1, n));
    if (isNegative(*drawn)) {
      if (auto found = fixNegative(*drawn)) return *found;
    }
    p = *drawn;
  } else {
    p = cornerPoint();
  }

  // The blocks extend down-right, up-left, down-left and up-right. From (10, 10) the first covers
  // rows and columns 10 to 15, the second 10 back to 5.
  for (auto [di, dj] : {std::pair{5, 5}, std::pair{-5, -5}, std::pair{5, -5}, std::pair{-5, 5}}) {
    if (auto found = blockSearch(p, di, dj)) return *found;
  }
  // Nothing free near the point: never stack two units while the map has room.
  if (auto found = nearestFreeCell(p)) return *found;
  // The map is full: the point is still returned although canPutGeneral refused it, so the caller
  // may receive a cell that is taken.
  engine::logError("地图", state().mapId, "没有空位放置部队: ", side, " 序号", scriptIndex);
  return p;
}

// Differs from canPutGeneral in that the unit's own present cell counts as free, so a unit already
// standing well is not moved. With a null unit only empty cells qualify.
std::pair<int, int> freeCellFor(const MapUnit* unit, int row, int col) {
  auto freeFor = [unit](int r, int c) {
    if (!onMap(r, c) || getTileInfo(r, c).isCannotMove) return false;
    const MapUnitPtr there = getGeneralByRowAndCol(r, c);
    return !there || there.get() == unit;
  };
  if (freeFor(row, col)) return {row, col};
  std::optional<std::pair<int, int>> best;
  long bestDist = std::numeric_limits<long>::max();
  for (int r = 1; r <= state().rows; ++r) {
    for (int c = 1; c <= state().cols; ++c) {
      const long d = std::labs(static_cast<long>(r) - row) + std::labs(static_cast<long>(c) - col);
      // Same tie rule as nearestFreeCell: the smallest Manhattan distance, then the upper row,
      // then the left column.
      if (d < bestDist && freeFor(r, c)) {
        bestDist = d;
        best = std::pair{r, c};
      }
    }
  }
  if (best) return *best;
  engine::logError("地图", state().mapId, "没有空位放置部队: ", row, ",", col);
  // With no free cell anywhere the requested cell comes back unchanged, after the error is logged.
  return {row, col};
}

}  // namespace battle::MapUtils
