// The item walker on small hand-written lists, with a table of test actions
// and guards: order, blockers, guards ending lists and blocks, waiting and
// stopping actions, the battle-over flag, live list lengths and parents.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "story_support.h"
#include "storybattle/PlotWalker.h"

namespace {

using story_test::js;

// Fixture for the walker tests. SetUp builds a table of small actions and guards, hands it to a
// new walker and starts recording the two blocker events. The actions leave their traces in the
// members below, so a test runs a list, then reads `said`, `waiting` and the number of completion
// calls.
class PlotWalkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::EventMgr::reset();
    trace.watch({core::EventConst::ADD_NONTOUCH_LAYER, core::EventConst::REMOVE_NONTOUCH_LAYER});
    auto t = std::make_shared<storybattle::PlotTable>();
    // Say(x): records x and goes on.
    t->setAction("Say", [this](const storybattle::PlotItem& item, storybattle::PlotFlow flow) {
      // Script arguments count from 1. A Say without a text would show up as "?" in `said` and
      // fail the comparison instead of passing unnoticed.
      said.push_back(item.args.stringOr(1, "?"));
      flow.next();
    });
    // Wait: holds the walk until the test calls the kept flow.
    t->setAction("Wait", [this](const storybattle::PlotItem&, storybattle::PlotFlow flow) { waiting.push_back(flow); });
    // Ends the walk through the flow's other exit: stop() in place of next().
    t->setAction("Halt", [](const storybattle::PlotItem&, storybattle::PlotFlow flow) { flow.stop(); });
    t->setAction("Over", [this](const storybattle::PlotItem&, storybattle::PlotFlow flow) {
      // `walker` is assigned only at the end of SetUp. That works because the lambda captures
      // `this` and reads the member when the action runs, not when it is set.
      walker->setBattleOver();
      flow.next();
    });
    // Append(x): adds Say(x) at the end of its own list.
    t->setAction("Append", [](const storybattle::PlotItem& item, storybattle::PlotFlow flow) {
      // The item is const, so its list is copied to push to it. The copy shares the table of the
      // running list; a deep copy would leave the walk without the new item.
      core::Value list = item.list;
      list.push(js(R"({"cmd":"Say","args":["appended"]})"));
      flow.next();
    });
    t->setGuard("Yes", [](const storybattle::PlotItem&) { return true; });
    t->setGuard("No", [](const storybattle::PlotItem&) { return false; });
    // operator[] creates a missing flag as false, so a Flag guard fails until the test sets its
    // name to true.
    t->setGuard("Flag", [this](const storybattle::PlotItem& item) { return flags[item.args.stringOr(1, "")]; });
    walker = storybattle::PlotWalker::create(t);
  }
  void TearDown() override {
    trace.stop();
    core::EventMgr::reset();
  }

  // Returns how often the completion was called before runPlot returned: 1 for a list that ran
  // through, 0 for one that waits or was stopped. The counter is shared with the callback because
  // a waiting list can call it after this method has returned; `lastCalls` keeps it readable for
  // that case.
  int runList(const core::Value& list) {
    auto calls = std::make_shared<int>(0);
    walker->runPlot(list, [calls] { ++*calls; });
    lastCalls = calls;
    return *calls;
  }
  // The same count for checkConditions, which takes several lists of blocks and one completion for
  // them all.
  int check(const std::vector<core::Value>& lists) {
    auto calls = std::make_shared<int>(0);
    walker->checkConditions(lists, [calls] { ++*calls; });
    lastCalls = calls;
    return *calls;
  }

  story_test::EventTrace trace;
  storybattle::PlotWalkerPtr walker;
  std::vector<std::string> said;
  // Flows kept by Wait, in the order the walk reached them. Calling next() on one resumes the walk
  // from the test.
  std::vector<storybattle::PlotFlow> waiting;
  std::map<std::string, bool> flags;
  std::shared_ptr<int> lastCalls;
};

TEST_F(PlotWalkerTest, ListRunsItemsAndNestedListsInOrderEachHoldingTheBlocker) {
  const core::Value list = js(R"([
    {"cmd":"Say","args":["a"]},
    [{"cmd":"Say","args":["b"]}, [{"cmd":"Say","args":["c"]}]],
    {"cmd":"Say","args":["d"]}])");
  // A deep copy is needed for the comparison below: a plain copy shares its table with `list` and
  // would stay equal to it whatever the walk changed.
  const core::Value before = list.deepCopy();
  EXPECT_EQ(runList(list), 1);
  EXPECT_EQ(said, (std::vector<std::string>{"a", "b", "c", "d"}));
  // Three lists run here, the outer one, [b, [c]] and [c], and each adds and removes the blocker
  // once.
  EXPECT_EQ(trace.count(core::EventConst::ADD_NONTOUCH_LAYER), 3u);
  EXPECT_EQ(trace.count(core::EventConst::REMOVE_NONTOUCH_LAYER), 3u);
  EXPECT_EQ(trace.lines.front(), "add_nontouch_layer:战中检测剧情");
  EXPECT_EQ(trace.lines.back(), "remove_nontouch_layer:战中检测剧情");
  // The walk leaves the script as it was and remembers where nested lists sit.
  EXPECT_EQ(list, before);
  // Positions count from 1: item 2 of the outer list is [b, [c]], and item 2 of that is [c]. The
  // parent's list is compared by table pointer, since it must be the same list and not one with
  // equal contents.
  auto parent = walker->parentOf(list.get(2).get(2));
  ASSERT_TRUE(parent);
  EXPECT_EQ(parent->pos, 2);
  EXPECT_EQ(parent->list.tablePtr(), list.get(2).tablePtr());
}

