// Touch dispatch: visual order, claiming versus swallowing, skipped nodes,
// clipping and nodes removed inside their callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {

// Builds nodes whose listeners write into one shared log, so a test can send touches and compare
// the order of callbacks across nodes.
class TouchTest : public HeadlessTest {
 protected:
  // A node at (x, y) of size w x h whose listener logs "<name>:<phase>".
  struct Probe {
    // These are owning pointers, so a probe kept by a test holds its node alive even after the
    // node has left the scene.
    NodePtr node;
    TouchListenerPtr listener;
  };
  // claim is what the began callback returns, while swallow is a setting on the listener, so the
  // two can be combined freely. Without a parent the node goes straight into the running scene.
  Probe probe(const std::string& name, float x, float y, float w, float h, bool claim, bool swallow,
              Node* parent = nullptr, int z = 0) {
    auto n = Node::create();
    n->setName(name);
    n->setPosition(x, y);
    n->setContentSize(w, h);
    auto l = TouchListener::create();
    l->setSwallowTouches(swallow);
    l->onTouchBegan = [this, name, claim](const Touch&) {
      log_.push_back(name + ":began");
      return claim;
    };
    l->onTouchMoved = [this, name](const Touch&) { log_.push_back(name + ":moved"); };
    l->onTouchEnded = [this, name](const Touch&) { log_.push_back(name + ":ended"); };
    l->onTouchCancelled = [this, name](const Touch&) { log_.push_back(name + ":cancelled"); };
    n->addTouchListener(l);
    (parent ? *parent : static_cast<Node&>(scene())).addChild(n, z);
    return {n, l};
  }
  // Swapping empties the log, so a call returns just what was recorded since the previous one.
  std::vector<std::string> takeLog() {
    std::vector<std::string> out;
    out.swap(log_);
    return out;
  }
  std::vector<std::string> log_;
};

using Log = std::vector<std::string>;

TEST_F(TouchTest, BeganGoesFrontToBack) {
  probe("a", 0, 0, 100, 100, false, false);
  probe("b", 0, 0, 100, 100, false, false, nullptr, 1);
  probe("c", 0, 0, 100, 100, false, false);
  tap(50, 50);
  EXPECT_EQ(takeLog(), (Log{"b:began", "c:began", "a:began"})) << "higher z first, then later siblings";
}

TEST_F(TouchTest, ChildrenInFrontOfTheirParentExceptBelowZeroAndGlobalZWins) {
  auto p = probe("parent", 0, 0, 100, 100, false, false);
  probe("under", 0, 0, 100, 100, false, false, p.node.get(), -1);
  probe("over", 0, 0, 100, 100, false, false, p.node.get(), 1);
  // Its local z of -5 would put it behind its parent, but the global z of 100 set below outranks
  // the tree order and brings it to the front.
  auto top = probe("mark", 0, 0, 100, 100, false, false, p.node.get(), -5);
  top.node->setGlobalZOrder(100);
  // Added after the parent at the same z, so it comes before the parent's whole subtree, including
  // the child with z 1.
  probe("sibling", 0, 0, 100, 100, false, false);
  tap(10, 10);
  EXPECT_EQ(takeLog(), (Log{"mark:began", "sibling:began", "over:began", "parent:began", "under:began"}));
}

struct ClaimSwallowCase {
  const char* name;
  bool topClaims, topSwallows;
  Log expected;
};

class ClaimSwallow : public TouchTest, public ::testing::WithParamInterface<ClaimSwallowCase> {};

TEST_P(ClaimSwallow, AreIndependent) {
  const auto& c = GetParam();
  // Lies behind the top probe and claims in each case, so its entries show whether the top one let
  // the touch through.
  probe("bottom", 0, 0, 200, 200, true, false);
  probe("top", 0, 0, 200, 200, c.topClaims, c.topSwallows);
  touchDown(20, 20);
  touchMove(25, 25);
  touchUp(30, 30);
  EXPECT_EQ(takeLog(), c.expected);
}

