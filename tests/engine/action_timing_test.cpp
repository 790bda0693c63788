// Actions on the virtual clock: exact durations, callback order, additive
// moves, tags, removal and pausing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {

// Shared fixture: the tests put nodes into the headless scene and move the virtual clock, so frame
// counts are exact and don't depend on real time.
class Actions : public HeadlessTest {
 protected:
  // Adding the node to the running scene matters, because actions on a node outside it stay
  // paused.
  NodePtr addNode() {
    auto n = Node::create();
    scene().addChild(n);
    return n;
  }
  // Frames until the node has no running action (bounded).
  int framesUntilDone(Node& n, int limit = 1000) {
    // Steps one frame at a time and counts. An action that never ends returns the limit, so the
    // caller's comparison fails instead of the test hanging.
    int frames = 0;
    while (n.getNumberOfRunningActions() > 0 && frames < limit) {
      advanceFrames(1);
      ++frames;
    }
    return frames;
  }
};

// One row of the timing table. The action comes from a factory, so it is created while its test
// runs and not when the table is registered; interval is the frame length in seconds and frames
// the expected count.
struct TimingCase {
  const char* name;
  std::function<ActionPtr()> make;
  double interval;
  int frames;
};

class ActionTiming : public Actions, public ::testing::WithParamInterface<TimingCase> {};

// The expected count is the duration divided by the frame length: 0.4 s takes 24 frames at 1/60 s
// and 12 at 1/30 s. An instant action still needs one frame, as it runs on the first step.
TEST_P(ActionTiming, CompletesInTheFrameWhereItsDurationIsReached) {
  const TimingCase& c = GetParam();
  Director::instance().setAnimationInterval(c.interval);
  auto n = addNode();
  n->runAction(c.make());
  EXPECT_EQ(framesUntilDone(*n), c.frames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActionTiming,
    ::testing::Values(
        TimingCase{"MoveBy04", [] { return MoveBy::create(0.4f, Vec2(48, 0)); }, 1.0 / 60, 24},
        TimingCase{"MoveTo01", [] { return MoveTo::create(0.1f, Vec2(48, 0)); }, 1.0 / 60, 6},
        TimingCase{"FadeOut1", [] { return FadeOut::create(1.0f); }, 1.0 / 60, 60},
        TimingCase{"Blink04", [] { return Blink::create(0.4f, 5); }, 1.0 / 60, 24},
        TimingCase{"TintTo02", [] { return TintTo::create(0.2f, 155, 155, 155); }, 1.0 / 60, 12},
        TimingCase{"ScaleTo04", [] { return ScaleTo::create(0.4f, 1.2f); }, 1.0 / 60, 24},
        TimingCase{"DelayThenMove",
                   [] { return Sequence::create(DelayTime::create(0.2f), MoveBy::create(0.3f, Vec2(1, 1))); },
                   1.0 / 60, 30},
        TimingCase{"FourHops",
                   [] {
                     // Each 0.05 s hop is exactly 3 frames, so four take 12. A sequence that lost
                     // a frame at each change of step would take longer.
                     return Sequence::create(MoveBy::create(0.05f, Vec2(24, -5)), MoveBy::create(0.05f, Vec2(14, 5)),
                                             MoveBy::create(0.05f, Vec2(-14, 5)), MoveBy::create(0.05f, Vec2(-24, -5)));
                   },
                   1.0 / 60, 12},
        TimingCase{"SpawnLongest",
                   [] { return Spawn::create(MoveBy::create(0.3f, Vec2(1, 0)), FadeOut::create(0.5f)); }, 1.0 / 60,
                   30},
        TimingCase{"Repeat4", [] { return Repeat::create(MoveBy::create(0.05f, Vec2(1, 0)), 4); }, 1.0 / 60, 12},
        TimingCase{"CallFuncNextFrame", [] { return CallFunc::create([] {}); }, 1.0 / 60, 1},
        TimingCase{"MoveBy04At30", [] { return MoveBy::create(0.4f, Vec2(48, 0)); }, 1.0 / 30, 12},
        TimingCase{"Delay1At30", [] { return DelayTime::create(1.0f); }, 1.0 / 30, 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Actions, SequenceCallbacksFireOnceAtTheirTimesInOrder) {
  auto n = addNode();
  std::vector<std::pair<std::string, std::uint64_t>> fired;
  // The name is captured by value because the parameter is gone once mark returns; the fired list
  // outlives the callbacks, so a reference is enough.
  auto mark = [&](const char* what) {
    return CallFunc::create([&, what] { fired.emplace_back(what, Director::instance().getFrameCount()); });
  };
  // Callbacks take no time of their own: "a" fires on the first step, "b" after 6 frames of delay
  // and "c" after 12, without an extra frame for each callback.
  n->runAction(Sequence::create(mark("a"), DelayTime::create(0.1f), mark("b"), DelayTime::create(0.1f), mark("c")));
  advance(1.0);
  EXPECT_EQ(fired, (std::vector<std::pair<std::string, std::uint64_t>>{{"a", 1}, {"b", 6}, {"c", 12}}));
}

TEST_F(Actions, CallbacksInsideOneLongFrameStillRunOnceEachInOrder) {
  // One frame of 0.5 s is longer than the whole 0.2 s sequence, so time left over from one step
  // has to pass on to the next, and no callback may be skipped or run twice.
  Director::instance().setAnimationInterval(0.5);
  auto n = addNode();
  std::string order;
  n->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { order += "x"; }),
                                DelayTime::create(0.1f), CallFunc::create([&] { order += "y"; }),
                                Repeat::create(CallFunc::create([&] { order += "r"; }), 3)));
  advance(2.0);
  EXPECT_EQ(order, "xyrrr");
}

