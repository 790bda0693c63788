/*
 * Holds the seven campaign tables in one shared store, reads them from their JSON files and tests
 * how they refer to each other. Rows come in three ways: loadCampaignTables reads all files and
 * replaces the store, putCampaignTableRow parses a single row, and the put* functions take a
 * finished row unparsed. The parsers look at one row by itself, so links between tables are tested
 * only by checkCampaignTables, to be called once the rows it should see are in.
 */
#include "rules/CampaignTables.h"

#include <set>
#include <utility>

#include "rules/CrossRefs.h"
#include "rules/Ranges.h"
#include "rules/RuleParse.h"

namespace rules {

namespace {

const std::string kBingZhongFile = "campaign/bingzhong_cost.json";
const std::string kBishaFile = "campaign/bisha.json";
const std::string kChengChiFile = "campaign/chengchi.json";
const std::string kNearFile = "campaign/chengchi_near.json";
const std::string kArmyFile = "campaign/chengchi_army.json";
const std::string kSkillFile = "campaign/skill.json";
const std::string kZhuangBeiFile = "campaign/zhuangbei.json";

struct CampaignStore {
  Table<BingZhongCostRow> bingZhong;
  Table<BishaRow> bisha;
  Table<ChengChiRow> chengChi;
  Table<ChengChiNearRow> near;
  Table<ChengChiArmyRow> army;
  Table<SkillRow> skill;
  Table<ZhuangBeiRow> zhuangBei;
};

CampaignStore& store() {
  static CampaignStore s;
  return s;
}

std::string at(std::size_t i) { return "[" + std::to_string(i + 1) + "]"; }

Json loadObject(const std::string& file) {
  Json doc = loadDataFile(file);
  if (!doc.is_object()) throw DataError(file, "", "", "the table must be an object keyed by name");
  return doc;
}

// A row that is a single number, in the table's range.
int wholeValue(const std::string& file, const std::string& row, const Json& v) {
  // An empty key asks for the range of the bare number itself. The result is dereferenced at once,
  // so a file passed here needs such a range entry.
  const Range& range = *columnRange(file, "");
  if (!isWholeNumber(v)) throw DataError(file, row, "", "must be a whole number");
  auto n = wholeIn(v, range.min(), range.max());
  if (!n) throw DataError(file, row, "", "out of range (" + range.describe() + ")");
  return static_cast<int>(*n);
}

// Accepts an empty list; that a city needs at least one entry is left to checkCampaignTables. A
// bad name is reported by its place counted from one, so an empty second name gives "[2]".
std::vector<std::string> nameList(const std::string& file, const std::string& row, const Json& v) {
  if (!v.is_array()) throw DataError(file, row, "", "must be a list of names");
  std::vector<std::string> out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_string() || v[i].get<std::string>().empty())
      throw DataError(file, row, at(i), "must be a non-empty name");
    out.push_back(v[i].get<std::string>());
  }
  return out;
}

template <typename Row, typename Parse>
Table<Row> readTable(const std::string& file, Parse&& parse) {
  Json doc = loadObject(file);
  Table<Row> rows;
  // Json is an ordered type, so this walk follows the file and the rows are put in file order. A
  // throwing parse drops the local table with nothing stored.
  for (auto it = doc.begin(); it != doc.end(); ++it) rows.put(it.key(), parse(it.key(), it.value()));
  return rows;
}

// A list with a name twice is a slip in the data.
void checkUnique(const std::string& file, const std::string& row, const std::vector<std::string>& names) {
  // insert reports false for a name already seen, so the later copy is the one named: A, B, A
  // fails at "[3]".
  std::set<std::string> seen;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (!seen.insert(names[i]).second) throw DataError(file, row, at(i), "listed twice: " + names[i]);
}

}  // namespace

const Table<BingZhongCostRow>& BingZhongCostConst() { return store().bingZhong; }
const Table<BishaRow>& BishaConst() { return store().bisha; }
const Table<ChengChiRow>& ChengChiConst() { return store().chengChi; }
const Table<ChengChiNearRow>& ChengChiNearConst() { return store().near; }
const Table<ChengChiArmyRow>& ChengChiArmyConst() { return store().army; }
const Table<SkillRow>& SkillConst() { return store().skill; }
const Table<ZhuangBeiRow>& ZhuangBeiConst() { return store().zhuangBei; }

