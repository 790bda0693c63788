/*
 * Checks core::Random against scripted draws, so that both the result and the number and range of
 * the draws are fixed. The fixture installs a strict ScriptedRandom before each test and removes
 * it afterwards. A test queues its draws first, then makes the call, then reads back what was
 * requested.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/Random.h"
#include "log_capture.h"

namespace {

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source = std::make_shared<core::ScriptedRandom>();
    source->setStrict(true);
    core::setRandomSource(source);
  }
  void TearDown() override { core::setRandomSource(nullptr); }
  std::shared_ptr<core::ScriptedRandom> source;
};

TEST_F(RandomTest, IsTriggerRollsAsWritten) {
  // An empty draw field means that this kind of draw must not happen, and an empty expected is the
  // answer to a negative rate, distinct from false.
  struct Case {
    double rate;
    std::optional<int> wholeDraw;
    std::optional<double> fractionDraw;
    std::optional<bool> expected;
  };
  const Case cases[] = {
      {100, 99, std::nullopt, true},  // 100 always: the draw is at most 99
      {1, 1, std::nullopt, false},    // 1 never: the draw is at least 1
      {50, 49, std::nullopt, true},
      {50, 50, std::nullopt, false},
      {50.5, 50, std::nullopt, true},  // a fractional rate r succeeds on draws below r
      {99, 98, std::nullopt, true},
      {99, 99, std::nullopt, false},
      {101, std::nullopt, std::nullopt, false},  // above 100: no draw
      {0.5, std::nullopt, 0.4, true},
      {0.5, std::nullopt, 0.5, false},
      {0, std::nullopt, 0.0, false},  // 0 takes the fraction branch and never succeeds
      {-5, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    source->clearDraws();
    if (c.wholeDraw) source->pushInt(*c.wholeDraw);
    if (c.fractionDraw) source->pushFraction(*c.fractionDraw);
    EXPECT_EQ(core::Random::isTrigger(c.rate), c.expected) << c.rate;
    const auto& draws = source->draws();
    // The count is asserted first because draws[0] is read below.
    ASSERT_EQ(draws.size(), (c.wholeDraw || c.fractionDraw) ? 1u : 0u) << c.rate;
    if (c.wholeDraw) {
      EXPECT_FALSE(draws[0].isFraction);
      EXPECT_EQ(draws[0].lo, 1);
      EXPECT_EQ(draws[0].hi, 99);
    }
    if (c.fractionDraw) {
      EXPECT_TRUE(draws[0].isFraction);
    }
  }
}

TEST_F(RandomTest, IsTriggerLogLines) {
  coretest::LogCapture log;
  // One draw serves both calls, since a negative rate is refused before drawing.
  source->pushFraction(0.9);
  core::Random::isTrigger(0.25);
  core::Random::isTrigger(-5);
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0].level, engine::LogLevel::Info);
  EXPECT_EQ(log.lines[0].text, "!!!!!!!!!!!!!!!!移除所有小于1的百分比\t0.25");
  EXPECT_EQ(log.lines[1].level, engine::LogLevel::Error);
  EXPECT_EQ(log.lines[1].text, "触发几率不可能为负数");
}

TEST_F(RandomTest, GetNumberDiscardsThreeTimesTheLimit) {
  struct Case {
    int maxLimit;
    std::size_t draws;
  };
  for (const Case c : {Case{3, 10}, Case{1, 4}, Case{100, 301}}) {
    source->clearDraws();
    // Results come after 3 * maxLimit discarded draws, so a limit of 3 takes 9 + 1 = 10. The
    // fillers are 1 and only the last draw is maxLimit, so returning an earlier draw fails the
    // check, except at limit 1, where only the count can tell.
    for (std::size_t i = 1; i < c.draws; ++i) source->pushInt(1);
    source->pushInt(c.maxLimit);  // the last draw is the result
    EXPECT_EQ(core::Random::getNumber(c.maxLimit), c.maxLimit);
    ASSERT_EQ(source->draws().size(), c.draws) << c.maxLimit;
    for (const auto& d : source->draws()) {
      EXPECT_EQ(d.lo, 1);
      EXPECT_EQ(d.hi, c.maxLimit);
    }
    EXPECT_EQ(source->pending(), 0u);
  }
}

}  // namespace
