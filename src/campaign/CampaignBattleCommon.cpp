/*
 * Reads and edits rosters, city ownership, troops and fatigue directly in the one global game
 * state, so a change made by one call is seen by the next. The garrison getters prefer the name
 * recorded at set-up and otherwise derive it from the hand-over fields and rosters. Apart from the
 * set-up flag, no state is kept here.
 */
#include <algorithm>
#include <memory>

#include "campaign/CampaignBattleDetail.h"
#include "core/Value.h"
#include "rules/CampaignTables.h"
#include "rules/ItemInfo.h"
#include "world/GeneralData.h"
#include "world/GeneralDataMgr.h"

namespace campaign::cbattle {

// Looking up an unknown city inserts an empty roster; use findRoster where a read must not add an
// entry.
world::UidList& roster(const std::string& city) { return world::gameData().chengchi_wujiang[city]; }

const world::UidList* findRoster(const std::string& city) {
  const auto& rosters = world::gameData().chengchi_wujiang;
  auto it = rosters.find(city);
  return it == rosters.end() ? nullptr : &it->second;
}

world::UidList& playerCities() { return world::gameData().shili_chengchi[kPlayer]; }

std::optional<std::string> ownerOf(const std::string& city) {
  for (const auto& [faction, cities] : world::gameData().shili_chengchi)
    if (contains(cities, city)) return faction;
  return std::nullopt;
}

bool removeFirst(world::UidList& list, std::string_view value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it == list.end()) return false;
  // Later duplicates stay listed, so a caller that wants them gone has to call again.
  list.erase(it);
  return true;
}

bool contains(const world::UidList& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool isProtagonist(const std::string& uid) { return uid == kPlayer || uid == world::gameData().zhujiao.name; }

void clearTroops(const std::string& city) {
  world::NameMap<int> troops;
  for (const auto& row : rules::BingZhongCostConst()) troops[row.armyType] = 0;
  // The whole map is replaced, so a type missing from the price table loses its entry.
  world::gameData().chengchi_shibing[city] = std::move(troops);
}

void giveFreshPlayerRecord(const std::string& uid) {
  const core::Value gear = core::Value::record(
      {{"wuqiId", rules::DEFAULT_EQUIP}, {"fangjuId", rules::DEFAULT_EQUIP}, {"shipinId", rules::DEFAULT_EQUIP}});
  world::GeneralDataMgr::setGeneralData(uid, std::make_shared<world::GeneralData>(uid, "player", gear));
}

void addFatigue(const std::string& uid, int add) {
  int& pld = world::gameData().PLD[uid];
  // With 70 stored and 40 added, the result is 99, not 110.
  pld = std::min(pld + add, 99);
}

void giveUpIfEmpty(const std::string& city) {
  world::UidList& mine = playerCities();
  if (!contains(mine, city) || mine.size() < 2) return;
  const world::UidList* generals = findRoster(city);
  if (generals && !generals->empty()) return;
  // Drops every listing of the city, unlike removeFirst.
  mine.erase(std::remove(mine.begin(), mine.end(), city), mine.end());
}

bool& settingUpBattle() {
  static bool flag = false;
  return flag;
}

std::string attackGarrison() {
  const auto& gd = world::gameData();
  // Empty after a restore; the last general in tempChuZhanWJ is then the same one, since startWar
  // fills both from one sortie list.
  if (!gd.gongzhanWJ2.empty()) return gd.gongzhanWJ2;
  return gd.tempChuZhanWJ.empty() ? std::string() : gd.tempChuZhanWJ.back();
}

std::string defenceGarrison() {
  const auto& gd = world::gameData();
  if (!gd.gongzhanWJ.empty()) return gd.gongzhanWJ;
  // The attackers were every general of the attacking city, in roster order.
  const world::UidList* attackers = findRoster(gd.chubingCity);
  return attackers && !attackers->empty() ? attackers->back() : std::string();
}

}  // namespace campaign::cbattle
