// Battle set-up, the battle map view, phases, rounds and weather, and the
// clearing at the end of a plot.
#include <algorithm>
#include <set>

#include "core/EventMgr.h"
#include "core/ResMgr.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "rules/Ranges.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"
#include "world/IntOf.h"

namespace world {

namespace {

MapViewMaker& mapViewMaker() {
  static MapViewMaker m;
  return m;
}

// Registers one side's entries in list order: each a copy of the producer's
// entry, completed with its script index (position - 1) and, for computer
// sides, its level. A uid met again in the same battle keeps its first unit.
core::Value registerSide(const core::Value& list, const std::string& side, std::optional<int> baseLevel,
                         int battleLevelAdd, std::set<std::string>& seen) {
  core::Value done = core::Value::newTable();
  if (!list.isTable()) return done;
  for (std::size_t i = 1; i <= list.length(); ++i) {
    core::Value entry = list.get(i).deepCopy();
    auto uid = entry.getString("uid");
    if (!uid) {
      engine::logError("battle entry ", i, " of side ", side, " has no uid");
      continue;
    }
    if (side == "player") {
      // The story's lead by his own name is the protagonist record.
      const std::string canonical = canonicalUid(*uid);
      if (canonical != *uid) {
        uid = canonical;
        entry["uid"] = canonical;
      }
    }
    if (!seen.insert(*uid).second) {
      // A hidden entry of a general already in the battle is a stand-in:
      // it only counts when a sortie without him replaces the player list.
      // A unit that was meant to stand on the field is lost, an error.
      if (entry.get("isHide").boolean().value_or(false))
        engine::logInfo("battle entry ", i, " of side ", side, ": ", *uid, " is already in this battle, stands down");
      else
        engine::logError("battle entry ", i, " of side ", side, ": ", *uid, " is already in this battle");
      continue;
    }
    if (baseLevel && !entry.has("level")) {
      const int add = intOf(entry.get("levelAdd")).value_or(battleLevelAdd);
      entry["level"] = rules::range::Level.clamp(addClamped(*baseLevel, add));
    }
    if (!entry.has("scriptIndex")) entry["scriptIndex"] = static_cast<int>(i) - 1;
    // The registry fills the gear ids into this same table.
    GeneralDataMgr::regGeneralBattleData(*uid, side, entry);
    done.push(entry);
  }
  return done;
}

}  // namespace

void setMapViewMaker(MapViewMaker maker) { mapViewMaker() = std::move(maker); }

void GameData::resetBattleScratch() {
  const bool story = war.story;
  war = WarScratch{};
  war.story = story;
  war.morvane = 1;
  war.brondar = 1;
  war.selquin = 1;
  curWJ.reset();
  moveRange.clear();
  mapBlock = core::ReachGrid();
  movePath.clear();
  lastMagicer.reset();
  ZJtarget.reset();
  ZJtargetCount = 0;
  damge = 0;
  xianshou = false;
}

BattleLists GameData::initBattleInfo(const std::string& mapId, int maxRounds, const std::string& battleName,
                                     int levelAdd, const std::vector<std::string>& weatherStart,
                                     const std::vector<std::string>& weatherType, const core::Value& playerList,
                                     const core::Value& friendList, const core::Value& enemyList) {
  BattleInfo info;
  info.mapId = mapId;
  info.maxRounds = maxRounds;
  info.battleName = battleName;
  info.levelAdd = levelAdd;
  battleInfo = std::move(info);
  // What a loaded battle save brought belongs to that battle only: a battle
  // built from its definition opens on a fresh field, and a script runner
  // made for it plays its opening.
  mapData = core::Value();
  skipBattleStartPlot = false;
  resetBattleScratch();
  BattleLists lists = initBattleList(playerList, friendList, enemyList);
  weatherMgr = std::make_shared<WeatherMgr>(
      weatherStart, weatherType.empty() ? std::string(WeatherMgr::kNormal) : weatherType.front());
  return lists;
}

BattleLists GameData::initBattleInfo(const BattleDefinition& def) {
  return initBattleInfo(def.mapId, def.maxRounds, def.battleName, def.levelAdd, def.weatherStart, def.weatherType,
                        def.playerGeneralList, def.friendGeneralList, def.enemyGeneralList);
}

BattleLists GameData::initBattleList(const core::Value& playerList, const core::Value& friendList,
                                     const core::Value& enemyList) {
  GeneralDataMgr::unregAllGeneralBattleDatas();
  std::set<std::string> seen;
  const int battleLevelAdd = battleInfo ? battleInfo->levelAdd : 0;
  BattleLists lists;
  lists.playerList = registerSide(playerList, "player", std::nullopt, battleLevelAdd, seen);
  const int base = GeneralDataMgr::getEnemyLevel();
  lists.enemyList = registerSide(enemyList, "enemy", base, battleLevelAdd, seen);
  lists.friendList = registerSide(friendList, "friend", base, battleLevelAdd, seen);
  return lists;
}

void GameData::initBigMapInfo(const core::Value& playerTeams, const core::Value& enemyTeams) {
  initBattleList(playerTeams, core::Value::newTable(), enemyTeams);
}

void GameData::initMapView() {
  if (!battleInfo) {
    engine::logError("initMapView: no battle is set up");
    return;
  }
  // A battle map loads its own sheets; what earlier battles and plots held goes.
  core::ResMgr::clearAll();
  if (!mapViewMaker()) {
    engine::logError("initMapView: no battle map view is installed");
  } else {
    MapViewRef view = mapViewMaker()(*battleInfo, mapData.isTable() ? mapData : core::Value::newTable());
    mapView = view.node;
    mapViewSaveData = std::move(view.getSaveData);
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (view.node && scene)
      scene->addChild(view.node);
    else if (view.node)
      engine::logError("initMapView: no running scene for the battle map view");
  }
  core::EventMgr::triggerEvent(core::EventConst::BATTLE_START);
}

void GameData::removeMapView() {
  const engine::NodePtr node = mapView.lock();
  if (node) node->removeFromParent();
  mapView.reset();
  mapViewSaveData = nullptr;
  if (!node) return;
  // What the finished battle held (its map picture, unit sheets and effects)
  // leaves memory on the next frame, once the view is gone: the call that
  // removes it usually runs inside the view's own chain, which still holds
  // it. A battle that has started by then keeps everything.
  engine::Director::instance().getScheduler().schedule(
      [] {
        if (gameData().mapView.expired()) core::ResMgr::clearAll();
      },
      0);
}

void GameData::setCurSide(const std::string& side) {
  if (!battleInfo) return;
  battleInfo->curSide = side;
  if (side == PHASE_PLAYER) {
    ++battleInfo->curRound;
    core::EventMgr::triggerEvent(core::EventConst::SHOW_WEATHER);
  }
}

std::string GameData::getCurSide() const { return battleInfo ? battleInfo->curSide : std::string(); }
int GameData::getCurRound() const { return battleInfo ? battleInfo->curRound : 0; }

void GameData::setMaxRounds(int maxRounds) {
  if (battleInfo) battleInfo->maxRounds = maxRounds;
}

int GameData::getMaxRounds() const { return battleInfo ? battleInfo->maxRounds : 0; }

std::string GameData::getWeather() {
  if (!weatherMgr) return {};
  return weatherMgr->getWeather(getCurRound());
}

void GameData::setWeather(const std::string& weatherType) {
  if (weatherMgr) weatherMgr->setWeather(getCurRound(), weatherType);
}

void GameData::plotOver() {
  if (noClearPlot) {
    noClearPlot = false;
    return;
  }
  clearLocalVars();
  battleInfo.reset();
  mapData = core::Value();
  weatherMgr.reset();
  sceneName.reset();
  plotTitle.reset();
  sceneIndex.reset();
  sectionIndex.reset();
  GeneralDataMgr::unregAllGeneralBattleDatas();
}

}  // namespace world
