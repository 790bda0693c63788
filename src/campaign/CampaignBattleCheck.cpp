// The win/loss check of a campaign battle and its end: the outcome blocks the
// set-up stored in the world state are walked with the battle-script item
// walker, over a table of the one action and the four guards campaign
// battles know.
#include <algorithm>
#include <memory>
#include <string>

#include "battle/General.h"
#include "battle/UnitRegistry.h"
#include "campaign/BigMapRunner.h"
#include "campaign/CampaignBattle.h"
#include "campaign/CampaignBattleDetail.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/Startup.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/audio/AudioEngine.h"
#include "storybattle/PlotWalker.h"
#include "world/GameData.h"

namespace campaign {

namespace {

namespace EC = core::EventConst;
using namespace cbattle;

// The runner of the check being walked (the battle end brings its map back).
BigMapRunner* checkingRunner = nullptr;

core::EventTable& events() {
  static core::EventTable t;
  return t;
}

// The end of the battle: the battle map goes and the campaign map comes back
// with the owners the outcome has just set.
void cmdBattleOver(storybattle::PlotWalker& walker, storybattle::PlotFlow flow) {
  auto& gd = world::gameData();
  BigMapRunner* runner = checkingRunner;
  walker.setBattleOver();
  if (runner) runner->isBattleOver = true;
  engine::Director::instance().setAnimationInterval(BIG_MAP_FRAME_INTERVAL);
  core::EventMgr::triggerEvent(EC::BATTLE_OVER);
  // The list ends here while the battle map is still there: its input
  // blocker is released and nobody is called back, so the check stops.
  flow.stop();
  if (runner) runner->isBattleOver.reset();
  gd.removeMapView();
  if (runner)
    runner->reloadMap();
  else
    engine::logError("campaign battle: no campaign map to come back to");
  if (gd.curPlotInfo) gd.curPlotInfo->kind = core::PlotKind::Scene;
  gd.war.fires.clear();
  core::EventMgr::triggerEvent(EC::DISABLE_BUTTON_NEIZHENG, true);
  for (const std::string& city : playerCities()) {
    world::UidList unique;
    for (const std::string& uid : roster(city))
      if (!contains(unique, uid)) unique.push_back(uid);
    roster(city) = std::move(unique);
  }
  for (const std::string& sound : world::battleSounds()) engine::audio().unloadEffect(sound);
}

std::shared_ptr<storybattle::PlotWalker> makeWalker() {
  auto table = std::make_shared<storybattle::PlotTable>();
  auto walker = storybattle::PlotWalker::create(table);
  std::weak_ptr<storybattle::PlotWalker> weak = walker;
  table->setAction("BattleOver", [weak](const storybattle::PlotItem&, storybattle::PlotFlow flow) {
    if (auto w = weak.lock()) cmdBattleOver(*w, std::move(flow));
  });
  table->setGuard("BattleWinTest", [](const storybattle::PlotItem&) { return conditionBattleWinTest(); });
  table->setGuard("BattleLoseTest", [](const storybattle::PlotItem&) { return conditionBattleLoseTest(); });
  table->setGuard("BattleWinTest2", [](const storybattle::PlotItem&) { return conditionBattleWinTest2(); });
  table->setGuard("BattleLoseTest2", [](const storybattle::PlotItem&) { return conditionBattleLoseTest2(); });
  return walker;
}

// Dead units are shown as gone: HP 0, marked dead, hidden.
void sweepDeadUnits() {
  for (const battle::MapUnitPtr& unit : battle::MapUtils::getAllGenerals2()) {
    battle::GeneralPtr general = battle::asGeneral(unit);
    if (!general || !general->model || !general->battleModel) break;
    if (!general->isDie()) continue;
    general->battleModel->setHp(0);
    general->battleModel->setDie(true);
    general->setHide(true);
  }
}

// A battle restored from its save brings back every hand-over field but the
// garrison and the battle kind: the garrison is derived again from the saved
// fields, the kind from the stored guards.
void onBattleStart() {
  auto& gd = world::gameData();
  // Only a campaign battle read back from a battle save: other battles
  // (story, versus) keep what they find.
  if (settingUpBattle() || !gd.isSkipBattleStartPlot() || gd.war.story) return;
  const core::Value& blocks = gd.conditionPlot;
  if (!blocks.isTable() || blocks.length() == 0) return;
  const std::string firstGuard = storybattle::itemName(blocks.get(1).get(1));
  if (firstGuard != "BattleWinTest" && firstGuard != "BattleWinTest2") return;
  gd.defenseAI = firstGuard == "BattleWinTest2";
  gd.gongzhanWJ.clear();
  gd.gongzhanWJ2.clear();
}

}  // namespace

void checkConditions(BigMapRunner* runner, std::function<void()> continuation) {
  auto& gd = world::gameData();
  auto walker = makeWalker();
  const core::Value blocks = gd.conditionPlot.isTable() ? gd.conditionPlot : core::Value::newTable();
  const core::Value varBlocks =
      gd.conditionVarTestPlot.isTable() ? gd.conditionVarTestPlot : core::Value::newTable();
  BigMapRunner* outer = checkingRunner;
  checkingRunner = runner;
  walker->checkConditions({blocks, varBlocks}, [walker, continuation = std::move(continuation)] {
    sweepDeadUnits();
    if (continuation) continuation();
  });
  checkingRunner = outer;
}

void installCampaignBattle() {
  BigMapBattleHooks& hooks = bigMapBattleHooks();
  hooks.startWar = [](BigMapRunner& runner, const core::Value& sortie, const std::string& from,
                      const std::string& to) {
    startWar(&runner, sortie, from, to);
  };
  hooks.startWar2 = [](BigMapRunner& runner, const core::Value& attackers, const std::string& from,
                       const std::string& to) {
    startWar2(&runner, attackers, from, to);
  };
  hooks.checkConditions = [](BigMapRunner& runner, std::function<void()> next) {
    checkConditions(&runner, std::move(next));
  };
  events().clear();
  events().add(EC::BATTLE_START, [](const core::EventArgs&) { onBattleStart(); });
  events().registerAll();
}

void uninstallCampaignBattle() {
  bigMapBattleHooks() = BigMapBattleHooks{};
  events().clear();
  settingUpBattle() = false;
  checkingRunner = nullptr;
}

void registerCampaignBattleStartupStep() {
  core::registerStartupStep(core::StartupOrder::CampaignTables, "campaign battles", [] { installCampaignBattle(); });
}

}  // namespace campaign