TEST_F(PlotWalkerTest, WhatEndsAListEarly) {
  struct Case {
    const char* list;
    std::vector<std::string> said;
  };
  // Only a passing guard lets the list go on. A failing guard, an unknown cmd, an empty list and a
  // bare number each end it after "a".
  const Case cases[] = {
      {R"([{"cmd":"Say","args":["a"]},{"cmd":"Yes"},{"cmd":"Say","args":["b"]}])", {"a", "b"}},
      {R"([{"cmd":"Say","args":["a"]},{"cmd":"No"},{"cmd":"Say","args":["b"]}])", {"a"}},
      {R"([{"cmd":"Say","args":["a"]},{"cmd":"Unknown"},{"cmd":"Say","args":["b"]}])", {"a"}},
      {R"([{"cmd":"Say","args":["a"]},[],{"cmd":"Say","args":["b"]}])", {"a"}},
      {R"([{"cmd":"Say","args":["a"]},7,{"cmd":"Say","args":["b"]}])", {"a"}},
      // A failing guard inside a nested list ends only that list.
      {R"([[{"cmd":"No"},{"cmd":"Say","args":["x"]}],{"cmd":"Say","args":["b"]}])", {"b"}},
      {R"([])", {}},
  };
  for (const Case& c : cases) {
    // The rows share one fixture, so the words and events of the previous row are dropped first.
    said.clear();
    trace.clear();
    // Ending early still counts as completing: the callback comes exactly once in every row, also
    // for the empty list.
    EXPECT_EQ(runList(js(c.list)), 1) << c.list;
    EXPECT_EQ(said, c.said) << c.list;
    // Only the balance is checked, because the number of lists differs between rows. A blocker
    // added without its removal would show here.
    EXPECT_EQ(trace.count(core::EventConst::ADD_NONTOUCH_LAYER), trace.count(core::EventConst::REMOVE_NONTOUCH_LAYER))
        << c.list;
  }
}

TEST_F(PlotWalkerTest, AWaitingActionHoldsTheListAndItsContinuationWorksOnce) {
  const core::Value list = js(R"([[{"cmd":"Wait"},{"cmd":"Say","args":["a"]}],{"cmd":"Say","args":["b"]}])");
  // Wait sits in the nested list, so it holds the outer list too, and the completion has not been
  // called yet.
  EXPECT_EQ(runList(list), 0);
  EXPECT_TRUE(said.empty());
  ASSERT_EQ(waiting.size(), 1u);
  // One call resumes everything that was held: "a" ends the nested list, the outer list goes on
  // with "b", and then the completion is called.
  waiting[0].next();
  EXPECT_EQ(said, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(*lastCalls, 1);
  // The flow is spent after its first use. If a second next() or a stop() still worked, "b" or the
  // completion could come twice.
  waiting[0].next();
  waiting[0].stop();
  EXPECT_EQ(said.size(), 2u);
  EXPECT_EQ(*lastCalls, 1);
}

TEST_F(PlotWalkerTest, BattleOverLetsItsListFinishThenStopsTheWalk) {
  const core::Value list = js(R"([
    [{"cmd":"Say","args":["a"]},{"cmd":"Over"},{"cmd":"Say","args":["after"]}],
    {"cmd":"Say","args":["outer"]}])");
  // The flag goes up in the nested list. "after" belongs to that same list and still runs; "outer"
  // does not, and the completion is never called. The walk lowers the flag itself when it ends.
  EXPECT_EQ(runList(list), 0);
  EXPECT_EQ(said, (std::vector<std::string>{"a", "after"}));
  EXPECT_FALSE(walker->isBattleOver());
  // The next walk runs normally.
  EXPECT_EQ(runList(js(R"([{"cmd":"Say","args":["again"]}])")), 1);
}

TEST_F(PlotWalkerTest, AStoppingActionCompletesItsListWithoutCallingBack) {
  // Over comes before Halt so that the flag is up when the list is stopped. The last check then
  // shows that this way of ending lowers the flag as well.
  const core::Value list =
      js(R"([{"cmd":"Over"},{"cmd":"Halt"},{"cmd":"Say","args":["never"]}])");
  EXPECT_EQ(runList(list), 0);
  EXPECT_TRUE(said.empty());
  EXPECT_EQ(trace.count(core::EventConst::REMOVE_NONTOUCH_LAYER), 1u);
  EXPECT_FALSE(walker->isBattleOver());
}

