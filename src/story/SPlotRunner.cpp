#include "story/SPlotRunner.h"

#include <cstdio>

#include "battle/UnitRegistry.h"
#include "core/AppHooks.h"
#include "core/EventConst.h"
#include "core/ResMgr.h"
#include "core/Startup.h"
#include "engine/ErrorBoundary.h"
#include "engine/Log.h"
#include "story/GuardTable.h"
#include "world/GameData.h"

namespace story {

namespace EC = core::EventConst;

namespace {

constexpr const char* kOpeningDone = "战前剧情结束，移除";

void endOpening() {
  core::EventMgr::triggerEvent(EC::BATTLE_START_PLOT_DONE);
  core::EventMgr::triggerEvent(EC::REMOVE_NONTOUCH_LAYER, std::string(kOpeningDone));
}

}  // namespace

SPlotRunnerPtr SPlotRunner::create(const std::string& splotIndex, const core::Value& playerList) {
  SPlotRunnerPtr runner(new SPlotRunner());
  runner->build(splotIndex, playerList);
  return runner;
}

SPlotRunner::~SPlotRunner() = default;

void SPlotRunner::build(const std::string& splotIndex, const core::Value& players) {
  // The script is read (and refused when bad) before anything changes.
  script_ = loadBattleScript(splotIndex);
  splotIndex_ = splotIndex;

  core::ResMgr::init();
  playerList = players;
  nextPlotIndex = std::stoi(splotIndex) + 1;

  table_ = std::make_shared<PlotTable>();
  auto walkerRef = std::make_shared<std::weak_ptr<PlotWalker>>();
  installActions(*table_);
  installStoryGuards(*table_, [walkerRef] { return walkerRef->lock(); });
  walker_ = PlotWalker::create(table_);
  *walkerRef = walker_;

  handlers_.add(EC::PLOT_CHECK_CONDTION2, [this](const core::EventArgs& args) {
    // Only the caller's continuation counts; a death check's further
    // arguments (the guard name and the dying unit) are not read.
    checkConditions(core::eventCallback(args, 0));
  });
  handlers_.registerAll();

  world::BattleDefinition def = script_.battlePrepare;
  if (playerList.isTable() && playerList.length() > 0) def.playerGeneralList = playerList;
  world::GameData& gd = world::gameData();
  // A story battle places every unit on its script's start point; whoever
  // starts one marks it so, and the runner makes sure of it.
  gd.war.story = true;
  gd.initBattleInfo(def);
  gd.initMapView();

  splitBlocks(script_.battleMiddlePlot, conditonPlot, conditionVarTestPlot);
  battleEndPlot = script_.battleEndPlot;
  battleStartPlot = script_.battleStartPlot;
}

void SPlotRunner::run() {
  auto self = std::static_pointer_cast<SPlotRunner>(shared_from_this());
  world::GameData& gd = world::gameData();
  if (gd.isSkipBattleStartPlot()) {
    // A battle restored from a save: no opening, only the check.
    gd.resetSkipBattleStartPlot();
    checkConditions([] { endOpening(); });
    return;
  }
  runPlot(battleStartPlot, [self] {
    self->checkConditions([] {
      endOpening();
      if (battle::MapUtils::getGeneralsBySide(battle::MapUnit::SIDE_PLAYER).empty()) {
        core::EventMgr::triggerEvent(EC::PLOT_SKIP_PLAYER_TURN, world::gameData().getCurRound());
      }
    });
  });
}

void SPlotRunner::checkConditions(Next cb) {
  // A unit whose action ended beside the one that lost or won the battle
  // still raises its check: the battle ends, saves and tips once only.
  if (ended_) {
    engine::logInfo("剧情战斗已结束，不再检测");
    return;
  }
  walker_->checkConditions({conditonPlot, conditionVarTestPlot}, std::move(cb));
}

void SPlotRunner::runPlot(const core::Value& list, Next cb) { walker_->runPlot(list, std::move(cb)); }

void SPlotRunner::runEndPlot() {
  auto self = std::static_pointer_cast<SPlotRunner>(shared_from_this());
  runPlot(battleEndPlot, [self] {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", self->nextPlotIndex);
    core::EventMgr::triggerEvent(EC::NEXT_PLOT, std::string("r"), std::string(buf));
  });
}

void SPlotRunner::onExit() {
  engine::Node::onExit();
  if (exited_) return;
  exited_ = true;
  handlers_.clear();
  core::EventMgr::triggerEvent(EC::PLOT_OVER);
}

// ---- Start-up ---------------------------------------------------------------

void installSPlotRunner() {
  core::sceneHooks().makeSPlotRunner = [](const std::string& plotIndex, const std::any& plotArgs) {
    core::Value players;
    if (const auto* v = std::any_cast<core::Value>(&plotArgs)) players = *v;
    try {
      SPlotRunnerPtr runner = SPlotRunner::create(plotIndex, players);
      std::weak_ptr<SPlotRunner> weak = runner;
      return core::PlotRunner{runner, [weak] {
                                if (auto r = weak.lock()) r->run();
                              }};
    } catch (const std::exception& e) {
      engine::reportError(std::string("剧情战斗") + plotIndex + "无法建立：" + e.what(), "");
      return core::PlotRunner{};
    }
  };
}

void uninstallSPlotRunner() { core::sceneHooks().makeSPlotRunner = nullptr; }

void registerSPlotRunnerStartupStep() {
  core::registerStartupStep(core::StartupOrder::CampaignTables, "battle scripts", [] {
    // A bad shipped script stops start-up here, naming file, place and key.
    for (const std::string& index : presentScriptIndexes()) loadBattleScript(index);
    installSPlotRunner();
  });
}

}  // namespace story
