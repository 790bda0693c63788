/*
 * Fills, edits, empties and cross-checks the rule tables whose storage and row parsers come from
 * rules::detail. Loading replaces a table's content from its JSON file, while putInfoRow and
 * clearInfoTable choose one table by file name and work on the same shared storage. The names that
 * rows use to point at other tables are looked up by checkInfoTables in a separate pass, so it
 * belongs after the last load or put. Errors raised here are DataErrors that carry file, row and
 * column, and the first one ends the call.
 */
#include "rules/InfoTables.h"

#include <functional>
#include <map>

#include "rules/BattleTables.h"
#include "rules/InfoTablesDetail.h"
#include "rules/Protagonist.h"

namespace rules {

using namespace detail;

namespace {

// Loads a keyed table: an object from row key to row.
template <typename Row, typename Parse>
void loadKeyed(const std::string& file, Table<Row>& table, Parse parse) {
  // The file is read and its shape tested before the clear, so an unreadable file leaves the old
  // rows in place. A row that fails to parse later leaves the table holding just the rows before
  // it.
  Json json = loadDataFile(file);
  if (!json.is_object()) throw DataError(file, "", "", "the table must be an object from row key to row");
  table.clear();
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (it.key().empty()) throw DataError(file, "", "", "a row key must not be empty");
    table.put(it.key(), parse(file, it.key(), it.value()));
  }
}

// Loads a list table: a list of records, each with its key column.
template <typename Row, typename Parse>
void loadList(const std::string& file, std::vector<Row>& list, const char* keyColumn, Parse parse) {
  Json json = loadDataFile(file);
  if (!json.is_array()) throw DataError(file, "", "", "the table must be a list of records");
  list.clear();
  for (std::size_t i = 0; i < json.size(); ++i) {
    // The label for error messages starts as the 1-based position, so the first record is "1". It
    // becomes the text of the key column when the record has one, which lets a record with a
    // missing key still be located.
    std::string row = std::to_string(i + 1);
    if (json[i].is_object() && json[i].contains(keyColumn) && json[i][keyColumn].is_string())
      row = json[i][keyColumn].get<std::string>();
    list.push_back(parse(file, row, json[i]));
  }
}

// Replaces the first entry whose key member equals that of the new row, keeping its place in the
// list, or appends when there is none. The key is passed as a pointer to member, so sprite actions
// and shop items share this code.
template <typename Row>
void putInList(std::vector<Row>& list, Row row, std::string Row::*key) {
  for (auto& r : list)
    if (r.*key == row.*key) {
      // The search must stop here: row has been moved from, and the loop condition compares
      // against its key.
      r = std::move(row);
      return;
    }
  list.push_back(std::move(row));
}

void loadStatusMapping() {
  Json json = loadDataFile(STATUS_MAPPING_FILE);
  if (!json.is_object()) throw DataError(STATUS_MAPPING_FILE, "", "", "the table must be an object");
  // Emptying first means a file with no entries gives an empty mapping. putInfoRow then does the
  // parsing and rejects any key other than "badStatuses".
  statusMapping() = {};
  for (auto it = json.begin(); it != json.end(); ++it) putInfoRow(STATUS_MAPPING_FILE, it.key(), it.value());
}

// Control never comes back from here, so callers may dereference a lookup result right after a
// failed test has called it.
[[noreturn]] void refFail(const std::string& file, const std::string& row, const std::string& key,
                          const std::string& what) {
  throw DataError(file, row, key, what);
}

// Like the other need functions, takes file, row and key only to say where the bad reference
// stands; id is the name looked up.
void needStatus(const std::string& file, const std::string& row, const std::string& key, const std::string& id) {
  if (!statusTable().contains(id)) refFail(file, row, key, "no status \"" + id + "\"");
}

void needArmy(const std::string& file, const std::string& row, const std::string& key, const std::string& id) {
  if (!armyTable().contains(id)) refFail(file, row, key, "no army type \"" + id + "\"");
}

// Turns a zero-based index into the 1-based form shown in messages: at("armyTypes", 0) gives
// "armyTypes[1]".
std::string at(const std::string& key, std::size_t i) { return key + "[" + std::to_string(i + 1) + "]"; }

void checkArmies() {
  for (const ArmyRow& a : armyTable()) {
    for (std::size_t i = 0; i < a.profession.size(); ++i)
      if (!professionTable().contains(a.profession[i]))
        refFail(ARMY_FILE, a.name, at("profession", i), "no profession \"" + a.profession[i] + "\"");
    // Checks one list of default gear. The flag picks the kind demanded: true asks for weapons,
    // false for armour. An armour id placed second in the weapon list is reported at
    // "defaultWuqiIds[2]", even though the equipment exists.
    auto gear = [&](const std::vector<std::string>& ids, const char* key, bool weapon) {
      for (std::size_t i = 0; i < ids.size(); ++i) {
        const EquipRow* e = equipTable().find(ids[i]);
        if (!e) refFail(ARMY_FILE, a.name, at(key, i), "no equipment \"" + ids[i] + "\"");
        if (weapon ? !e->isWuqi() : !e->isFangju())
          refFail(ARMY_FILE, a.name, at(key, i), "\"" + ids[i] + "\" is not " + (weapon ? "a weapon" : "armour"));
      }
    };
    gear(a.defaultWuqiIds, "defaultWuqiIds", true);
    gear(a.defaultFangjuIds, "defaultFangjuIds", false);
    if (a.outStatus) needStatus(ARMY_FILE, a.name, "outStatus", *a.outStatus);
    // The keys of this map are army types, so they are checked while the factors themselves are
    // not looked at.
    if (a.armyDamgeFactor)
      for (const auto& [type, f] : *a.armyDamgeFactor) {
        (void)f;
        needArmy(ARMY_FILE, a.name, "armyDamgeFactor." + type, type);
      }
  }
  for (const ArmyMappingRow& g : armyMappingTable())
    for (std::size_t i = 0; i < g.armyTypes.size(); ++i)
      needArmy(ARMY_MAPPING_FILE, g.name, at("armyTypes", i), g.armyTypes[i]);
}

void checkGenerals() {
  for (const GeneralRow& g : generalTable()) {
    // The protagonist's row carries a marker in place of a real army type, so it is exempt from
    // the lookup.
    if (g.armyType != PROTAGONIST_ARMY) needArmy(GENERAL_FILE, g.name, "armyType", g.armyType);
    // Slots run from 1 to 6 because getTianfu subtracts one; 0 or 7 would make its at() throw.
    // Empty slots are skipped.
    for (int s = 1; s <= 6; ++s)
      if (const auto& t = g.getTianfu(s); t && !tianfuTable().contains(*t))
        refFail(GENERAL_FILE, g.name, "tianfu" + std::to_string(s), "no talent \"" + *t + "\"");
  }
  for (const ProfessionRow& p : professionTable()) needArmy(PROFESSION_FILE, p.name, "type", p.type);
}

void checkItems() {
  for (const ConsumableRow& c : itemTable()) {
    if (c.statusRemove) needStatus(ITEM_FILE, c.name, "statusRemove", *c.statusRemove);
    if (c.outStatus) needStatus(ITEM_FILE, c.name, "outStatus", *c.outStatus);
  }
  for (const EquipRow& e : equipTable()) {
    if (e.armyLimits)
      for (std::size_t i = 0; i < e.armyLimits->size(); ++i) {
        const std::string& t = (*e.armyLimits)[i];
        // An entry may name a whole group of armies, which has no row in the army table, so group
        // names are accepted before the lookup.
        if (!isArmyLimitGroup(t)) needArmy(EQUIP_FILE, e.name, at("armyLimits", i), t);
      }
    if (!e.effect) continue;
    const EquipEffect& fx = *e.effect;
    // The dereference needs a text value. readEffect demands one for the effect ids that
    // valueFormOf maps to Text, so a change there affects the lines here.
    if (fx.hasType(EquipEffectInfo::EFFECT_ADD_HITSTATUS)) needStatus(EQUIP_FILE, e.name, "effect.value", *fx.getText());
    if (fx.hasType(EquipEffectInfo::EFFECT_WHEN_HURT_USE_ITEM) && !itemTable().contains(*fx.getText()))
      refFail(EQUIP_FILE, e.name, "effect.value", "no consumable \"" + *fx.getText() + "\"");
    if (fx.statuses)
      for (std::size_t i = 0; i < fx.statuses->size(); ++i)
        needStatus(EQUIP_FILE, e.name, at("effect.statuses", i), (*fx.statuses)[i]);
    if (fx.armyTypes)
      for (std::size_t i = 0; i < fx.armyTypes->size(); ++i)
        needArmy(EQUIP_FILE, e.name, at("effect.armyTypes", i), (*fx.armyTypes)[i]);
    // Only this kind limits its properties to the five names below. The list is dereferenced
    // without a test, so the parser must have required props for this effect.
    if (fx.hasType(EquipEffectInfo::EFFECT_TURN_BEGIN_ADD_PROP))
      for (std::size_t i = 0; i < fx.props->size(); ++i) {
        const std::string& p = (*fx.props)[i];
        if (p != "Hp" && p != "Mp" && p != "Exp" && p != "WuqiExp" && p != "FangjuExp")
          refFail(EQUIP_FILE, e.name, at("effect.props", i), "not a turn-begin property: \"" + p + "\"");
      }
  }
  const auto& shop = shopItemList();
  for (std::size_t i = 0; i < shop.size(); ++i)
    if (!InfoUtil::getItemConfig(shop[i].itemId))
      refFail(SHOP_ITEMS_FILE, shop[i].itemId, "itemId", "no item \"" + shop[i].itemId + "\"");
}

void checkStatuses() {
  for (const StatusRow& s : statusTable())
    if (s.subStatuses)
      for (std::size_t i = 0; i < s.subStatuses->size(); ++i) {
        const std::string& sub = (*s.subStatuses)[i];
        // Tested before the lookup, because a status that names itself does exist and would pass
        // needStatus.
        if (sub == s.name) refFail(STATUS_FILE, s.name, at("subStatuses", i), "a status cannot stand for itself");
        needStatus(STATUS_FILE, s.name, at("subStatuses", i), sub);
      }
  const auto& bad = statusMapping().badStatuses;
  for (std::size_t i = 0; i < bad.size(); ++i) needStatus(STATUS_MAPPING_FILE, "badStatuses", at("badStatuses", i), bad[i]);
}

// References into the battle tables. A battle table that holds no rows at all
// (a fixture that loads only these tables) is not asked; the shipped data
// always has every battle table filled.
void needMagic(const std::string& file, const std::string& row, const std::string& key, const std::string& id) {
  // An empty table switches the test off, so the battle tables have to be loaded before
  // checkInfoTables for these references to be checked at all.
  if (!MagicInfo().empty() && !MagicInfo().contains(id)) refFail(file, row, key, "no strategy \"" + id + "\"");
}
void needRange(const std::string& file, const std::string& row, const std::string& key, const std::string& id) {
  if (!RangeInfo().empty() && !RangeInfo().contains(id)) refFail(file, row, key, "no range \"" + id + "\"");
}
void needTerrain(const std::string& file, const std::string& row, const std::string& key, const std::string& id) {
  if (!MapTileInfo().empty() && !MapTileInfo().contains(id)) refFail(file, row, key, "no terrain \"" + id + "\"");
}

void checkBattleReferences() {
  for (const ArmyRow& a : armyTable()) {
    if (a.tileAddition)
      for (const auto& [terrain, v] : *a.tileAddition) {
        (void)v;
        needTerrain(ARMY_FILE, a.name, "tileAddition." + terrain, terrain);
      }
    if (a.movementCost)
      for (const auto& [terrain, v] : *a.movementCost) {
        (void)v;
        needTerrain(ARMY_FILE, a.name, "movementCost." + terrain, terrain);
      }
    if (a.magicDamgeFactor)
      for (std::size_t i = 0; i < a.magicDamgeFactor->size(); ++i)
        needMagic(ARMY_FILE, a.name, at("magicDamgeFactor", i) + ".magicName", (*a.magicDamgeFactor)[i].magicName);
    if (a.trunBegin) needMagic(ARMY_FILE, a.name, "trunBegin.magic", a.trunBegin->magic);
  }
  for (const GeneralRow& g : generalTable())
    if (g.bigAttack && !BigAttackInfo().empty() && !BigAttackInfo().contains(*g.bigAttack))
      refFail(GENERAL_FILE, g.name, "bigAttack", "no special attack \"" + *g.bigAttack + "\"");
  for (const ProfessionRow& p : professionTable()) {
    needRange(PROFESSION_FILE, p.name, "attackRangeType", p.attackRangeType);
    if (p.hitRangeType) needRange(PROFESSION_FILE, p.name, "hitRangeType", *p.hitRangeType);
    if (p.magics)
      for (std::size_t i = 0; i < p.magics->size(); ++i)
        needMagic(PROFESSION_FILE, p.name, at("magics", i) + ".magic", (*p.magics)[i].magic);
  }
  for (const EquipRow& e : equipTable())
    if (e.effect && (e.effect->hasType(EquipEffectInfo::EFFECT_CHANGE_HITRANGE) ||
                     e.effect->hasType(EquipEffectInfo::EFFECT_CHANGE_ATTACKRANGE)))
      needRange(EQUIP_FILE, e.name, "effect.value", *e.effect->getText());
}

}  // namespace

