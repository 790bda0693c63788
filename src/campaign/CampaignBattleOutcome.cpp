// What a campaign battle's end changes in the campaign: troops, city owners,
// rosters, fatigue, money, reputation, the win count, general records and
// the tavern. Each guard applies its outcome in the call that finds its end
// condition, and only then.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/UnitRegistry.h"
#include "campaign/CampaignBattle.h"
#include "campaign/CampaignBattleDetail.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "engine/Log.h"
#include "rules/CampaignTables.h"
#include "ui/TipUtils.h"
#include "world/GameData.h"

namespace campaign {

namespace {

using namespace cbattle;

void showTip(const std::string& text) { ui::TipUtils::showTip2(text); }

// Fatigue after a won attack: the generals who stayed home have rested, the
// ones who fought are tired by the difficulty's measure.
void restAndTire() {
  auto& gd = world::gameData();
  int tire = 0;
  if (gd.nandu == "困难" || gd.nandu == "修罗")
    tire = 40;
  else if (gd.nandu == "普通")
    tire = 20;
  std::set<std::string> done;  // a general listed in two rosters counts once
  for (const std::string& uid : gd.getAllPlayerWJ()) {
    if (!done.insert(uid).second) continue;
    if (contains(gd.tempChuZhanWJ, uid))
      addFatigue(uid, tire);
    else
      gd.PLD[uid] = 0;
  }
}

// The target faction lost its last city: its free generals scatter, to the
// player, to another faction or to the tavern.
void scatterFreeGenerals(const std::optional<std::string>& falling) {
  auto& gd = world::gameData();
  if (gd.freeWJ4player.empty() && gd.freeWJ4enemy.empty()) return;
  std::string report;
  std::vector<std::string> candidates;
  for (const auto& [faction, cities] : gd.shili_chengchi)
    if (faction != kPlayer && !cities.empty()) candidates.push_back(faction);
  const world::UidList enemyCopy = gd.freeWJ4enemy;
  for (const std::string& uid : enemyCopy) {
    if (candidates.empty()) break;
    const std::string& faction = candidates[core::randomInt(1, static_cast<int>(candidates.size())) - 1];
    if (faction == falling || faction == "西方") continue;
    const world::UidList& theirs = gd.shili_chengchi[faction];
    if (theirs.empty() || !findRoster(theirs.front())) continue;
    roster(theirs.front()).push_back(uid);
    removeFirst(gd.freeWJ4enemy, uid);
    report += uid + "加入了" + faction + "势力" + "\n";
  }
  const world::UidList playerCopy = gd.freeWJ4player;
  const world::UidList& mine = playerCities();
  for (const std::string& uid : playerCopy) {
    if (mine.empty()) break;
    const std::string first = mine.front();
    roster(first).push_back(uid);
    removeFirst(gd.freeWJ4player, uid);
    giveFreshPlayerRecord(uid);
    report += uid + "加入了" + kPlayer + "势力-" + first + "\n";
  }
  showTip(std::string(kAttackWonTip) + "\n" + report);
}

}  // namespace

bool noEnemyLeft() { return battle::MapUtils::getAllEnemiesGeneral().empty(); }
bool noPlayerLeft() { return battle::MapUtils::getAllPlayersGeneral().empty(); }

void applyAttackWon() {
  auto& gd = world::gameData();
  const std::string city = gd.fangyuCity;
  restAndTire();
  gd.shengwang += 1;
  gd.addMoney(1000);
  gd.zhujiao.win += 1;

  const std::optional<std::string> owner = ownerOf(city);
  std::string fallback;  // the owner's first city other than this one
  if (owner)
    for (const std::string& c : gd.shili_chengchi[*owner])
      if (c != city) {
        fallback = c;
        break;
      }
  const bool lastCity = fallback.empty();
  if (lastCity) {
    roster(city).clear();
    scatterFreeGenerals(owner);
    for (const std::string& uid : gd.freeWJ4enemy) gd.jiuguanWJ.push_back(uid);
    gd.freeWJ4enemy.clear();
  } else {
    showTip(kAttackWonTip);
    // Each defender joins the player one time in five; the others fall back
    // to their faction's first other city.
    const world::UidList copy = roster(city);
    for (const std::string& uid : copy) {
      if (core::randomInt(1, 5) == 1) {
        giveFreshPlayerRecord(uid);
        continue;
      }
      removeFirst(roster(city), uid);
      world::UidList& back = roster(fallback);
      back.insert(back.begin(), uid);
    }
    // The free lists were drawn for the fall of a last city; these generals
    // are all in rosters, so the lists must not keep them a second time.
    gd.freeWJ4player.clear();
    gd.freeWJ4enemy.clear();
  }

  for (auto& [faction, cities] : gd.shili_chengchi)
    cities.erase(std::remove(cities.begin(), cities.end(), city), cities.end());
  world::UidList& mine = playerCities();
  mine.insert(mine.begin(), city);
  clearTroops(city);

  // The last general of the sortie holds the captured city.
  const std::string garrison = attackGarrison();
  if (removeFirst(roster(gd.chubingCity), garrison))
    roster(city).push_back(garrison);
  else
    engine::logError("campaign battle: garrison ", garrison, " is not in ", gd.chubingCity);
  giveUpIfEmpty(gd.chubingCity);
}

void applyAttackLost() {
  auto& gd = world::gameData();
  if (gd.nandu != "休闲") {
    std::set<std::string> done;
    for (const std::string& uid : gd.tempChuZhanWJ)
      if (done.insert(uid).second) addFatigue(uid, 20);
  }
  gd.freeWJ4player.clear();
  gd.freeWJ4enemy.clear();
  clearTroops(gd.chubingCity);
  auto& defended = gd.chengchi_shibing[gd.fangyuCity];
  for (const auto& row : rules::BingZhongCostConst())
    if (core::randomInt(1, 2) == 1) defended[row.armyType] = 0;
  // Generals of the sortie city go over to the defender one time in five;
  // the protagonist stands firm and holds the rest with him.
  const world::UidList copy = roster(gd.chubingCity);
  for (const std::string& uid : copy) {
    if (core::randomInt(1, 5) != 1) continue;
    if (isProtagonist(uid)) break;
    removeFirst(roster(gd.chubingCity), uid);
    world::UidList& theirs = roster(gd.fangyuCity);
    theirs.insert(theirs.begin(), uid);
  }
  giveUpIfEmpty(gd.chubingCity);
}

void applyDefenceWon() {
  auto& gd = world::gameData();
  clearTroops(gd.chubingCity);
  gd.addMoney(2000);
  showTip(kDefenceWonTip);
  gd.zhujiao.win += 1;
}

void applyDefenceLost() {
  auto& gd = world::gameData();
  world::UidList& mine = playerCities();
  if (mine.size() <= 1) {
    // The player's last city never falls: the month is played again from the
    // campaign autosave written just before the attack.
    showTip(kReloadTip);
    core::EventMgr::triggerEvent(core::EventConst::LOAD_DATA, world::SLOT_CAMPAIGN);
    if (!gd.lastLoadOk) engine::logError("campaign battle: the campaign autosave could not be read");
    return;
  }
  const std::string city = gd.fangyuCity;
  const int levy = 3 + gd.xiuxiCount.value_or(0) / 7;
  if (const rules::ChengChiArmyRow* army = rules::ChengChiArmyConst().find(city)) {
    for (const std::string& type : army->armyTypes) {
      int& n = gd.chengchi_shibing[city][type];
      n = std::min(n + levy, kMaxSoldiers);
    }
  }
  std::string refuge;  // the player's first other city
  for (const std::string& c : mine)
    if (c != city) {
      refuge = c;
      break;
    }
  if (refuge.empty()) {
    engine::logError("campaign battle: ", city, " is listed as every player city");
    return;
  }
  const world::UidList copy = roster(city);
  for (const std::string& uid : copy) {
    if (core::randomInt(1, 5) == 1 && !isProtagonist(uid)) continue;  // stays and goes over
    removeFirst(roster(city), uid);
    world::UidList& safe = roster(refuge);
    safe.insert(safe.begin(), uid);
  }
  removeFirst(mine, city);
  if (auto owner = ownerOf(gd.chubingCity))
    gd.shili_chengchi[*owner].push_back(city);
  else
    engine::logError("campaign battle: ", gd.chubingCity, " has no owner to take ", city);
  const std::string garrison = defenceGarrison();
  if (removeFirst(roster(gd.chubingCity), garrison)) roster(city).push_back(garrison);
}

bool conditionBattleWinTest() {
  if (!noEnemyLeft()) return false;
  applyAttackWon();
  return true;
}

bool conditionBattleLoseTest() {
  if (!noPlayerLeft()) return false;
  applyAttackLost();
  return true;
}

bool conditionBattleWinTest2() {
  if (!noEnemyLeft()) return false;
  applyDefenceWon();
  return true;
}

bool conditionBattleLoseTest2() {
  if (!noPlayerLeft()) return false;
  applyDefenceLost();
  return true;
}

}  // namespace campaign
