#include "campaign/RestTurn.h"

#include <algorithm>
#include <any>

#include "campaign/Endgame.h"
#include "core/AppHooks.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "rules/CampaignTables.h"
#include "rules/GeneralInfo.h"
#include "ui/TipUtils.h"
#include "world/GameData.h"

namespace campaign {

namespace {

namespace EC = core::EventConst;
constexpr const char* kPlayer = "主角";
constexpr int kMostSoldiersPerType = 15;
constexpr int kFatigueRecovery = 20;

// Kept here rather than in the bar: the bar is rebuilt after every campaign
// battle, and the next tiger battle still has to take the last runner down.
engine::NodeWeak& lastPlotRunner() {
  static engine::NodeWeak runner;
  return runner;
}

// The computer factions, in the record's (sorted) key order so that every
// walk, and every seeded random draw in it, is the same on every run.
std::vector<std::string> computerFactions() {
  std::vector<std::string> keys;
  for (const auto& [key, cities] : world::gameData().shili_chengchi)
    if (key != kPlayer) keys.push_back(key);
  return keys;
}

const world::UidList& rosterOf(const std::string& city) {
  static const world::UidList none;
  const auto& rosters = world::gameData().chengchi_wujiang;
  auto it = rosters.find(city);
  return it == rosters.end() ? none : it->second;
}

const std::vector<std::string>& neighboursOf(const std::string& city) {
  static const std::vector<std::string> none;
  const auto* row = rules::ChengChiNearConst().find(city);
  return row ? row->neighbours : none;
}

bool isKongCheng(const std::string& city) {
  for (const auto& [key, cities] : world::gameData().shili_chengchi)
    if (std::find(cities.begin(), cities.end(), city) != cities.end()) return false;
  return true;
}

bool isPlayerCity(const std::string& city) {
  const auto& all = world::gameData().shili_chengchi;
  auto it = all.find(kPlayer);
  return it != all.end() && std::find(it->second.begin(), it->second.end(), city) != it->second.end();
}

// Fatigue: every general of the player's cities recovers 20, down to 0 (a uid
// listed twice recovers twice).
void recoverFatigue() {
  auto& gd = world::gameData();
  for (const auto& uid : gd.getAllPlayerWJ()) {
    auto it = gd.PLD.find(uid);
    if (it != gd.PLD.end()) it->second = std::max(0, it->second - kFatigueRecovery);
  }
}

// A tiger battle: the tip, the bar put away, the story flag and the battle
// counters, the last runner taken down, and the new one started.
void startTigerBattle(const RestTurnBar& bar, const std::string& plotIndex, const std::string& tip) {
  auto& maker = core::sceneHooks().makeSPlotRunner;
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (!maker || !scene) {
    // Without a runner the battle cannot start; the bar stays usable.
    engine::logError("休息：无法开始剧情战斗", plotIndex);
    return;
  }
  ui::TipUtils::showTip2(tip);
  if (bar.hideAndDisable) bar.hideAndDisable();
  world::gameData().war.story = true;
  initWarVariable();
  if (auto old = lastPlotRunner().lock()) old->removeFromParent();
  core::PlotRunner runner = maker(plotIndex, std::any{});
  if (!runner) {
    engine::logError("休息：剧情战斗", plotIndex, "没有建立");
    core::EventMgr::triggerEvent(EC::DISABLE_BUTTON_NEIZHENG, true);
    return;
  }
  lastPlotRunner() = runner.node;
  scene->addChild(runner.node);
  if (runner.run) runner.run();
}

// Expansion: a computer city with more than 10 generals takes its first
// unheld neighbour and sends it the generals at places 1, 3, 5, 7 and 9.
void expand(std::string& report) {
  auto& gd = world::gameData();
  for (const auto& faction : computerFactions()) {
    const world::UidList citiesAtStart = gd.shili_chengchi[faction];
    for (const auto& city : citiesAtStart) {
      if (rosterOf(city).size() <= 10) continue;
      const auto& near = neighboursOf(city);
      auto target = std::find_if(near.begin(), near.end(), [](const std::string& c) { return isKongCheng(c); });
      if (target == near.end()) continue;
      const std::string taken = *target;
      world::UidList& from = gd.chengchi_wujiang[city];
      world::UidList moving;
      for (std::size_t i = 0; i < 10 && i < from.size(); i += 2) moving.push_back(from[i]);
      world::UidList keep;
      for (std::size_t i = 0; i < from.size(); ++i)
        if (i >= 10 || i % 2 == 1) keep.push_back(from[i]);
      from = std::move(keep);
      world::UidList& to = gd.chengchi_wujiang[taken];
      for (const auto& uid : moving) to.insert(to.begin(), uid);
      auto& list = gd.shili_chengchi[faction];
      list.insert(list.begin(), taken);
      report += faction + "占领了" + taken + "\n";
      core::EventMgr::triggerEvent(EC::REFRESH_BIGMAP);
    }
  }
}

// The attack: the first computer city, in walk order, that has generals and
// more than twice the strength of a neighbouring player city attacks it with
// every general it holds. At most one a turn.
void attackPlayer(std::string& report) {
  auto& gd = world::gameData();
  for (const auto& faction : computerFactions()) {
    const world::UidList cities = gd.shili_chengchi[faction];
    for (const auto& city : cities) {
      if (rosterOf(city).empty()) continue;
      for (const auto& near : neighboursOf(city)) {
        if (!isPlayerCity(near)) continue;
        if (!(getZongHeZhanLi2(city) > 2 * getZongHeZhanLi2(near))) continue;
        core::Value attackers = core::Value::newTable();
        for (const auto& uid : rosterOf(city)) attackers.push(core::Value::record({{"uid", core::Value(uid)}}));
        report += faction + "攻击我方" + near + "\n";
        core::EventMgr::triggerEvent(EC::DISABLE_BUTTON_NEIZHENG, false);
        core::EventMgr::triggerEvent(EC::SAVE_DATA, false, world::SLOT_CAMPAIGN);
        core::EventMgr::triggerEvent(EC::START_WAR2, attackers, city, near);
        return;
      }
    }
  }
}

// Taxes: every player city with collections left pays its tax once more.
std::int64_t collectTaxes() {
  auto& gd = world::gameData();
  std::int64_t total = 0;
  const world::UidList cities = gd.shili_chengchi[kPlayer];
  for (const auto& city : cities) {
    auto it = gd.shoushui.find(city);
    if (it == gd.shoushui.end() || it->second <= 0) continue;
    --it->second;
    if (const auto* row = rules::ChengChiConst().find(city)) total += row->tax;
  }
  return total;
}

}  // namespace

// Recruiting: a draw from 1 to 3 for every city and recruitable army type; a
// 1 adds a soldier where the city has generals, up to 15 of the type.
void recruitTick() {
  auto& gd = world::gameData();
  for (const auto& faction : computerFactions()) {
    const world::UidList cities = gd.shili_chengchi[faction];
    for (const auto& city : cities) {
      const auto* row = rules::ChengChiArmyConst().find(city);
      if (!row) continue;
      for (const auto& type : row->armyTypes) {
        const int draw = core::randomInt(1, 3);
        if (draw != 1 || rosterOf(city).empty()) continue;
        int& count = gd.chengchi_shibing[city][type];
        // A count already above the limit (a lost battle's reinforcements) is
        // left as it is, never cut down.
        if (count < kMostSoldiersPerType) ++count;
      }
    }
  }
}

void initWarVariable() {
  auto& war = world::gameData().war;
  war.morvane = 1;
  war.brondar = 1;
  war.selquin = 1;
  war.minjie50 = false;
  war.ChongJi.clear();
}

engine::NodePtr curPlotRunner() { return lastPlotRunner().lock(); }

double getZongHeZhanLi(const std::string& uid) {
  const rules::GeneralRow* row = rules::InfoUtil::getGeneralConfigForUid(uid);
  if (!row) return 0;
  return row->wuli + row->tongshuai + row->yunqi + row->zhili + row->minjie + row->hpAddRate + row->mpAddRate;
}

double getZongHeZhanLi2(const std::string& city) {
  auto& gd = world::gameData();
  double sum = 0;
  for (const auto& uid : rosterOf(city)) sum += getZongHeZhanLi(uid);
  auto it = gd.chengchi_shibing.find(city);
  if (it != gd.chengchi_shibing.end())
    for (const auto& [type, count] : it->second)
      if (count > 0)
        if (auto price = rules::getBingZhongCost(type)) sum += static_cast<double>(*price) * count / 20.0;
  return sum;
}

void xiuxiFunc(const RestTurnBar& bar) {
  auto& gd = world::gameData();
  recoverFatigue();
  gd.xiuxiCount = gd.xiuxiCount ? *gd.xiuxiCount + 1 : 1;
  const int count = *gd.xiuxiCount;

  if (count == 30) {
    gd.jiuguanWJ.push_back("暗黑骑士");
    gd.jiuguanWJ.push_back("圣骑士");
  } else if (count == 10) {
    gd.jiuguanWJ.push_back("Brekovan");
    gd.jiuguanWJ.push_back("Mirrodel");
  } else if (count == 20) {
    startTigerBattle(bar, "01", "关外有头猛虎出没");
    return;
  } else if (count == 40) {
    startTigerBattle(bar, "02", "关外有三头猛虎出没");
    return;
  }

  std::string report;
  expand(report);
  recruitTick();
  attackPlayer(report);
  const std::int64_t taxes = collectTaxes();
  runEndgameStage(report);

  gd.addMoney(taxes);
  report += "这月的税收是" + std::to_string(taxes) + "\n";
  ui::TipUtils::showTip2(report);
  if (!bar.isOnScene || bar.isOnScene()) {
    const std::string money = "银两" + std::to_string(gd.getMoney());
    if (gd.neizhengUI.refreshShopMoney) gd.neizhengUI.refreshShopMoney();
    if (bar.setRecruitMoney) bar.setRecruitMoney(money);
  }
  core::EventMgr::triggerEvent(EC::SAVE_DATA, false, world::SLOT_CAMPAIGN);
}

}  // namespace campaign