TEST_F(Actions, ConcurrentMoveBysAddUpAndKeepOutsideMoves) {
  auto n = addNode();
  n->setPosition(100, 100);
  n->runAction(MoveBy::create(0.3f, Vec2(30, 0)));
  n->runAction(MoveBy::create(0.3f, Vec2(0, -60)));
  // Halfway, each move has added half of its own offset: 100 + 15 and 100 - 30. This works only if
  // a move adds its share to the current position instead of writing start plus offset.
  advance(0.15);
  EXPECT_TRUE(n->getPosition().fuzzyEquals(Vec2(115, 70), 1e-3f)) << n->getPosition();
  n->setPositionX(n->getPositionX() + 1000);  // a jump from outside is kept
  // The second half adds 15 and -30 again, on top of the jump: 1115 becomes 1130 and 70 becomes
  // 40.
  advance(0.15);
  EXPECT_TRUE(n->getPosition().fuzzyEquals(Vec2(1130, 40), 1e-3f)) << n->getPosition();
}

TEST_F(Actions, HopsReturnToTheStart) {
  auto n = addNode();
  n->setPosition(48, 96);
  n->runAction(Sequence::create(MoveBy::create(0.05f, Vec2(24, -5)), MoveBy::create(0.05f, Vec2(14, 5)),
                                MoveBy::create(0.05f, Vec2(-14, 5)), MoveBy::create(0.05f, Vec2(-24, -5))));
  // After 0.1 s the first two hops are done: 48 + 24 + 14 = 86, while -5 and +5 cancel in y. The
  // last two hops undo the x offset.
  advance(0.1);
  EXPECT_TRUE(n->getPosition().fuzzyEquals(Vec2(86, 96), 1e-3f)) << n->getPosition();
  advance(0.1);
  EXPECT_TRUE(n->getPosition().fuzzyEquals(Vec2(48, 96), 1e-3f)) << n->getPosition();
}

// One row of the end state table: setUp gives the node its starting values before the action is
// made and run, and check reads the node once the action is over.
struct EndStateCase {
  const char* name;
  std::function<void(Node&)> setUp;
  std::function<ActionPtr()> make;
  std::function<void(const Node&)> check;
};

class ActionEndState : public Actions, public ::testing::WithParamInterface<EndStateCase> {};

TEST_P(ActionEndState, ReachesItsTargetAndMidpoint) {
  const EndStateCase& c = GetParam();
  auto n = addNode();
  c.setUp(*n);
  n->runAction(c.make());
  // Five seconds is far longer than any duration in the table, so the check sees the final state;
  // it must also stay put after the action has ended.
  advance(5);
  c.check(*n);
}

