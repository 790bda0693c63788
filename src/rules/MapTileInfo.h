#pragma once
// The terrain table (MapTileInfo): the 33 kinds of battle-map cell, keyed by
// the name that is also the map's tile layer name, with the flags the battle
// rules test (impassable, recovery with its cure percent, support of the four
// strategy elements) and an overlay mark.
#include "rules/DataFile.h"
#include "rules/Table.h"

#include <optional>
#include <string>
#include <string_view>

namespace rules {

struct MapTileRow {
  std::string name;  // equal to the key
  std::string res;   // tile image name (read by no rule)
  bool isCannotMove = false;
  bool isRecoverTile = false;
  std::optional<int> curePercent;
  bool fireSupport = false;
  bool waterSupport = false;
  bool windSupport = false;
  bool mountainSupport = false;
  std::optional<std::string> extraRes;  // "quelt/map/tiles/<extraRes>.png" over a unit on the cell

  // The flag "<element>Support" ("fire", "water", "wind", "mountain");
  // false for any other element.
  bool supports(std::string_view element) const;
  // A flag column by its name ("isCannotMove", "windSupport" ...); false for
  // a name that is not a flag.
  bool flag(std::string_view column) const;
};

// The terrain every cell without a terrain of its own has.
inline constexpr std::string_view kDefaultTile = "平原";

const Table<MapTileRow>& MapTileInfo();

MapTileRow parseMapTileRow(const std::string& file, const std::string& key, const Json& value);
// Adds or replaces one terrain row (tests, fixtures).
const MapTileRow& putMapTileRow(MapTileRow row);
void loadMapTileInfo(const std::string& fileName = "map_tile.json");
// Checks what the battle relies on: the default terrain has a row (unless the
// table is empty, as in fixtures that leave it out).
void checkMapTileInfo();
void resetMapTileInfo();

}  // namespace rules
