/*
 * Checks the list helpers of core::table and two range functions of core::math. oneByOne() gives a
 * step a continuation and starts the following item when that is called, while walkAll() starts
 * its steps together and finishes once they have all reported done. Both take a vector, and
 * oneByOne() also takes a shared list or a Value, read from key 1 up to the first gap. Positions
 * handed to callbacks start at 1.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/Assert.h"
#include "core/MathUtils.h"
#include "core/TableUtils.h"
#include "log_capture.h"

namespace {

using core::Value;
namespace table = core::table;
using table::Next;

// A step's next() runs the rest of the chain before it returns, so "final" comes before "leave c"
// and the leaves come in reverse order. A long run of synchronous steps therefore nests as deep as
// the list is long.
TEST(OneByOneTest, SynchronousStepsRunNestedBeforeReturning) {
  std::vector<std::string> trace;
  table::oneByOne(
      std::vector<std::string>{"a", "b", "c"},
      [&](const std::string& item, Next next, int index) {
        trace.push_back("enter " + item + std::to_string(index));
        next();
        trace.push_back("leave " + item);
      },
      [&] { trace.push_back("final"); });
  trace.push_back("returned");
  EXPECT_EQ(trace, (std::vector<std::string>{"enter a1", "enter b2", "enter c3", "final", "leave c", "leave b",
                                             "leave a", "returned"}));
}

TEST(OneByOneTest, EmptyListCallsFinalAtOnce) {
  int finals = 0;
  // The index parameter may be left out of the callback, as here.
  table::oneByOne(std::vector<int>{}, [](const int&, Next) { FAIL(); }, [&] { ++finals; });
  EXPECT_EQ(finals, 1);
  table::oneByOne(std::vector<int>{}, [](const int&, Next) {});  // no final: nothing happens
}

TEST(OneByOneTest, EachStepWaitsForThePreviousOne) {
  std::vector<Next> pending;
  std::vector<int> started;
  bool finished = false;
  table::oneByOne(
      std::vector<int>{10, 20}, [&](const int& item, Next next) {
        started.push_back(item);
        pending.push_back(next);
      },
      [&] { finished = true; });
  // Starting the chain runs the first step and returns. The second item waits until the stored
  // continuation is called.
  EXPECT_EQ(started, std::vector<int>{10});
  pending.back()();
  EXPECT_EQ(started, (std::vector<int>{10, 20}));
  EXPECT_FALSE(finished);
  // The last stored continuation now belongs to item 20. No item is left after it, so calling it
  // runs the final function.
  pending.back()();
  EXPECT_TRUE(finished);
}

// There is no timeout and no automatic advance: a step that drops its continuation leaves the rest
// of the list, and the final function, unrun.
TEST(OneByOneTest, StepThatNeverContinuesEndsTheChain) {
  bool finished = false;
  std::vector<int> started;
  table::oneByOne(
      std::vector<int>{1, 2}, [&](const int& item, Next) { started.push_back(item); }, [&] { finished = true; });
  EXPECT_EQ(started, std::vector<int>{1});
  EXPECT_FALSE(finished);
}

// Whether a further item exists is decided when next() is called, not when the chain starts. An
// item appended during the last step therefore still runs before "final".
TEST(OneByOneTest, LengthIsReadAgainAtEveryStep) {
  struct Case {
    const char* what;
    int changeAt;  // index of the step that changes the list
    bool append;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"removing the last item skips its step", 1, false, {"a", "b", "final"}},
      {"appending an item runs it", 2, true, {"a", "b", "c", "d", "final"}},
      {"appending at the last step", 3, true, {"a", "b", "c", "d", "final"}},
  };
  for (const Case& c : cases) {
    // makeList() gives a list that the caller and the runner share, so changes made inside a step
    // are seen by the runner.
    auto list = table::makeList<std::string>({"a", "b", "c"});
    std::vector<std::string> trace;
    table::oneByOne(
        list,
        [&](const std::string& item, Next next, int index) {
          trace.push_back(item);
          if (index == c.changeAt) {
            if (c.append) {
              list->push_back("d");
            } else {
              list->pop_back();
            }
          }
          next();
        },
        [&] { trace.push_back("final"); });
    EXPECT_EQ(trace, c.expected) << c.what;
  }
}

TEST(OneByOneTest, SecondCallOfAContinuationIsIgnoredAndLogged) {
  coretest::LogCapture log;
  std::vector<int> started;
  int finals = 0;
  table::oneByOne(
      std::vector<int>{1, 2, 3},
      [&](const int& item, Next next) {
        started.push_back(item);
        if (item == 1) {
          next();
          // By now the first call has run items 2 and 3 and the final function. Without the guard
          // this one would run item 2 again and finish twice.
          next();  // a tap and a timer both completing the step
        } else {
          next();
        }
      },
      [&] { ++finals; });
  EXPECT_EQ(started, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(finals, 1);
  ASSERT_EQ(log.errors().size(), 1u);
  // The log names the step by its position counted from 1.
  EXPECT_NE(log.errors()[0].find("step 1"), std::string::npos);
}

TEST(OneByOneTest, ValueListsEndAtTheirFirstGapAndCanGrow) {
  Value list = Value::list({"a", "b"});
  // Key 3 is absent, so the list counts as two items long for now.
  list[4] = "after the gap";
  std::vector<std::string> trace;
  table::oneByOne(
      list,
      [&](const Value& item, Next next, int index) {
        trace.push_back(item.asString());
        // Done during the step at 2, before next(). The runner then finds key 3, and after it key
        // 4, which the gap had hidden.
        if (index == 2) list[3] = "filled";  // closes the gap: both run now
        next();
      },
      [&] { trace.push_back("final"); });
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "filled", "after the gap", "final"}));
}

// The values are copied in key order before the first step, so "b", "a", "c" run as 1, 2, 3 and a
// key added on the way has no step.
TEST(OneByOneTest, ForMapRunsOverACopyOfTheValues) {
  std::map<std::string, int> units{{"b", 2}, {"a", 1}, {"c", 3}};
  std::vector<int> seen;
  table::oneByOneForMap(units, [&](const int& v, Next next) {
    seen.push_back(v);
    units["d"] = 4;  // not in the copy
    next();
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(WalkAllTest, StartsEveryStepAtOnceAndFinishesOnce) {
  struct Case {
    const char* what;
    int items;
    std::vector<int> doneCalls;  // the order in which the steps call done
    int expectedFinals;
  };
  // doneCalls holds positions from 0 into `dones`. The case {0, 0} shows that completion is
  // tracked per step: a bare counter would reach 2 and finish although step 1 never reported.
  const Case cases[] = {
      {"empty list finishes at once", 0, {}, 1},
      {"every step done", 3, {2, 0, 1}, 1},
      {"one step never done", 3, {0, 1}, 0},
      {"a step done twice does not stand for another", 2, {0, 0}, 0},
      {"extra calls after the end", 2, {0, 1, 1, 0}, 1},
  };
  for (const Case& c : cases) {
    coretest::LogCapture log;
    std::vector<table::Done> dones;
    std::vector<int> started;
    int finals = 0;
    std::vector<int> items;
    for (int i = 0; i < c.items; ++i) items.push_back(i);
    table::walkAll(
        items, [&](const int& item, table::Done done) {
          started.push_back(item);
          dones.push_back(done);
        },
        [&] { ++finals; });
    // Checked before a single done is called, which shows that no step waits for another.
    EXPECT_EQ(started, items) << c.what;
    for (int i : c.doneCalls) dones[i]();
    EXPECT_EQ(finals, c.expectedFinals) << c.what;
  }
}

TEST(WalkAllTest, SynchronousDonesFinishOnce) {
  int finals = 0;
  // Each step reports done before the following one has started. The final function must still
  // wait for the third, so the number of steps outstanding cannot be judged from those started so
  // far.
  table::walkAll(std::vector<int>{1, 2, 3}, [](const int&, table::Done done) { done(); }, [&] { ++finals; });
  EXPECT_EQ(finals, 1);
}

TEST(FindIfTest, FindsTheFirstMatch) {
  const std::vector<int> list{4, 7, 8, 7};
  auto none = table::findIf(list, [](int v) { return v > 10; });
  EXPECT_FALSE(none);
  auto first = table::findIf(list, [](int v) { return v == 7; });
  ASSERT_TRUE(first);
  // Counted from 1: the first 7 is the second element. The predicate may take that position as a
  // second argument, as the next search does.
  EXPECT_EQ(first->index, 2);
  EXPECT_EQ(first->item, 7);
  auto byIndex = table::findIf(list, [](int, int index) { return index == 3; });
  ASSERT_TRUE(byIndex);
  EXPECT_EQ(byIndex->item, 8);

  Value vlist = Value::list({1, 2});
  vlist[4] = 99;
  EXPECT_FALSE(table::findIf(vlist, [](const Value& v) { return v.asNumber() == 99; })) << "stops at the gap";

  std::map<std::string, int> m{{"x", 5}, {"y", 6}};
  auto inMap = table::findIfForMap(m, [](int v) { return v == 6; });
  ASSERT_TRUE(inMap);
  // The copy lists the values in key order, so "y" is second.
  EXPECT_EQ(inMap->index, 2) << "the index refers to the copy";
}

TEST(FoldTest, SumsAndProductsOverListsMapsAndValues) {
  EXPECT_EQ(table::addAllValues(std::vector<int>{1, 2, 3}), 6);
  EXPECT_EQ(table::addAllValues(std::vector<int>{}), 0);
  EXPECT_EQ(table::addAllValues(std::map<std::string, double>{{"a", 1.5}, {"b", 2}}), 3.5);
  EXPECT_EQ(table::addAllValues(std::vector<int>{1, 2, 3}, [](int v) { return v * v; }), 14);
  Value mixed = Value::record({{"a", 2}, {"b", 3}});
  mixed[1] = 4;
  // A Value is folded over string and number keys alike: 2 + 3 + 4 = 9, and 2 * 3 * 4 = 24. An
  // empty list gives 0 for a sum and 1 for a product.
  EXPECT_EQ(table::addAllValues(mixed), 9);
  EXPECT_EQ(table::multAllValues(mixed), 24);
  EXPECT_EQ(table::multAllValues(std::vector<int>{}), 1);
  // The function is applied before multiplying: (2 + 1) * (5 + 1) = 18.
  EXPECT_EQ(table::multAllValues(std::vector<int>{2, 5}, [](int v) { return v + 1; }), 18);
  EXPECT_TRUE(core::isTable(mixed));
  EXPECT_FALSE(core::isTable(Value(1)));
}

// The three optional arguments replace the result at or below the left bound, past the right
// bound, and in between. Without them the result is the left bound, the right bound or the value
// itself.
TEST(MathTest, LimitValue) {
  namespace m = core::math;
  EXPECT_EQ(m::limitValue(5, 0, 10), 5);
  EXPECT_EQ(m::limitValue(-3, 0, 10, std::nullopt, std::nullopt, 0), 0) << "the left bound itself";
  EXPECT_EQ(m::limitValue(12, 0, 10, std::nullopt, -7, 0), -7);
  EXPECT_EQ(m::limitValue(10, 0, 10), 10);
  EXPECT_EQ(m::limitValue(0, 0, 10, 1), 1) << "at the left bound";
  EXPECT_EQ(m::limitValue(5, 0, 10, 1, 2, 3), 3);
  EXPECT_EQ(m::limitValue(5, 10, 0, -1, -2), -1) << "crossed bounds: the left test comes first";
  // 20 is not at or below 10, so the left test fails, and the right test against 0 then applies.
  EXPECT_EQ(m::limitValue(20, 10, 0, -1, -2), -2);
}

TEST(MathTest, IsInRange) {
  namespace m = core::math;
  struct Case {
    double value, left, right;
    std::optional<bool> inclusive;
    bool expected;
  };
  // Leaving `inclusive` out counts the bounds as inside. With false both ends are outside,
  // whichever order the bounds are given in.
  const Case cases[] = {
      {5, 10, 1, std::nullopt, true},  // bounds swapped
      {10, 1, 10, false, false},
      {10, 1, 10, true, true},
      {10, 1, 10, std::nullopt, true},
      {1, 10, 1, false, false},
      {0.5, 0, 1, false, true},
      {11, 1, 10, std::nullopt, false},
  };
  for (const Case& c : cases) EXPECT_EQ(m::isInRange(c.value, c.left, c.right, c.inclusive), c.expected) << c.value;
  // A missing bound throws instead of returning false, and the message is compared in full. FAIL()
  // is reached if nothing is thrown.
  try {
    m::isInRange(1, 0, std::nullopt);
    FAIL() << "a missing bound must stop";
  } catch (const core::AssertionError& e) {
    EXPECT_STREQ(e.what(), "左右区间必须同时存在");
  }
}

}  // namespace
