#pragma once
// The field of the one running battle: its size in cells and pixels, the
// terrain of every cell, the start points of the three sides, and the
// conversions between cells, map pixels and screen points. With the unit
// registry (UnitRegistry.h) and the placement operations below it is the
// battle's grid model; loading a battle (initLevel) replaces all of it, and
// nothing clears it when a battle ends.
//
// Cells are (row, col) from 1, row 1 at the top, col 1 at the left.
// Map space is the pixels of the map picture, origin at its bottom-left
// corner, y up; a cell's position is its bottom-left corner. Top-down map
// space is the same pixels with y measured down from the top edge
// (y_top = mapHeight - y); the pixel-to-cell conversions take top-down points.
// Screen conversions go through the map picture node the map view scrolls.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "battle/MapConst.h"
#include "battle/MapUnit.h"
#include "battle/UnitRegistry.h"
#include "core/AStar.h"
#include "core/AiAStar.h"
#include "engine/Node.h"
#include "engine/Types.h"
#include "rules/MapTileInfo.h"

namespace engine::tmx {
struct TmxMap;
}

namespace battle {

using Cell = core::PathCell;

// A start point of the map: the cell and the facing ("up", "down", "left",
// "right"; empty when the map gives none).
struct StartPoint {
  int row = 0;
  int col = 0;
  std::string dir;
  bool operator==(const StartPoint&) const = default;
};

// The three start groups, each keyed by start index (a unit's script index).
struct BeginPoses {
  std::map<int, StartPoint> enemyAIBegin;
  std::map<int, StartPoint> friendAIBegin;
  std::map<int, StartPoint> playerBegin;
};

// The screen halves of a point, for placing popups away from the edge.
struct MapArea {
  bool isLeft = false;
  bool isBottom = false;
};

// How the battle being built places its units: a story battle takes its
// start points as the script's map stores them; a battle in which the player
// defends a city swaps the groups of attackers and defenders.
struct BattleKind {
  bool story = false;
  bool defenseAI = false;
};

namespace MapUtils {

inline constexpr std::string_view GROUP_PLAYER = "playerBegin";
inline constexpr std::string_view GROUP_FRIEND = "friendAIBegin";
inline constexpr std::string_view GROUP_ENEMY = "enemyAIBegin";

// --- loading ---------------------------------------------------------------

// Loads the battle map "quelt/tmx/<mapId>" (mapId is the map's file name,
// "31.tmx") and replaces the whole grid model: size, terrain, start points,
// units and current unit. A mapId that is not a plain file name, a missing or
// broken map, and a start object not named by a whole number stop with an
// error naming the map; the model is then left as it was.
void initLevel(const std::string& mapId);
// The same from a map already read (mapId only names it).
void initLevel(const engine::tmx::TmxMap& map, const std::string& mapId);
// Back to the state before the first battle (tests).
void reset();

// --- size ------------------------------------------------------------------

int getRows();
int getCols();
// Tile size as the map gives it.
int getBlockWidth();
int getBlockHeight();
// Map size in pixels; before any map was loaded, the screen's size.
float getMapWidth();
float getMapHeight();
// The mapId of the loaded battle.
const std::string& getMapId();
// "quelt/tmx/" + mapId, and "quelt/tmx/" + the map's "SmallMap" property.
const std::string& getBackgroundRes();
const std::string& getBackgroundSmallRes();

// --- conversions -----------------------------------------------------------

// Map-space position of the cell: ((col - 1) x blockWidth, (rows - row) x blockHeight).
engine::Vec2 getPosByRowAndCol(int row, int col);
// The cell containing a top-down map point. A point on a cell's lower edge
// belongs to the cell below.
Cell getRowAndColByPos(float x, float yTop);
// Position of the cell containing a top-down map point.
engine::Vec2 getPosByPos(float x, float yTop);

// Screen point of a map-space point / of a cell's position.
engine::Vec2 getTouchPosByMapPos(float x, float y, const engine::Node& mapBg);
engine::Vec2 getTouchPosByRowAndCol(int row, int col, const engine::Node& mapBg);
// The cell / the top-down map point under a screen point.
Cell getRowAndColByTouchPos(float sx, float sy, const engine::Node& mapBg);
engine::Vec2 getMapPosByTouchPos(float sx, float sy, const engine::Node& mapBg);
// Which screen halves a screen point / the screen point of a map-space point
// lies in: left of the screen centre's x, below its y.
MapArea getMapAreaByTouchPos(float sx, float sy);
MapArea getMapAreaByMapPos(float x, float y, const engine::Node& mapBg);
// Screen rectangle of the cell: its position on screen, one tile wide and high.
engine::Rect getRealTileBox(int row, int col, const engine::Node& mapBg);

// --- terrain ---------------------------------------------------------------

// The cell's terrain name; "平原" where it has none.
const std::string& getTileName(int row, int col);
// The terrain row of the cell's name; the "平原" row for a name the terrain
// table lacks.
const rules::MapTileRow& getTileInfo(int row, int col);
const std::string& getTileNameByPos(float x, float yTop);
const rules::MapTileRow& getTileInfoByPos(float x, float yTop);
// Stores a terrain name and returns the name stored before (none when the
// cell had no name of its own). Cells outside the map are left alone.
std::optional<std::string> setTileType(int row, int col, const std::string& tileType);
// The terrain change fires, traps and obstacles make; the picture is not redrawn.
void changeTileType(int row, int col, const std::string& newTileType);
// The mark drawn over a unit on the cell ("boat" on a river), "" when none.
std::string getTileMark(int row, int col);
bool isRecoverTile(int row, int col);
// The cell holds a strategy's fire trap ("火陷阱"; a story fire "火" is not one).
bool isFireTile(int row, int col);
// Whether a strategy may take effect on the cell: every element its limit
// lists needs the terrain's "<element>Support" flag. An unknown strategy id
// stops with an assertion.
bool isSupportMagicTile(std::string_view magicId, int row, int col);

// --- start points, directions, blocking and placement ----------------------

// The start groups as loaded (and as placement has changed them).
const BeginPoses& getBeginPoses();

// The facing from one cell towards another: defaultDir on the same cell;
// left/right on the same row; up/down otherwise (a diagonal faces vertically).
std::optional<std::string> calcDirection(int fromRow, int fromCol, int toRow, int toCol,
                                         std::optional<std::string> defaultDir = std::nullopt);
// "up" <-> "down", "left" <-> "right"; none for anything else.
std::optional<std::string> getOppositeDir(std::string_view dir);

// Blocking grids for the AI's path searches, built fresh on every call.
// Every occupied cell blocks (the unit's own included) / only the unit's
// opponents' cells block. A blocked cell costs the maximum movement cost;
// any other cell blocks when its terrain is impassable and costs the unit's
// terrain cost.
core::BlockGrid getMapBlocksByGeneral(const MapUnit& general);
core::BlockGrid getMapBlocksByGeneral2(const MapUnit& general);

// Whether a unit may be put on the cell: on the map, passable terrain, no occupant.
bool canPutGeneral(int row, int col);

// The start cell of a unit that has no stored cell yet. A story battle takes
// the script map's point as stored (a missing one stops with an error naming
// the map, side and index). Any other battle never answers an occupied cell
// while a free one exists: a missing or occupied point gives way to a point
// drawn from the group (or a corner of the map), then to the first free cell
// near it, then to the nearest free cell of the whole map.
StartPoint getBeginPosBySideAndScriptIndex(std::string_view side, int scriptIndex, const BattleKind& kind);

// The cell a story command puts `unit` on when it asks for (row, col): that
// cell when no other unit in play stands there, otherwise the free cell
// nearest to it (Manhattan distance, then top row first, then left column
// first), so two units never share a cell. (row, col) itself when the map
// has no free cell left (logged).
std::pair<int, int> freeCellFor(const MapUnit* unit, int row, int col);

}  // namespace MapUtils
}  // namespace battle
