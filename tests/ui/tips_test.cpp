// Centred tips and the announcement banner on the virtual clock.
#include <gtest/gtest.h>

#include "core/EventConst.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "ui/QuickDialogBox.h"
#include "ui/TipUtils.h"
#include "ui/TipUtils2.h"
#include "ui/TouchNode.h"
#include "ui/UIConst.h"
#include "ui_fixture.h"

namespace {

// Shows tips and moves the clock in known steps, so that each callback, hide and fade can be
// checked against the time it is due. The centred tips are reached through lastTipBox, which names
// the newest box, and the banner through tipBox. The first fixture counts callbacks through
// pointers to a test's own locals, so callbackCounter has to be called before a counted callback
// runs. A full-screen node beneath shows whether a tap went past the tip. Two global events, the
// end of a plot and the exit of a scene, make these handles empty.
class TipTest : public UiTest {
 protected:
  // Only the addresses are kept, so both variables must live until the last counted callback has
  // run. A later call points the count at other variables.
  void callbackCounter(int& n, double& at) {
    counter_ = &n;
    at_ = &at;
  }
  // The lambda reads counter_ and at_ when it runs, not when it is made. It would write through
  // null if callbackCounter had not been called by then.
  std::function<void()> counting() {
    return [this] {
      ++*counter_;
      *at_ = now();
    };
  }
  // A touch node over the whole screen beneath the tips; counts its clicks.
  std::shared_ptr<int> clicksBeneath() {
    // Shared between the node's click handler and the test, so the number lives as long as either
    // of them holds it.
    auto clicks = std::make_shared<int>(0);
    auto beneath = ui::TouchNode::create();
    beneath->setContentSize(800, 533);
    beneath->setOnClick([clicks](const ui::TouchEvent&) { ++*clicks; });
    scene().addChild(beneath);
    return clicks;
  }
  int* counter_ = nullptr;
  double* at_ = nullptr;
};

TEST_F(TipTest, TipStandsCentredOnTopWithItsBackgroundOneCellLarger) {
  ui::TipUtils::showTip("保存成功");
  auto box = ui::TipUtils::lastTipBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->getParent(), &scene());
  EXPECT_EQ(box->getLocalZOrder(), ui::TOP_ZORDER);
  EXPECT_FALSE(box->isSwallowTouches());
  EXPECT_EQ(box->getLabel()->getTextColor(), engine::Color4B(ui::FontLightBlueColor));
  EXPECT_EQ(box->getLabel()->getFontSize(), ui::FontBigSize);
  // The middle of the 800 x 533 screen: 800 / 2 = 400 and 533 / 2 = 266.5.
  EXPECT_EQ(box->getLabel()->getPosition(), engine::Vec2(400, 266.5f));
  const engine::Size one = box->getBackground()->getContentSize();
  EXPECT_EQ(one, box->getLabel()->getContentSize() + engine::Size(48, 48));

  // Two lines: the background grows with the label.
  ui::TipUtils::showTip("第一行\n第二行", engine::Color3B(0, 0, 0));
  // Asked for again because the second tip has its own box; the size kept in one still belongs to
  // the first and serves for the comparison of heights.
  auto two = ui::TipUtils::lastTipBox();
  EXPECT_EQ(two->getLabel()->getTextColor(), engine::Color4B(0, 0, 0));
  EXPECT_EQ(two->getBackground()->getContentSize(), two->getLabel()->getContentSize() + engine::Size(48, 48));
  EXPECT_GT(two->getBackground()->getContentSize().height, one.height);
}

