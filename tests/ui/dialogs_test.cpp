// Chat dialogs (placement, closing with QuickDialog on and off, choices,
// replacement) and scene dialogs (typing, skipping), on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventConst.h"
#include "engine/UserDefault.h"
#include "ui/ChatDialog.h"
#include "ui/SceneDialog.h"
#include "ui/TouchNode.h"
#include "ui/UIConst.h"
#include "ui_fixture.h"

namespace {

using ui::ChatDialog;
namespace Chat = ui::ChatDialogUtils;

const Chat::Speaker kSpeaker{"霁屿", "quelt/head/1.png"};

// The box's rectangle on the screen.
engine::Rect boxRect(const ui::ChatDialogPtr& d) {
  // The bounding box is in the parent's coordinates and already holds the node's own position and
  // scale, so the parent's transform takes it to the screen. Using the node's own transform would
  // apply both twice.
  const auto& bg = d->getBgNode();
  return bg->getParent()->nodeToWorldTransform().applyRect(bg->getBoundingBox());
}

// Screen point of a node's local point.
engine::Vec2 worldOf(const engine::NodePtr& n, engine::Vec2 local) { return n->convertToWorldSpace(local); }

class ChatDialogTest : public UiTest {
 protected:
  void setQuick(bool on) { engine::UserDefault::instance().setBoolForKey("QuickDialog", on); }
};

TEST_F(ChatDialogTest, UnitSpeechSitsWithItsBottomRightCornerAtThePointButNeverLeftOf396) {
  // With its right edge at x = 100 the 384 wide box would begin at 100 - 384 = -284, off the
  // screen. The edge is held at 396 instead, which leaves the left edge at 12. The y of 200 is
  // used as given.
  auto d = Chat::showSPlotDialog(kSpeaker, true, std::string("前进！"), nullptr, engine::Vec2(100, 200));
  EXPECT_EQ(d->getParent(), &scene());
  EXPECT_EQ(d->getLocalZOrder(), ui::TOP_ZORDER);
  engine::Rect r = boxRect(d);
  EXPECT_FLOAT_EQ(r.getMaxX(), 396);
  EXPECT_FLOAT_EQ(r.getMinY(), 200);
  EXPECT_EQ(r.size, engine::Size(384, 96));

  // 600 is beyond the 396 limit, so the point's x is used unchanged and the box spans 216 to 600.
  d = Chat::showSPlotDialog(kSpeaker, true, std::string("前进！"), nullptr, engine::Vec2(600, 200));
  r = boxRect(d);
  EXPECT_FLOAT_EQ(r.getMaxX(), 600);
  EXPECT_FLOAT_EQ(r.getMinY(), 200);

  // Without a point it stays centred.
  d = Chat::showSPlotDialog(kSpeaker, true, std::string("前进！"));
  // The screen is 800 x 533, so its middle is (400, 266.5).
  r = boxRect(d);
  EXPECT_FLOAT_EQ(r.getMidX(), 400);
  EXPECT_FLOAT_EQ(r.getMidY(), 266.5f);
}

TEST_F(ChatDialogTest, CornerDialogsKeepTenPixelMarginsAndAMissingBottomMeansTop) {
  // One row for each combination of the two side flags. `right` and `top` choose which edges of
  // the box are compared with x and y; the far edges are 800 - 10 = 790 and 533 - 10 = 523.
  struct Case {
    bool isLeft, isBottom;
    float x, y;  // the corner that must sit there
    bool right, top;
  };
  for (const Case& c : {Case{true, true, 10, 10, false, false}, Case{true, false, 10, 523, false, true},
                        Case{false, true, 790, 10, true, false}, Case{false, false, 790, 523, true, true}}) {
    auto d = Chat::showDialog("quelt/head/2.png", "昀舟", std::string("哈"), c.isLeft, c.isBottom);
    const engine::Rect r = boxRect(d);
    // The streamed flags tell which of the four rows failed, since the loop shares one
    // expectation.
    EXPECT_FLOAT_EQ(c.right ? r.getMaxX() : r.getMinX(), c.x) << c.isLeft << c.isBottom;
    EXPECT_FLOAT_EQ(c.top ? r.getMaxY() : r.getMinY(), c.y) << c.isLeft << c.isBottom;
  }
  // Only the left flag is passed here, so the top edge at 523 comes from the default for the
  // bottom flag.
  auto d = Chat::showDialog("quelt/head/2.png", "昀舟", std::string("哈"), true);
  EXPECT_FLOAT_EQ(boxRect(d).getMaxY(), 523);
}

TEST_F(ChatDialogTest, PartsStandWhereTheBoxSideSays) {
  auto left = Chat::showSPlotDialog(kSpeaker, true, std::string("话"));
  // The width is read from the portrait because the content area is placed from it: 10 of margin,
  // the portrait, then 10 more give pw + 20. The y of 48 is half the box height of 96.
  const float pw = left->getPortrait()->getContentSize().width;
  EXPECT_EQ(left->getPortrait()->getAnchorPoint(), engine::Vec2::anchorMiddleLeft());
  EXPECT_EQ(left->getPortrait()->getPosition(), engine::Vec2(10, 48));
  EXPECT_EQ(left->getContentArea()->getPosition(), engine::Vec2(pw + 20, 0));
  EXPECT_FLOAT_EQ(left->getContentArea()->getContentSize().width, 384 - pw - 10);
  EXPECT_EQ(left->getNameLabel()->getString(), "霁屿");
  EXPECT_EQ(left->getNameLabel()->getTextColor(), engine::Color4B(ui::FontBlueColor));
  EXPECT_EQ(left->getArrow()->getPosition(), engine::Vec2(10, 32));
  EXPECT_FLOAT_EQ(left->getBubbleMiddle()->getContentSize().width,
                  0.8f * left->getContentArea()->getContentSize().width);
  ASSERT_TRUE(left->getContentLabel());
  EXPECT_EQ(left->getContentLabel()->getRecords().at(0).text, "话");
  EXPECT_EQ(left->getContentLabel()->getRecords().at(0).size, 13);

  // On the right side the layout is mirrored: the portrait hangs by its right edge at 384 - 10 =
  // 374, the content area starts at 0, and the arrow is anchored by its left edge.
  auto right = Chat::showSPlotDialog(kSpeaker, false, std::string("话"));
  EXPECT_EQ(right->getPortrait()->getAnchorPoint(), engine::Vec2::anchorMiddleRight());
  EXPECT_EQ(right->getPortrait()->getPosition(), engine::Vec2(374, 48));
  EXPECT_EQ(right->getContentArea()->getPosition(), engine::Vec2(0, 0));
  EXPECT_EQ(right->getArrow()->getAnchorPoint(), engine::Vec2::anchorMiddleLeft());
}

TEST_F(ChatDialogTest, QuickDialogOnClosesAtTheTapOrAfterItsTime) {
  setQuick(true);
  // Tapped after 0.3 s: the callback at the tap, once.
  int calls = 0;
  double at = -1;
  auto d = Chat::showSPlotDialog(kSpeaker, true, std::string("一"), [&] {
    ++calls;
    at = now();
  });
  // 0.3 s is well short of the default 0.7 s, so only the tap can have closed the dialog.
  advance(0.3);
  tap(20, 20);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(d->isVisible());
  const double tapped = now();
  // This runs past the moment when the 0.7 s timer would have fired, to show that the tap also
  // ended the timer's claim on the callback.
  advance(1);
  EXPECT_EQ(calls, 1);
  EXPECT_DOUBLE_EQ(at, tapped);

  // Untouched: the callback at 0.7 s (or the given time) while still shown, then it hides.
  for (std::optional<float> alive : {std::optional<float>{}, std::optional<float>{1.5f}}) {
    // `calls` and `at` are shared with the part above and between the two passes, so the count
    // starts again for each dialog.
    calls = 0;
    bool visibleInCallback = false;
    const double start = now();
    d = Chat::showSPlotDialog(
        kSpeaker, true, std::string("二"),
        [&] {
          ++calls;
          at = now();
          // lastDialog() must still return the dialog while its callback runs. Hiding or
          // forgetting it before the call would break this line.
          visibleInCallback = Chat::lastDialog()->isVisible();
        },
        std::nullopt, alive);
    // Two seconds outlast both lifetimes, 0.7 s and 1.5 s.
    advance(2);
    EXPECT_EQ(calls, 1);
    // Timers fire on frame steps, so the time may be off by up to one frame.
    EXPECT_NEAR(at - start, alive.value_or(0.7f), kFrame);
    EXPECT_TRUE(visibleInCallback);
    EXPECT_FALSE(d->isVisible());
    // A completed dialog takes no touches.
    tap(20, 20);
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(ChatDialogTest, QuickDialogOffWaitsForATapAndTheDialogSwallowsTouchesMeanwhile) {
  setQuick(false);
  // A touch node as large as the screen lies under the dialog and counts each click that the
  // dialog lets through.
  auto map = ui::TouchNode::create();
  map->setContentSize(800, 533);
  int mapClicks = 0;
  map->setOnClick([&](const ui::TouchEvent&) { ++mapClicks; });
  scene().addChild(map);

  for (bool corner : {false, true}) {
    int calls = 0;
    // The plot dialog is given a lifetime of 0.1 s, yet it must outlast the 5 s below: with
    // QuickDialog off the lifetime does not close it.
    auto d = corner ? Chat::showDialog("quelt/head/2.png", "昀舟", std::string("哈"), true, true, [&] { ++calls; })
                    : Chat::showSPlotDialog(kSpeaker, true, std::string("一"), [&] { ++calls; }, std::nullopt, 0.1f);
    advance(5);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(d->isVisible());
    tap(700, 500);
    advance(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(mapClicks, 0);
    // Hidden now: touches reach the map again.
    tap(700, 500);
    advance(0.5);
    EXPECT_EQ(mapClicks, 1);
    // The second pass, with the corner dialog, expects the map to start from no clicks again.
    mapClicks = 0;
  }
}

TEST_F(ChatDialogTest, ChoiceRowsStandBelowTheBubbleTopAndAClickChoosesThenCloses) {
  setQuick(true);
  std::vector<std::string> order;
  std::vector<ui::ChatChoice> two{{"战", [&] { order.push_back("战"); }}, {"降", [&] { order.push_back("降"); }}};
  auto d = Chat::showChoiceDialog("quelt/head/3.png", "岑朔", std::nullopt, two, false, false, [&] {
    // The callback writes down whether the dialog is still visible. std::to_string turns the bool
    // into 1 or 0, so "done:0" means it was already hidden, the reverse of a timed close, where
    // the callback comes first.
    order.push_back("done:" + std::to_string(Chat::lastDialog()->isVisible()));
  });
  EXPECT_TRUE(d->hasChoices());
  EXPECT_EQ(d->getBgNode()->getScale(), 1.5f);
  // Row positions count down from the bubble's top edge. Two rows start 8 below it and the next is
  // 19.2 lower, at 27.2.
  const float mh = d->getBubbleMiddle()->getContentSize().height;
  ASSERT_EQ(d->getChoiceLabels().size(), 2u);
  EXPECT_NEAR(d->getChoiceLabels()[0]->getPositionY(), mh - 8, 1e-4);
  EXPECT_NEAR(d->getChoiceLabels()[1]->getPositionY(), mh - 27.2f, 1e-4);
  EXPECT_EQ(d->getChoiceLabels()[0]->getRecords()[0].text, "    战");
  EXPECT_FLOAT_EQ(boxRect(d).getMidX(), 400);

  // It never closes by itself, and a tap beside the rows does nothing.
  advance(3);
  tap(5, 5);
  EXPECT_TRUE(order.empty());
  EXPECT_TRUE(d->isVisible());

  // The blank lead of the second row picks the second choice: its function,
  // then the dialog hides, then the callback.
  const auto& piece = d->getChoiceLabels()[1]->getButtons()[0];
  // The point (3, 6) is in the piece's own coordinates, inside the four leading blanks. worldOf
  // carries it through the box's 1.5 scale to the place to tap.
  tap(worldOf(piece, {3, 6}).x, worldOf(piece, {3, 6}).y);
  EXPECT_EQ(order, (std::vector<std::string>{"降", "done:0"}));
  advance(1);
  EXPECT_EQ(order.size(), 2u);

  // The choices have no functions because only the layout is checked. Three rows keep the step of
  // 19.2 but start 4 below the top, giving 4, 23.2 and 42.4.
  std::vector<ui::ChatChoice> three{{"甲", nullptr}, {"乙", nullptr}, {"丙", nullptr}};
  auto d3 = Chat::showChoiceDialog("quelt/head/3.png", "岑朔", std::nullopt, three);
  const float mh3 = d3->getBubbleMiddle()->getContentSize().height;
  ASSERT_EQ(d3->getChoiceLabels().size(), 3u);
  EXPECT_NEAR(d3->getChoiceLabels()[0]->getPositionY(), mh3 - 4, 1e-4);
  EXPECT_NEAR(d3->getChoiceLabels()[1]->getPositionY(), mh3 - 23.2f, 1e-4);
  EXPECT_NEAR(d3->getChoiceLabels()[2]->getPositionY(), mh3 - 42.4f, 1e-4);
}

TEST_F(ChatDialogTest, NewDialogRemovesTheShownOneWhoseCallbackRunsOnceOnTheNextFrame) {
  // With QuickDialog off neither dialog closes by itself, so `first` can only be raised by the
  // replacement.
  setQuick(false);
  int first = 0, second = 0;
  auto d1 = Chat::showSPlotDialog(kSpeaker, true, std::string("一"), [&] { ++first; });
  advance(0.2);
  auto d2 = Chat::showSPlotDialog(kSpeaker, true, std::string("二"), [&] { ++second; });
  // The old dialog leaves the scene inside the call that shows the new one, but its callback is
  // put off: the count is still 0 here and becomes 1 after one frame.
  EXPECT_EQ(d1->getParent(), nullptr);
  EXPECT_EQ(Chat::lastDialog(), d2);
  EXPECT_EQ(first, 0);
  advanceFrames(1);
  EXPECT_EQ(first, 1);
  tap(20, 20);
  advance(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);

  // After the plot ends the (hidden) dialog is forgotten and stays on the scene.
  core::EventMgr::triggerEvent(core::EventConst::PLOT_OVER);
  EXPECT_EQ(Chat::lastDialog(), nullptr);
  // Showing a dialog removes the one remembered before it. PLOT_OVER cleared that memory, so d2
  // keeps its parent, while d1 above lost its own.
  auto d3 = Chat::showSPlotDialog(kSpeaker, true, std::string("三"));
  EXPECT_EQ(d2->getParent(), &scene());
  EXPECT_FALSE(d2->isVisible());
}

TEST_F(ChatDialogTest, ChatListShowsEachDialogOnTheParentInTurn) {
  setQuick(true);
  auto parent = engine::Node::create();
  parent->setContentSize(800, 533);
  scene().addChild(parent);
  bool done = false;
  std::vector<Chat::Chat> chats(2);
  chats[0] = {"甲", "quelt/head/1.png", true, std::string("第一句"), {}};
  chats[1] = {"乙", "quelt/head/2.png", false, std::string("第二句"), {}};
  // The list shows its first dialog during this call, on the given parent instead of the scene.
  Chat::ShowChatDialog(chats, parent, [&] { done = true; });
  auto first = Chat::lastDialog();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->getParent(), parent.get());
  advance(2);  // they wait for a tap even with QuickDialog on
  EXPECT_EQ(Chat::lastDialog(), first);
  tap(10, 10);
  // The next dialog is already up when the tap returns. The final callback waits for the tap on
  // the last one.
  auto second = Chat::lastDialog();
  EXPECT_NE(second, first);
  EXPECT_EQ(second->getNameLabel()->getString(), "乙");
  EXPECT_FALSE(done);
  tap(10, 10);
  EXPECT_TRUE(done);
}

// --- scene dialog --------------------------------------------------------------

class SceneDialogTest : public UiTest {};

TEST_F(SceneDialogTest, BandCoversTheBottomQuarterAndTheTextTypesInsideIt) {
  auto d = ui::SceneDialogUtils::ShowDialog("天下大势，分久必合，合久必分。");
  EXPECT_EQ(d->getParent(), &scene());
  EXPECT_EQ(d->getLocalZOrder(), ui::TOP_ZORDER);
  // A quarter of 533 is 133.25. The text hangs at nine tenths of that height, y = 119.925, and at
  // most 640 wide, which is 800 less 80 on both sides.
  EXPECT_EQ(d->getBandSize(), engine::Size(800, 533.0f / 4));
  EXPECT_EQ(d->getLabel()->getPosition(), engine::Vec2(80, 0.9f * 533 / 4));
  EXPECT_TRUE(d->getLabel()->isRunningAmim());
  // One sprite for each character, punctuation included.
  EXPECT_EQ(d->getLabel()->getSprites().size(), 15u);
  EXPECT_LE(d->getLabel()->getLabelSize().width, 640);
}

TEST_F(SceneDialogTest, TapWhileTypingShowsAllAndCompletesLaterOrAtASecondTap) {
  // With QuickDialog off a fully typed dialog waits for a tap, so the completion checked below
  // comes from the skipping tap alone.
  engine::UserDefault::instance().setBoolForKey("QuickDialog", false);
  int calls = 0;
  double at = -1;
  auto d = ui::SceneDialogUtils::ShowDialog("天下大势，分久必合，合久必分。", [&] {
    ++calls;
    at = now();
  });
  advance(0.2);
  tap(400, 50);
  const double tapped = now();
  for (const auto& g : d->getLabel()->getSprites()) EXPECT_EQ(g->getOpacity(), 255);
  EXPECT_EQ(calls, 0);
  advance(0.3);
  EXPECT_EQ(calls, 1);
  // The tap that shows the whole text also starts a delay of 0.2 s, after which the dialog
  // completes without another touch.
  EXPECT_NEAR(at - tapped, 0.2, kFrame);
  EXPECT_FALSE(d->isVisible());

  calls = 0;
  d = ui::SceneDialogUtils::ShowDialog("合久必分。", [&] { ++calls; });
  advance(0.1);
  tap(400, 50);
  // Only 0.1 s of the 0.2 s delay has passed, so the second tap completes the dialog early. The
  // delayed completion must then not call again.
  advance(0.1);
  tap(400, 50);
  EXPECT_EQ(calls, 1);
  advance(1);
  EXPECT_EQ(calls, 1);

  // Typed out with QuickDialog off: it waits for a tap, then completes at once.
  calls = 0;
  d = ui::SceneDialogUtils::ShowDialog("分久必合", [&] { ++calls; });
  advance(3);
  EXPECT_EQ(calls, 0);
  tap(400, 50);
  EXPECT_EQ(calls, 1);
}

TEST_F(SceneDialogTest, QuickDialogCompletesAfterTheLastCharacterAndANewDialogReplacesTheOld) {
  int calls = 0;
  double at = -1;
  const double start = now();
  auto d = ui::SceneDialogUtils::ShowDialog("一二三四五六七八九十", [&] {
    ++calls;
    at = now();
  });
  advance(2);
  EXPECT_EQ(calls, 1);
  // The ten characters need 0.9 s to appear in full, and the callback follows with no tap.
  EXPECT_NEAR(at - start, 0.9, 2 * kFrame);

  int old = 0;
  // Replacement works as for chat dialogs: the old one leaves at once and its callback runs on the
  // next frame. The later 2 s would reveal a second call from its own typing.
  auto a = ui::SceneDialogUtils::ShowDialog("甲", [&] { ++old; });
  auto b = ui::SceneDialogUtils::ShowDialog("乙");
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_EQ(ui::SceneDialogUtils::lastDialog(), b);
  advanceFrames(1);
  EXPECT_EQ(old, 1);
  advance(2);
  EXPECT_EQ(old, 1);

  core::EventMgr::triggerEvent(core::EventConst::PLOT_OVER);
  EXPECT_EQ(ui::SceneDialogUtils::lastDialog(), nullptr);
  ui::SceneDialogUtils::ShowDialog("丙");
  // `b` was forgotten at PLOT_OVER, so the dialog shown after it does not remove it.
  EXPECT_EQ(b->getParent(), &scene());
}

TEST_F(ChatDialogTest, SingleChatTakesAUnitSpeechAndShowsAndCallsNothing) {
  int calls = 0;
  // The count is compared with its earlier value, so whatever already stands on the scene does not
  // matter.
  const std::size_t before = scene().getChildren().size();
  ui::SceneDialogUtils::ShowSingleChat({"霁屿", "quelt/head/1.png"}, true, std::string("前进！"), [&] { ++calls; },
                                       engine::Vec2(100, 200), 0.7f);
  advance(2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(scene().getChildren().size(), before);
  EXPECT_EQ(ui::SceneDialogUtils::lastDialog(), nullptr);
  EXPECT_EQ(ui::ChatDialogUtils::lastDialog(), nullptr);
}

}  // namespace
