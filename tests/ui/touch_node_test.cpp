// Gestures of the touch node on the virtual clock, the touch layer's
// swallowing and size, the grey sprite and the screen capture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "support/HeadlessTest.h"
#include "ui/GraySprite.h"
#include "ui/TouchLayer.h"
#include "ui/TouchNode.h"
#include "ui/UIUtils.h"

namespace {

double now() { return engine::Director::instance().getTotalTime(); }

struct Report {
  std::string what;
  double at;
  float x;
  float y;
};

class TouchNodeTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    node = ui::TouchNode::create();
    node->setContentSize(48, 48);
    node->setPosition(100, 100);
    auto log = [this](const char* what) {
      return [this, what](const ui::TouchEvent& e) { reports.push_back({what, now(), e.x, e.y}); };
    };
    node->setOnClick(log("click"));
    node->setOnDoubleClick(log("double"));
    node->setOnLongClick(log("long"));
    scene().addChild(node);
  }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& r : reports) out.push_back(r.what);
    return out;
  }

  ui::TouchNodePtr node;
  std::vector<Report> reports;
};

constexpr double kFrame = 1.0 / 60;

TEST_F(TouchNodeTest, TapReportsClickAfterTheDoubleTapWindowAndCountsMovesFromTheThird) {
  for (int moves : {2, 3}) {
    reports.clear();
    touchDown(110, 110);
    advance(0.1);
    for (int i = 0; i < moves; ++i) touchMove(111, 110);
    advance(0.2);
    touchUp(111, 111);
    const double released = now();
    advance(0.2);
    EXPECT_TRUE(reports.empty());
    advance(0.1);
    ASSERT_EQ(names(), std::vector<std::string>{"click"}) << moves << " moves";
    EXPECT_NEAR(reports[0].at, released + 0.25, kFrame);
    // The click carries its own release.
    EXPECT_FLOAT_EQ(reports[0].x, 111);
    EXPECT_FLOAT_EQ(reports[0].y, 111);
    EXPECT_EQ(node->isTouchMoved(), moves >= 3);
    advance(1);
  }
}

TEST_F(TouchNodeTest, HeldPressIsALongPressWithTheBeganEventAndItsReleaseReportsNothing) {
  touchDown(105, 106);
  const double pressed = now();
  advance(0.6);
  touchUp(105, 106);
  advance(1);
  ASSERT_EQ(names(), std::vector<std::string>{"long"});
  EXPECT_NEAR(reports[0].at, pressed + 0.5, kFrame);
  EXPECT_FLOAT_EQ(reports[0].x, 105);
  EXPECT_FLOAT_EQ(reports[0].y, 106);
}

TEST_F(TouchNodeTest, TwoQuickTapsAreOneDoubleTapAndTwoSlowTapsAreTwoClicks) {
  tap(110, 110);
  advance(0.2);
  tap(112, 112);
  const double second = now();
  advance(1);
  ASSERT_EQ(names(), std::vector<std::string>{"double"});
  EXPECT_NEAR(reports[0].at, second, 1e-9);
  EXPECT_FLOAT_EQ(reports[0].x, 112);

  reports.clear();
  tap(110, 110);
  const double first = now();
  advance(0.3);
  tap(110, 110);
  const double again = now();
  advance(1);
  ASSERT_EQ(names(), (std::vector<std::string>{"click", "click"}));
  EXPECT_NEAR(reports[0].at, first + 0.25, kFrame);
  EXPECT_NEAR(reports[1].at, again + 0.25, kFrame);
}

TEST_F(TouchNodeTest, TapThenHeldPressGivesTheClickAtTheWindowsEndThenTheLongPress) {
  tap(110, 110);
  const double released = now();
  advance(0.1);
  touchDown(110, 110);
  const double pressed = now();
  advance(0.7);
  touchUp(110, 110);
  advance(1);
  ASSERT_EQ(names(), (std::vector<std::string>{"click", "long"}));
  EXPECT_NEAR(reports[0].at, released + 0.25, kFrame);
  EXPECT_NEAR(reports[1].at, pressed + 0.5, kFrame);
}