// The order matches loadInfoTables and is kept by hand in both places. resetInfoTables walks this
// list, so a new table must be added here and in clearInfoTable to be emptied with the rest.
const std::vector<std::string>& infoTableFiles() {
  static const std::vector<std::string> files = {
      STATUS_FILE,  STATUS_MAPPING_FILE, TIANFU_FILE, ITEM_FILE, EQUIP_FILE, SHOP_ITEMS_FILE, PROFESSION_FILE,
      ARMY_FILE,    ARMY_MAPPING_FILE,   AA_FILE,     GENERAL_ACTION_FILE, GENERAL_FILE,
  };
  return files;
}

// No references are resolved while loading: armies name professions and professions name an army
// type, so neither table could be complete before the other. When a file fails, tables loaded
// before it keep their new content and later ones their old.
void loadInfoTables() {
  loadKeyed(STATUS_FILE, statusTable(), parseStatusRow);
  loadStatusMapping();
  loadKeyed(TIANFU_FILE, tianfuTable(), parseTianfuRow);
  loadKeyed(ITEM_FILE, itemTable(), parseConsumableRow);
  loadKeyed(EQUIP_FILE, equipTable(), parseEquipRow);
  loadList(SHOP_ITEMS_FILE, shopItemList(), "itemId", parseShopItem);
  loadKeyed(PROFESSION_FILE, professionTable(), parseProfessionRow);
  loadKeyed(ARMY_FILE, armyTable(), parseArmyRow);
  loadKeyed(ARMY_MAPPING_FILE, armyMappingTable(), parseArmyMappingRow);
  loadKeyed(AA_FILE, aaTable(), parseAARow);
  loadList(GENERAL_ACTION_FILE, generalActionList(), "name", parseGeneralAction);
  loadKeyed(GENERAL_FILE, generalTable(), parseGeneralRow);
}

