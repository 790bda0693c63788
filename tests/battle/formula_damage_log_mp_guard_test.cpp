// The damage log follows the game's configuration switch, and the MP guard
// is only asked (and only rolls) for a target that has MP to guard with.
#include <string>
#include <vector>

#include "core/Config.h"
#include "engine/Log.h"
#include "formula_fake_unit.h"

namespace {

using formula_test::FakeUnit;
namespace GU = battle::GeneralUtils;
using Bounds = std::vector<std::pair<int, int>>;

class DamageLogAndMpGuard : public formula_test::FormulaTest {
 protected:
  FakeUnit at, tg;
};

TEST_F(DamageLogAndMpGuard, ConfigurationSwitchLogsStrategyRecords) {
  std::vector<std::string> lines;
  auto old = engine::setLogSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
  rules::MagicInfoRow heal;
  heal.hurtType = "addHp";
  heal.type = "good";
  heal.run = rules::MagicRun{rules::MagicFormula::HealB};
  at.props["mentality"] = 0;  // heals 40
  tg.hp = 50;

  GU::calcMagicDamge(at, tg, heal);
  EXPECT_TRUE(lines.empty()) << "the shipped configuration logs nothing";
  core::config().DEBUG_SHOW_DAMGEINFO = true;
  GU::calcMagicDamge(at, tg, heal);
  engine::setLogSink(old);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("calcMagicDamge"), std::string::npos);
  EXPECT_NE(lines[0].find("normalDamge=-50"), std::string::npos);
}

TEST_F(DamageLogAndMpGuard, MpGuardRollsOnlyForATargetWithMp) {
  // A talent guard that rolls 1..10 and passes at 5 or less.
  tg.mpGuard = [] { return core::randomInt(10) <= 5; };

  tg.mp = 0;
  rnd->pushInt(1);  // the critical roll; nothing else may be drawn
  auto info = GU::calcAttackDamge(&at, &tg);
  EXPECT_EQ(info->type, "hp");
  EXPECT_EQ(drawBounds(), (Bounds{{1, 10}}));
  EXPECT_EQ(rnd->pending(), 0u);

  rnd->clearDraws();
  tg.mp = 10;
  rnd->pushInts({1, 5});  // critical roll, then the guard passes
  info = GU::calcAttackDamge(&at, &tg);
  EXPECT_EQ(info->type, "mp");
  EXPECT_EQ(drawBounds(), (Bounds{{1, 10}, {1, 10}}));
}

}  // namespace
