/*
 * Holds the terrain rows, loads them from JSON and answers by name which flags a terrain has.
 * Loading parses into a separate table and swaps it in at the end, so a bad row leaves the stored
 * terrain as it was. checkMapTileInfo then looks at the stored table as a whole.
 */
#include "rules/MapTileInfo.h"

#include "rules/RuleParse.h"

#include <utility>

namespace rules {

namespace {

struct MapTileStore {
  Table<MapTileRow> rows;
  std::string file = "map_tile.json";
};

MapTileStore& store() {
  static MapTileStore s;
  return s;
}

}  // namespace

// Unknown or empty element names answer false instead of failing.
bool MapTileRow::supports(std::string_view element) const {
  if (element == "fire") return fireSupport;
  if (element == "water") return waterSupport;
  if (element == "wind") return windSupport;
  if (element == "mountain") return mountainSupport;
  return false;
}

bool MapTileRow::flag(std::string_view column) const {
  if (column == "isCannotMove") return isCannotMove;
  if (column == "isRecoverTile") return isRecoverTile;
  constexpr std::string_view suffix = "Support";
  // The length test comes first because the subtraction is unsigned and would wrap for names
  // shorter than the suffix. "fireSupport" has 11 characters, so 11 - 7 = 4 leaves "fire" for
  // supports(); "Support" alone is refused.
  if (column.size() > suffix.size() && column.substr(column.size() - suffix.size()) == suffix)
    return supports(column.substr(0, column.size() - suffix.size()));
  return false;
}

const Table<MapTileRow>& MapTileInfo() { return store().rows; }

MapTileRow parseMapTileRow(const std::string& file, const std::string& key, const Json& value) {
  Columns c(file, key, value);
  c.onlyKeys({"name", "res", "isCannotMove", "isRecoverTile", "curePercent", "fireSupport", "waterSupport",
              "windSupport", "mountainSupport", "extraRes"});
  MapTileRow r;
  r.name = c.text("name");
  if (r.name != key) c.fail("name", "must equal the row's key");
  r.res = c.text("res");
  r.isCannotMove = c.optFlag("isCannotMove").value_or(false);
  r.isRecoverTile = c.optFlag("isRecoverTile").value_or(false);
  r.curePercent = c.optWhole("curePercent");
  // The reverse is allowed: a cure percent on a terrain that is not a recovery cell is kept.
  if (r.isRecoverTile && !r.curePercent) c.fail("curePercent", "a recovery cell needs its cure percent");
  r.fireSupport = c.optFlag("fireSupport").value_or(false);
  r.waterSupport = c.optFlag("waterSupport").value_or(false);
  r.windSupport = c.optFlag("windSupport").value_or(false);
  r.mountainSupport = c.optFlag("mountainSupport").value_or(false);
  r.extraRes = c.optText("extraRes");
  return r;
}

const MapTileRow& putMapTileRow(MapTileRow row) {
  // Copied before the row is moved away in the next statement.
  std::string key = row.name;
  return store().rows.put(key, std::move(row));
}

void loadMapTileInfo(const std::string& fileName) {
  Json doc = loadDataFile(fileName);
  if (!doc.is_object()) throw DataError(fileName, "", "", "the terrain table must be an object keyed by name");
  Table<MapTileRow> rows;
  for (auto it = doc.begin(); it != doc.end(); ++it)
    rows.put(it.key(), parseMapTileRow(fileName, it.key(), it.value()));
  store().rows = std::move(rows);
  // Recorded last, so after a failed load the name still belongs to the rows in use.
  store().file = fileName;
}

void checkMapTileInfo() {
  // An empty table is one a fixture left out; the shipped table is never empty.
  if (!store().rows.empty() && !store().rows.contains(kDefaultTile))
    throw DataError(store().file, std::string(kDefaultTile), "", "the default terrain has no row");
}

// Also puts the default file name back.
void resetMapTileInfo() { store() = MapTileStore{}; }

}  // namespace rules
