/*
 * Sends errors into the error hook by three routes, a failing event handler, a throwing delayed
 * call and a direct call, and compares the captured log with what the panel is given. The first
 * two routes are tested after installErrorHook; the direct call is made without it. The fixture's
 * reset drops panels and bus handlers between tests, because their lambdas refer to locals of the
 * test body.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "core/Assert.h"
#include "engine/Director.h"
#include "log_capture.h"

namespace {

using coretest::ShellTest;
namespace EventMgr = core::EventMgr;
namespace EventConst = core::EventConst;

using ErrorHookTest = ShellTest;

const std::string kRule(40, '-');

TEST_F(ErrorHookTest, AnErrorInAnEventHandlerIsFramedInTheLogAndShownOnThePanel) {
  core::installErrorHook();
  std::vector<std::string> shown;
  core::setErrorPanel([&](const std::string& message, const std::string& trace) {
    shown.push_back(message);
    shown.push_back(trace);
  });
  bool laterHandlerRan = false;
  EventMgr::registerEvent(EventConst::GENERAL_MOVE,
                          [](const core::EventArgs&) { core::gameAssert(false, "目标不存在"); });
  EventMgr::registerEvent(EventConst::GENERAL_MOVE, [&](const core::EventArgs&) { laterHandlerRan = true; });

  coretest::LogCapture log;
  EventMgr::triggerEvent(EventConst::GENERAL_MOVE);

  const auto lines = log.errors();
  // One report is five error lines: rule, message, blank line, trace, rule.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], kRule);
  EXPECT_EQ(lines[1], "目标不存在");
  EXPECT_EQ(lines[2], "");
  EXPECT_NE(lines[3].find("event general_move"), std::string::npos) << lines[3];
  EXPECT_EQ(lines[4], kRule);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "目标不存在");
  EXPECT_EQ(shown[1], lines[3]);
  EXPECT_FALSE(laterHandlerRan);  // the error ends the dispatch
}

TEST_F(ErrorHookTest, ErrorsInDelayedCallsGoThroughTheHookAndTheLoopGoesOn) {
  core::installErrorHook();
  int panels = 0;
  core::setErrorPanel([&](const std::string&, const std::string&) { ++panels; });
  int later = 0;
  auto& scheduler = engine::Director::instance().getScheduler();
  // Due at 0.1 s, before the counter at 0.2 s, so a loop stopped by this error would leave later
  // at 0.
  scheduler.schedule([] { throw std::runtime_error("boom"); }, 0.1f);
  scheduler.schedule([&] { ++later; }, 0.2f);

  coretest::LogCapture log;
  advance(0.5);
  EXPECT_EQ(panels, 1);
  EXPECT_EQ(later, 1);
  EXPECT_EQ(log.errors().at(1), "boom");
}

TEST_F(ErrorHookTest, WithoutAPanelOrWithAFailingOneTheErrorIsStillLogged) {
  coretest::LogCapture log;
  core::__G__TRACKBACK__("first", "trace");
  EXPECT_EQ(log.errors().size(), 5u);

  core::setErrorPanel([](const std::string&, const std::string&) { throw std::runtime_error("no layout"); });
  core::__G__TRACKBACK__("second", "trace");
  ASSERT_EQ(log.errors().size(), 11u);
  EXPECT_EQ(log.errors()[6], "second");
  EXPECT_NE(log.errors()[10].find("no layout"), std::string::npos);
}

}  // namespace