TEST_F(TouchNodeTest, ThirdTapRightAfterADoubleTapWaitsForItsOwnWindow) {
  tap(110, 110);
  advance(0.1);
  tap(110, 110);  // double tap
  advance(0.1);
  tap(120, 120);
  const double third = now();
  advance(1);
  ASSERT_EQ(names(), (std::vector<std::string>{"double", "click"}));
  EXPECT_NEAR(reports[1].at, third + 0.25, kFrame);
  EXPECT_FLOAT_EQ(reports[1].x, 120);
}

TEST_F(TouchNodeTest, RemovalCancelsPendingReports) {
  tap(110, 110);
  advance(0.1);
  node->removeFromParent();
  advance(1);
  EXPECT_TRUE(reports.empty());

  // A press in progress when the node leaves reports nothing either.
  scene().addChild(node);
  touchDown(110, 110);
  advance(0.1);
  node->removeFromParent();
  advance(1);
  touchUp(110, 110);
  advance(1);
  EXPECT_TRUE(reports.empty());
}

TEST_F(TouchNodeTest, DragFarOrCancelledTouchIsNoLongPress) {
  // A drag across the node: no long press, and the release is a click the
  // owner can tell from a tap.
  touchDown(102, 102);
  for (int i = 1; i <= 4; ++i) touchMove(102 + 8 * i, 102);
  advance(0.8);
  touchUp(134, 102);
  advance(1);
  EXPECT_EQ(names(), std::vector<std::string>{"click"});
  EXPECT_TRUE(node->isTouchMoved());

  // Wobbling within a few pixels still gives the long press.
  reports.clear();
  touchDown(110, 110);
  touchMove(113, 112);
  touchMove(110, 114);
  advance(0.6);
  touchUp(110, 114);
  advance(1);
  EXPECT_EQ(names(), std::vector<std::string>{"long"});

  reports.clear();
  touchDown(110, 110);
  advance(0.1);
  engine::Director::instance().dispatchTouchCancelled(110, 110);
  advance(1);
  EXPECT_TRUE(reports.empty());
}

TEST_F(TouchNodeTest, TimersRunWhileTheNodeIsHiddenAfterThePress) {
  // The timers are global: hiding the node does not stop a pending click.
  tap(110, 110);
  node->setVisible(false);
  advance(0.5);
  EXPECT_EQ(names(), std::vector<std::string>{"click"});
}

TEST_F(TouchNodeTest, SwallowingIsOnUnlessTurnedOff) {
  auto below = ui::TouchNode::create();
  below->setContentSize(48, 48);
  below->setPosition(100, 100);
  int belowClicks = 0;
  below->setOnClick([&](const ui::TouchEvent&) { ++belowClicks; });
  scene().addChild(below, -1);

  tap(110, 110);
  advance(0.5);
  EXPECT_EQ(belowClicks, 0);
  EXPECT_EQ(names(), std::vector<std::string>{"click"});

  node->setSwallowTouches(false);
  tap(110, 110);
  advance(0.5);
  EXPECT_EQ(belowClicks, 1);
}

// --- touch layer -------------------------------------------------------------

class TouchLayerTest : public HeadlessTest {};

TEST_F(TouchLayerTest, HookRunsOncePerTouchWithTheBeganEventAndSwallowsUnlessTurnedOff) {
  auto below = ui::TouchNode::create();
  below->setContentSize(800, 533);
  int belowTaps = 0;
  below->setOnClick([&](const ui::TouchEvent&) { ++belowTaps; });
  scene().addChild(below);

  auto layer = ui::TouchLayer::create();
  std::vector<std::string> phases;
  layer->setOnTouch([&](const ui::TouchEvent& e) { phases.push_back(e.name()); });
  scene().addChild(layer);

  touchDown(50, 50);
  touchMove(60, 60);
  touchUp(60, 60);
  advance(0.5);
  EXPECT_EQ(phases, std::vector<std::string>{"began"});
  EXPECT_EQ(belowTaps, 0);

  layer->setSwallowTouches(false);
  tap(50, 50);
  advance(0.5);
  EXPECT_EQ(phases.size(), 2u);
  EXPECT_EQ(belowTaps, 1);

  layer->setVisible(false);
  tap(50, 50);
  advance(0.5);
  EXPECT_EQ(phases.size(), 2u);
  EXPECT_EQ(belowTaps, 2);
}

