// The node tree: drawing order, lifecycle hooks, removal from inside
// callbacks, transforms and cascading looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HeadlessTest.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// Also the base of the parameterised transform tests below, which need the same running scene.
class NodeTree : public HeadlessTest {
 protected:
  // Outlives the test body: nodes still in the scene exit during tear-down.
  std::vector<std::string> journal;
};

// Names in the order getChildren returns them, so that a whole child order can be compared with
// one list.
std::vector<std::string> childNames(const Node& n) {
  std::vector<std::string> out;
  for (const auto& c : n.getChildren()) out.push_back(c->getName());
  return out;
}

// Records its hooks into a shared journal.
class Recorder : public Node {
 public:
  // Keeps a plain pointer, so the journal must outlive the node. That is why the tests pass the
  // fixture's member and not a local vector.
  explicit Recorder(std::vector<std::string>* journal) : journal_(journal) {}
  // A node must already count as running when its hook is called; the suffix makes an entry differ
  // from the expected text if it does not. Neither hook calls the base class, yet children are
  // expected to enter and exit, so passing the event down the tree must not depend on these
  // overrides.
  void onEnter() override { journal_->push_back("enter " + getName() + (isRunning() ? "" : " (not running)")); }
  void onExit() override { journal_->push_back("exit " + getName()); }

 private:
  std::vector<std::string>* journal_;
};

}  // namespace

TEST_F(NodeTree, ChildrenSortByZThenInsertionAndReorderGoesLastAmongEquals) {
  auto parent = Node::create();
  struct Add {
    const char* name;
    int z;
  };
  // By z this gives d (-1), then b and e (0), then a and c (1); nodes with equal z keep the order
  // in which they were added.
  for (Add a : {Add{"a", 1}, Add{"b", 0}, Add{"c", 1}, Add{"d", -1}, Add{"e", 0}}) {
    parent->addChild(Node::create(), a.z, a.name);
  }
  EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"d", "b", "e", "a", "c"}));

  // Raising "b" to z 1 puts it after the nodes already at 1.
  parent->getChildByName("b")->setLocalZOrder(1);
  EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"d", "e", "a", "c", "b"}));
  // Setting the same z again changes nothing.
  parent->getChildByName("a")->setLocalZOrder(1);
  // Were the call treated as a move, "a" would go behind its equals and the order would end in c,
  // b, a.
  EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"d", "e", "a", "c", "b"}));
}

// A refused addChild does not throw and leaves both nodes as they were, so a caller notices only
// by looking at the tree.
TEST_F(NodeTree, AddChildRefusesSecondParentAndCycles) {
  auto a = Node::create();
  auto b = Node::create();
  auto child = Node::create();
  a->addChild(child);
  b->addChild(child);
  EXPECT_EQ(child->getParent(), a.get());
  EXPECT_EQ(b->getChildrenCount(), 0u);

  // Accepting this would close a loop, and a walk down the tree would never end.
  child->addChild(a);  // a is child's ancestor
  EXPECT_EQ(child->getChildrenCount(), 0u);
  a->addChild(a);
  // The one child is the node added at the start; a itself was not added.
  EXPECT_EQ(a->getChildrenCount(), 1u);
}

TEST_F(NodeTree, LookupByNameAndTag) {
  auto p = Node::create();
  // The type of the third argument picks the overload: a number becomes the tag, a text the name.
  p->addChild(Node::create(), 0, 7);
  p->addChild(Node::create(), 0, "panel");
  ASSERT_NE(p->getChildByTag(7), nullptr);
  EXPECT_EQ(p->getChildByTag(7)->getTag(), 7);
  EXPECT_EQ(p->getChildByName("panel")->getName(), "panel");
  EXPECT_EQ(p->getChildByName("missing"), nullptr);
  p->removeChildByTag(7);
  p->removeChildByName("panel");
  EXPECT_EQ(p->getChildrenCount(), 0u);
}

TEST_F(NodeTree, EnterAndExitHooksRunParentFirstOnEnterAndChildrenFirstOnExit) {
  auto parent = make<Recorder>(&journal);
  parent->setName("parent");
  auto child = make<Recorder>(&journal);
  child->setName("child");
  parent->addChild(child);
  EXPECT_TRUE(journal.empty()) << "nothing enters before joining the running scene";

  scene().addChild(parent);
  EXPECT_EQ(journal, (std::vector<std::string>{"enter parent", "enter child"}));
  EXPECT_TRUE(child->isRunning());

  // Drops the enter entries so that the next comparison sees only what the removal caused.
  journal.clear();
  parent->removeFromParent();
  EXPECT_EQ(journal, (std::vector<std::string>{"exit child", "exit parent"}));
  EXPECT_FALSE(parent->isRunning());
  EXPECT_FALSE(child->isRunning());
}