// Reads the tables without changing them and stops at the first bad reference, so a second mistake
// shows up only after the first is mended.
void checkInfoTables() {
  checkStatuses();
  checkItems();
  checkArmies();
  checkGenerals();
  checkBattleReferences();
}

void resetInfoTables() {
  for (const auto& f : infoTableFiles()) clearInfoTable(f);
}

// The row is parsed before it is stored, so a parse error leaves the table as it was. References
// are not checked here; call checkInfoTables after a batch of changes.
void putInfoRow(const std::string& file, const std::string& key, const Json& row) {
  if (file == ARMY_FILE) armyTable().put(key, parseArmyRow(file, key, row));
  else if (file == ARMY_MAPPING_FILE) armyMappingTable().put(key, parseArmyMappingRow(file, key, row));
  else if (file == AA_FILE) aaTable().put(key, parseAARow(file, key, row));
  else if (file == GENERAL_ACTION_FILE) {
    GeneralAction a = parseGeneralAction(file, key, row);
    // A list has no keys of its own: putInList matches on the record's name, so a different key
    // would replace or add another entry than the caller named.
    if (a.name != key) throw DataError(file, key, "name", "must equal the row key");
    putInList(generalActionList(), std::move(a), &GeneralAction::name);
  } else if (file == GENERAL_FILE) generalTable().put(key, parseGeneralRow(file, key, row));
  else if (file == PROFESSION_FILE) professionTable().put(key, parseProfessionRow(file, key, row));
  else if (file == TIANFU_FILE) tianfuTable().put(key, parseTianfuRow(file, key, row));
  else if (file == ITEM_FILE) itemTable().put(key, parseConsumableRow(file, key, row));
  else if (file == EQUIP_FILE) equipTable().put(key, parseEquipRow(file, key, row));
  else if (file == SHOP_ITEMS_FILE) {
    ShopItem s = parseShopItem(file, key, row);
    if (s.itemId != key) throw DataError(file, key, "itemId", "must equal the row key");
    putInList(shopItemList(), std::move(s), &ShopItem::itemId);
  } else if (file == STATUS_FILE) statusTable().put(key, parseStatusRow(file, key, row));
  else if (file == STATUS_MAPPING_FILE) {
    if (key != "badStatuses") throw DataError(file, key, "", "unknown list (only \"badStatuses\")");
    if (!row.is_array()) throw DataError(file, key, "", "must be a list of status names");
    // Names are gathered aside and moved in at the end, so a bad entry leaves the previous list
    // untouched. The new list replaces the old one rather than adding to it.
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (!row[i].is_string()) throw DataError(file, key, at("badStatuses", i), "must be a status name");
      ids.push_back(row[i].get<std::string>());
    }
    statusMapping().badStatuses = std::move(ids);
  } else {
    throw DataError(file, key, "", "not a table of the army, general, item or status tables");
  }
}

// Must know the same file names as putInfoRow; an unknown name throws instead of being ignored.
void clearInfoTable(const std::string& file) {
  if (file == ARMY_FILE) armyTable().clear();
  else if (file == ARMY_MAPPING_FILE) armyMappingTable().clear();
  else if (file == AA_FILE) aaTable().clear();
  else if (file == GENERAL_ACTION_FILE) generalActionList().clear();
  else if (file == GENERAL_FILE) generalTable().clear();
  else if (file == PROFESSION_FILE) professionTable().clear();
  else if (file == TIANFU_FILE) tianfuTable().clear();
  else if (file == ITEM_FILE) itemTable().clear();
  else if (file == EQUIP_FILE) equipTable().clear();
  else if (file == SHOP_ITEMS_FILE) shopItemList().clear();
  else if (file == STATUS_FILE) statusTable().clear();
  else if (file == STATUS_MAPPING_FILE) statusMapping() = {};
  else throw DataError(file, "", "", "not a table of the army, general, item or status tables");
}

}  // namespace rules
