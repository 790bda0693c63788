#pragma once
// Shared set-up of the grid tests: a small terrain table, maps drawn as text,
// and a plain-field stand-in for the battle unit.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/MapUnit.h"
#include "battle/MapUtils.h"
#include "engine/tmx/TmxMap.h"
#include "rules/MapTileInfo.h"
#include "rules/ResPathInfo.h"

namespace grid_test {

// The terrains the tests use, in this table order (树林 after 山地, so a cell
// both layers cover is forest).
inline void putTerrainTable() {
  rules::resetMapTileInfo();
  auto row = [](std::string name) {
    rules::MapTileRow r;
    r.name = std::move(name);
    return r;
  };
  rules::MapTileRow plain = row("平原");
  plain.fireSupport = plain.windSupport = true;
  rules::putMapTileRow(plain);
  rules::MapTileRow river = row("大河");
  river.waterSupport = true;
  river.extraRes = "boat";
  rules::putMapTileRow(river);
  rules::MapTileRow hill = row("山地");
  hill.mountainSupport = hill.fireSupport = true;
  rules::putMapTileRow(hill);
  rules::MapTileRow wasteland = row("荒地");
  wasteland.mountainSupport = true;
  rules::putMapTileRow(wasteland);
  rules::MapTileRow forest = row("树林");
  forest.fireSupport = true;
  rules::putMapTileRow(forest);
  rules::MapTileRow village = row("村庄");
  village.isRecoverTile = true;
  village.curePercent = 10;
  rules::putMapTileRow(village);
  for (const char* blocked : {"火", "城门", "船"}) {
    rules::MapTileRow r = row(blocked);
    r.isCannotMove = true;
    rules::putMapTileRow(r);
  }
  rules::putMapTileRow(row("火陷阱"));
}

// A map drawn as text, one string per row from the top: '.' plain (no layer),
// '#' 城门 (impassable), 'f' 树林, 'm' 山地, 'w' 大河, 'v' 村庄.
inline engine::tmx::TmxMap textMap(const std::vector<std::string>& rows) {
  static const std::map<char, std::string> legend = {
      {'#', "城门"}, {'f', "树林"}, {'m', "山地"}, {'w', "大河"}, {'v', "村庄"}};
  engine::tmx::TmxMap map;
  map.height = static_cast<int>(rows.size());
  map.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  map.tileWidth = map.tileHeight = 48;
  for (const auto& [mark, name] : legend) {
    engine::tmx::TmxLayer layer;
    layer.name = name;
    layer.width = map.width;
    layer.height = map.height;
    layer.gids.assign(static_cast<std::size_t>(map.width) * map.height, 0);
    for (int y = 0; y < map.height; ++y) {
      for (int x = 0; x < map.width; ++x) {
        if (rows[y][x] == mark) layer.gids[y * map.width + x] = 1;
      }
    }
    map.layers.push_back(std::move(layer));
  }
  return map;
}

inline void loadTextMap(const std::vector<std::string>& rows, const std::string& mapId = "text.tmx") {
  battle::MapUtils::initLevel(textMap(rows), mapId);
}

// A plain grid of that size.
inline void loadPlainMap(int rows, int cols) {
  loadTextMap(std::vector<std::string>(rows, std::string(cols, '.')));
}

// The battle unit as the grid sees it, with every answer a plain field.
struct FakeUnit : battle::MapUnit {
  std::string id;
  std::string side = "player";
  int row = 0;
  int col = 0;
  std::optional<int> scriptIndex;
  bool visible = true;
  bool dead = false;
  std::optional<bool> hide = false;
  int movement = 4;
  std::set<std::string> talents;
  std::set<std::string> statuses;
  std::string accessory;
  bool ignoreEnemy = false;
  bool ignoreTerrain = false;
  std::map<std::string, int> costs;  // terrain -> cost; 1 when absent

  std::string getId() const override { return id; }
  std::string_view getSide() const override { return side; }
  int getRow() const override { return row; }
  int getCol() const override { return col; }
  std::optional<int> getScriptIndex() const override { return scriptIndex; }
  bool isVisible() const override { return visible; }
  bool isDie() const override { return dead; }
  std::optional<bool> isHide() const override { return hide; }
  int getProp(std::string_view prop) const override { return prop == PROP_MOVEMENT ? movement : 0; }
  bool hasTF(std::string_view t) const override { return talents.count(std::string(t)) > 0; }
  bool hasStatus(std::string_view s) const override { return statuses.count(std::string(s)) > 0; }
  std::string_view getEquipName(std::string_view slot) const override {
    return slot == EQUIP_SHIPIN ? std::string_view(accessory) : std::string_view();
  }
  bool isCanMoveIgnoreEnemy() const override { return ignoreEnemy; }
  int getTileMovementCost(std::string_view tileName) const override {
    const rules::MapTileRow* tile = rules::MapTileInfo().find(tileName);
    if (tile && tile->isCannotMove) return rules::LimitValueInfo::Max_Movement_Cost;
    if (ignoreTerrain) return 1;
    auto it = costs.find(std::string(tileName));
    return it == costs.end() ? 1 : it->second;
  }
};

using FakePtr = std::shared_ptr<FakeUnit>;

inline FakePtr makeUnit(std::string id, std::string side, int row, int col, std::optional<int> scriptIndex = {}) {
  auto u = std::make_shared<FakeUnit>();
  u->id = std::move(id);
  u->side = std::move(side);
  u->row = row;
  u->col = col;
  u->scriptIndex = scriptIndex;
  return u;
}

// The units a test has put on the map, held as the map view holds its units
// (the registry only refers to them).
inline std::vector<FakePtr>& mapViewUnits() {
  static std::vector<FakePtr> units;
  return units;
}

// Makes a unit, keeps it on the map and adds it to the registry.
inline FakePtr addUnit(std::string id, std::string side, int row, int col, std::optional<int> scriptIndex = {}) {
  FakePtr u = makeUnit(std::move(id), std::move(side), row, col, scriptIndex);
  mapViewUnits().push_back(u);
  battle::MapUtils::addGeneral(u);
  return u;
}

// The ids of a list, in order; a placeholder shows as "<placeholder>".
inline std::vector<std::string> ids(const battle::MapUtils::UnitList& list) {
  std::vector<std::string> out;
  for (const auto& u : list) out.push_back(u ? u->getId() : "<placeholder>");
  return out;
}

// A fresh grid model and terrain table for every test.
class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    putTerrainTable();
    battle::MapUtils::reset();
    mapViewUnits().clear();
  }
  void TearDown() override {
    battle::MapUtils::reset();
    mapViewUnits().clear();
    rules::resetMapTileInfo();
  }
};

}  // namespace grid_test