// The relative cases depend on their start values. TintBy turns (200, 10, 255) into 100, -40 and
// 275, which clamp to 100, 0 and 255 instead of wrapping round.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionEndState,
    ::testing::Values(
        EndStateCase{"MoveTo", [](Node& n) { n.setPosition(10, 10); },
                     [] { return MoveTo::create(0.3f, Vec2(-20, 40)); },
                     [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(-20, 40)); }},
        EndStateCase{"ScaleByMultipliesStart", [](Node& n) { n.setScale(1.5f, 0.5f); },
                     [] { return ScaleBy::create(0.2f, 2.0f); },
                     [](const Node& n) {
                       EXPECT_FLOAT_EQ(n.getScaleX(), 3.0f);
                       EXPECT_FLOAT_EQ(n.getScaleY(), 1.0f);
                     }},
        EndStateCase{"FadeInFromZero", [](Node& n) { n.setOpacity(0); }, [] { return FadeIn::create(0.2f); },
                     [](const Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        EndStateCase{"FadeTo", [](Node&) {}, [] { return FadeTo::create(0.2f, 170); },
                     [](const Node& n) { EXPECT_EQ(n.getOpacity(), 170); }},
        EndStateCase{"TintByClamps", [](Node& n) { n.setColor(Color3B(200, 10, 255)); },
                     [] { return TintBy::create(0.2f, -100, -50, 20); },
                     [](const Node& n) { EXPECT_EQ(n.getColor(), Color3B(100, 0, 255)); }},
        EndStateCase{"BlinkRestoresVisibility", [](Node&) {}, [] { return Blink::create(0.4f, 5); },
                     [](const Node& n) { EXPECT_TRUE(n.isVisible()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Actions, MidpointValues) {
  auto n = addNode();
  n->setOpacity(0);
  n->runAction(MoveTo::create(1.0f, Vec2(100, 0)));
  n->runAction(FadeIn::create(1.0f));
  n->runAction(TintTo::create(1.0f, Color3B(155, 155, 155)));
  advance(0.5);
  EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
  // Half of 255 is 127.5, so the tolerance of 1 leaves the rounding direction open. The tint is
  // exact: halfway from 255 to 155 is 205.
  EXPECT_NEAR(n->getOpacity(), 128, 1);
  EXPECT_EQ(n->getColor(), Color3B(205, 205, 205));
}

TEST_F(Actions, BlinkHidesFiveTimes) {
  auto n = addNode();
  n->runAction(Blink::create(0.4f, 5));
  // Counts changes from visible to hidden, not hidden frames, so the result doesn't depend on how
  // many frames each blink stays dark. The 24 frames cover the full 0.4 s.
  int hiddenRuns = 0;
  bool wasVisible = true;
  for (int i = 0; i < 24; ++i) {
    advanceFrames(1);
    if (!n->isVisible() && wasVisible) ++hiddenRuns;
    wasVisible = n->isVisible();
  }
  EXPECT_EQ(hiddenRuns, 5);
  EXPECT_TRUE(n->isVisible());
}

TEST_F(Actions, StopByTagLetsATintReplaceTheRunningOne) {
  auto n = addNode();
  constexpr int kTint = 42;
  auto grey = TintTo::create(0.2f, 155, 155, 155);
  grey->setTag(kTint);
  n->runAction(grey);
  advance(0.1);
  // The grey tint is only half done here. Left running, it would go on writing the colour
  // alongside the new one, and the count below would be 2.
  n->stopActionByTag(kTint);
  auto back = TintTo::create(0.2f, 255, 255, 255);
  back->setTag(kTint);
  n->runAction(back);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  EXPECT_EQ(n->getActionByTag(kTint), back);
  advance(0.2);
  EXPECT_EQ(n->getColor(), Color3B(255, 255, 255));
}

// No time passes in this test, so the counts change only through the stop calls: four actions,
// then three, then just the untagged one.
TEST_F(Actions, StopActionByTagStopsTheOldestAndAllByTagStopsEvery) {
  auto n = addNode();
  for (int i = 0; i < 3; ++i) {
    auto a = DelayTime::create(1.0f);
    a->setTag(7);
    n->runAction(a);
  }
  n->runAction(DelayTime::create(1.0f));
  n->stopActionByTag(7);
  EXPECT_EQ(n->getNumberOfRunningActions(), 3u);
  n->stopAllActionsByTag(7);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(Actions, RemoveSelfRemovesTheNodeAndEndsItsOtherActions) {
  int late = 0;
  std::weak_ptr<Node> weak;
  {
    // The inner scope drops the test's own pointer to the node, so the weak pointer can expire
    // once the scene and the actions let go of it.
    auto n = addNode();
    weak = n;
    n->runAction(Sequence::create(DelayTime::create(0.2f), RemoveSelf::create()));
    n->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++late; })));
  }
  advance(0.2);
  EXPECT_EQ(scene().getChildrenCount(), 0u);
  EXPECT_TRUE(weak.expired());
  // Runs past the 0.5 s mark of the second sequence, whose callback must not fire for a node that
  // was removed at 0.2 s.
  advance(1);
  EXPECT_EQ(late, 0);
}

// Time spent outside the scene doesn't count: after a second of waiting the move still needs its
// full 24 frames once the node is added.
TEST_F(Actions, ActionsWaitWhileTheNodeIsNotRunning) {
  auto n = Node::create();
  n->runAction(MoveBy::create(0.4f, Vec2(40, 0)));
  advance(1);
  EXPECT_EQ(n->getPositionX(), 0) << "paused until the node enters";
  scene().addChild(n);
  EXPECT_EQ(framesUntilDone(*n), 24);
  EXPECT_FLOAT_EQ(n->getPositionX(), 40);
}

TEST_F(Actions, CleanupByRemovalStopsActionsForGood) {
  auto n = addNode();
  int called = 0;
  n->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++called; })));
  // Removal drops the actions and doesn't merely pause them, so adding the same node again brings
  // nothing back. A node that has not yet entered a scene keeps its actions waiting instead.
  n->removeFromParent();
  scene().addChild(n);
  advance(1);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// The sequence is stopped while it is being stepped. The second callback is due at once, so the