TEST_F(PlotWalkerTest, ItemsAddedToARunningListRun) {
  // The list has two items when the walk starts, and Append makes a third. A walk that read the
  // length once at the start would end after "b".
  EXPECT_EQ(runList(js(R"([{"cmd":"Append"},{"cmd":"Say","args":["b"]}])")), 1);
  EXPECT_EQ(said, (std::vector<std::string>{"b", "appended"}));
}

TEST_F(PlotWalkerTest, CheckWalksEveryBlockOfEveryListAndEachFailureEndsOnlyItsBlock) {
  // A block is a row of guards and nested lists. Block 1 fails at No, block 2 depends on flag f,
  // block 3 ends at an action standing directly in the block, and block 4 at an unknown cmd. In
  // block 5 the No ends only the first nested list, so the second one runs.
  const core::Value first = js(R"([
    [{"cmd":"No"}, [{"cmd":"Say","args":["skipped"]}]],
    [{"cmd":"Yes"}, {"cmd":"Flag","args":["f"]}, [{"cmd":"Say","args":["flagged"]}]],
    [{"cmd":"Say","args":["direct"]}, [{"cmd":"Say","args":["after direct"]}]],
    [{"cmd":"Unknown"}, [{"cmd":"Say","args":["after unknown"]}]],
    [[{"cmd":"No"},{"cmd":"Say","args":["x"]}], [{"cmd":"Say","args":["second list of block"]}]]])");
  const core::Value second = js(R"([[{"cmd":"Yes"}, [{"cmd":"Say","args":["late"]}]]])");
  EXPECT_EQ(check({first, second}), 1);
  EXPECT_EQ(said, (std::vector<std::string>{"second list of block", "late"}));
  said.clear();
  // With the flag up, block 2 passes both guards and its list runs ahead of the others, in script
  // order.
  flags["f"] = true;
  EXPECT_EQ(check({first, second}), 1);
  EXPECT_EQ(said, (std::vector<std::string>{"flagged", "second list of block", "late"}));
  // With nothing to check, the completion is still called, once.
  EXPECT_EQ(check({}), 1);
}

TEST_F(PlotWalkerTest, BattleOverInABlockEndsTheCheckWithoutCallingBack) {
  const core::Value blocks = js(R"([
    [{"cmd":"Yes"}, [{"cmd":"Over"},{"cmd":"Say","args":["after"]}]],
    [{"cmd":"Yes"}, [{"cmd":"Say","args":["later block"]}]]])");
  // The list that raised the flag finishes, but the block after it is not looked at and the
  // completion is not called.
  EXPECT_EQ(check({blocks}), 0);
  EXPECT_EQ(said, (std::vector<std::string>{"after"}));
}

TEST_F(PlotWalkerTest, CheckWaitsForANestedListBeforeTheNextBlock) {
  const core::Value blocks = js(R"([
    [[{"cmd":"Wait"}], [{"cmd":"Say","args":["a"]}]],
    [[{"cmd":"Say","args":["b"]}]]])");
  EXPECT_EQ(check({blocks}), 0);
  ASSERT_EQ(waiting.size(), 1u);
  // The wait held both the second list of block 1 and all of block 2. One next() runs them in
  // order and completes the check.
  waiting[0].next();
  EXPECT_EQ(said, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(*lastCalls, 1);
}

TEST(PlotBlocks, VarTestHeadedBlocksAreSplitOffInScriptOrder) {
  // Only the first item of a block decides. Blocks 1 and 4 start with VarTest itself; block 3
  // starts with a list that merely contains one, so it stays with the plain blocks.
  const core::Value blocks = js(R"([
    [{"cmd":"VarTest","args":[{}]}, [{"cmd":"Say","args":["v1"]}]],
    [{"cmd":"RoundsTest","args":[1,"="]}, [{"cmd":"Say","args":["r"]}]],
    [[{"cmd":"VarTest","args":[{}]}]],
    [{"cmd":"VarTest","args":[{}]}, [{"cmd":"Say","args":["v2"]}]]])");
  core::Value plain, varTest;
  storybattle::splitBlocks(blocks, plain, varTest);
  ASSERT_EQ(plain.length(), 2u);
  ASSERT_EQ(varTest.length(), 2u);
  // Source blocks 2 and 3 become plain 1 and 2, and blocks 1 and 4 become varTest 1 and 2: each
  // group keeps the script's order.
  EXPECT_EQ(plain.get(1), blocks.get(2));
  EXPECT_EQ(plain.get(2), blocks.get(3));
  EXPECT_EQ(varTest.get(1), blocks.get(1));
  EXPECT_EQ(varTest.get(2), blocks.get(4));
}

}  // namespace
