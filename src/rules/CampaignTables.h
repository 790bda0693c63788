#pragma once
// The campaign tables: soldier prices per army type (BingZhongCostConst), the
// skill-point costs of the special-attack add-ons (BishaConst), the cities
// (ChengChiConst) with their neighbours (ChengChiNearConst) and recruitable
// army types (ChengChiArmyConst), the protagonist's skills (SkillConst) and
// the gear of computer-side generals (ZhuangBeiConst).
//
// Every table keeps the order of its data file (under campaign/ in the data
// folder), so every walk over it is the same on every run. Tests load fixture
// folders with rules::setDataDir() and loadCampaignTables(), or install rows
// in code with the put* functions.
#include "rules/DataFile.h"
#include "rules/Table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

struct BingZhongCostRow {
  std::string armyType;
  int price = 0;  // silver per soldier
};

struct BishaRow {
  std::string name;  // the add-on
  int points = 0;    // skill points to buy it
};

struct ChengChiRow {
  std::string name;
  double x = 0;       // place on the campaign map, fractions of width and height
  double y = 0;       //   from the lower left corner
  int tax = 0;        // silver per rest turn
  int cap = 0;        // most soldiers the city may hold
  std::string mapId;  // battle map file, "<n>.tmx"
};

struct ChengChiNearRow {
  std::string city;
  std::vector<std::string> neighbours;  // in order; the relation is used as listed
};

struct ChengChiArmyRow {
  std::string city;
  std::vector<std::string> armyTypes;  // recruitable there, in order
};

struct SkillRow {
  std::string name;
  std::string desc;  // effect text of the practice menu
};

struct ZhuangBeiRow {
  std::string uid;
  // Item ids of the three slots; none where the data says "" (default gear).
  std::optional<std::string> wuqi;
  std::optional<std::string> fangju;
  std::optional<std::string> shipin;
};

const Table<BingZhongCostRow>& BingZhongCostConst();
const Table<BishaRow>& BishaConst();
const Table<ChengChiRow>& ChengChiConst();
const Table<ChengChiNearRow>& ChengChiNearConst();
const Table<ChengChiArmyRow>& ChengChiArmyConst();
const Table<SkillRow>& SkillConst();
const Table<ZhuangBeiRow>& ZhuangBeiConst();

// Whether `name` is a battle map's file name, "<n>.tmx".
bool isMapFileName(std::string_view name);

// The price of one soldier of the army type; none for a type without a price.
std::optional<int> getBingZhongCost(std::string_view armyType);

// Adding or replacing single rows (tests, fixtures).
void putBingZhongCost(BingZhongCostRow row);
void putBisha(BishaRow row);
void putChengChi(ChengChiRow row);
void putChengChiNear(ChengChiNearRow row);
void putChengChiArmy(ChengChiArmyRow row);
void putSkill(SkillRow row);
void putZhuangBei(ZhuangBeiRow row);

// Parses `row` as a row of the campaign data file `file` ("campaign/chengchi.json")
// and adds it, or replaces the row of the same key. False when `file` is not
// one of the campaign tables; throws DataError for a bad row.
bool putCampaignTableRow(const std::string& file, const std::string& key, const Json& row);

// Reads every campaign table from the data folder; throws DataError on a bad file.
void loadCampaignTables();
// Checks the references of the campaign tables (against every loaded table):
// every city in every city table, neighbours that are cities, recruitable
// types with a price, priced types, generals and items that have rows.
// Throws DataError naming file, row and key.
void checkCampaignTables();
// Forgets the loaded rows.
void resetCampaignTables();

}  // namespace rules