bool isMapFileName(std::string_view s) {
  // "<n>.tmx": the name is used as a file name, so nothing else gets through.
  constexpr std::string_view ext = ".tmx";
  // The length tests run before substr, so the subtraction cannot wrap below zero. Twelve
  // characters less the extension leave one to eight digits: "12.tmx" passes, ".tmx" and
  // "123456789.tmx" do not.
  if (s.size() <= ext.size() || s.size() > 12 || s.substr(s.size() - ext.size()) != ext) return false;
  for (std::size_t i = 0; i + ext.size() < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

std::optional<int> getBingZhongCost(std::string_view armyType) {
  const BingZhongCostRow* r = store().bingZhong.find(armyType);
  if (!r) return std::nullopt;
  return r->price;
}

// This and the six put* functions below store the row as it is, with no range or reference test.
void putBingZhongCost(BingZhongCostRow row) {
  std::string k = row.armyType;
  store().bingZhong.put(k, std::move(row));
}
void putBisha(BishaRow row) {
  std::string k = row.name;
  store().bisha.put(k, std::move(row));
}
void putChengChi(ChengChiRow row) {
  std::string k = row.name;
  store().chengChi.put(k, std::move(row));
}
void putChengChiNear(ChengChiNearRow row) {
  std::string k = row.city;
  store().near.put(k, std::move(row));
}
void putChengChiArmy(ChengChiArmyRow row) {
  std::string k = row.city;
  store().army.put(k, std::move(row));
}
void putSkill(SkillRow row) {
  std::string k = row.name;
  store().skill.put(k, std::move(row));
}
void putZhuangBei(ZhuangBeiRow row) {
  std::string k = row.uid;
  store().zhuangBei.put(k, std::move(row));
}

namespace {

BingZhongCostRow parseBingZhong(const std::string& k, const Json& v) {
  return BingZhongCostRow{k, wholeValue(kBingZhongFile, k, v)};
}

BishaRow parseBisha(const std::string& k, const Json& v) { return BishaRow{k, wholeValue(kBishaFile, k, v)}; }

// mapId is not tested for the "<n>.tmx" form here; checkCampaignTables does that.
ChengChiRow parseChengChi(const std::string& k, const Json& v) {
  Columns c(kChengChiFile, k, v);
  c.onlyKeys({"x", "y", "tax", "cap", "mapId"});
  ChengChiRow r;
  r.name = k;
  r.x = c.number("x");
  r.y = c.number("y");
  r.tax = c.whole("tax");
  r.cap = c.whole("cap");
  r.mapId = c.text("mapId");
  return r;
}

ChengChiNearRow parseNear(const std::string& k, const Json& v) { return ChengChiNearRow{k, nameList(kNearFile, k, v)}; }

ChengChiArmyRow parseArmy(const std::string& k, const Json& v) { return ChengChiArmyRow{k, nameList(kArmyFile, k, v)}; }

SkillRow parseSkill(const std::string& k, const Json& v) {
  if (!v.is_string() || v.get<std::string>().empty()) throw DataError(kSkillFile, k, "", "must be the skill's text");
  return SkillRow{k, v.get<std::string>()};
}

ZhuangBeiRow parseZhuangBei(const std::string& k, const Json& v) {
  Columns c(kZhuangBeiFile, k, v);
  c.onlyKeys({"wuqi", "fangju", "shipin"});
  auto slot = [&](const char* key) -> std::optional<std::string> {
    std::string id = c.text(key);  // "" stands for the default gear
    if (id.empty()) return std::nullopt;
    return id;
  };
  ZhuangBeiRow r;
  r.uid = k;
  r.wuqi = slot("wuqi");
  r.fangju = slot("fangju");
  r.shipin = slot("shipin");
  return r;
}

}  // namespace

// Reads into a local store and moves it over the shared one last: if the seventh file is bad, the
// six tables already read are dropped and the earlier rows stay. The files can be read in any
// order, as no parser asks about another table.
void loadCampaignTables() {
  CampaignStore s;
  s.bingZhong = readTable<BingZhongCostRow>(kBingZhongFile, parseBingZhong);
  s.bisha = readTable<BishaRow>(kBishaFile, parseBisha);
  s.chengChi = readTable<ChengChiRow>(kChengChiFile, parseChengChi);
  s.near = readTable<ChengChiNearRow>(kNearFile, parseNear);
  s.army = readTable<ChengChiArmyRow>(kArmyFile, parseArmy);
  s.skill = readTable<SkillRow>(kSkillFile, parseSkill);
  s.zhuangBei = readTable<ZhuangBeiRow>(kZhuangBeiFile, parseZhuangBei);
  store() = std::move(s);
}

bool putCampaignTableRow(const std::string& file, const std::string& key, const Json& row) {
  CampaignStore& s = store();
  // The parser runs as an argument of put, so a bad row throws before the table is touched.
  // References are not tested here, which lets a fixture add rows in any order and check them at
  // the end.
  if (file == kBingZhongFile) s.bingZhong.put(key, parseBingZhong(key, row));
  else if (file == kBishaFile) s.bisha.put(key, parseBisha(key, row));
  else if (file == kChengChiFile) s.chengChi.put(key, parseChengChi(key, row));
  else if (file == kNearFile) s.near.put(key, parseNear(key, row));
  else if (file == kArmyFile) s.army.put(key, parseArmy(key, row));
  else if (file == kSkillFile) s.skill.put(key, parseSkill(key, row));
  else if (file == kZhuangBeiFile) s.zhuangBei.put(key, parseZhuangBei(key, row));
  else return false;
  return true;
}

// Throws at the first fault found and changes no row. Tables within the store are asked with
// contains, where an empty table has no match, while the refs questions accept anything from an
// empty table. A fixture with cities therefore needs their neighbour and army lists and the
// prices, but no general or item tables. As a city may not neighbour itself, the smallest
// non-empty set of cities that passes has two.
void checkCampaignTables() {
  const CampaignStore& s = store();

  // Rows put in directly (fixtures) have not been through the parsers.
  auto inRange = [](const std::string& file, const std::string& row, const std::string& key, double v) {
    const Range& range = *columnRange(file, key);
    if (!range.contains(v)) throw DataError(file, row, key, "out of range (" + range.describe() + ")");
  };
  for (const BingZhongCostRow& r : s.bingZhong) {
    inRange(kBingZhongFile, r.armyType, "", r.price);
    if (!refs::hasArmyType(r.armyType)) throw DataError(kBingZhongFile, r.armyType, "", "no army type " + r.armyType);
  }
  for (const BishaRow& r : s.bisha) inRange(kBishaFile, r.name, "", r.points);

  for (const ChengChiRow& r : s.chengChi) {
    inRange(kChengChiFile, r.name, "x", r.x);
    inRange(kChengChiFile, r.name, "y", r.y);
    inRange(kChengChiFile, r.name, "tax", r.tax);
    inRange(kChengChiFile, r.name, "cap", r.cap);
    if (!isMapFileName(r.mapId)) throw DataError(kChengChiFile, r.name, "mapId", "must be a map file \"<n>.tmx\"");
    // Together with the reverse tests below, this makes the three city tables hold exactly the
    // same city names.
    if (!s.near.contains(r.name)) throw DataError(kNearFile, r.name, "", "the city has no neighbour list");
    if (!s.army.contains(r.name)) throw DataError(kArmyFile, r.name, "", "the city has no recruitable army types");
  }

  for (const ChengChiNearRow& r : s.near) {
    if (!s.chengChi.contains(r.city)) throw DataError(kNearFile, r.city, "", "no city " + r.city);
    if (r.neighbours.empty()) throw DataError(kNearFile, r.city, "", "a city needs at least one neighbour");
    checkUnique(kNearFile, r.city, r.neighbours);
    // A one-way link passes: if A lists B, B has to be a city but need not list A.
    for (std::size_t i = 0; i < r.neighbours.size(); ++i) {
      if (r.neighbours[i] == r.city) throw DataError(kNearFile, r.city, at(i), "a city is not its own neighbour");
      if (!s.chengChi.contains(r.neighbours[i]))
        throw DataError(kNearFile, r.city, at(i), "no city " + r.neighbours[i]);
    }
  }

  for (const ChengChiArmyRow& r : s.army) {
    if (!s.chengChi.contains(r.city)) throw DataError(kArmyFile, r.city, "", "no city " + r.city);
    if (r.armyTypes.empty()) throw DataError(kArmyFile, r.city, "", "a city needs at least one army type");
    checkUnique(kArmyFile, r.city, r.armyTypes);
    for (std::size_t i = 0; i < r.armyTypes.size(); ++i)
      if (!s.bingZhong.contains(r.armyTypes[i]))
        throw DataError(kArmyFile, r.city, at(i), "the army type " + r.armyTypes[i] + " has no price");
  }

  for (const ZhuangBeiRow& r : s.zhuangBei) {
    if (!refs::hasGeneral(r.uid)) throw DataError(kZhuangBeiFile, r.uid, "", "no general " + r.uid);
    // id points at the row's optional, so *slot.id is the optional and **slot.id its text; kind is
    // the slot kind the item must have.
    struct Slot {
      const char* key;
      const std::optional<std::string>* id;
      const char* kind;
    };
    const Slot slots[] = {{"wuqi", &r.wuqi, "武器"}, {"fangju", &r.fangju, "防具"}, {"shipin", &r.shipin, "辅助"}};
    for (const Slot& slot : slots) {
      if (!*slot.id) continue;
      if (!refs::hasEquipment(**slot.id)) throw DataError(kZhuangBeiFile, r.uid, slot.key, "no equipment " + **slot.id);
      auto kind = refs::equipmentType(**slot.id);
      // With an empty item table hasEquipment says yes and equipmentType gives none, so the kind
      // is compared only when a row exists.
      if (kind && *kind != slot.kind)
        throw DataError(kZhuangBeiFile, r.uid, slot.key, **slot.id + " is " + *kind + ", not " + slot.kind);
    }
  }
}

void resetCampaignTables() { store() = CampaignStore{}; }

}  // namespace rules
