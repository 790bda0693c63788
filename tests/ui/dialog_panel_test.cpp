// The generic dialog, the layout helpers and the error panel behind the
// game's error hook.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/AppHooks.h"
#include "core/ErrorHook.h"
#include "core/Startup.h"
#include "engine/ErrorBoundary.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/widgets/Button.h"
#include "ui/Dialog.h"
#include "ui/ErrorPanel.h"
#include "ui/TouchNode.h"
#include "ui/UIHelper.h"
#include "ui_fixture.h"

namespace {

// Takes the middle in the node's own space and converts it to world space, so the result can go
// straight to tap even when the node's ancestors are moved.
engine::Vec2 centreOf(const engine::NodePtr& n) {
  const engine::Size s = n->getContentSize();
  return n->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

class DialogTest : public UiTest {
 protected:
  // The centre is worked out at the moment of the press, so the node must already stand in its
  // final place in the scene.
  void press(const engine::NodePtr& n) {
    const engine::Vec2 c = centreOf(n);
    tap(c.x, c.y);
  }
};

// Two button texts are given and no middle text or title, so the middle button has to stay hidden
// and the title has to come from the dialog itself. The expected centre (400, 266.5) is half of an
// 800 x 533 screen.
TEST_F(DialogTest, RetreatQuestionShowsTwoButtonsAndTheDefaultTitle) {
  ui::Dialog::Params p;
  p.buttonLeftText = "是";
  p.buttonRightText = "否";
  auto d = ui::Dialog::create("是否撤退", p);
  scene().addChild(d);
  EXPECT_EQ(d->getTitle(), "提示");
  EXPECT_EQ(d->getContent(), "是否撤退");
  EXPECT_TRUE(d->getLeftButton()->isVisible());
  EXPECT_TRUE(d->getRightButton()->isVisible());
  EXPECT_FALSE(d->getMiddleButton()->isVisible());
  EXPECT_EQ(d->getLeftButton()->getTitleText(), "是");
  EXPECT_EQ(d->getRightButton()->getTitleText(), "否");
  EXPECT_TRUE(d->getLeftButton()->isPressedActionEnabled());
  const engine::Vec2 rootCentre = centreOf(d->getRoot());
  EXPECT_NEAR(rootCentre.x, 400, 1e-3);
  EXPECT_NEAR(rootCentre.y, 266.5f, 1e-3);

  // "否" without a callback only removes the dialog.
  press(d->getRightButton());
  // The test's own pointer keeps the dialog alive after its removal, so the parent can still be
  // asked for.
  EXPECT_EQ(d->getParent(), nullptr);
}

// A node covering the screen lies under the dialog and counts its clicks. The same tap at (20, 20)
// is made while the dialog is up and after it has gone.
TEST_F(DialogTest, CallbackRunsFirstThenTheDialogGoesAndItIsModalMeanwhile) {
  auto beneath = ui::TouchNode::create();
  beneath->setContentSize(800, 533);
  int beneathClicks = 0;
  beneath->setOnClick([&](const ui::TouchEvent&) { ++beneathClicks; });
  scene().addChild(beneath);

  std::vector<std::string> order;
  ui::Dialog::Params p;
  p.title = "军令";
  p.buttonMiddleText = "好";
  // Declared before the callback, which captures it by reference and reads it at the press, when
  // create has long since assigned it.
  ui::DialogPtr d;
  p.buttonMiddleCallback = [&] { order.push_back(d->getParent() ? "on scene" : "gone"); };
  d = ui::Dialog::create("出发？", p);
  scene().addChild(d);
  EXPECT_EQ(d->getTitle(), "军令");
  EXPECT_FALSE(d->getLeftButton()->isVisible());
  tap(20, 20);
  // Lets half a second pass, so that a click delivered late would be counted too.
  advance(0.5);
  EXPECT_EQ(beneathClicks, 0);

  // A press that ends off the button is no press.
  const engine::Vec2 c = centreOf(d->getMiddleButton());
  touchDown(c.x, c.y);
  touchMove(20, 20);
  touchUp(20, 20);
  EXPECT_TRUE(order.empty());
  press(d->getMiddleButton());
  // One entry, "on scene", shows that the callback ran once and while the dialog still had its
  // parent; the next check shows that the removal followed.
  EXPECT_EQ(order, std::vector<std::string>{"on scene"});
  EXPECT_EQ(d->getParent(), nullptr);
  // The count now rises to 1, which proves that the earlier zero came from the dialog and not from
  // a badly placed tap.
  tap(20, 20);
  advance(0.5);
  EXPECT_EQ(beneathClicks, 1);
}

// Since removal comes after the callback, two cases matter: a callback that adds a dialog must
// lose just its own, and a callback that throws must keep its dialog on the scene.
TEST_F(DialogTest, CallbackThatShowsAnotherDialogLeavesTheNewOneAndOneThatFailsLeavesItself) {
  ui::DialogPtr second;
  ui::Dialog::Params p;
  p.buttonLeftText = "下一步";
  // Captures `second` by reference, so the new dialog can be examined after the press.
  p.buttonLeftCallback = [&] {
    ui::Dialog::Params q;
    q.buttonLeftText = "好";
    second = ui::Dialog::create("第二个", q);
    scene().addChild(second);
  };
  auto first = ui::Dialog::create("第一个", p);
  scene().addChild(first);
  press(first->getLeftButton());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->getParent(), &scene());
  EXPECT_EQ(first->getParent(), nullptr);

  ui::Dialog::Params f;
  f.buttonLeftText = "坏";
  f.buttonLeftCallback = [] { throw std::runtime_error("回调出错"); };
  auto failing = ui::Dialog::create("会失败", f);
  scene().addChild(failing);
  press(failing->getLeftButton());
  EXPECT_EQ(failing->getParent(), &scene());
  // Comparing the whole list also shows that the first half of the test reported no error.
  EXPECT_EQ(reportedErrors(), std::vector<std::string>{"回调出错"});
}

// The owner is larger than the screen and shifted by (-500, -200), so a frame centred on the
// owner, or placed at (400, 266.5) in the owner's coordinates, would miss the expected point.
TEST_F(DialogTest, FrameStandsInTheMiddleOfTheScreenOnAScrolledOwner) {
  auto map = engine::Node::create();
  map->setContentSize(1920, 960);
  map->setPosition(-500, -200);
  scene().addChild(map);
  ui::Dialog::Params p;
  p.buttonLeftText = "是";
  auto d = ui::Dialog::create("是否撤退", p);
  map->addChild(d);
  const engine::Vec2 c = centreOf(d->getRoot());
  EXPECT_NEAR(c.x, 400, 1e-3);
  EXPECT_NEAR(c.y, 266.5f, 1e-3);
  // The button must also react at its drawn place, although the dialog's owner is shifted.
  press(d->getLeftButton());
  EXPECT_EQ(d->getParent(), nullptr);
}

// --- layout helpers ---------------------------------------------------------------

class UIHelperTest : public UiTest {};

// The unnamed node `a` comes first and holds a1 one level down, while b is a direct child of the
// root. A walk level by level would meet b first; going depth first gives a1. The root itself
// takes part in the search, and a null root gives null.
TEST_F(UIHelperTest, SeekFindsTheFirstInADepthFirstWalk) {
  auto root = engine::Node::create();
  root->setName("Root");
  auto a = engine::Node::create();
  auto a1 = engine::Node::create();
  a1->setName("Same");
  a1->setTag(7);
  a->addChild(a1);
  auto b = engine::Node::create();
  b->setName("Same");
  b->setTag(7);
  root->addChild(a);
  root->addChild(b);
  EXPECT_EQ(ui::UIHelper::seekNodeByName(root, "Root"), root);
  EXPECT_EQ(ui::UIHelper::seekNodeByName(root, "Same"), a1);
  EXPECT_EQ(ui::UIHelper::seekNodeByTag(root, 7), a1);
  EXPECT_EQ(ui::UIHelper::seekNodeByName(root, "None"), nullptr);
  EXPECT_EQ(ui::UIHelper::seekNodeByName(nullptr, "Root"), nullptr);
}

TEST_F(UIHelperTest, ButtonWiringCallsOnEndedTouchesAndAMissingNameIsLogged) {
  std::vector<std::string> log;
  // The sink writes into the local `log`, so the earlier sink is put back before the test ends.
  // Doing that right after the wiring also limits the capture to the two register calls.
  auto previous = engine::setLogSink([&](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
  auto root = engine::Node::create();
  auto button = engine::widgets::Button::create();
  button->setName("OkButton");
  button->setContentSize(engine::Size(80, 40));
  button->setPosition(100, 100);
  root->addChild(button);
  scene().addChild(root);
  int calls = 0;
  ui::UIHelper::buttonRegisterByName(root, "OkButton", [&] { ++calls; });
  // No node has this name, so nothing is wired and one line is logged; the exact comparison shows
  // that the successful call logged nothing.
  ui::UIHelper::buttonRegisterByName(root, "NoButton", [&] { ++calls; });
  engine::setLogSink(std::move(previous));
  EXPECT_EQ(log, std::vector<std::string>{"不存在此按钮：NoButton"});
  EXPECT_TRUE(button->isPressedActionEnabled());
  touchDown(120, 120);
  // The press alone must not call back; the call comes with the release.
  EXPECT_EQ(calls, 0);
  touchUp(120, 120);
  EXPECT_EQ(calls, 1);

  // Disabling has to clear all three states, and the tap that follows must leave the count at 1.
  // Enabling again makes the same tap count, so the callback has stayed wired.
  ui::UIHelper::buttonEnabled(button, false);
  EXPECT_FALSE(button->isEnabled());
  EXPECT_FALSE(button->isBright());
  EXPECT_FALSE(button->isTouchEnabled());
  tap(120, 120);
  EXPECT_EQ(calls, 1);
  ui::UIHelper::buttonEnabled(button, true);
  tap(120, 120);
  EXPECT_EQ(calls, 2);
}

// --- error panel ---------------------------------------------------------------------

class ErrorPanelTest : public UiTest {
 protected:
  // The base SetUp comes first, so that the game's hook replaces whatever hook it left, and
  // previousHook_ can restore that one.
  void SetUp() override {
    UiTest::SetUp();
    previousSink_ = engine::setLogSink([this](engine::LogLevel level, std::string_view line) {
      // Keeps error lines alone, so lines of other levels cannot shift the positions the tests
      // check.
      if (level == engine::LogLevel::Error) errorLog.emplace_back(line);
    });
    // The game's own hook and panel, as start-up installs them.
    previousHook_ = engine::setErrorHook(&core::__G__TRACKBACK__);
    ui::installUIKit();
  }
  // The sink captures this and must go before the fixture does. The base TearDown runs last, after
  // the hook it expects has been put back.
  void TearDown() override {
    core::setErrorPanel(nullptr);
    core::resetAppHooks();
    engine::setErrorHook(std::move(previousHook_));
    engine::setLogSink(std::move(previousSink_));
    UiTest::TearDown();
  }
  // Looks at the scene's direct children and returns the first panel, or null when none is shown.
  ui::ErrorPanelPtr shownPanel() const {
    for (const auto& c : scene().getChildren())
      if (auto p = std::dynamic_pointer_cast<ui::ErrorPanel>(c)) return p;
    return nullptr;
  }
  std::vector<std::string> errorLog;
  engine::LogSink previousSink_;
  engine::ErrorHook previousHook_;
};

// The handler throws, yet triggerEvent returns normally: the error must arrive in the log and on
// the panel instead of ending the test.
TEST_F(ErrorPanelTest, ErrorInAnEventHandlerIsFramedInTheLogAndShownOnThePanel) {
  core::EventMgr::registerEvent("broken_event", [](const core::EventArgs&) {
    throw std::runtime_error("attempt to index a nil value");
  });
  core::EventMgr::triggerEvent("broken_event");

  // An assertion that stops the test, since the fixed positions below need that many entries:
  // rule, message, empty line, trace, rule.
  ASSERT_GE(errorLog.size(), 5u);
  const std::string rule(40, '-');
  EXPECT_EQ(errorLog.front(), rule);
  EXPECT_EQ(errorLog[1], "attempt to index a nil value");
  EXPECT_EQ(errorLog[2], "");
  EXPECT_EQ(errorLog.back(), rule);

  auto panel = shownPanel();
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->isFallback());
  EXPECT_EQ(panel->getLocalZOrder(), ui::ErrorPanel::ZORDER);
  EXPECT_EQ(panel->getColor4B(), engine::Color4B(20, 20, 20, 100));
  const std::string text = panel->getErrorLabel()->getString();
  EXPECT_EQ(text.substr(0, text.find('\n')), "attempt to index a nil value");
  // The panel shows the message, a line break and the trace, which is the single log entry at
  // position 3.
  EXPECT_EQ(text, "attempt to index a nil value\n" + errorLog[3]);
  const engine::Vec2 c = centreOf(panel->getRoot());
  EXPECT_NEAR(c.x, 400, 1e-3);
  EXPECT_NEAR(c.y, 266.5f, 1e-3);
}

TEST_F(ErrorPanelTest, TracebackLinesFollowTheMessageAndCloseEndsTheApplication) {
  auto beneath = ui::TouchNode::create();
  beneath->setContentSize(800, 533);
  int beneathClicks = 0;
  beneath->setOnClick([&](const ui::TouchEvent&) { ++beneathClicks; });
  scene().addChild(beneath);

  // Calling the hook directly lets the test choose the trace, so the whole label text can be
  // compared.
  core::__G__TRACKBACK__("坏了", "touch ended\n  update\n  delayed call");
  auto panel = shownPanel();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->getErrorLabel()->getString(), "坏了\ntouch ended\n  update\n  delayed call");

  // The game does not go on behind the panel.
  tap(10, 10);
  advance(0.5);
  EXPECT_EQ(beneathClicks, 0);
  // A tap beside the panel must not request the end; the close button's tap then does.
  EXPECT_FALSE(engine::Director::instance().isEndRequested());
  const engine::Vec2 c = centreOf(panel->getCloseButton());
  tap(c.x, c.y);
  EXPECT_TRUE(engine::Director::instance().isEndRequested());
}

TEST_F(ErrorPanelTest, BrokenLayoutFallsBackToAPanelMadeInCode) {
  auto roots = engine::FileUtils::instance().resourceRoots();
  // Placed in front of the other roots so that its files are tried first.
  roots.insert(roots.begin(), std::filesystem::path(QUELT_TEST_DATA_DIR) / "ui" / "broken");
  engine::FileUtils::instance().setResourceRoots(roots);

  core::__G__TRACKBACK__("布局坏了", "somewhere");
  auto panel = shownPanel();
  ASSERT_TRUE(panel);
  // The fallback panel has to offer the same label and a working close button, as the rest of the
  // test uses both.
  EXPECT_TRUE(panel->isFallback());
  EXPECT_EQ(panel->getErrorLabel()->getString(), "布局坏了\nsomewhere");
  const engine::Vec2 c = centreOf(panel->getCloseButton());
  tap(c.x, c.y);
  EXPECT_TRUE(engine::Director::instance().isEndRequested());
}

// The step list is shared by the whole program, so it is cleared before registering, to find
// exactly one step, and again at the end, to leave none behind.
TEST_F(ErrorPanelTest, StartUpStepInstallsTheKit) {
  core::clearStartupSteps();
  ui::registerUIKitStartupStep();
  const auto steps = core::startupSteps();
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].order, core::StartupOrder::UIKit);
  // Undoes what this fixture's SetUp installed, so that the handler counts and the panel below
  // come from runStartup.
  core::resetAppHooks();
  ui::resetUIKit();
  core::setErrorPanel(nullptr);
  ASSERT_TRUE(core::runStartup());
  EXPECT_EQ(core::EventMgr::handlerCount(core::EventConst::PLOT_OVER), 4u);
  EXPECT_EQ(core::EventMgr::handlerCount(core::EventConst::SCENE_EXIT), 2u);
  // An empty trace must still bring up the panel.
  core::__G__TRACKBACK__("已安装", "");
  EXPECT_TRUE(shownPanel());
  core::clearStartupSteps();
}

}  // namespace