TEST_F(TipTest, CallbackRunsOnceWhenTheDisplayTimeEnds) {
  // The braces need pairs of one type, so the three functions must share a signature and the times
  // must all be doubles.
  for (auto [show, time] : {std::pair{&ui::TipUtils::showTip, 0.4}, std::pair{&ui::TipUtils::showTip2, 5.0},
                            std::pair{&ui::TipUtils::showTip3, 1.0}}) {
    int calls = 0;
    double at = -1;
    // Repeated in each round because calls and at are new variables each time; the old pointers
    // would be left dangling.
    callbackCounter(calls, at);
    const double start = now();
    show("提示", std::nullopt, counting());
    // Stops three frames short of the end, and the next step goes three frames past it. For
    // showTip the two checks fall at 0.35 s and 0.45 s, either side of 0.4 s.
    advance(time - 0.05);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(ui::TipUtils::lastTipBox()->isVisible());
    advance(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(at - start, time, kFrame);
    EXPECT_FALSE(ui::TipUtils::lastTipBox()->isVisible());
    // Longer than the longest display time of 5 s, so a timer that started over would show up as a
    // second call.
    advance(6);
    EXPECT_EQ(calls, 1);
    // A completed box stays on the scene, hidden, until the next tip.
    EXPECT_TRUE(ui::TipUtils::lastTipBox()->isRunning());
  }
}

TEST_F(TipTest, TouchCompletesAtOnceAndGoesOnToWhatLiesBeneath) {
  auto beneathClicks = clicksBeneath();

  int calls = 0;
  double at = -1;
  callbackCounter(calls, at);
  ui::TipUtils::showTip3("计策", std::nullopt, counting());
  advance(0.3);
  // A corner far from the centred label: the tip takes a tap anywhere on the screen. The callback
  // is checked with no time passing in between, so it must run within the tap itself.
  tap(10, 10);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(ui::TipUtils::lastTipBox()->isVisible());
  // Passes the tip's own end at 1 s, which must not call again, and gives the node beneath time to
  // report its click, which waits for the double-tap window.
  advance(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(*beneathClicks, 1);
}

TEST_F(TipTest, APlotTipIsTimedWithQuickDialogAndWaitsForATapWithout) {
  auto beneathClicks = clicksBeneath();
  int calls = 0;
  double at = -1;
  callbackCounter(calls, at);

  // On: like showTip (0.4 s) or showTip3 (1 s).
  engine::UserDefault::instance().setBoolForKey("QuickDialog", true);
  // The counter is not reset between rounds, so the two timed tips together make the 2 calls
  // expected below.
  for (float time : {0.4f, 1.0f}) {
    const double start = now();
    ui::TipUtils::showPlotTip("Pastrel加入", std::nullopt, counting(), time);
    advance(time + 0.05);
    EXPECT_NEAR(at - start, time, 2 * kFrame);
  }
  EXPECT_EQ(calls, 2);

  // Off: it stays until the player taps, and that tap goes no further.
  engine::UserDefault::instance().setBoolForKey("QuickDialog", false);
  ui::TipUtils::showPlotTip("获得了\"铁剑\"", std::nullopt, counting());
  // Far beyond any display time used here, so a timer left running would have completed the tip.
  advance(30);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(ui::TipUtils::lastTipBox()->isVisible());
  tap(10, 10);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(*beneathClicks, 0);
  // Quick dialogs ticked on while it waits: its time runs from then.
  ui::TipUtils::showPlotTip("Helvane加入", std::nullopt, counting());
  // Time spent waiting does not count: the tip is still due a full 0.4 s once the pace is
  // followed, which the 0.45 s below covers.
  advance(2);
  engine::UserDefault::instance().setBoolForKey("QuickDialog", true);
  ui::followDialogPace();
  advance(0.45);
  EXPECT_EQ(calls, 4);
  // A tip that nobody waits on keeps its time.
  ui::TipUtils::showTip("保存成功");
  advance(0.5);
  EXPECT_FALSE(ui::TipUtils::lastTipBox()->isVisible());
}

TEST_F(TipTest, HideIsNotCompletion) {
  int calls = 0;
  double at = -1;
  callbackCounter(calls, at);
  const double start = now();
  ui::TipUtils::showTip("提示", std::nullopt, counting());
  advance(0.1);
  // Hiding takes away the picture but leaves the timer running, so the callback still comes 0.4 s
  // after the start, not at the moment of hiding.
  ui::TipUtils::hide();
  EXPECT_FALSE(ui::TipUtils::lastTipBox()->isVisible());
  EXPECT_EQ(calls, 0);
  advance(0.4);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(at - start, 0.4, kFrame);
}

TEST_F(TipTest, ReplacedTipVanishesAndItsCallbackStillRunsOnceOnTheNextFrame) {
  int first = 0, second = 0;
  double firstAt = -1, secondAt = -1;
  // Two tips are alive in one test, so each has its own count and time instead of the fixture's
  // single pair.
  ui::TipUtils::showTip("一", std::nullopt, [&] {
    ++first;
    firstAt = now();
  });
  // Taken before the second tip is shown, since lastTipBox names the new box from then on.
  auto old = ui::TipUtils::lastTipBox();
  advance(0.2);
  const double replaced = now();
  ui::TipUtils::showTip("二", std::nullopt, [&] {
    ++second;
    secondAt = now();
  });
  EXPECT_FALSE(old->isRunning());
  EXPECT_EQ(old->getParent(), nullptr);
  // The old box is already off the scene here, but its callback is still owed. Whoever waits on a
  // tip is told even when another takes its place, though not from inside the showTip call.
  EXPECT_EQ(first, 0);
  advanceFrames(1);
  EXPECT_EQ(first, 1);
  // One frame after the replacement and not at its own end, which would be 0.2 s later; hence the
  // tight tolerance.
  EXPECT_NEAR(firstAt, replaced + kFrame, 1e-9);
  advance(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_NEAR(secondAt - replaced, 0.4, kFrame);

  // A box that had completed owes nothing when it is replaced.
  ui::TipUtils::showTip("三");
  advance(0.1);
  EXPECT_EQ(second, 1);
}

TEST_F(TipTest, ChainedTipsRunInTurnAndPlotEndForgetsTheLastBox) {
  bool done = false;
  ui::TipUtils::showTips({"甲", "乙", "丙"}, std::nullopt, [&] { done = true; });
  EXPECT_EQ(ui::TipUtils::lastTipBox()->getLabel()->getString(), "甲");
  // Each tip in the chain lasts 0.4 s, so at 0.45 s the second is up. All three need 1.2 s and the
  // test stops at 1.3 s, when the final callback has run.
  advance(0.45);
  EXPECT_EQ(ui::TipUtils::lastTipBox()->getLabel()->getString(), "乙");
  advance(0.85);
  EXPECT_TRUE(done);

  auto kept = ui::TipUtils::lastTipBox();
  core::EventMgr::triggerEvent(core::EventConst::PLOT_OVER);
  EXPECT_EQ(ui::TipUtils::lastTipBox(), nullptr);
  ui::TipUtils::showTip("新");
  // A new tip removes only the box that is remembered. The plot's end made the helper forget this
  // one, so it stays on the scene.
  EXPECT_TRUE(kept->isRunning());
}

// --- banner ----------------------------------------------------------------------

class BannerTest : public UiTest {};

TEST_F(BannerTest, SitsBelowTheTopWithAMirroredBackgroundAndDefaultColour) {
  ui::TipUtils2::showTip("获得了\"木剑\"");
  auto banner = ui::TipUtils2::tipBox();
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->getParent(), &scene());
  // Centred across, and 100 below the top edge: 533 - 100 = 433.
  EXPECT_EQ(banner->getPosition(), engine::Vec2(400, 433));
  ASSERT_EQ(banner->getLabelList().size(), 1u);
  const auto& label = banner->getLabelList()[0];
  EXPECT_EQ(label->getPosition(), engine::Vec2(0, 15));
  EXPECT_EQ(label->getFontSize(), 20);
  EXPECT_EQ(label->getTextColor(), engine::Color4B(246, 246, 246));
  int mirrored = 0;
  for (const auto& c : banner->getChildren())
    if (auto* sp = dynamic_cast<engine::Sprite*>(c.get()); sp && sp->isFlippedX()) ++mirrored;
  EXPECT_EQ(mirrored, 1);

  ui::TipUtils2::showTip("绿", engine::Color3B(0, 255, 0));
  EXPECT_EQ(banner->getLabelList()[1]->getTextColor(), engine::Color4B(0, 255, 0));
}

TEST_F(BannerTest, ThreeTipsShowTwoAtATimeAndTheBannerHidesWhenTheLastHasFaded) {
  const double start = now();
  ui::TipUtils2::showTip("一");
  ui::TipUtils2::showTip("二");
  ui::TipUtils2::showTip("三");
  auto banner = ui::TipUtils2::tipBox();
  // Two labels at most are up together; the third text waits in the tip list until a place is
  // free.
  ASSERT_EQ(banner->getLabelList().size(), 2u);
  EXPECT_EQ(banner->getTipList().size(), 1u);
  auto first = banner->getLabelList()[0];
  auto second = banner->getLabelList()[1];
  // A new label starts at 0 and rises to 15, while the one before it moves on to 40. Both have
  // arrived after 0.35 s.
  EXPECT_EQ(second->getPosition(), engine::Vec2(0, 0));
  advance(0.35);
  EXPECT_NEAR(first->getPositionY(), 40, 1e-3);
  EXPECT_NEAR(second->getPositionY(), 15, 1e-3);

  // The third shows when the first has faded, 1 s after the start.
  double thirdAt = -1, hiddenAt = -1;
  while (now() - start < 3) {
    advanceFrames(1);
    // The waiting list becomes empty at the moment the third text gets its label, so this marks
    // when it is shown.
    if (thirdAt < 0 && banner->getTipList().empty()) thirdAt = now() - start;
    if (hiddenAt < 0 && !banner->isVisible()) hiddenAt = now() - start;
  }
  EXPECT_NEAR(thirdAt, 1.0, 2 * kFrame);
  // The third starts at 1 s and lasts 1 s itself. The tolerance is wider because two lifetimes
  // follow each other, each rounded to frames.
  EXPECT_NEAR(hiddenAt, 2.0, 3 * kFrame);
  EXPECT_TRUE(banner->getLabelList().empty());
  EXPECT_EQ(first->getParent(), nullptr);
}

TEST_F(BannerTest, SecondTipHalfASecondLaterFadesHalfASecondAfterTheFirst) {
  const double start = now();
  ui::TipUtils2::showTip("一");
  auto banner = ui::TipUtils2::tipBox();
  advance(0.5);
  ui::TipUtils2::showTip("二");
  double firstGone = -1, hiddenAt = -1;
  while (now() - start < 2.5) {
    advanceFrames(1);
    // The text is compared as well as the size, so that the label left over is known to be the
    // second.
    if (firstGone < 0 && banner->getLabelList().size() == 1 && banner->getLabelList()[0]->getString() == "二")
      firstGone = now() - start;
    if (hiddenAt < 0 && !banner->isVisible()) hiddenAt = now() - start;
  }
  EXPECT_NEAR(firstGone, 1.0, 2 * kFrame);
  // Each label has its own 1 s from when it was shown: 0.5 + 1.0 = 1.5.
  EXPECT_NEAR(hiddenAt, 1.5, 3 * kFrame);

  // A hidden banner shows again for the next tip.
  ui::TipUtils2::showTip("三");
  EXPECT_TRUE(banner->isVisible());
  EXPECT_EQ(ui::TipUtils2::tipBox(), banner);
}

TEST_F(BannerTest, AfterSceneExitTheNextTipMakesABannerOnTheNewScene) {
  ui::TipUtils2::showTip("旧");
  auto old = ui::TipUtils2::tipBox();
  core::EventMgr::triggerEvent(core::EventConst::SCENE_EXIT);
  EXPECT_EQ(ui::TipUtils2::tipBox(), nullptr);
  auto next = engine::Scene::create();
  engine::Director::instance().replaceScene(next);
  // A frame passes so that the new scene is in place before the tip looks for one to stand on.
  advanceFrames(1);
  ui::TipUtils2::showTip("新");
  ASSERT_TRUE(ui::TipUtils2::tipBox());
  EXPECT_NE(ui::TipUtils2::tipBox(), old);
  EXPECT_EQ(ui::TipUtils2::tipBox()->getParent(), next.get());
}

}  // namespace