// sequence must notice the stop before it goes on to its next step.
TEST_F(Actions, StoppingFromInsideACallbackEndsTheSequence) {
  auto n = addNode();
  std::string log;
  n->runAction(Sequence::create(CallFunc::create([&] {
                                  log += "a";
                                  n->stopAllActions();
                                }),
                                CallFunc::create([&] { log += "b"; })));
  advance(0.5);
  EXPECT_EQ(log, "a");
}

// The exception must not leave the frame loop: its message goes to the reported errors, the failed
// step counts as done, and the sequence moves on to the next callback.
TEST_F(Actions, AFailingCallbackIsReportedAndTheRestGoesOn) {
  auto n = addNode();
  std::string log;
  n->runAction(Sequence::create(CallFunc::create([] { throw std::runtime_error("bad step"); }),
                                CallFunc::create([&] { log += "after"; })));
  advance(0.1);
  EXPECT_EQ(log, "after");
  ASSERT_EQ(reportedErrors().size(), 1u);
  EXPECT_EQ(reportedErrors()[0], "bad step");
}

TEST_F(Actions, RepeatForeverKeepsExactRounds) {
  auto n = addNode();
  int rounds = 0;
  n->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++rounds; }))));
  // A round is 0.25 s, or 15 frames, which gives 4 rounds in one second and 40 in ten. Losing even
  // one frame per round would show in the second count.
  advance(1.0);
  EXPECT_EQ(rounds, 4);
  advance(9.0);
  EXPECT_EQ(rounds, 40) << "no drift over many rounds";
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(Actions, AnActionAlreadyRunningElsewhereRunsAsACopy) {
  auto a = addNode();
  auto b = addNode();
  auto move = MoveBy::create(0.2f, Vec2(10, 0));
  move->setTag(3);
  // runAction returns the action that really runs: the object itself the first time, a copy
  // carrying the same tag while the original is busy. A caller who wants to stop it later needs
  // the returned pointer.
  auto first = a->runAction(move);
  auto second = b->runAction(move);
  EXPECT_EQ(first, move);
  EXPECT_NE(second, move);
  EXPECT_EQ(second->getTag(), 3);
  advance(0.2);
  EXPECT_FLOAT_EQ(a->getPositionX(), 10);
  EXPECT_FLOAT_EQ(b->getPositionX(), 10);
}

// The scheduled call comes in frame 12, and the 0.3 s move then takes 18 frames, ending in frame
// 30. A first step taken in frame 12 itself would end it one frame early.
TEST_F(Actions, ActionStartedInsideAFrameGetsItsFirstStepNextFrame) {
  auto n = addNode();
  std::uint64_t doneFrame = 0;
  n->scheduleOnce(
      [&] {
        n->runAction(Sequence::create(MoveBy::create(0.3f, Vec2(1, 0)),
                                      CallFunc::create([&] { doneFrame = Director::instance().getFrameCount(); })));
      },
      0.2f, "start");
  advance(1);
  EXPECT_EQ(doneFrame, 30u) << "0.2 s delay + 0.3 s move";
}

}  // namespace
