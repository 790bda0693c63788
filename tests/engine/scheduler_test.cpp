// Delayed calls, per-frame updates and the order of a frame on the virtual
// clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {

class SchedulerTest : public HeadlessTest {
 protected:
  Scheduler& sched() { return Director::instance().getScheduler(); }
  std::uint64_t frame() { return Director::instance().getFrameCount(); }
};

// Calls with equal due times are told apart by when they were scheduled, whether they belong to
// the scheduler or to a node. The fourth is made at 0.2 with a delay of 0.3, so it ties with the
// others at 0.5 and comes last.
TEST_F(SchedulerTest, CallsDueAtTheSameInstantRunInSchedulingOrderAcrossGlobalAndNodeBound) {
  auto n = Node::create();
  scene().addChild(n);
  std::string order;
  sched().schedule([&] { order += "1"; }, 0.5f);
  n->scheduleOnce([&] { order += "2"; }, 0.5f, "two");
  sched().schedule([&] { order += "3"; }, 0.5f);
  advance(0.2);
  // Scheduled later but due at the same instant: after the others.
  sched().schedule([&] { order += "4"; }, 0.3f);
  advance(0.3);
  EXPECT_EQ(order, "1234");
}

TEST_F(SchedulerTest, WithinOneLongFrameTheEarlierDueRunsFirst) {
  // One frame now spans both delays, so the order can only come from sorting by due time; by order
  // of scheduling, "late" would be first.
  Director::instance().setAnimationInterval(0.5);
  std::string order;
  sched().schedule([&] { order += "late"; }, 0.3f);
  sched().schedule([&] { order += "early,"; }, 0.1f);
  advance(0.5);
  EXPECT_EQ(order, "early,late");
}

// At 60 frames a second a call is due in frame delay * 60, so 0.25 means frame 15, and a delay of
// zero means the first frame. As a float, 0.1f is slightly more than 0.1; a strict comparison
// would push it to frame 7.
TEST_F(SchedulerTest, DueTimesMeetTheirFramesExactly) {
  struct Case {
    float delay;
    std::uint64_t frame;
  };
  std::vector<std::uint64_t> fired(5, 0);
  const Case cases[] = {{0.0f, 1}, {0.1f, 6}, {0.25f, 15}, {0.4f, 24}, {1.0f, 60}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // i is captured by value because the loop has moved on by the time the call runs.
    sched().schedule([&, i] { fired[i] = frame(); }, cases[i].delay);
  }
  advance(2);
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(fired[i], cases[i].frame) << cases[i].delay;
}

// The inner call must run in frame 7 and not still in 6. Otherwise a callback that keeps
// rescheduling itself with zero would never let its frame end.
TEST_F(SchedulerTest, ADelayOfZeroInsideACallbackMeansNextFrame) {
  std::vector<std::uint64_t> frames;
  sched().schedule(
      [&] {
        frames.push_back(frame());
        sched().schedule([&] { frames.push_back(frame()); }, 0);
      },
      0.1f);
  advance(0.2);
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{6, 7}));
}

TEST_F(SchedulerTest, CancelledCallsNeverRunEvenWhenCancelledByACallDueInTheSameFrame) {
  int runs = 0;
  ScheduleHandle second;
  // Captures second by reference, as the handle is only filled in on the next line. Being
  // scheduled first, this call runs first in frame 6 and must still stop the other one due there.
  sched().schedule([&] { sched().unschedule(second); }, 0.1f);
  second = sched().schedule([&] { ++runs; }, 0.1f);
  ScheduleHandle third = sched().schedule([&] { ++runs; }, 0.2f);
  EXPECT_TRUE(sched().isScheduled(third));
  sched().unschedule(third);
  sched().unschedule(third);  // twice is harmless
  sched().unschedule(ScheduleHandle{});
  advance(1);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(sched().isScheduled(second));
}

TEST_F(SchedulerTest, RepeatsRunOnTheirInterval) {
  std::vector<std::uint64_t> frames;
  // The arguments after the call are first delay, extra runs and interval: 2 repeats make three
  // runs, at 0.1, 0.3 and 0.5 seconds, which are frames 6, 18 and 30.
  sched().schedule([&] { frames.push_back(frame()); }, 0.1f, 2, 0.2f);
  advance(2);
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{6, 18, 30}));

  int forever = 0;
  ScheduleHandle h = sched().schedule([&] { ++forever; }, 0.5f, Scheduler::kRepeatForever, 0.5f);
  advance(5);
  EXPECT_EQ(forever, 10);
  sched().unschedule(h);
  advance(5);
  EXPECT_EQ(forever, 10);
}

