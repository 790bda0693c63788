#pragma once
// The battle-script runner: sets up one story battle from its script, plays
// the opening list and answers every win/loss check of the battle
// (PLOT_CHECK_CONDTION2) by walking the script's event blocks.
//
//   auto runner = storybattle::SPlotRunner::create("01");    // the battle map stands now
//   scene->addChild(runner);
//   runner->run();                                      // opening, first check, map unblocked
//
// The runner is an invisible node. It registers its check handler when it is
// made and unregisters it when it leaves the scene, raising PLOT_OVER then.
// Each runner reads its script afresh, so nothing a battle does to its lists
// reaches a later run of the same script.
//
// makeSPlotRunner() is the main scene's maker of battle-script runners (the
// game's wiring installs it as core::sceneHooks().makeSPlotRunner), through
// which the story chain and the home base's rest turn start story battles.
#include <any>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/AppHooks.h"
#include "core/EventMgr.h"
#include "core/PlotKind.h"
#include "core/Value.h"
#include "engine/Node.h"
#include "storybattle/BattleScript.h"
#include "storybattle/PlotWalker.h"

namespace storybattle {

class SPlotRunner;
using SPlotRunnerPtr = std::shared_ptr<SPlotRunner>;

class SPlotRunner : public engine::Node {
 public:
  // Reads the script "s_plot<splotIndex>" and builds its battle. A player
  // list (entries holding a uid) replaces the script's own. A bad index or a
  // bad script throws rules::DataError before anything in the world changes.
  static SPlotRunnerPtr create(const std::string& splotIndex, const core::Value& playerList = {});
  ~SPlotRunner() override;

  void run();
  // The check: every block, then cb (not called when a block ends the battle).
  void checkConditions(Next cb);
  void runPlot(const core::Value& list, Next cb);
  // The closing list, then NEXT_PLOT(story scene, nextPlotIndex as two
  // digits): the world notes the next plot, and in the main scene the game's
  // wiring hands over to it.
  void runEndPlot();

  void onExit() override;

  // ---- State a script reads and changes ----
  const std::string& getSplotIndex() const { return splotIndex_; }
  core::Value playerList;
  int nextPlotIndex = 0;
  core::Value battleStartPlot = core::Value::newTable();
  core::Value conditonPlot = core::Value::newTable();
  core::Value conditionVarTestPlot = core::Value::newTable();
  core::Value battleEndPlot = core::Value::newTable();
  std::vector<std::string> winConditions;
  bool isBattleOver() const { return walker_->isBattleOver(); }
  // Story mode: the battle has ended (once), and how.
  bool hasEnded() const { return ended_; }
  bool isWon() const { return won_; }
  bool isStoryMode() const { return storyMode_; }
  // Whether the battle was rebuilt from a save instead of set up afresh.
  bool isRestored() const { return restored_; }
  // The player list the battle was set up with (entries holding a uid).
  const core::Value& sortieEntries() const { return sortieEntries_; }

  // Story mode's end: the battle map goes, BATTLE_OVER is raised once, and
  // the outcome waits for the list that ended the battle to complete.
  void endStoryBattle(bool won);

  const PlotWalkerPtr& walker() const { return walker_; }
  const PlotTable& plotTable() const { return *table_; }
  const BattleScript& script() const { return script_; }

 private:
  SPlotRunner() = default;
  void build(const std::string& splotIndex, const core::Value& playerList);
  void installActions(PlotTable& table);
  // The map, duel and remaining flow actions (SPlotRunnerMapActions.cpp).
  void installMapActions(PlotTable& table);
  // The conditions banner, unless the opening has shown it already: every
  // battle that states its conditions shows them before its first turn.
  void showConditionsOnce(Next next);

  std::string splotIndex_;
  BattleScript script_;
  std::shared_ptr<PlotTable> table_;
  PlotWalkerPtr walker_;
  void storyOutcome();

  core::EventTable handlers_;
  bool exited_ = false;
  bool storyMode_ = false;
  bool restored_ = false;
  bool conditionsShown_ = false;
  // Set by BattleOver (or a story loss): the battle has ended, and no later
  // check is answered.
  bool ended_ = false;
  // A check is walking the blocks; the checks raised meanwhile wait here.
  bool checking_ = false;
  std::deque<Next> waitingChecks_;
  bool won_ = false;
  bool outcomeGiven_ = false;
  core::Value sortieEntries_ = core::Value::newTable();
};

// The story mode's part in a story battle, installed by the story chain:
// `started` once the battle stands (its map view is on the scene), `ended`
// once when a battle of the story has ended, after the list that ended it.
struct StoryBattleHooks {
  std::function<void(SPlotRunner&)> started;
  std::function<void(SPlotRunner&, bool won)> ended;
};
void setStoryBattleHooks(StoryBattleHooks hooks);
const StoryBattleHooks& storyBattleHooks();

// A sortie list as the battle set-up reads it: each uid text (or entry with
// a uid) becomes one entry {uid}, in order, each general once; uids marked
// with "!" (left out, wherever the list names them) and uids without a
// general row are dropped; the protagonist (the story's lead) goes first, and
// no more entries than the list's maxLimit are kept.
core::Value sortieToEntries(const core::Value& sortie);

// The story battle end: sounds unloaded, the first tiger battle's reward,
// the battle map removed, the plot position a story scene, fires and the story flag
// dropped, the home-base bar shown and rebuilt with its buttons on,
// BATTLE_OVER and the slot-1 save. Sets the walker's battle-over flag.
void storyBattleOver(PlotWalker& walker);

// The runner of the battle script `plotIndex` with the sortie list in
// `plotArgs` (a core::Value, or empty for the script's own players), ready for
// the main scene; a bad script is reported and gives no runner.
core::PlotRunner makeSPlotRunner(const std::string& plotIndex, const std::any& plotArgs);
// The start-up step: checks every shipped script and keeps the good ones.
void registerSPlotRunnerStartupStep();

}  // namespace storybattle
