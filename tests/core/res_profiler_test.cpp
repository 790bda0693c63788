/*
 * Checks the profiler's stack of named timers against a hand-moved clock: checkEnd() closes the
 * innermost open timer and logs its time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Profiler.h"
#include "log_capture.h"

namespace {

namespace Profiler = core::Profiler;

class ProfilerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Profiler::reset();
    // The clock counts in seconds and reads a member of this fixture, so it must not be called
    // once the fixture is gone.
    Profiler::setClock([this] { return now; });
  }
  void TearDown() override { Profiler::reset(); }
  double now = 100.0;
};

TEST_F(ProfilerTest, NestedTimersReportWholeMillisecondsInnermostFirst) {
  coretest::LogCapture log;
  Profiler::checkStart("loadMap");
  now = 100.25;
  Profiler::checkStart("readTiles");
  now = 100.2629;  // 12.9 ms later: the fraction is dropped
  Profiler::checkEnd();
  // The outer time includes the inner one: 101.0 - 100.0 gives 1000 ms.
  now = 101.0;
  Profiler::checkEnd();
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"loadMap接口性能检查开始", "readTiles接口性能检查开始",
                                                   "readTiles接口耗时：12 ms", "loadMap接口耗时：1000 ms"}));
  EXPECT_EQ(Profiler::openCount(), 0u);
}

TEST_F(ProfilerTest, CheckEndWithoutAnOpenTimerLogsNothing) {
  coretest::LogCapture log;
  Profiler::checkEnd();
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