// Claiming decides who hears the moves and the end, swallowing decides whether nodes further back
// hear anything. In "claimOnly" both probes therefore get the full series.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClaimSwallow,
    ::testing::Values(
        ClaimSwallowCase{"neither", false, false, {"top:began", "bottom:began", "bottom:moved", "bottom:ended"}},
        ClaimSwallowCase{"claimOnly",
                         true,
                         false,
                         {"top:began", "bottom:began", "top:moved", "bottom:moved", "top:ended", "bottom:ended"}},
        // A blocking layer: swallows without claiming, so nothing below hears
        // the touch and it hears nothing more itself.
        ClaimSwallowCase{"swallowOnly", false, true, {"top:began"}},
        ClaimSwallowCase{"claimAndSwallow", true, true, {"top:began", "top:moved", "top:ended"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchTest, ASwallowingListenerMissedByTheTouchDoesNotSwallow) {
  probe("bottom", 0, 0, 400, 400, false, false);
  // Covers 300 to 350 on both axes, so the tap at (10, 10) misses it although it would swallow a
  // hit.
  probe("small", 300, 300, 50, 50, true, true);
  tap(10, 10);
  EXPECT_EQ(takeLog(), (Log{"bottom:began"}));
}

// The nodes expected to be skipped all swallow. If one were reached by mistake it would not only
// log its name but also silence the nodes behind it.
TEST_F(TouchTest, HiddenDisabledAndOffNodesAreSkipped) {
  auto hidden = probe("hidden", 0, 0, 100, 100, false, true);
  hidden.node->setVisible(false);
  auto holder = Node::create();
  holder->setVisible(false);
  scene().addChild(holder);
  probe("underHiddenParent", 0, 0, 100, 100, false, true, holder.get());
  auto disabledListener = probe("listenerOff", 0, 0, 100, 100, false, true);
  disabledListener.listener->setEnabled(false);
  auto disabledNode = probe("nodeOff", 0, 0, 100, 100, false, true);
  // Turns off this node's own listeners but not those of its children, unlike hiding, which takes
  // the whole subtree out.
  disabledNode.node->setTouchEnabled(false);
  probe("childOfOff", 0, 0, 100, 100, false, false, disabledNode.node.get());
  probe("base", 0, 0, 100, 100, false, false);
  // "base" was added last, so it is in front: move it to the back.
  scene().getChildByName("base")->setLocalZOrder(-1);
  tap(50, 50);
  EXPECT_EQ(takeLog(), (Log{"childOfOff:began", "base:began"}));
}

TEST_F(TouchTest, AClaimerFollowsTheTouchOutsideItsAreaAndSeesTheLocations) {
  auto p = probe("cell", 0, 0, 48, 48, true, true);
  std::vector<Vec2> seen;
  // Replaces the logging callback, which is why the log at the end holds no moved entry.
  p.listener->onTouchMoved = [&](const Touch& t) {
    seen.push_back(t.getLocation());
    seen.push_back(t.getPreviousLocation());
    seen.push_back(t.getStartLocation());
    seen.push_back(t.getDelta());
  };
  touchDown(10, 10);
  touchMove(30, 12);
  touchMove(300, 200);
  // Four values per move: location, previous location, start and delta. The second move goes from
  // (30, 12) to (300, 200), so its delta is (270, 188), while the start stays at (10, 10).
  EXPECT_EQ(seen, (std::vector<Vec2>{{30, 12}, {10, 10}, {10, 10}, {20, 2}, {300, 200}, {30, 12}, {10, 10}, {270, 188}}));
  touchUp(300, 200);
  EXPECT_EQ(takeLog(), (Log{"cell:began", "cell:ended"}));
}

TEST_F(TouchTest, HitAreaIsTheContentRectInNodeSpace) {
  auto p = probe("unit", 100, 100, 48, 48, false, false);
  // With the anchor in the middle, position 100 is the centre. Scaling makes the side 96, which
  // reaches 48 to either side and gives 52 to 148.
  p.node->setAnchorPoint(Vec2(0.5f, 0.5f));
  p.node->setScale(2);  // covers 52..148
  struct Case {
    Vec2 at;
    bool hit;
  };
  for (Case c : {Case{{53, 53}, true}, Case{{147, 147}, true}, Case{{50, 100}, false}, Case{{100, 150}, false}}) {
    tap(c.at.x, c.at.y);
    EXPECT_EQ(!takeLog().empty(), c.hit) << c.at;
  }
}

TEST_F(TouchTest, ACustomHitTestReplacesTheContentRect) {
  // With a size of 0 by 0 the content rectangle gives no usable area, so the hit at x 500 can only
  // come from the custom test.
  auto p = probe("ring", 0, 0, 0, 0, false, false);
  p.listener->setHitTest([](const Node&, const Vec2& at) { return at.x > 400; });
  tap(10, 10);
  EXPECT_TRUE(takeLog().empty());
  tap(500, 10);
  EXPECT_EQ(takeLog(), (Log{"ring:began"}));
}

TEST_F(TouchTest, ClippedChildrenGetNoTouchesOutsideTheClip) {
  auto clip = ClippingRectangleNode::create(Rect(0, 0, 100, 100));
  scene().addChild(clip);
  // Spans x from 0 to 300, but the clip ends at 100. The second tap at x 200 is thus inside the
  // row and outside the clip.
  probe("row", 0, 50, 300, 40, false, false, clip.get());
  tap(50, 60);
  EXPECT_EQ(takeLog(), (Log{"row:began"}));
  tap(200, 60);
  EXPECT_TRUE(takeLog().empty());
}

TEST_F(TouchTest, ANodeRemovingItselfInItsCallbackIsSafeAndTheRestStillHear) {
  auto bottom = probe("bottom", 0, 0, 100, 100, false, false);
  auto top = probe("top", 0, 0, 100, 100, true, false);
  std::weak_ptr<Node> weakTop = top.node;
  // The callback captures a plain pointer. An owning one would be stored in the node's own
  // listener, and that cycle would keep the node from ever being freed.
  Node* raw = top.node.get();
  top.listener->onTouchBegan = [&, raw](const Touch&) {
    // Drops the scene's reference while the callback is still running. The dispatcher has to hold
    // the node until the call returns, or the next line would use a destroyed object.
    raw->removeFromParent();
    log_.push_back(raw->getName() + ":began");  // still alive here
    return true;
  };
  // Gives up the test's own references, so that the scene holds the node and the expiry check
  // below means something.
  top = {};
  touchDown(10, 10);
  EXPECT_TRUE(weakTop.expired());
  touchUp(10, 10);
  EXPECT_EQ(takeLog(), (Log{"top:began", "bottom:began"})) << "the removed claimer hears no ended";
}

TEST_F(TouchTest, FailingListenersAreReportedAndDispatchGoesOn) {
  auto bottom = probe("bottom", 0, 0, 100, 100, false, false);
  auto top = probe("top", 0, 0, 100, 100, false, false);
  // The return type is spelled out because a body that only throws would be deduced as void, which
  // does not fit a callback returning bool.
  top.listener->onTouchBegan = [](const Touch&) -> bool { throw std::runtime_error("touch broke"); };
  tap(10, 10);
  EXPECT_EQ(takeLog(), (Log{"bottom:began"}));
  ASSERT_EQ(reportedErrors().size(), 1u);
  EXPECT_EQ(reportedErrors()[0], "touch broke");
}

TEST_F(TouchTest, ATouchLeftOpenIsCancelledByTheNextOneAndBySceneChanges) {
  probe("p", 0, 0, 100, 100, true, false);
  touchDown(10, 10);
  // There was no touch up in between, so the open touch must be cancelled before the new one
  // begins.
  touchDown(20, 20);
  EXPECT_EQ(takeLog(), (Log{"p:began", "p:cancelled", "p:began"}));
  Director::instance().replaceScene(Scene::create());
  // Runs a frame so that the scene change takes effect before the log is read.
  advanceFrames(1);
  EXPECT_EQ(takeLog(), (Log{"p:cancelled"}));
  // The touch was already cancelled with the old scene, so its release must reach nobody.
  touchUp(20, 20);
  EXPECT_TRUE(takeLog().empty());
}

TEST_F(TouchTest, NodesUnderTheRunningSceneOnlyGetTouches) {
  // Never made the running scene. Its child covers the tapped point, so only its absence from the
  // running scene keeps it from hearing the touch.
  auto other = Scene::create();
  probe("onScreen", 0, 0, 100, 100, false, false);
  auto lone = Node::create();
  lone->setContentSize(100, 100);
  auto l = TouchListener::create();
  bool heard = false;
  l->onTouchBegan = [&](const Touch&) { return heard = true; };
  lone->addTouchListener(l);
  other->addChild(lone);
  tap(10, 10);
  EXPECT_FALSE(heard);
  EXPECT_EQ(takeLog(), (Log{"onScreen:began"}));
}

}  // namespace
