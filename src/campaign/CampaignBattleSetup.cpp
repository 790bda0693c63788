// Setting a campaign battle up: the player's attack on a neighbouring city
// (or its capture when nobody defends it) and a computer faction's attack on
// a player city.
#include <algorithm>
#include <vector>
#include <string>
#include <utility>

#include "campaign/BigMapRunner.h"
#include "campaign/CampaignBattle.h"
#include "campaign/CampaignBattleDetail.h"
#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "engine/Log.h"
#include "rules/CampaignTables.h"
#include "rules/GeneralInfo.h"
#include "world/GameData.h"

namespace campaign {

namespace {

namespace EC = core::EventConst;
using namespace cbattle;

constexpr const char* kAiType = "主动出击";
constexpr const char* kOpeningDone = "战前剧情结束，移除";
// Allied soldiers a city sends into its battle at most.
constexpr int kMaxAllies = 15;

bool isXiuLuo() { return world::gameData().nandu == "修罗"; }
int winCount() { return world::gameData().zhujiao.win; }

core::Value entry(const std::string& uid) {
  return core::Value::record({{"uid", uid}, {"aiType", kAiType}, {"levelAdd", 0}});
}

// The uids of a {uid} record list, in order.
world::UidList uidsOf(const core::Value& list) {
  world::UidList out;
  if (!list.isTable()) return out;
  for (std::size_t i = 1; i <= list.length(); ++i)
    if (auto uid = list.get(i).getString("uid")) out.push_back(*uid);
  return out;
}

// Generals of the computer side, with the gear the equipment table gives them.
void addEnemyGeneral(core::Value& list, const std::string& uid) {
  core::Value e = entry(uid);
  const rules::ZhuangBeiRow* gear = rules::ZhuangBeiConst().find(uid);
  if (gear && gear->wuqi) e.set("wuqiId", *gear->wuqi);
  if (gear && gear->fangju) e.set("fangjuId", *gear->fangju);
  if (gear && gear->shipin) e.set("shipinId", *gear->shipin);
  if (isXiuLuo() && !(gear && gear->fangju)) e.set("fangjuId", "铁甲");
  list.push(std::move(e));
}

// The soldiers of the computer side's city: "<army type><n>". `gearFromWin`
// is the win count from which they wear the heavy gear.
void addEnemySoldiers(core::Value& list, const std::string& city, int gearFromWin) {
  const auto& troops = world::gameData().chengchi_shibing[city];
  for (const auto& row : rules::BingZhongCostConst()) {
    auto it = troops.find(row.armyType);
    if (it == troops.end()) continue;
    for (int i = 1; i <= it->second; ++i) {
      core::Value e = entry(row.armyType + std::to_string(i));
      if (isXiuLuo()) e.set("wuqiId", "修罗之剑");
      if (winCount() >= gearFromWin) {
        e.set("shipinId", "炼狱盔");
        if (isXiuLuo()) e.set("fangjuId", "双刃甲");
      }
      list.push(std::move(e));
    }
  }
}

// Healers (and, in an attack, the fifth catapult) the defenders call in as
// the player's fame grows.
void addHealers(core::Value& list, bool attack) {
  const int win = winCount();
  if (win > 5) list.push(entry("医士1"));
  if (win > 10) list.push(entry("医士2"));
  if (attack && win > 10) list.push(entry("神投石车5"));
  if (win > 15) list.push(entry("医士3"));
}

// The allied soldiers of the player's city: "<army type><1000 + n>".
core::Value allySoldiers(const std::string& city) {
  core::Value list = core::Value::newTable();
  const auto& troops = world::gameData().chengchi_shibing[city];
  int count = 0;
  for (const auto& row : rules::BingZhongCostConst()) {
    auto it = troops.find(row.armyType);
    if (it == troops.end()) continue;
    for (int i = 1; i <= it->second && count < kMaxAllies; ++i, ++count)
      list.push(entry(row.armyType + std::to_string(1000 + i)));
  }
  return list;
}

core::Value outcomeBlocks(const char* winGuard, const char* loseGuard) {
  auto block = [](const char* guard) {
    return core::Value::list(
        {core::Value::record({{"cmd", guard}}), core::Value::list({core::Value::record({{"cmd", "BattleOver"}})})});
  };
  return core::Value::list({block(winGuard), block(loseGuard)});
}

void playBattleMusic() { core::AudioMgr::playMusic("Track" + std::to_string(core::randomInt(1, 22)), true); }

// The free lists: every general of the target city who is not a host
// general, drawn for the player (1 in 3) or for another faction.
void drawFreeGenerals(const std::string& targetCity) {
  auto& gd = world::gameData();
  gd.freeWJ4enemy.clear();
  gd.freeWJ4player.clear();
  const world::UidList* generals = findRoster(targetCity);
  if (!generals) return;
  const world::UidList copy = *generals;
  const auto& unfree = unfreeGeneralNames();
  for (const std::string& uid : copy) {
    const std::string name = rules::InfoUtil::getGeneralConfig(uid) ? uid : rules::removeDigits(uid);
    if (contains(unfree, name)) continue;
    if (core::randomInt(1, 3) == 1)
      gd.freeWJ4player.push_back(name);
    else
      gd.freeWJ4enemy.push_back(name);
  }
}

// One recruiting tick of the computer factions: each army type a city
// recruits gains a soldier one time in three, where the city has generals.
void computerRecruitTick() {
  auto& gd = world::gameData();
  for (const auto& [faction, cities] : gd.shili_chengchi) {
    if (faction == kPlayer) continue;
    for (const std::string& city : cities) {
      const rules::ChengChiArmyRow* army = rules::ChengChiArmyConst().find(city);
      if (!army) continue;
      for (const std::string& type : army->armyTypes) {
        if (core::randomInt(1, 3) != 1) continue;
        const world::UidList* generals = findRoster(city);
        if (!generals || generals->empty()) continue;
        int& n = gd.chengchi_shibing[city][type];
        n = std::min(n + 1, kMaxSoldiers);
      }
    }
  }
}

// An attack on a city nobody defends: the sortie moves in at once.
void captureEmptyCity(BigMapRunner* runner, const world::UidList& sortie, const std::string& sortieCity,
                      const std::string& targetCity) {
  auto& gd = world::gameData();
  // A city listed twice loses its second listing too.
  for (int pass = 0; pass < 2; ++pass)
    if (auto owner = ownerOf(targetCity)) removeFirst(gd.shili_chengchi[*owner], targetCity);
  world::UidList& target = roster(targetCity);
  for (const std::string& uid : sortie) target.insert(target.begin(), uid);
  world::UidList& home = roster(sortieCity);
  for (const std::string& uid : sortie) removeFirst(home, uid);
  world::UidList& mine = playerCities();
  mine.insert(mine.begin(), targetCity);
  if (home.empty()) mine.erase(std::remove(mine.begin(), mine.end(), sortieCity), mine.end());
  if (runner) runner->LoadChengChi();
  core::EventMgr::triggerEvent(EC::DISABLE_BUTTON_NEIZHENG, true);
  core::EventMgr::triggerEvent(EC::RE_INIT_NEIZHENG);
  computerRecruitTick();
}

// Hands the definition to the world state, takes the campaign map down and
// opens the battle map in the player phase of round 1.
void openBattle(BigMapRunner* runner, const std::string& mapCity, const CampaignBattleLists& lists) {
  auto& gd = world::gameData();
  world::BattleDefinition def;
  def.battleName = "";
  def.maxRounds = 999;
  const rules::ChengChiRow* row = rules::ChengChiConst().find(mapCity);
  if (!row) engine::logError("campaign battle: no city row for ", mapCity);
  def.mapId = row ? row->mapId : std::string();
  def.weatherStart = {"晴", "雨", "风"};
  static const char* const kWeathers[] = {"晴", "雨", "风"};
  def.weatherType = {kWeathers[core::randomInt(1, 3) - 1]};
  def.levelAdd = 0;
  def.playerGeneralList = lists.playerList;
  def.friendGeneralList = lists.friendList;
  def.enemyGeneralList = lists.enemyList;
  gd.initBattleInfo(def);

  if (runner) {
    runner->unloadMap();
  } else {
    for (const auto& weak : gd.chengchiIcons)
      if (auto icon = weak.lock()) icon->removeFromParent();
    gd.chengchiIcons.clear();
  }
  {
    struct SettingUp {
      SettingUp() { settingUpBattle() = true; }
      ~SettingUp() { settingUpBattle() = false; }
    } settingUp;
    gd.initMapView();
  }
  core::EventMgr::triggerEvent(EC::BATTLE_START_PLOT_DONE);
  core::EventMgr::triggerEvent(EC::REMOVE_NONTOUCH_LAYER, kOpeningDone);
}

}  // namespace

const std::vector<std::string>& unfreeGeneralNames() {
  static const std::vector<std::string> names{"Dremmik", "泰坦", "大天使", "黄金圣斗士", "十字军", "斯巴达勇士"};
  return names;
}

core::Value attackBlocks() { return outcomeBlocks("BattleWinTest", "BattleLoseTest"); }
core::Value defenceBlocks() { return outcomeBlocks("BattleWinTest2", "BattleLoseTest2"); }

CampaignBattleLists attackLists(const core::Value& sortieList, const std::string& sortieCity,
                                const std::string& targetCity) {
  CampaignBattleLists lists;
  const world::UidList sortie = uidsOf(sortieList);
  for (const std::string& uid : sortie) lists.playerList.push(core::Value::record({{"uid", uid}}));
  if (const world::UidList* defenders = findRoster(targetCity))
    for (const std::string& uid : *defenders) addEnemyGeneral(lists.enemyList, uid);
  addEnemySoldiers(lists.enemyList, targetCity, 5);
  // Siege engines come out against the generals they are known to fear.
  static const std::pair<const char*, const char*> kCatapults[] = {
      {"Harrowin", "神投石车1"}, {"Sarnoth", "神投石车2"}, {"Ebberick", "神投石车3"}, {"Varnok", "神投石车4"}};
  for (const auto& [general, catapult] : kCatapults)
    if (contains(sortie, general)) lists.enemyList.push(entry(catapult));
  addHealers(lists.enemyList, true);
  lists.friendList = allySoldiers(sortieCity);
  return lists;
}

CampaignBattleLists defenceLists(const core::Value& attackers, const std::string& attackingCity,
                                 const std::string& playerCity) {
  CampaignBattleLists lists;
  for (const std::string& uid : uidsOf(attackers)) addEnemyGeneral(lists.enemyList, uid);
  addEnemySoldiers(lists.enemyList, attackingCity, 10);
  addHealers(lists.enemyList, false);
  if (const world::UidList* defenders = findRoster(playerCity))
    for (const std::string& uid : *defenders) lists.playerList.push(core::Value::record({{"uid", uid}}));
  lists.friendList = allySoldiers(playerCity);
  return lists;
}

void startWar(BigMapRunner* runner, const core::Value& sortieList, const std::string& sortieCity,
              const std::string& targetCity) {
  auto& gd = world::gameData();
  drawFreeGenerals(targetCity);
  const world::UidList sortie = uidsOf(sortieList);
  const world::UidList* defenders = findRoster(targetCity);
  if (!defenders || defenders->empty()) {
    captureEmptyCity(runner, sortie, sortieCity, targetCity);
    return;
  }
  playBattleMusic();
  gd.defenseAI = false;
  gd.chubingCity = sortieCity;
  gd.fangyuCity = targetCity;
  gd.initWarVariable();
  gd.conditionPlot = attackBlocks();
  gd.conditionVarTestPlot = core::Value::newTable();
  gd.tempChuZhanWJ = sortie;
  gd.gongzhanWJ2 = sortie.empty() ? std::string() : sortie.back();
  openBattle(runner, targetCity, attackLists(sortieList, sortieCity, targetCity));
}

void startWar2(BigMapRunner* runner, const core::Value& attackers, const std::string& attackingCity,
               const std::string& playerCity) {
  auto& gd = world::gameData();
  playBattleMusic();
  gd.defenseAI = true;
  gd.chubingCity = attackingCity;
  gd.fangyuCity = playerCity;
  gd.conditionPlot = defenceBlocks();
  gd.conditionVarTestPlot = core::Value::newTable();
  gd.initWarVariable();
  const world::UidList attackerUids = uidsOf(attackers);
  gd.gongzhanWJ = attackerUids.empty() ? std::string() : attackerUids.back();
  const world::UidList* defenders = findRoster(playerCity);
  gd.tempChuZhanWJ = defenders ? *defenders : world::UidList{};
  openBattle(runner, playerCity, defenceLists(attackers, attackingCity, playerCity));
}

}  // namespace campaign
