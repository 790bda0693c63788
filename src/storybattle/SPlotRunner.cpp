#include "storybattle/SPlotRunner.h"

#include <cstdio>
#include <set>

#include "battle/UnitRegistry.h"
#include "core/AppHooks.h"
#include "core/EventConst.h"
#include "core/ResMgr.h"
#include "core/Startup.h"
#include "engine/ErrorBoundary.h"
#include "engine/Log.h"
#include "engine/audio/AudioEngine.h"
#include "rules/GeneralInfo.h"
#include "rules/Protagonist.h"
#include "storybattle/BattleConditionLayer.h"
#include "storybattle/GuardTable.h"
#include "world/GameData.h"

namespace storybattle {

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

SPlotRunner::~SPlotRunner() {
  // The table's actions act on this runner: no walk may go on without it.
  if (walker_) walker_->halt();
}

void SPlotRunner::build(const std::string& splotIndex, const core::Value& players) {
  // The script is read (and refused when bad) before anything changes.
  script_ = battleScript(splotIndex);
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
  // A sortie replaces the script's own player list; a script without a camp
  // (no sortie) keeps its own.
  if (playerList.isTable()) {
    core::Value entries = sortieToEntries(playerList);
    if (entries.length() > 0) def.playerGeneralList = entries;
  }
  sortieEntries_ = def.playerGeneralList;
  world::GameData& gd = world::gameData();
  storyMode_ = gd.storyMode;
  // In story mode a battle loaded from a save stands already (units, round,
  // weather, field); only its map view is made again.
  restored_ = storyMode_ && gd.battleInfo && gd.isSkipBattleStartPlot() && gd.mapView.expired();
  // A story battle places every unit on its script's start point; whoever
  // starts one marks it so, and the runner makes sure of it.
  gd.war.story = true;
  if (!restored_) gd.initBattleInfo(def);
  gd.initMapView();
  if (storyMode_) {
    std::weak_ptr<SPlotRunner> weak = std::static_pointer_cast<SPlotRunner>(shared_from_this());
    walker_->setBattleOverEnd([weak] {
      if (auto self = weak.lock()) self->storyOutcome();
    });
  }

  splitBlocks(script_.battleMiddlePlot, conditonPlot, conditionVarTestPlot);
  battleEndPlot = script_.battleEndPlot;
  battleStartPlot = script_.battleStartPlot;
}

void SPlotRunner::run() {
  auto self = std::static_pointer_cast<SPlotRunner>(shared_from_this());
  world::GameData& gd = world::gameData();
  if (storyMode_) {
    if (const auto& started = storyBattleHooks().started) started(*this);
  }
  if (gd.isSkipBattleStartPlot()) {
    // A battle restored from a save: no opening, only the check.
    gd.resetSkipBattleStartPlot();
    checkConditions([] { endOpening(); });
    return;
  }
  // A battle with no player unit to command passes its player phase by
  // itself once the opening is done (the battle map sees to it).
  runPlot(battleStartPlot,
          [self] { self->showConditionsOnce([self] { self->checkConditions([] { endOpening(); }); }); });
}

void SPlotRunner::showConditionsOnce(Next next) {
  if (conditionsShown_ || winConditions.empty()) {
    next();
    return;
  }
  conditionsShown_ = true;
  // The field stays blocked while the banner holds the opening, as it is
  // while the opening's own list runs.
  core::EventMgr::triggerEvent(EC::ADD_NONTOUCH_LAYER, std::string(kPlotBlockReason));
  BattleConditionLayer::show(
      "", world::gameData().getMaxRounds(),
      [next = std::move(next)] {
        core::EventMgr::triggerEvent(EC::REMOVE_NONTOUCH_LAYER, std::string(kPlotBlockReason));
        next();
      },
      BattleConditions::parse(winConditions));
}

void SPlotRunner::checkConditions(Next cb) {
  // A unit whose action ended beside the one that lost or won the battle
  // still raises its check: the battle ends, saves and tips once only.
  if (ended_) {
    engine::logInfo("剧情战斗已结束，不再检测");
    return;
  }
  // One check walks the blocks at a time: a check raised while another is
  // still walking (a death check and the killer's action-end check of one
  // blow) waits for it, so it sees what that walk set and ended.
  if (checking_) {
    waitingChecks_.push_back(std::move(cb));
    return;
  }
  checking_ = true;
  std::weak_ptr<SPlotRunner> weak = std::static_pointer_cast<SPlotRunner>(shared_from_this());
  walker_->checkConditions({conditonPlot, conditionVarTestPlot}, [weak, cb = std::move(cb)] {
    auto self = weak.lock();
    if (self) self->checking_ = false;
    if (cb) cb();
    if (self && !self->checking_ && !self->waitingChecks_.empty()) {
      Next next = std::move(self->waitingChecks_.front());
      self->waitingChecks_.pop_front();
      self->checkConditions(std::move(next));
    }
  });
}

void SPlotRunner::endStoryBattle(bool won) {
  if (ended_) {
    // A loss named after the end (BattleOver, then BattleLose) decides it.
    if (!won) won_ = false;
    return;
  }
  ended_ = true;
  won_ = won;
  world::GameData& gd = world::gameData();
  for (const std::string& sound : world::battleSounds()) engine::audio().unloadEffect(sound);
  gd.removeMapView();
  gd.war.fires.clear();
  gd.war.story = false;
  walker_->setBattleOver();
  core::EventMgr::triggerEvent(EC::BATTLE_OVER);
}

void SPlotRunner::storyOutcome() {
  if (outcomeGiven_ || !ended_) return;
  outcomeGiven_ = true;
  // The outcome follows on the next frame, outside the walk that ended it.
  std::weak_ptr<SPlotRunner> weak = std::static_pointer_cast<SPlotRunner>(shared_from_this());
  scheduleOnce(
      [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (const auto& ended = storyBattleHooks().ended) ended(*self, self->won_);
      },
      0, "splot_story_outcome");
}

void SPlotRunner::runPlot(const core::Value& list, Next cb) { walker_->runPlot(list, std::move(cb)); }

void SPlotRunner::runEndPlot() {
  auto self = std::static_pointer_cast<SPlotRunner>(shared_from_this());
  runPlot(battleEndPlot, [self] {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", self->nextPlotIndex);
    core::EventMgr::triggerEvent(EC::NEXT_PLOT, core::PlotKind::Scene, std::string(buf));
  });
}

void SPlotRunner::onExit() {
  engine::Node::onExit();
  if (exited_) return;
  exited_ = true;
  handlers_.clear();
  // The battle's plot is over: a list still waiting (a tip, a line) ends
  // where it stands instead of acting on a battle that is gone.
  if (walker_) walker_->halt();
  core::EventMgr::triggerEvent(EC::PLOT_OVER);
}

// ---- Story mode ---------------------------------------------------------------

namespace {
StoryBattleHooks& hooksStore() {
  static StoryBattleHooks hooks;
  return hooks;
}
}  // namespace

void setStoryBattleHooks(StoryBattleHooks hooks) { hooksStore() = std::move(hooks); }
const StoryBattleHooks& storyBattleHooks() { return hooksStore(); }

core::Value sortieToEntries(const core::Value& sortie) {
  core::Value out = core::Value::newTable();
  if (!sortie.isTable()) return out;
  std::set<std::string> seen;
  // A uid marked "!" may not go, wherever else the list names him.
  for (std::size_t i = 1; i <= sortie.length(); ++i) {
    const core::Value& item = sortie.get(static_cast<std::int64_t>(i));
    if (item.isString() && item.asString().size() > 1 && item.asString()[0] == '!')
      seen.insert(world::canonicalUid(item.asString().substr(1)));
  }
  for (std::size_t i = 1; i <= sortie.length(); ++i) {
    const core::Value& item = sortie.get(static_cast<std::int64_t>(i));
    std::optional<std::string> uid = item.isString() ? std::optional<std::string>(item.asString())
                                                     : (item.isTable() ? item.getString("uid") : std::nullopt);
    if (!uid || uid->empty() || (*uid)[0] == '!') continue;
    if (!seen.insert(world::canonicalUid(*uid)).second) continue;
    // A general without a row of his own cannot take the field.
    if (!rules::InfoUtil::getGeneralConfigForUid(world::canonicalUid(*uid))) {
      engine::logError("sortie: ", *uid, " has no general row and stays behind");
      continue;
    }
    core::Value entry = item.isTable() ? item.deepCopy() : core::Value::newTable();
    entry.set("uid", *uid);
    out.push(entry);
  }
  // The lead goes first (his fall loses the battle), and no more go than the
  // camp allows.
  core::Value ordered = core::Value::newTable();
  const std::size_t n = out.length();
  auto isLead = [&](std::size_t i) {
    return world::canonicalUid(out.get(static_cast<std::int64_t>(i)).stringOr("uid", "")) == rules::PROTAGONIST_UID;
  };
  for (std::size_t i = 1; i <= n; ++i)
    if (isLead(i)) ordered.push(out.get(static_cast<std::int64_t>(i)));
  for (std::size_t i = 1; i <= n; ++i)
    if (!isLead(i)) ordered.push(out.get(static_cast<std::int64_t>(i)));
  const auto maxLimit = sortie.get("maxLimit").integer();
  if (maxLimit && *maxLimit > 0) {
    core::Value capped = core::Value::newTable();
    for (std::size_t i = 1; i <= ordered.length() && static_cast<std::int64_t>(i) <= *maxLimit; ++i)
      capped.push(ordered.get(static_cast<std::int64_t>(i)));
    return capped;
  }
  return ordered;
}

// ---- Start-up ---------------------------------------------------------------

core::PlotRunner makeSPlotRunner(const std::string& plotIndex, const std::any& plotArgs) {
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
}

void registerSPlotRunnerStartupStep() {
  core::registerStartupStep(core::StartupOrder::CampaignTables, "battle scripts", [] {
    // A bad shipped script stops start-up here, naming file, place and key;
    // the good ones are kept for the battles.
    keepBattleScripts();
  });
}

}  // namespace storybattle