TEST_F(TouchLayerTest, CoversItsParentOrTheScreen) {
  auto onScene = ui::TouchLayer::create();
  scene().addChild(onScene);
  EXPECT_EQ(onScene->getContentSize(), engine::Size(800, 533));

  // A layer on a map-sized view covers the map, wherever a map was before.
  auto map = engine::Node::create();
  map->setContentSize(1920, 960);
  scene().addChild(map);
  auto onMap = ui::TouchLayer::create();
  map->addChild(onMap);
  EXPECT_EQ(onMap->getContentSize(), engine::Size(1920, 960));

  // After that battle, a layer on a plain node is the screen's size again.
  auto plain = engine::Node::create();
  scene().addChild(plain);
  auto later = ui::TouchLayer::create();
  plain->addChild(later);
  EXPECT_EQ(later->getContentSize(), engine::Size(800, 533));

  // A size the owner gives is kept.
  auto sized = ui::TouchLayer::create();
  sized->setContentSize(200, 100);
  map->addChild(sized);
  EXPECT_EQ(sized->getContentSize(), engine::Size(200, 100));
}

// --- grey sprite -------------------------------------------------------------

TEST_F(TouchLayerTest, GraySpriteTogglesItsFilterOnce) {
  auto sp = ui::GraySprite::create("quelt/chat/chat_bg.png", 3, 4);
  EXPECT_EQ(sp->getPosition(), engine::Vec2(3, 4));
  EXPECT_FALSE(sp->isGray());
  sp->normal();
  EXPECT_EQ(sp->getFilter(), engine::Sprite::Filter::None);
  sp->gray();
  sp->gray();
  EXPECT_EQ(sp->getFilter(), engine::Sprite::Filter::Gray);
  sp->normal();
  EXPECT_FALSE(sp->isGray());
  EXPECT_EQ(sp->getFilter(), engine::Sprite::Filter::None);
}

}  // namespace

// --- screen capture ----------------------------------------------------------------

namespace {

TEST_F(TouchLayerTest, CaptureShowsTheAskedPartOfTheScreenUpright) {
  // Red over the lower half of the area, blue over the upper half.
  auto red = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 100, 50);
  red->setPosition(200, 100);
  auto blue = engine::LayerColor::create(engine::Color4B(0, 0, 255, 255), 100, 50);
  blue->setPosition(200, 150);
  scene().addChild(red);
  scene().addChild(blue);

  auto sp = ui::UIUtils::captureScreen(engine::Rect(200, 100, 100, 100));
  ASSERT_TRUE(sp->getTexture());
  EXPECT_EQ(sp->getContentSize(), engine::Size(100, 100));
  const engine::Rect r = sp->getTextureRect();
  const auto& tex = sp->getTexture();
  // The sprite's top row is the top of the asked area (blue), its bottom row red.
  EXPECT_EQ(tex->getPixel(static_cast<int>(r.origin.x) + 50, static_cast<int>(r.origin.y) + 5),
            engine::Color4B(0, 0, 255, 255));
  EXPECT_EQ(tex->getPixel(static_cast<int>(r.origin.x) + 50, static_cast<int>(r.origin.y + r.size.height) - 5),
            engine::Color4B(255, 0, 0, 255));
  // Outside every node the capture is opaque black; a given sprite is reused.
  auto again = ui::UIUtils::captureScreen(engine::Rect(0, 0, 10, 10), sp);
  EXPECT_EQ(again, sp);
  EXPECT_EQ(tex->getPixel(0, tex->getPixelsHigh() - 1), engine::Color4B(0, 0, 0, 255));
}

TEST_F(TouchNodeTest, NodeBackOnTheSceneTakesItsFirstTapAsATapNotAsTheSecondOfAnOldOne) {
  // A tap, and the node leaves before its double-tap window closes.
  tap(110, 110);
  advance(0.1);
  node->removeFromParent();
  advance(2);
  EXPECT_TRUE(reports.empty());

  // Back on the scene much later: one tap is one click, 0.25 s after it.
  scene().addChild(node);
  tap(110, 110);
  const double released = now();
  EXPECT_TRUE(reports.empty());
  double clickedAt = -1;
  while (now() - released < 1 && reports.empty()) {
    advanceFrames(1);
    if (!reports.empty()) clickedAt = now();
  }
  EXPECT_EQ(names(), std::vector<std::string>{"click"});
  EXPECT_NEAR(clickedAt - released, 0.25, kFrame);
}

}  // namespace
