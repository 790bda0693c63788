/*
 * Holds the army types, army groups, diagonal attack effects and sprite actions, and turns their
 * JSON rows into structs. The parse functions only check and return a row; storing it is left to
 * code that uses the mutable tables in detail. Other code reads the same objects through const
 * accessors and lookups. Looking up the protagonist's army also depends on the current
 * protagonist.
 */
#include "rules/ArmyInfo.h"

#include "rules/InfoTablesDetail.h"
#include "rules/Protagonist.h"
#include "rules/RuleParse.h"

namespace rules {

namespace detail {
// A local static is built at first use, so the table is ready even for a caller that runs during
// static initialisation. The reference stays valid for the whole run.
Table<ArmyRow>& armyTable() {
  static Table<ArmyRow> t;
  return t;
}
Table<ArmyMappingRow>& armyMappingTable() {
  static Table<ArmyMappingRow> t;
  return t;
}
Table<AARow>& aaTable() {
  static Table<AARow> t;
  return t;
}
std::vector<GeneralAction>& generalActionList() {
  static std::vector<GeneralAction> v;
  return v;
}

namespace {
// The name column may be left out, but when present it must repeat the key: key "a" with name "b"
// is reported.
void checkName(const Columns& c, const std::string& key) {
  if (auto n = c.optText("name"); n && *n != key) c.fail("name", "must equal the row key \"" + key + "\"");
}
}  // namespace

ArmyRow parseArmyRow(const std::string& file, const std::string& key, const Json& json) {
  Columns c(file, key, json);
  // A new column has to be added here as well as read below. The spellings magicDamgeFactor and
  // trunBegin are the real keys, so the data must use them exactly.
  c.onlyKeys({"name", "armyCategory", "attackRate", "defenseRate", "explodeRate", "mentalityRate", "moraleRate",
              "baseHp", "baseMp", "hpAddRate", "mpAddRate", "walkSound", "defaultWuqiIds", "defaultFangjuIds",
              "profession", "tileAddition", "movementCost", "magicFactor", "magicDamgeFactor", "trunBegin",
              "outStatus", "outStatusRate", "armyDamgeFactor"});
  checkName(c, key);
  ArmyRow r;
  r.name = key;
  r.armyCategory = c.text("armyCategory");
  // isWu and isWen compare with these two words, so any other value would make an army that is
  // neither.
  if (r.armyCategory != "wu" && r.armyCategory != "wen") c.fail("armyCategory", "must be \"wu\" or \"wen\"");
  r.attackRate = c.whole("attackRate");
  r.defenseRate = c.whole("defenseRate");
  r.explodeRate = c.whole("explodeRate");
  r.mentalityRate = c.whole("mentalityRate");
  r.moraleRate = c.whole("moraleRate");
  r.baseHp = c.whole("baseHp");
  r.baseMp = c.whole("baseMp");
  r.hpAddRate = c.whole("hpAddRate");
  r.mpAddRate = c.whole("mpAddRate");
  r.walkSound = c.optText("walkSound");
  r.defaultWuqiIds = c.textList("defaultWuqiIds");
  // One id per item level band, lowest first: level 5 belongs to the second id.
  if (r.defaultWuqiIds.size() != 3) c.fail("defaultWuqiIds", "must list 3 item ids");
  r.defaultFangjuIds = c.textList("defaultFangjuIds");
  if (r.defaultFangjuIds.size() != 3) c.fail("defaultFangjuIds", "must list 3 item ids");
  r.profession = c.textList("profession");
  // getProfessionLevel returns a position in this list, so this limit keeps its result within 1 to
  // 3.
  if (r.profession.empty() || r.profession.size() > 3) c.fail("profession", "must list 1 to 3 professions");
  r.tileAddition = c.optWholeMap("tileAddition");
  r.movementCost = c.optWholeMap("movementCost");
  r.magicFactor = c.optNumber("magicFactor");
  // An absent column leaves the field empty, while a present but empty list gives a list with no
  // entries.
  if (c.has("magicDamgeFactor")) {
    std::vector<MagicDamgeFactor> list;
    for (const auto& e : c.records("magicDamgeFactor")) {
      e.onlyKeys({"magicName", "damgeFactor"});
      list.push_back({e.text("magicName"), e.number("damgeFactor")});
    }
    r.magicDamgeFactor = std::move(list);
  }
  if (c.has("trunBegin")) {
    Columns t = c.record("trunBegin");
    t.onlyKeys({"magic", "name", "isContainSelf"});
    // Only magic is required; the aura leaves out the unit itself unless isContainSelf says
    // otherwise.
    r.trunBegin = ArmyTurnBegin{t.text("magic"), t.optText("name"), t.optFlag("isContainSelf").value_or(false)};
  }
  r.outStatus = c.optText("outStatus");
  r.outStatusRate = c.optNumber("outStatusRate");
  r.armyDamgeFactor = c.optNumberMap("armyDamgeFactor");
  return r;
}

// A group is a bare list, but Columns reads named fields, so ["a", "b"] is wrapped as
// {"armyTypes": ["a", "b"]}. The type is tested first so that the error speaks of the group and
// not of the added field.
ArmyMappingRow parseArmyMappingRow(const std::string& file, const std::string& key, const Json& json) {
  if (!json.is_array()) throw DataError(file, key, "", "a group must be a list of army types");
  Json wrap = Json::object();
  wrap["armyTypes"] = json;
  Columns c(file, key, wrap);
  return {key, c.textList("armyTypes")};
}

AARow parseAARow(const std::string& file, const std::string& key, const Json& json) {
  Columns c(file, key, json);
  c.onlyKeys({"name", "id", "length", "moveBy", "mpCost", "power", "type"});
  AARow r;
  // Unlike an army row, the name here may differ from the key, which only serves as the default.
  r.name = c.optText("name").value_or(key);
  r.id = c.id("id");
  r.length = c.id("length");
  r.moveBy = c.optWhole("moveBy").value_or(0);
  r.mpCost = c.optNumber("mpCost").value_or(0);
  r.power = c.optNumber("power").value_or(0);
  r.type = c.text("type");
  return r;
}

// The key goes only into error messages; the action's name comes from its own column. frameLen has
// to be given, while startIndex falls back to 0.
GeneralAction parseGeneralAction(const std::string& file, const std::string& key, const Json& json) {
  Columns c(file, key, json);
  c.onlyKeys({"name", "frameLen", "startIndex"});
  return GeneralAction{c.text("name"), c.whole("frameLen"), c.optWhole("startIndex").value_or(0)};
}

}  // namespace detail

const Table<ArmyRow>& ArmyInfo() { return detail::armyTable(); }
const Table<ArmyMappingRow>& ArmyMappingInfo() { return detail::armyMappingTable(); }
const Table<AARow>& AAInfo() { return detail::aaTable(); }
const std::vector<GeneralAction>& GeneralActionInfo() { return detail::generalActionList(); }

// The pointer leads into the table's own row, so it must not be kept across a change of the table.
const std::vector<std::string>* getArmyMapping(std::string_view group) {
  const ArmyMappingRow* r = detail::armyMappingTable().find(group);
  return r ? &r->armyTypes : nullptr;
}

namespace InfoUtil {

// The protagonist's army is resolved at each call, so the result can change when the protagonist
// does. Null means no protagonist or no such row, and callers must test for it.
const ArmyRow* getArmyConfig(std::string_view armyType) {
  if (armyType == PROTAGONIST_ARMY) {
    auto p = protagonist();
    if (!p) return nullptr;
    return detail::armyTable().find(p->bingzhong);
  }
  return detail::armyTable().find(armyType);
}

// For the ladder {"a", "b", "c"}, "b" gives 2. If a name occurs twice, the lower tier wins. The
// protagonist's army type works here too, through getArmyConfig.
std::optional<int> getProfessionLevel(std::string_view armyType, std::string_view professionName) {
  const ArmyRow* row = getArmyConfig(armyType);
  if (!row) return std::nullopt;
  for (std::size_t i = 0; i < row->profession.size(); ++i)
    if (row->profession[i] == professionName) return static_cast<int>(i + 1);
  return std::nullopt;
}

}  // namespace InfoUtil

}  // namespace rules
