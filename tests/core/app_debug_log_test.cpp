/*
 * Checks that on "mac" printed lines and engine errors land in one file in the writable folder,
 * that four other platforms get no such file, and how values become a line.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app_fixture.h"
#include "engine/FileUtils.h"
#include "engine/Platform.h"

namespace {

using coretest::ShellTest;

class DebugLogTest : public ShellTest {
 protected:
  std::string logPath() const { return writablePath() + core::kDebugLogFile; }
  std::string logText() const {
    // The marker tells a file that can't be read from an empty one in a failed comparison.
    return engine::FileUtils::instance().getStringFromFile(logPath()).value_or("<missing>");
  }
};

TEST_F(DebugLogTest, OnMacPrintedLinesReplaceTheOldFile) {
  engine::setPlatformName("mac");
  engine::FileUtils::instance().writeStringToFile("from the last launch\n", logPath());
  ASSERT_TRUE(core::installDebugLog());
  // Installing already removes the old file and leaves no empty one; the first print creates it.
  EXPECT_FALSE(std::filesystem::exists(logPath()));

  core::print(1, true, "a");
  EXPECT_EQ(logText(), "1 true a\n");
  // Read back straight after each call, so a line must reach the file before the call returns.
  engine::logError("an error line");
  EXPECT_EQ(logText(), "1 true a\nan error line\n");
}

TEST_F(DebugLogTest, OtherPlatformsKeepTheConsole) {
  for (const char* platform : {"linux", "windows", "android", "ios"}) {
    engine::setPlatformName(platform);
    EXPECT_FALSE(core::installDebugLog()) << platform;
  }
  core::print("x");
  EXPECT_FALSE(std::filesystem::exists(logPath()));
}

TEST(PrintedLine, ValuesInTheirTextFormJoinedBySingleBlanks) {
  struct Case {
    std::string line, want;
  };
  const std::string text = "文字";
  // Whole doubles drop their fraction and -0.0 its sign; the line break is not part of the result.
  const Case cases[] = {
      {core::printedLine(1, true, "a"), "1 true a"},
      {core::printedLine(false), "false"},
      {core::printedLine(2.5, -0.0, 3.0, 1e20), "2.5 0 3 1e+20"},
      {core::printedLine(std::int64_t{-7}, 0.1), "-7 0.1"},
      {core::printedLine(text, 'c', std::string_view("v")), "文字 c v"},
      {core::printedLine(), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.line, c.want);
}

}  // namespace
