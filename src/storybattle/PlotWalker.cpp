/*
 * Walks script lists and event blocks one item at a time, pausing where an action or nested list
 * waits and going on when its continuation is called. The position of each walk lives in a shared
 * run record, so stepList and stepBlock can return and later be entered again at the same place.
 * runStep joins the two cases: a step that finishes at once lets the loop go on, a later one
 * re-enters it. All walks of a walker share the battle-over flag, the halt flag and the record of
 * parents.
 */
#include "storybattle/PlotWalker.h"

#include <set>
#include <utility>

#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "engine/Log.h"

namespace storybattle {

// ---- PlotTable --------------------------------------------------------------

void PlotTable::setAction(std::string name, PlotAction action) { actions_[std::move(name)] = std::move(action); }
// Setting a name again replaces its earlier function.
void PlotTable::setGuard(std::string name, PlotGuard guard) { guards_[std::move(name)] = std::move(guard); }

// An empty function counts as not registered. The pointer aims into the map, so it is valid only
// while the table lives.
const PlotAction* PlotTable::findAction(std::string_view name) const {
  auto it = actions_.find(name);
  return it == actions_.end() || !it->second ? nullptr : &it->second;
}

const PlotGuard* PlotTable::findGuard(std::string_view name) const {
  auto it = guards_.find(name);
  return it == guards_.end() || !it->second ? nullptr : &it->second;
}

// Names come out in sorted order and include those set to an empty function, which findAction
// reports as missing.
std::vector<std::string> PlotTable::actionNames() const {
  std::vector<std::string> out;
  for (const auto& [name, fn] : actions_) out.push_back(name);
  return out;
}

std::vector<std::string> PlotTable::guardNames() const {
  std::vector<std::string> out;
  for (const auto& [name, fn] : guards_) out.push_back(name);
  return out;
}

// ---- Items --------------------------------------------------------------------

ItemKind itemKind(const core::Value& item) {
  if (!item.isTable()) return ItemKind::Invalid;
  if (item.get("cmd").isString()) return ItemKind::Named;
  // A "cmd" that isn't a string makes the item invalid, even if the table also has list entries.
  // An empty table is invalid too, so a nested list has at least one item.
  if (item.has("cmd")) return ItemKind::Invalid;
  return item.length() >= 1 ? ItemKind::NestedList : ItemKind::Invalid;
}

std::string itemName(const core::Value& item) {
  if (!item.isTable()) return {};
  return item.stringOr("cmd", "");
}

namespace {

PlotItem makeItem(const core::Value& item, const core::Value& list, int pos) {
  PlotItem out;
  out.name = itemName(item);
  const core::Value& args = item.get("args");
  // Guards and actions can read arguments without checking for a table first.
  out.args = args.isTable() ? args : core::Value::newTable();
  out.list = list;
  out.pos = pos;
  return out;
}

// Adding and removing must carry the same reason text, so both go through here.
void raiseBlocker(std::string_view event) { core::EventMgr::triggerEvent(event, std::string(kPlotBlockReason)); }

// Runs `start` with a continuation. When the continuation is called while
// `start` is still running, the caller's loop goes on (returns true) instead
// of nesting a further call; a later call runs `resume` itself. A second call
// of the continuation is ignored and logged.
struct StepGate {
  bool inside = true;
  bool calledInside = false;
  bool called = false;
};

template <typename Start>
bool runStep(std::string what, Start&& start, std::function<void()> resume) {
  // Shared because an action may keep the continuation long after runStep has returned.
  auto gate = std::make_shared<StepGate>();
  Next cont = [gate, resume = std::move(resume), what = std::move(what)] {
    if (gate->called) {
      engine::logError("剧情", what, "的后续被再次调用，已忽略");
      return;
    }
    // Set before resuming, so a repeated call made from within `resume` is already ignored.
    gate->called = true;
    if (gate->inside) {
      gate->calledInside = true;
    } else if (resume) {
      resume();
    }
  };
  try {
    start(cont);
  } catch (...) {
    // No loop will read calledInside after a throw, so a continuation that was kept must resume
    // the walk by itself.
    gate->inside = false;
    throw;
  }
  gate->inside = false;
  // True when the continuation ran during `start`, as for an action that calls next at once. An
  // action that waits gives false, and its later call runs `resume`.
  return gate->calledInside;
}

}  // namespace

// ---- Walker -------------------------------------------------------------------

struct PlotWalker::ListRun {
  core::Value list;
  Next cb;
  // Counts from 1 and is moved past an item before that item starts, so a resumed run begins at
  // the following one.
  std::size_t index = 1;
  bool done = false;
  std::set<int> skipped;  // positions this run passes over
};

struct PlotWalker::BlockRun {
  std::vector<core::Value> lists;
  Next cb;
  // Counts from 0 as a vector index, while the two script positions below count from 1.
  std::size_t listIndex = 0;
  std::size_t blockIndex = 1;
  std::size_t itemIndex = 1;
  bool done = false;
};

std::shared_ptr<PlotWalker> PlotWalker::create(std::shared_ptr<const PlotTable> table) {
  // Without a table every named item is unknown, so a list ends at the first one it meets.
  if (!table) table = std::make_shared<PlotTable>();
  return std::shared_ptr<PlotWalker>(new PlotWalker(std::move(table)));
}

void PlotWalker::rememberParent(const core::Value& nested, const core::Value& list, int pos) {
  const core::TablePtr& key = nested.tablePtr();
  if (!key) return;
  // The key is a bare address. Keeping the nested value in the entry stops that address from being
  // reused by another table while it is listed. Reaching the list again overwrites its place.
  parents_[key.get()] = ParentEntry{nested, PlotParent{list, pos}};
}

std::optional<PlotParent> PlotWalker::parentOf(const core::Value& list) const {
  const core::TablePtr& key = list.tablePtr();
  if (!key) return std::nullopt;
  auto it = parents_.find(key.get());
  if (it == parents_.end()) return std::nullopt;
  return it->second.parent;
}

bool PlotWalker::evalGuard(const core::Value& item, const core::Value& list, int pos) const {
  if (itemKind(item) != ItemKind::Named) return false;
  const PlotGuard* guard = table_->findGuard(itemName(item));
  if (!guard) return false;
  return (*guard)(makeItem(item, list, pos));
}

void PlotWalker::runPlot(const core::Value& list, Next cb) {
  // A halted walker neither raises the blocker nor calls cb.
  if (halted_) return;
  auto run = std::make_shared<ListRun>();
  run->list = list;
  run->cb = std::move(cb);
  // Raised for an empty list as well, since completeList lowers it in every case. Nested lists
  // each raise and lower their own.
  raiseBlocker(core::EventConst::ADD_NONTOUCH_LAYER);
  stepList(run);
}

void PlotWalker::completeList(const std::shared_ptr<ListRun>& run, bool callBack) {
  if (run->done || halted_) return;
  // Set before the event and the callbacks below, so anything they trigger can't complete this run
  // twice.
  run->done = true;
  raiseBlocker(core::EventConst::REMOVE_NONTOUCH_LAYER);
  if (battleOver_) {
    // The first list to complete uses up the flag. Its cb isn't called, so a list or check that
    // waits on it goes no further.
    battleOver_ = false;
    if (battleOverEnd_) {
      // Called through a copy, because the handler may set a new one while it runs.
      Next onEnd = battleOverEnd_;
      onEnd();
    }
    return;
  }
  if (callBack && run->cb) {
    // Moved out of the run, so whatever the callback holds is released once it has run.
    Next cb = std::move(run->cb);
    run->cb = nullptr;
    cb();
  }
}

void PlotWalker::stepList(const std::shared_ptr<ListRun>& run) {
  // Keeps the walker alive through the loop even if an action drops the owner's last pointer to
  // it.
  auto self = shared_from_this();
  while (!run->done && !halted_) {
    // The length is read at every step, so items added to the list during the run are walked too.
    if (run->index > run->list.length()) {
      completeList(run, true);
      return;
    }
    const int pos = static_cast<int>(run->index);
    if (run->skipped.count(pos)) {
      ++run->index;
      continue;
    }
    const core::Value item = run->list.get(pos);
    auto resume = [self, run] { self->stepList(run); };

    switch (itemKind(item)) {
      case ItemKind::NestedList: {
        // Must come before the nested list runs, since an Else inside it asks for this entry.
        rememberParent(item, run->list, pos);
        // Moved on before the start: for a list at position 2 the index is already 3, whether the
        // loop goes on or a later call resumes it.
        ++run->index;
        const bool goOn = runStep("列表", [&](Next cont) { runPlot(item, std::move(cont)); }, resume);
        // The nested list is still waiting, or it ended without calling back. Either way this loop
        // has nothing to do now.
        if (!goOn) return;
        continue;
      }
      case ItemKind::Named: {
        const std::string name = itemName(item);
        if (const PlotAction* action = table_->findAction(name)) {
          ++run->index;
          // stop shares the gate of next: whichever comes first decides.
          auto stopped = std::make_shared<bool>(false);
          const bool goOn = runStep(
              name,
              [&](Next cont) {
                PlotFlow flow;
                // Shared by next and stop, so the first of them called wins and the other is only
                // logged.
                auto used = std::make_shared<bool>(false);
                flow.next = [cont, used, name] {
                  if (*used) {
                    engine::logError("剧情命令", name, "的后续被再次调用，已忽略");
                    return;
                  }
                  *used = true;
                  cont();
                };
                // Completes the list without using the continuation, so this walk is never resumed
                // and the run's cb isn't called.
                flow.stop = [self, run, used, stopped, name] {
                  if (*used) {
                    engine::logError("剧情命令", name, "的后续被再次调用，已忽略");
                    return;
                  }
                  *used = true;
                  *stopped = true;
                  self->completeList(run, false);
                };
                // Takes effect only at positions the run hasn't reached yet; marking one twice
                // changes nothing.
                flow.skip = [run](int at) { run->skipped.insert(at); };
                (*action)(makeItem(item, run->list, pos), std::move(flow));
              },
              resume);
          if (!goOn || *stopped) return;
          continue;
        }
        if (table_->findGuard(name)) {
          if (evalGuard(item, run->list, pos)) {
            ++run->index;
            continue;
          }
        }
        // A failing guard and an unknown name both end the list normally, so cb still runs and an
        // enclosing list goes on with its next item.
        completeList(run, true);
        return;
      }
      case ItemKind::Invalid:
        completeList(run, true);
        return;
    }
  }
}

void PlotWalker::checkConditions(const std::vector<core::Value>& blockLists, Next cb) {
  if (halted_) return;
  auto run = std::make_shared<BlockRun>();
  // Copied into the run, because a nested list that waits can make the check outlast this call and
  // the caller's vector.
  run->lists = blockLists;
  run->cb = std::move(cb);
  stepBlock(run);
}

void PlotWalker::stepBlock(const std::shared_ptr<BlockRun>& run) {
  auto self = shared_from_this();
  while (!run->done && !halted_) {
    // Reached at once when there are no lists, so cb then runs straight away.
    if (run->listIndex >= run->lists.size()) {
      run->done = true;
      if (run->cb) {
        Next cb = std::move(run->cb);
        run->cb = nullptr;
        cb();
      }
      return;
    }
    const core::Value& blocks = run->lists[run->listIndex];
    if (run->blockIndex > blocks.length()) {
      ++run->listIndex;
      run->blockIndex = 1;
      run->itemIndex = 1;
      continue;
    }
    const core::Value block = blocks.get(static_cast<std::int64_t>(run->blockIndex));
    // Leaves the rest of the current block unread. In a block of a guard and then a nested list, a
    // failing guard moves blockIndex from 1 to 2 and the nested list never starts.
    auto nextBlock = [&run] {
      ++run->blockIndex;
      run->itemIndex = 1;
    };
    if (!block.isTable() || run->itemIndex > block.length()) {
      nextBlock();
      continue;
    }
    const int pos = static_cast<int>(run->itemIndex);
    const core::Value item = block.get(pos);
    if (itemKind(item) == ItemKind::NestedList) {
      rememberParent(item, block, pos);
      ++run->itemIndex;
      const bool goOn =
          runStep("事件", [&](Next cont) { runPlot(item, std::move(cont)); }, [self, run] { self->stepBlock(run); });
      // If the nested list stops or completes on the battle-over flag, its continuation never
      // comes: the blocks after it aren't tested and the check's cb doesn't run.
      if (!goOn) return;
      continue;
    }
    // Anything else is read as a guard: an action, an unknown name or a
    // failing guard ends this block.
    if (evalGuard(item, block, pos)) {
      ++run->itemIndex;
    } else {
      nextBlock();
    }
  }
}

void splitBlocks(const core::Value& blocks, core::Value& conditonPlot, core::Value& conditionVarTestPlot) {
  // Both outputs are replaced before `blocks` is read, so neither may be the same object as
  // `blocks`.
  conditonPlot = core::Value::newTable();
  conditionVarTestPlot = core::Value::newTable();
  const std::size_t n = blocks.length();
  for (std::size_t i = 1; i <= n; ++i) {
    const core::Value& block = blocks.get(static_cast<std::int64_t>(i));
    const core::Value& first = block.get(1);
    // Only the first item decides. Blocks headed by VarTest, BattleWinTest and VarTest split into
    // the second alone for conditonPlot, and the first and third for conditionVarTestPlot. A
    // VarTest further down a block doesn't count.
    if (itemKind(first) == ItemKind::Named && itemName(first) == "VarTest") {
      conditionVarTestPlot.push(block);
    } else {
      conditonPlot.push(block);
    }
  }
}

}  // namespace storybattle
