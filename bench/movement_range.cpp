// The movement range of one unit with movement 7 on a 40 x 40 battle map
// holding 60 units, as the map view and the AI ask for it: the side lists
// come from the unit registry on every call.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "battle/MapUtils.h"
#include "battle/PathUtils.h"
#include "engine/tmx/TmxMap.h"
#include "rules/MapTileInfo.h"
#include "rules/ResPathInfo.h"
#include "rules/Table.h"

namespace {

constexpr int kSize = 40;

// A unit whose terrain costs come from an army's cost list, as the battle
// unit's do.
struct Unit : battle::MapUnit {
  std::string id, side;
  int row = 0, col = 0, movement = 5;
  rules::NamedMap<int> costs{{{"树林", 2}, {"山地", 3}, {"荒地", 2}, {"村庄", 1}}};

  std::string getId() const override { return id; }
  std::string_view getSide() const override { return side; }
  int getRow() const override { return row; }
  int getCol() const override { return col; }
  std::optional<int> getScriptIndex() const override { return std::nullopt; }
  bool isVisible() const override { return true; }
  bool isDie() const override { return false; }
  std::optional<bool> isHide() const override { return false; }
  int getProp(std::string_view prop) const override { return prop == PROP_MOVEMENT ? movement : 0; }
  bool hasTF(std::string_view) const override { return false; }
  bool hasStatus(std::string_view) const override { return false; }
  std::string_view getEquipName(std::string_view) const override { return {}; }
  bool isCanMoveIgnoreEnemy() const override { return false; }
  int getTileMovementCost(std::string_view tileName) const override {
    const rules::MapTileRow* tile = rules::MapTileInfo().find(tileName);
    if (tile && tile->isCannotMove) return rules::LimitValueInfo::Max_Movement_Cost;
    return costs.get(tileName, 1);
  }
};

struct Battle {
  std::vector<std::shared_ptr<Unit>> units;
  std::shared_ptr<Unit> mover;

  Battle() {
    for (const char* name : {"平原", "树林", "山地", "荒地", "村庄", "城门"}) {
      rules::MapTileRow row;
      row.name = name;
      row.isCannotMove = std::string(name) == "城门";
      rules::putMapTileRow(row);
    }
    // A fifth of the cells rough or impassable terrain, fixed seed.
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> pick(0, 19);
    engine::tmx::TmxMap map;
    map.width = map.height = kSize;
    map.tileWidth = map.tileHeight = 48;
    const char* terrains[] = {"树林", "山地", "荒地", "城门"};
    for (const char* t : terrains) {
      engine::tmx::TmxLayer layer;
      layer.name = t;
      layer.width = layer.height = kSize;
      layer.gids.assign(kSize * kSize, 0);
      map.layers.push_back(std::move(layer));
    }
    for (int i = 0; i < kSize * kSize; ++i) {
      const int roll = pick(gen);
      if (roll < 4) map.layers[roll].gids[i] = 1;
    }
    battle::MapUtils::initLevel(map, "bench.tmx");

    // 30 units of the player's camp and 30 enemies, spread over the map; the
    // mover stands in the middle with enemies within reach.
    std::uniform_int_distribution<int> cell(1, kSize);
    for (int i = 0; i < 60; ++i) {
      auto u = std::make_shared<Unit>();
      u->id = "u" + std::to_string(i);
      u->side = i < 20 ? "player" : i < 30 ? "friend" : "enemy";
      if (i == 0) {
        u->row = u->col = 20;
        u->movement = 7;
      } else {
        do {
          u->row = i >= 50 ? 14 + cell(gen) % 12 : cell(gen);
          u->col = i >= 50 ? 14 + cell(gen) % 12 : cell(gen);
        } while (battle::MapUtils::getGeneralByRowAndCol(u->row, u->col) != nullptr);
      }
      battle::MapUtils::addGeneral(u);
      units.push_back(u);
    }
    mover = units[0];
  }
};

void BM_MovementRange(benchmark::State& state) {
  static Battle battle;
  std::size_t cells = 0;
  for (auto _ : state) {
    battle::MoveRange range = battle::PathUtils::makePath(*battle.mover);
    cells = range.path.size();
    benchmark::DoNotOptimize(range);
  }
  state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_MovementRange)->Unit(benchmark::kMicrosecond);

}  // namespace
