#pragma once
// The item walker behind every battle script: it runs lists of items (the
// opening list, the nested lists of an event block) and evaluates event
// blocks at a win/loss check. Items are script data, never code:
//
//   - an action or a guard: a record {cmd = name, args = list} (args may be
//     left out when there are none);
//   - a nested list: a list of at least one item, without "cmd".
//
// What a name does is looked up in a PlotTable that the walker's owner fills:
// the story-battle runner has its own table, the campaign battle end check
// another one, the versus mode a third; one walker type serves them all.
//
//   auto table = std::make_shared<storybattle::PlotTable>();
//   table->setAction("BattleOver", [&](const storybattle::PlotItem& item, storybattle::PlotFlow flow) {
//     walker->setBattleOver();
//     flow.next();
//   });
//   table->setGuard("BattleWinTest", [](const storybattle::PlotItem&) { return noEnemyLeft(); });
//   auto walker = storybattle::PlotWalker::create(table);
//   walker->checkConditions({gd.conditionPlot, gd.conditionVarTestPlot}, [=] { sweep(); cont(); });
//
// Rules of the walk:
//   - runPlot(list, cb) raises ADD_NONTOUCH_LAYER("战中检测剧情"), then runs the
//     items one by one, re-reading the list's length before every step. A
//     nested list runs through runPlot; an action decides when the next item
//     starts (flow.next) or ends the list (flow.stop); a guard that holds goes
//     on at once, one that fails ends the list; an unknown name ends the list.
//     Completion raises REMOVE_NONTOUCH_LAYER("战中检测剧情"); then, when the
//     battle-over flag is set, it is cleared and cb is not called, otherwise
//     cb runs.
//   - checkConditions(blockLists, cb) walks every block of every list in
//     order: a nested list runs through runPlot; any other item is a guard
//     (a failing guard, an action or an unknown name ends that block only).
//     Then cb runs. No memory is kept between checks.
//   - Every continuation works once: a second call is ignored and logged.
//   - The walker never changes the lists it walks (an action passes items
//     over with flow.skip instead of taking them out); where a nested list sits
//     in its parent is kept by the walker itself (parentOf).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"

namespace storybattle {

using Next = std::function<void()>;

// The reason text of the input blocker a running list holds.
inline constexpr const char* kPlotBlockReason = "战中检测剧情";

// One item as an action or a guard sees it.
struct PlotItem {
  std::string name;   // the item's cmd
  core::Value args;   // its argument list (an empty table when none)
  core::Value list;   // the list or block that holds the item
  int pos = 0;        // the item's position there, from 1
};

// How an action hands control back to the walk. Call exactly one of them,
// once, now or later, or neither (the walk then ends at this item and its
// list never completes).
struct PlotFlow {
  // The next item of the list may start.
  Next next;
  // The list ends here: the items after this one are skipped and the list
  // completes (the input blocker is released, the battle-over flag is
  // cleared) without calling anyone back, so the walk that holds it stops.
  Next stop;
  // Passes over the item at `pos` (from 1) of the list that holds this item
  // when the walk gets there, in this run of the list only: the list itself
  // is left as it is (a choice leaves the branches it did not take this way).
  std::function<void(int pos)> skip;
};

using PlotAction = std::function<void(const PlotItem& item, PlotFlow flow)>;
// A guard that throws (core::AssertionError) stops the check with its message.
using PlotGuard = std::function<bool(const PlotItem& item)>;

// The names an owner gives meaning to. A name may be both an action and a
// guard; the action wins, as in the walk's look-up order.
class PlotTable {
 public:
  void setAction(std::string name, PlotAction action);
  void setGuard(std::string name, PlotGuard guard);
  const PlotAction* findAction(std::string_view name) const;
  const PlotGuard* findGuard(std::string_view name) const;
  bool hasAction(std::string_view name) const { return findAction(name) != nullptr; }
  bool hasGuard(std::string_view name) const { return findGuard(name) != nullptr; }
  std::vector<std::string> actionNames() const;
  std::vector<std::string> guardNames() const;

 private:
  std::map<std::string, PlotAction, std::less<>> actions_;
  std::map<std::string, PlotGuard, std::less<>> guards_;
};

// What kind of item a script value is.
enum class ItemKind { Named, NestedList, Invalid };
ItemKind itemKind(const core::Value& item);
// The cmd of a named item ("" otherwise).
std::string itemName(const core::Value& item);

// Where a nested list sat in its parent the last time the walk reached it.
struct PlotParent {
  core::Value list;  // the list or block that holds it
  int pos = 0;       // its position there, from 1
};

class PlotWalker : public std::enable_shared_from_this<PlotWalker> {
 public:
  static std::shared_ptr<PlotWalker> create(std::shared_ptr<const PlotTable> table);

  // Runs a list of items; cb (may be empty) runs when the list completes,
  // unless the battle-over flag was set by then.
  void runPlot(const core::Value& list, Next cb);
  // Evaluates every block of the lists, in order, then cb (may be empty).
  void checkConditions(const std::vector<core::Value>& blockLists, Next cb);

  // Evaluates a named item as a guard: false when the table has no guard of
  // that name (or the item is not a named item).
  bool evalGuard(const core::Value& item, const core::Value& list, int pos) const;

  // Set by the owner's battle-end action: the list that carries it completes
  // without calling back, which ends the battle's flow there.
  void setBattleOver() { battleOver_ = true; }
  bool isBattleOver() const { return battleOver_; }
  // Called once each time a list completes on the battle-over flag (the
  // battle's flow has stopped there).
  void setBattleOverEnd(Next onEnd) { battleOverEnd_ = std::move(onEnd); }

  // Stops every walk for good: a list still waiting on an action (a tip, a
  // line) ends there once the action calls back, nothing after it runs and
  // nobody is called back; later lists and checks do nothing. The owner halts
  // its walker when its plot is over, since the actions it gave the table
  // act on the owner.
  void halt() { halted_ = true; }
  bool isHalted() const { return halted_; }

  // The parent of a nested list the walk has reached (the Else guard reads it).
  std::optional<PlotParent> parentOf(const core::Value& list) const;

  const PlotTable& table() const { return *table_; }

 private:
  explicit PlotWalker(std::shared_ptr<const PlotTable> table) : table_(std::move(table)) {}
  struct ListRun;
  struct BlockRun;
  void stepList(const std::shared_ptr<ListRun>& run);
  void completeList(const std::shared_ptr<ListRun>& run, bool callBack);
  void stepBlock(const std::shared_ptr<BlockRun>& run);
  void rememberParent(const core::Value& nested, const core::Value& list, int pos);

  std::shared_ptr<const PlotTable> table_;
  bool battleOver_ = false;
  bool halted_ = false;
  Next battleOverEnd_;
  struct ParentEntry {
    core::Value nested;  // keeps the key's table alive while it is listed
    PlotParent parent;
  };
  std::map<const core::Table*, ParentEntry> parents_;
};

using PlotWalkerPtr = std::shared_ptr<PlotWalker>;

// Splits a script's event blocks: blocks whose first item is the guard
// "VarTest" go to the second list, all others (a nested list first included)
// to the first, each in script order.
void splitBlocks(const core::Value& blocks, core::Value& conditonPlot, core::Value& conditionVarTestPlot);

}  // namespace storybattle