// An exception from a callback is caught and reported by the engine. It must not leave addChild,
// nor keep the rest of the subtree from entering.
TEST_F(NodeTree, EnterCallbackAndHookErrorsAreContained) {
  auto n = Node::create();
  int entered = 0;
  n->setOnEnterCallback([&] {
    ++entered;
    throw std::runtime_error("broken enter");
  });
  auto child = Node::create();
  n->addChild(child);
  scene().addChild(n);
  EXPECT_EQ(entered, 1);
  EXPECT_TRUE(child->isRunning()) << "children still enter after a failing hook";
  ASSERT_EQ(reportedErrors().size(), 1u);
  EXPECT_EQ(reportedErrors()[0], "broken enter");
}

TEST_F(NodeTree, NodeRemovingItselfInItsExitHookExitsOnce) {
  auto holder = Node::create();
  auto n = make<Recorder>(&journal);
  n->setName("n");
  holder->addChild(n);
  scene().addChild(holder);
  // The removal of holder is still walking its children when this changes the child list, and it
  // asks a node already on its way out to leave again; the journal must show one exit. The lambda
  // captures n by reference, since a copy of the shared pointer would make the node own itself
  // through its callback.
  n->setOnExitCallback([&] { n->removeFromParent(); });
  journal.clear();
  holder->removeFromParent();
  EXPECT_EQ(journal, (std::vector<std::string>{"exit n"}));
  EXPECT_EQ(n->getParent(), nullptr);
}

