/*
 * Plays a story script as nested asynchronous walks: runScenes() steps through scenes,
 * runSections() through the sections of one, and runPlot() through a section's commands, guards
 * and nested blocks. Each level passes the one below a continuation, and a command that needs time
 * keeps it and calls it later. Closures hold the runner weakly, so a continuation arriving after
 * its end does nothing to it. Events start extra blocks beside the main walk: touches on actors,
 * and the sortie that a waiting camp needs before its scene can go on. Leaving the stage raises
 * PLOT_OVER once.
 */
#include "storyscene/RPlotRunner.h"

#include "core/AppHooks.h"
#include "core/Assert.h"
#include "core/EventConst.h"
#include "core/ResMgr.h"
#include "core/Startup.h"
#include "engine/Director.h"
#include "engine/ErrorBoundary.h"
#include "engine/Log.h"
#include "storyscene/RPlotRoleInfo.h"
#include "storyscene/RPlotScript.h"
#include "ui/TouchNode.h"
#include "world/GameData.h"

namespace storyscene {

namespace {
namespace EC = core::EventConst;

// Whether a script value is a block (a list of at least one item, no cmd).
bool isBlock(const core::Value& item) {
  // An empty table is not a block, so it falls through to the name lookup with an empty name.
  return item.isTable() && !item.has("cmd") && item.length() > 0;
}

std::string nameOf(const core::Value& item) {
  return item.isTable() ? item.stringOr("cmd", "") : std::string();
}

core::Value argsOf(const core::Value& item) {
  const core::Value& a = item.get("args");
  return a.isTable() ? a : core::Value::newTable();
}

}  // namespace

// One list being walked: its working copy, the position reached, the
// continuation of the whole list, and the trampoline state that lets a run of
// commands that continue at once go on without nesting deeper.
struct RPlotRunner::ListRun {
  // Made by unionCmds(), so commands that take items out change this copy and not the script's own
  // list.
  core::Value list;
  int pos = 0;
  Next callback;
  // True while stepList() is looping over this run, which tells a continuation whether it was
  // called at once or later.
  bool inLoop = false;
  // Set by a continuation called inside the loop, and means go on to the next item without another
  // call.
  bool advanced = false;
  bool finished = false;
};

RPlotRunnerPtr RPlotRunner::create(const std::string& rplotIndex) { return engine::make<RPlotRunner>(rplotIndex); }

RPlotRunner::RPlotRunner(std::string rplotIndex) : plotIndex_(std::move(rplotIndex)) { setName("RPlotRunner"); }

bool RPlotRunner::init() {
  if (!Node::init()) return false;
  core::ResMgr::init();
  roles_.clear();
  heads_.clear();
  initMapGrid();
  handlers_.add(EC::ROLE_PRESSED_PLOT, [this](const core::EventArgs& a) {
    const core::Value* block = core::eventArg<core::Value>(a, 0);
    if (!block || !block->isTable()) return;
    // One block at a time, and none once the sortie has started: a touch
    // must not replace the line a running block shows.
    if (blocksRunning_ > 0 || sortieStarted_) return;
    // Counted up before the block starts, because a block whose commands all finish at once calls
    // its continuation, and so the decrement, inside runPlot().
    ++blocksRunning_;
    std::weak_ptr<engine::Node> weak = weak_from_this();
    runPlot(*block, [weak] {
      if (auto self = std::static_pointer_cast<RPlotRunner>(weak.lock())) --self->blocksRunning_;
    });
  });
  handlers_.add(EC::FIGHT_PRESSED_PLOT, [this](const core::EventArgs& a) {
    const core::Value* block = core::eventArg<core::Value>(a, 0);
    // Only the sortie this player waits for: a hand-off without a block, or
    // one that arrives when no camp waits, is not ours.
    if (!block || !block->isTable() || !isHookPlot_ || sortieStarted_) return;
    std::optional<core::Value> list;
    if (const core::Value* l = core::eventArg<core::Value>(a, 1); l && l->isTable()) list = *l;
    runFightPressPlot(*block, list, core::eventCallback(a, 2));
  });
  handlers_.registerAll();
  ui_ = engine::make<RPlotUI>();
  addChild(ui_, UI_Z);
  return true;
}

void RPlotRunner::onEnter() {
  Node::onEnter();
  // init() has registered the handlers already; this serves a runner that enters again after
  // onExit() removed them.
  if (!handlers_.isRegistered()) handlers_.registerAll();
}

void RPlotRunner::onExit() {
  handlers_.unregisterAll();
  Node::onExit();
  // The flag keeps a runner that leaves the stage more than once from raising the event again.
  if (!plotOverRaised_) {
    plotOverRaised_ = true;
    core::EventMgr::triggerEvent(EC::PLOT_OVER);
  }
}

void RPlotRunner::initMapGrid() {
  // Stored by column, then row, with gridLen + 1 points each way because both ends are included.
  // Cell (0, 0) lies at (340, 620) and cell (2, 1) at (348, 608). RPlotRole::move() uses the same
  // steps, so the two must change together.
  grid_.assign(static_cast<std::size_t>((gridLen + 1) * (gridLen + 1)), {});
  for (int a = 0; a <= gridLen; ++a)
    for (int b = 0; b <= gridLen; ++b)
      grid_[static_cast<std::size_t>(a * (gridLen + 1) + b)] =
          engine::Vec2(static_cast<float>(340 - (b - a) * 8), static_cast<float>(620 - (a + b) * 4));
}

engine::Vec2 RPlotRunner::gridPoint(int col, int row) const {
  // A cell outside the grid gives the zero vector instead of reading past the array.
  if (col < 0 || col > gridLen || row < 0 || row > gridLen) return {};
  return grid_[static_cast<std::size_t>(col * (gridLen + 1) + row)];
}

void RPlotRunner::clearPlotObjs() {
  for (auto& [id, r] : roles_)
    if (r) r->removeFromParent();
  roles_.clear();
  for (auto& [id, h] : heads_)
    if (h) h->removeFromParent();
  heads_.clear();
  if (holder_) holder_->removeFromParent();
  holder_.reset();
  bg_.reset();
}

std::string RPlotRunner::place() const {
  return rplotFileName(plotIndex_).value_or("r_plot" + plotIndex_) + " scene " + std::to_string(sceneIndex_) +
         " section " + std::to_string(sectionIndex_);
}

RPlotRolePtr RPlotRunner::role(const std::string& roleId) const {
  auto it = roles_.find(roleId);
  return it == roles_.end() ? nullptr : it->second;
}

void RPlotRunner::after(float seconds, Next next) {
  // The counter gives each timer its own key, so that several waits can be pending together
  // without one replacing another.
  scheduleOnce(std::move(next), seconds, "rplot_timer_" + std::to_string(++timerCount_));
}

// ---- playing --------------------------------------------------------------------

void RPlotRunner::run() {
  core::Value plot;
  try {
    plot = rplotScript(plotIndex_);
  } catch (const std::exception& e) {
    // A script that cannot be had is logged and reported, and nothing is played, so no next plot
    // is announced from here.
    engine::logError("story script ", plotIndex_, " cannot be played: ", e.what());
    engine::reportError(e.what(), "RPlotRunner::run");
    return;
  }
  runScenes(plot, world::gameData().getSkipSceneCounts());
}

// Scenes count from 1. With skipSceneCounts 3 and five scenes, 1 and 2 only raise the index event,
// 3 is played with replaying_ set, and 4 and 5 are played normally. With 0 every scene is played
// and none counts as a replay.
void RPlotRunner::runScenes(const core::Value& plot, int skipSceneCounts) {
  struct ScenesRun {
    core::Value plot;
    int skip = 0;
    int i = 0;
  };
  auto state = std::make_shared<ScenesRun>(ScenesRun{plot, skipSceneCounts, 0});
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto step = std::make_shared<std::function<void()>>();
  // The step holds itself weakly; the continuations it hands out hold it.
  std::weak_ptr<std::function<void()>> weakStep = step;
  *step = [weak, state, weakStep] {
    auto self = std::static_pointer_cast<RPlotRunner>(weak.lock());
    auto step = weakStep.lock();
    if (!self || !step) return;
    // Loops only over skipped scenes; a played scene leaves the function and comes back through
    // its continuation.
    while (true) {
      ++state->i;
      const int i = state->i;
      if (i > static_cast<int>(state->plot.length())) {
        self->replaying_ = false;
        // After the last scene the battle of the same index is announced, unless the menu flag is
        // true.
        if (self->isShowMenu_ != true) self->announceNextPlot(core::PlotKind::Battle, self->plotIndex_, true);
        return;
      }
      core::EventMgr::triggerEvent(EC::UPDATE_SCENE_INDEX, i);
      if (i < state->skip) continue;
      self->sceneIndex_ = i;
      // The scene before the saved one is played again to rebuild the stage;
      // what it granted is in the save already.
      self->replaying_ = state->skip >= 1 && i == state->skip;
      auto fired = std::make_shared<bool>(false);
      auto nextStep = step;
      self->runSections(state->plot.get(i), [fired, nextStep] {
        // A second call would advance the shared scene counter again and start another scene
        // beside the running one, so it is logged and dropped.
        if (*fired) {
          engine::logError("a story scene finished twice");
          return;
        }
        *fired = true;
        if (*nextStep) (*nextStep)();
      });
      return;
    }
  };
  (*step)();
}

void RPlotRunner::runSections(const core::Value& scene, Next callback) {
  struct SectionsRun {
    core::Value scene;
    int j = 0;
    Next callback;
  };
  auto state = std::make_shared<SectionsRun>(SectionsRun{scene, 0, std::move(callback)});
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto step = std::make_shared<std::function<void()>>();
  std::weak_ptr<std::function<void()>> weakStep = step;
  *step = [weak, state, weakStep] {
    auto self = std::static_pointer_cast<RPlotRunner>(weak.lock());
    auto step = weakStep.lock();
    if (!self || !step) return;
    ++state->j;
    if (state->j > static_cast<int>(state->scene.length())) {
      // Moved out of the state, so the scene's continuation is handed on only once.
      Next cb = std::move(state->callback);
      // Checked after the last section, since a command in any of them may have put the runner
      // into camp waiting.
      if (self->isHookPlot_) {
        // The camp waits: the scene goes on once the sortie block has run.
        self->ui_->setFinalCallback(std::move(cb));
      } else if (cb) {
        cb();
      }
      return;
    }
    core::EventMgr::triggerEvent(EC::UPDATE_SECTION_INDEX, state->j);
    self->sectionIndex_ = state->j;
    auto nextStep = step;
    self->runPlot(state->scene.get(state->j), [nextStep] {
      if (*nextStep) (*nextStep)();
    });
  };
  (*step)();
}

// Joins neighbouring commands of the same name into one whose args is the list of their args, so
// they can be carried out together. Moves A and B, another command, then move C become a move with
// [A, B], the other command, and a move with [C]. A single command is wrapped too, so its handler
// always gets a list.
core::Value RPlotRunner::unionCmds(const core::Value& plotInfo) {
  auto pass = [](const core::Value& in, const std::string& name) {
    core::Value out = core::Value::newTable();
    core::Value group;
    const std::size_t n = in.length();
    for (std::size_t i = 1; i <= n; ++i) {
      const core::Value& item = in.get(static_cast<std::int64_t>(i));
      if (nameOf(item) == name) {
        if (group.isNil()) {
          core::Value merged = core::Value::newTable();
          merged.set("cmd", name);
          merged.set("args", core::Value::newTable());
          group = merged;
          out.push(merged);
        }
        // The merged command is already in the output; this reaches it because table values share
        // their table.
        group["args"].push(argsOf(item));
      } else {
        // Any other item closes the group, which keeps the order of the script.
        group = core::Value();
        out.push(item);
      }
    }
    return out;
  };
  return pass(pass(plotInfo, "RoleMove"), "SceneDialog");
}

void RPlotRunner::runPlot(const core::Value& list, Next callback) {
  auto run = std::make_shared<ListRun>();
  // Something that is not a table plays as an empty list, so the callback still runs and the
  // caller is not left waiting.
  run->list = list.isTable() ? unionCmds(list) : core::Value::newTable();
  run->callback = std::move(callback);
  // Consumed at once, so the link belongs to this list alone and not to one started later. The key
  // is the address of the working copy's table, which stepList() erases when the list ends.
  if (pendingParent_) {
    parents_[run->list.tablePtr().get()] = *pendingParent_;
    pendingParent_.reset();
  }
  stepList(run);
}

// Walks a list without growing the stack. A command that continues at once sets advanced and the
// loop takes the next item; one that continues later finds inLoop false, and its continuation
// calls stepList() again from the position reached.
void RPlotRunner::stepList(const std::shared_ptr<ListRun>& run) {
  run->inLoop = true;
  while (true) {
    if (run->finished) break;
    ++run->pos;
    const int pos = run->pos;
    // The length is read again at every step: items taken out ahead of the
    // current one are never reached.
    if (pos > static_cast<int>(run->list.length())) {
      // The state is closed and the callback taken out before it is called, because it may start
      // other lists or come back to this run.
      run->finished = true;
      run->inLoop = false;
      parents_.erase(run->list.tablePtr().get());
      if (run->callback) {
        Next cb = std::move(run->callback);
        run->callback = nullptr;
        cb();
      }
      return;
    }
    // Held by value, so the item stays valid if its command removes entries from the list.
    const core::Value item = run->list.get(pos);
    run->advanced = false;

    // The continuation of this item: inside the loop it only marks the step,
    // later it resumes the walk; a second call is ignored.
    std::weak_ptr<engine::Node> weak = weak_from_this();
    auto used = std::make_shared<bool>(false);
    Next next = [weak, run, used, pos] {
      if (*used) {
        engine::logError("a story command continued twice (item ", pos, ")");
        return;
      }
      *used = true;
      if (run->finished) return;
      // The position must match as well: a failed guard moves it to the end, and its continuation
      // then has to take the other path.
      if (run->inLoop && run->pos == pos) {
        run->advanced = true;
        return;
      }
      if (auto self = std::static_pointer_cast<RPlotRunner>(weak.lock())) self->stepList(run);
    };

    if (isBlock(item)) {
      // Set right before the call that consumes it. It records where the block sits, so that its
      // commands can find the enclosing list and position.
      pendingParent_ = Parent{run->list, pos};
      runPlot(item, next);
    } else {
      const std::string name = nameOf(item);
      const auto& cmds = commands();
      const auto& gs = guards();
      if (auto c = cmds.find(name); c != cmds.end()) {
        (this->*(c->second))(argsOf(item), next, run->list, pos);
      } else if (auto g = gs.find(name); g != gs.end()) {
        if ((this->*(g->second))(argsOf(item), run->list, pos)) {
          next();
        } else {
          // Say a guard at item 2 of 5 fails. The position becomes 5, which no longer equals 2, so
          // next() enters stepList() again; that steps to 6, closes the list and runs its
          // callback. The outer loop then finds advanced unset and returns. So a failed guard ends
          // only its own list, and the enclosing one goes on.
          run->pos = static_cast<int>(run->list.length());  // ends the list
          next();
        }
      } else {
        engine::logError("story item \"", name, "\" is no command or guard: its list ends here");
        run->pos = static_cast<int>(run->list.length());
        next();
      }
    }
    // The command has not continued yet. Clearing inLoop lets its later call resume the walk.
    if (!run->advanced) {
      run->inLoop = false;
      return;
    }
  }
  run->inLoop = false;
}

void RPlotRunner::runFightPressPlot(const core::Value& plot, std::optional<core::Value> playerList, Next callback) {
  // Both flags change before the block runs, because its commands may finish at once: the runner
  // no longer counts as waiting, and further touches and hand-offs are refused.
  isHookPlot_ = false;
  sortieStarted_ = true;
  playerList_ = std::move(playerList);
  runPlot(plot, std::move(callback));
}

void RPlotRunner::announceNextPlot(core::PlotKind kind, const std::string& index, bool withList) {
  ended_ = true;
  // The player list is sent only when asked for and when a sortie supplied one; otherwise the
  // event carries two arguments.
  if (withList && playerList_)
    core::EventMgr::triggerEvent(EC::NEXT_PLOT, kind, index, *playerList_);
  else
    core::EventMgr::triggerEvent(EC::NEXT_PLOT, kind, index);
}

// ---- installation ---------------------------------------------------------------

core::PlotRunner makeRPlotRunner(const std::string& plotIndex) {
  auto runner = RPlotRunner::create(plotIndex);
  std::weak_ptr<RPlotRunner> weak = runner;
  // The start function holds the runner weakly and does nothing once it is gone; the node stored
  // beside it is the owning reference.
  return core::PlotRunner{runner, [weak] {
                            if (auto r = weak.lock()) r->run();
                          }};
}

void registerRPlotRunnerStartupStep() {
  core::registerStartupStep(core::StartupOrder::CampaignTables, "story scripts", [] {
    // A bad shipped script stops start-up here; the good ones are kept for
    // the scenes.
    keepRPlotScripts();
    // Skipped when the table is already loaded, since loading again would discard rows changed in
    // place.
    if (!RPlotRoleInfo::isLoaded()) RPlotRoleInfo::load();
  });
}

}  // namespace storyscene