// Covers both removeFromParent() and removeAllChildren(). The pending count of zero shows that the
// entries are gone, not just skipped when they come due.
TEST_F(SchedulerTest, NodeBoundCallsDieWithTheirNode) {
  int calls = 0;
  auto removed = Node::create();
  scene().addChild(removed);
  removed->scheduleOnce([&] { ++calls; }, 0.2f, "a");
  removed->schedule([&] { ++calls; }, 0.1f, "b");
  removed->removeFromParent();
  EXPECT_FALSE(removed->isScheduled("a"));

  {
    auto destroyed = Node::create();
    scene().addChild(destroyed);
    destroyed->scheduleOnce([&] { ++calls; }, 0.2f, "c");
    scene().removeAllChildren();
  }
  advance(1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(sched().pendingCount(), 0u);
}

// The second that passes before the node enters does not count towards its delay; the 0.1 starts
// when it joins the scene. Of two calls under the same key only the later remains.
TEST_F(SchedulerTest, NodeBoundCallsWaitForTheNodeToEnterAndAKeyReplacesItsCall) {
  auto n = Node::create();
  std::string log;
  n->scheduleOnce([&] { log += "old"; }, 0.1f, "tip");
  n->scheduleOnce([&] { log += "new"; }, 0.1f, "tip");
  advance(1);
  EXPECT_EQ(log, "");
  scene().addChild(n);
  advance(0.1);
  EXPECT_EQ(log, "new");
}

TEST_F(SchedulerTest, NodeScheduleRepeatsUntilUnscheduled) {
  auto n = Node::create();
  scene().addChild(n);
  int ticks = 0;
  n->schedule([&] { ++ticks; }, 0.1f, "tick");
  advance(0.5);
  EXPECT_EQ(ticks, 5);
  n->unschedule("tick");
  advance(0.5);
  EXPECT_EQ(ticks, 5);
}

// Records its updates into whatever the test supplies. The pointers are borrowed, and a null one
// is skipped, so a test sets only what it wants to see.
class Ticker : public Node {
 public:
  std::vector<float>* dts = nullptr;
  std::string* order = nullptr;
  std::string tag;
  void update(float dt) override {
    if (dts) dts->push_back(dt);
    if (order) *order += tag;
  }
};

TEST_F(SchedulerTest, UpdatesRunEveryFrameWhileRunningInSchedulingOrder) {
  std::vector<float> dts;
  std::string order;
  auto a = make<Ticker>();
  a->dts = &dts;
  a->order = &order;
  a->tag = "a";
  auto b = make<Ticker>();
  b->order = &order;
  b->tag = "b";
  // b is scheduled before a but enters the scene later. While outside it is passed over, yet it
  // keeps its place, so the third frame adds "ba" and not "ab".
  b->scheduleUpdate();
  a->scheduleUpdate();
  scene().addChild(a);
  advanceFrames(2);
  EXPECT_EQ(order, "aa") << "b is not running";
  scene().addChild(b);
  advanceFrames(1);
  EXPECT_EQ(order, "aaba");
  ASSERT_EQ(dts.size(), 3u);
  EXPECT_FLOAT_EQ(dts[0], 1.0f / 60);
  a->unscheduleUpdate();
  advanceFrames(1);
  EXPECT_EQ(order, "aabab");
}

// All three are due in the same first frame, so the string shows the order of the stages within a
// frame.
TEST_F(SchedulerTest, AFrameRunsTimersThenActionsThenUpdates) {
  std::string order;
  auto t = make<Ticker>();
  t->order = &order;
  t->tag = "update ";
  scene().addChild(t);
  sched().schedule([&] { order += "timer "; }, 0);
  t->runAction(CallFunc::create([&] { order += "action "; }));
  t->scheduleUpdate();
  advanceFrames(1);
  EXPECT_EQ(order, "timer action update ");
}

// An exception from one call must not stop the next call due in the same frame; its message goes
// to the error report, once.
TEST_F(SchedulerTest, FailingCallsAreReportedAndTheFrameGoesOn) {
  std::string log;
  sched().schedule([] { throw std::runtime_error("timer broke"); }, 0.1f);
  sched().schedule([&] { log += "next"; }, 0.1f);
  advance(0.1);
  EXPECT_EQ(log, "next");
  ASSERT_EQ(reportedErrors().size(), 1u);
  EXPECT_EQ(reportedErrors()[0], "timer broke");
}

// A frame lasts 0.0167 seconds, so 0.01 runs none and 0.02 runs one, leaving 0.0033. With a
// further second that makes 1.0033, enough for 60 more and not 61.
TEST_F(SchedulerTest, AdvanceRunsWholeFramesAndKeepsTheRemainder) {
  advance(0.01);
  EXPECT_EQ(frame(), 0u);
  advance(0.01);
  EXPECT_EQ(frame(), 1u);
  advance(1.0);
  EXPECT_EQ(frame(), 61u);
  EXPECT_NEAR(Director::instance().getTotalTime(), 61.0 / 60, 1e-9);
}

TEST_F(SchedulerTest, IntervalChangedInsideAFrameAppliesToTheFollowingFrames) {
  // Fires in frame 30, at 0.5 seconds. The second that is left is then divided into steps of 1/30.
  sched().schedule([] { Director::instance().setAnimationInterval(1.0 / 30); }, 0.5f);
  advance(1.5);
  // 30 frames of 1/60, then 30 of 1/30.
  EXPECT_EQ(frame(), 60u);
  // An interval of zero would never use up the time being advanced; the call leaves the previous
  // value in place.
  Director::instance().setAnimationInterval(0);  // refused
  EXPECT_DOUBLE_EQ(Director::instance().getAnimationInterval(), 1.0 / 30);
}

TEST_F(SchedulerTest, ResetDropsEverythingPending) {
  int runs = 0;
  sched().schedule([&] { ++runs; }, 0.1f);
  auto n = Node::create();
  scene().addChild(n);
  n->runAction(CallFunc::create([&] { ++runs; }));
  // Sets the end request first, so that reset() has something to clear. The test's own pointer
  // keeps n alive, which allows checking that it was stopped.
  Director::instance().end();
  Director::instance().reset();
  EXPECT_FALSE(Director::instance().isEndRequested());
  EXPECT_EQ(Director::instance().getRunningScene(), nullptr);
  EXPECT_FALSE(n->isRunning());
  EXPECT_EQ(Director::instance().getFrameCount(), 0u);
  EXPECT_DOUBLE_EQ(Director::instance().getAnimationInterval(), 1.0 / 60);
  advance(1);
  EXPECT_EQ(runs, 0);
}

}  // namespace