// The block drops the local pointer, which leaves the scene as owner. The callback then removes
// the node from the scene while the node's own scheduled function is still running.
TEST_F(NodeTree, NodeRemovedInsideItsOwnCallbackLivesUntilTheCallbackReturns) {
  std::weak_ptr<Node> weak;
  bool sawItAlive = false;
  {
    auto n = Node::create();
    weak = n;
    scene().addChild(n);
    // weak and sawItAlive are declared outside the block because the callback runs after it has
    // ended. The node is captured as a raw pointer, as a shared one would keep it alive and defeat
    // the check.
    n->scheduleOnce(
        [&, raw = n.get()] {
          raw->removeFromParent();
          // Only the dispatcher holds it now.
          sawItAlive = !weak.expired() && raw->getName() == "";
        },
        0.1f, "remove");
  }
  advance(0.1);
  EXPECT_TRUE(sawItAlive);
  EXPECT_TRUE(weak.expired()) << "released once the callback returned";
  EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(NodeTree, RemoveWithoutCleanupKeepsActionsAndCallsForAnotherParent) {
  auto n = Node::create();
  scene().addChild(n);
  int calls = 0;
  // Of the 0.5 s delay, 0.2 s pass before the removal, which leaves 0.3 s. The second spent
  // outside the scene does not count. After the return, 0.29 s is still too short, and one more
  // frame of about 0.017 s brings it to 0.307 s and fires the call.
  n->scheduleOnce([&] { ++calls; }, 0.5f, "later");
  advance(0.2);
  n->removeFromParent(false);
  advance(1.0);  // paused while not running
  EXPECT_EQ(calls, 0);
  scene().addChild(n);
  advance(0.29);
  EXPECT_EQ(calls, 0);
  advance(1.0 / 60);
  EXPECT_EQ(calls, 1) << "resumes with the time it had left";
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct TransformCase {
  const char* name;
  Vec2 position;
  Vec2 anchor;
  Size size;
  float scaleX, scaleY, rotation;
  Vec2 local;     // a point in node space
  Vec2 expected;  // where it lands in the parent
};

class NodeTransform : public NodeTree, public ::testing::WithParamInterface<TransformCase> {};

// World space stands in for the parent's space, which holds as long as the scene itself is not
// moved or scaled. The way back divides by the scale, so no case may use a scale of zero.
TEST_P(NodeTransform, MapsNodePointsIntoParentSpaceAndBack) {
  const TransformCase& c = GetParam();
  auto n = Node::create();
  n->setPosition(c.position);
  n->setAnchorPoint(c.anchor);
  n->setContentSize(c.size);
  n->setScale(c.scaleX, c.scaleY);
  n->setRotation(c.rotation);
  scene().addChild(n);
  const Vec2 world = n->convertToWorldSpace(c.local);
  EXPECT_TRUE(world.fuzzyEquals(c.expected, 1e-3f)) << world;
  EXPECT_TRUE(n->convertToNodeSpace(world).fuzzyEquals(c.local, 1e-3f));
}

// The expected point is position + rotation(scale * (local - anchor * size)). For mirroredX, x is
// 100 + -1 * (0 - 24) = 124 and y is 100 + (24 - 24) = 100. For rotatedClockwise, (10,0) turns to
// (0,-10), which gives (50,40).
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransform,
    ::testing::Values(
        TransformCase{"bottomLeftAnchor", {10, 20}, {0, 0}, {48, 48}, 1, 1, 0, {0, 0}, {10, 20}},
        TransformCase{"centreAnchor", {100, 100}, {0.5f, 0.5f}, {48, 48}, 1, 1, 0, {0, 0}, {76, 76}},
        TransformCase{"topLeftAnchor", {0, 533}, {0, 1}, {100, 50}, 1, 1, 0, {0, 50}, {0, 533}},
        TransformCase{"scaledAroundAnchor", {100, 100}, {0.5f, 0.5f}, {48, 48}, 2, 2, 0, {48, 48}, {148, 148}},
        TransformCase{"mirroredX", {100, 100}, {0.5f, 0.5f}, {48, 48}, -1, 1, 0, {0, 24}, {124, 100}},
        TransformCase{"nonUniform", {0, 0}, {0, 0}, {10, 10}, 3, 0.5f, 0, {10, 10}, {30, 5}},
        // Rotation is clockwise: +90 turns the node's x axis to point down.
        TransformCase{"rotatedClockwise", {50, 50}, {0, 0}, {10, 10}, 1, 1, 90, {10, 0}, {50, 40}},
        TransformCase{"rotatedCounter", {50, 50}, {0, 0}, {10, 10}, 1, 1, -90, {10, 0}, {50, 60}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTree, NestedTransformsAndBoundingBox) {
  auto map = Node::create();
  map->setPosition(-96, -48);  // scrolled
  auto unit = Node::create();
  unit->setContentSize(48, 48);
  unit->setPosition(144, 96);
  map->addChild(unit);
  scene().addChild(map);
  // The positions add up: 144 - 96 = 48 and 96 - 48 = 48. The AR variant below gives the same
  // result because the anchor is still at its default corner (0,0).
  EXPECT_EQ(unit->convertToWorldSpace(Vec2(0, 0)), Vec2(48, 48));
  EXPECT_EQ(unit->convertToNodeSpace(Vec2(60, 70)), Vec2(12, 22));
  EXPECT_EQ(unit->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(48, 48));

  unit->setAnchorPoint(Vec2(0.5f, 0.5f));
  unit->setScale(2);
  // The box is in the parent's space, so the map's scrolling does not enter. The doubled size is
  // 96, and half of it lies on either side of the anchor: 144 - 48 = 96 and 96 - 48 = 48.
  EXPECT_EQ(unit->getBoundingBox(), Rect(96, 48, 96, 96));
  EXPECT_EQ(unit->convertToNodeSpaceAR(unit->convertToWorldSpace(Vec2(24, 24))), Vec2(0, 0));
}

TEST_F(NodeTree, OpacityAndColourCascadeUnlessSwitchedOff) {
  auto parent = Node::create();
  auto child = Node::create();
  auto grandchild = Node::create();
  parent->addChild(child);
  child->addChild(grandchild);
  parent->setOpacity(128);
  child->setOpacity(128);
  parent->setColor(Color3B(255, 0, 128));
  // 128 * 128 / 255 is 64 after rounding down. The grandchild has full opacity of its own and
  // takes over its parent's displayed value unchanged.
  EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
  EXPECT_EQ(grandchild->getDisplayedColor(), Color3B(255, 0, 128));

  // The switch acts downwards: child stops passing its opacity on, but still receives its
  // parent's, so its own displayed value stays at 64.
  child->setCascadeOpacityEnabled(false);
  EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
}

TEST_F(NodeTree, VisibilityInTreeFollowsAncestors) {
  auto a = Node::create();
  auto b = Node::create();
  a->addChild(b);
  EXPECT_TRUE(b->isVisibleInTree());
  a->setVisible(false);
  EXPECT_TRUE(b->isVisible());
  EXPECT_FALSE(b->isVisibleInTree());
}

// The swap waits for the next frame so that code running inside the old scene can finish. The old
// scene exits completely before the new one enters.
TEST_F(NodeTree, ReplacingTheSceneExitsTheOldOneOnTheNextFrame) {
  auto old = make<Recorder>(&journal);
  old->setName("old");
  scene().addChild(old);
  auto next = Scene::create();
  auto fresh = make<Recorder>(&journal);
  fresh->setName("fresh");
  next->addChild(fresh);
  journal.clear();

  Director::instance().replaceScene(next);
  EXPECT_EQ(Director::instance().getRunningScene(), &scene()) << "code after the call still sees the old scene";
  EXPECT_TRUE(journal.empty());
  advanceFrames(1);
  EXPECT_EQ(Director::instance().getRunningScene(), next.get());
  EXPECT_EQ(journal, (std::vector<std::string>{"exit old", "enter fresh"}));
}
