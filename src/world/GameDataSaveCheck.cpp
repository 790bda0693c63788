// The numbers of the general and battle records of a save slot, checked
// against the ranges they have in play before anything is applied: a level
// from 1 to the highest, abilities, HP and MP that growth can reach, a cell
// inside the battle's map, a status age no status lives to.
#include <map>

#include "engine/Log.h"
#include "engine/tmx/TmxMap.h"
#include "rules/CampaignTables.h"
#include "rules/StatusInfo.h"
#include "world/GameDataSaveForm.h"
#include "world/GeneralDataConst.h"

namespace world::saveform {

using core::Value;
namespace R = rules::range;
namespace C = GeneralDataConst;

namespace {

std::string at(const std::string& where, std::int64_t k) { return where + "[" + std::to_string(k) + "]"; }

bool optFlag(Reader& r, const Value& record, const char* key, const std::string& where) {
  return !record.has(key) || r.flag(record.get(key), where + "." + key).has_value();
}

bool optText(Reader& r, const Value& record, const char* key, const std::string& where) {
  return !record.has(key) || r.text(record.get(key), where + "." + key).has_value();
}

// A cell (row, col) inside the map; either part may be absent unless the
// cell is required.
bool cell(Reader& r, const Value& record, const char* rowKey, const char* colKey, const std::string& where,
          const BattleMapSize& map, bool required = false) {
  const std::pair<const char*, rules::Range> parts[] = {{rowKey, {1, static_cast<double>(map.rows)}},
                                                        {colKey, {1, static_cast<double>(map.cols)}}};
  for (const auto& [key, range] : parts) {
    if (!required && !record.has(key)) continue;
    if (!r.wholeInt(record.get(key), where + "." + key, range)) return false;
  }
  return true;
}

bool statuses(Reader& r, const Value& list, const std::string& where) {
  if (!r.isList(list, where)) return false;
  for (const auto& [k, s] : list.table().intEntries()) {
    if (s.isNil()) continue;
    const std::string place = at(where, k);
    if (!r.isMap(s, place)) return false;
    auto id = r.text(s.get("id"), place + ".id");
    if (!id) return false;
    if (!rules::InfoUtil::getStatusConfig(*id)) {
      r.fail(place + ".id", "no status of that name: " + *id);
      return false;
    }
    // A held status has lived at most as many turn begins as it lasts.
    if (!r.wholeInt(s.get("aliveRounds"), place + ".aliveRounds", R::StatusRounds)) return false;
  }
  return true;
}

// The battle keys of a unit (its general keys are checked with the list).
bool battleUnit(Reader& r, const Value& e, const std::string& where, const BattleMapSize& map) {
  for (const char* key : {"isActionDone", "isDie", "isHide", "isKeyGeneral", "isShowRetreatWords"})
    if (!optFlag(r, e, key, where)) return false;
  // Current HP and MP may stand above the unit's maximum (a record brought
  // back to the protagonist's level loses growth), never above what any
  // battle maximum can be.
  if (!r.optWholeInt(e, C::PROP_HPCUR.data(), where, R::BattleHp) ||
      !r.optWholeInt(e, C::PROP_MPCUR.data(), where, R::BattleHp) ||
      !r.optWholeInt(e, "scriptIndex", where, R::ScriptIndex))
    return false;
  if (!cell(r, e, "row", "col", where, map)) return false;
  if (e.has("dir")) {
    auto dir = r.text(e.get("dir"), where + ".dir");
    if (!dir) return false;
    if (*dir != "up" && *dir != "down" && *dir != "left" && *dir != "right") {
      r.fail(where + ".dir", "not a direction: " + *dir);
      return false;
    }
  }
  if (!optText(r, e, "aiType", where)) return false;
  if (e.has("aiArgs")) {
    const Value& args = e.get("aiArgs");
    const std::string place = where + ".aiArgs";
    if (!r.isMap(args, place) || !optText(r, args, "fixTarget", place) ||
        !cell(r, args, "fixRow", "fixCol", place, map))
      return false;
  }
  if (e.has("statuses") && !statuses(r, e.get("statuses"), where + ".statuses")) return false;
  return true;
}

}  // namespace

bool Reader::generalRecord(const Value& e, const std::string& where) {
  for (auto key : {C::PROP_WULI_ADD, C::PROP_ZHILI_ADD, C::PROP_MINJIE_ADD, C::PROP_YUNQI_ADD, C::PROP_TONGSHUAI_ADD})
    if (!optWholeInt(e, key.data(), where, R::StatBonus)) return false;
  for (auto key : {C::PROP_ATTACK, C::PROP_EXPLODE, C::PROP_MENTALITY, C::PROP_DEFENSE, C::PROP_MORALE})
    if (!optWholeInt(e, key.data(), where, R::Ability)) return false;
  if (!optWholeInt(e, C::PROP_MOVEMENT.data(), where, R::Movement) ||
      !optWholeInt(e, C::PROP_HPMAX.data(), where, R::StoredHp) ||
      !optWholeInt(e, C::PROP_MPMAX.data(), where, R::StoredMp) ||
      !optWholeInt(e, C::PROP_LEVEL.data(), where, R::Level) || !optExp(e, C::PROP_EXP.data(), where) ||
      !optWholeInt(e, "professionLevel", where, R::ProfessionTier))
    return false;
  for (const char* slot : {"wuqi", "fangju", "shipin"}) {
    const std::string key(slot);
    if (!optText(*this, e, (key + "Id").c_str(), where)) return false;
    if (key == "shipin") break;
    if (!optWholeInt(e, (key + "Level").c_str(), where, R::ItemLevel) || !optExp(e, (key + "Exp").c_str(), where))
      return false;
  }
  return optText(*this, e, "armyType", where);
}

std::optional<BattleMapSize> battleMapSize(const std::string& mapId) {
  if (!rules::isMapFileName(mapId)) return std::nullopt;
  // The maps are fixed data: each is read once.
  static std::map<std::string, std::optional<BattleMapSize>> known;
  if (auto it = known.find(mapId); it != known.end()) return it->second;
  std::optional<BattleMapSize> size;
  try {
    const engine::tmx::TmxMap map = engine::tmx::TmxMap::load("quelt/tmx/" + mapId);
    if (map.width > 0 && map.height > 0)
      size = BattleMapSize{map.height, map.width, static_cast<double>(map.width) * map.tileWidth,
                           static_cast<double>(map.height) * map.tileHeight};
  } catch (const std::exception& e) {
    engine::logError("battle map ", mapId, ": ", e.what());
  }
  known.emplace(mapId, size);
  return size;
}

bool checkBattleUnits(Reader& r, const Value& rec, const BattleMapSize& map) {
  for (const char* key : {"battlePlayersList", "battleFriendsList", "battleEnemiesList"})
    for (const auto& [k, e] : rec.get(key).table().intEntries())
      if (!e.isNil() && !battleUnit(r, e, at(key, k), map)) return false;
  return true;
}

bool checkBattlefield(Reader& r, const Value& mapData, const BattleMapSize& map) {
  if (mapData.isNil()) return true;
  if (!r.isMap(mapData, "mapData")) return false;
  const Value& view = mapData.get("viewPosition");
  if (!view.isNil()) {
    // The scrolling layer lies at most a whole map off in either direction.
    if (!r.isMap(view, "mapData.viewPosition") ||
        !r.number(view.get("x"), "mapData.viewPosition.x", rules::Range{-map.width, map.width, false}) ||
        !r.number(view.get("y"), "mapData.viewPosition.y", rules::Range{-map.height, map.height, false}))
      return false;
  }
  for (const char* key : {"fires", "obstacles"}) {
    const Value& list = mapData.get(key);
    const std::string where = std::string("mapData.") + key;
    if (list.isNil()) continue;
    if (!r.isList(list, where)) return false;
    for (const auto& [k, item] : list.table().intEntries()) {
      if (item.isNil()) continue;
      const std::string place = at(where, k);
      if (!r.isMap(item, place) || !cell(r, item, "row", "col", place, map, true)) return false;
      if (std::string_view(key) == "obstacles" && !r.text(item.get("name"), place + ".name")) return false;
    }
  }
  return true;
}

}  // namespace world::saveform
