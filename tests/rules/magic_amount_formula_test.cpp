// The amount formulas of the heal and MP strategies, worked by hand.
#include <gtest/gtest.h>

#include "rules/MagicInfo.h"

namespace {

using rules::MagicFormula;
using rules::MagicRun;
using rules::MagicUnitStats;

// Members are filled by position, so the order must match MagicUnitStats. The defaults give full
// HP and full MP, which lets a heal or drain case name just level and mentality.
MagicUnitStats caster(int level, int mentality, int hp = 100, int maxHp = 100, int mp = 50, int maxMp = 50) {
  return {level, mentality, hp, maxHp, mp, maxMp};
}
// Fixes level 1 and full HP, leaving the fields that the MP cases vary. It builds drain targets as
// well as both units of a top-up.
MagicUnitStats withMp(int mentality, int mp, int maxMp) { return {1, mentality, 100, 100, mp, maxMp}; }

struct Case {
  const char* what;
  MagicRun run;
  MagicUnitStats caster;
  MagicUnitStats target;
  int expected;
};

class MagicFormulaCases : public ::testing::TestWithParam<Case> {};

// Runs once for each Case in the list below; the what text is appended on failure because the
// amounts alone would not tell which row broke.
TEST_P(MagicFormulaCases, GivesTheWorkedAmount) {
  const Case& c = GetParam();
  EXPECT_EQ(rules::runMagicFormula(c.run, c.caster, c.target), c.expected) << c.what;
}

// The second member is the cap that MpTopUp reads, 24 or 48 here. The other formulas are given 0.
const MagicRun healA{MagicFormula::HealA, 0};
const MagicRun healB{MagicFormula::HealB, 0};
const MagicRun topUp24{MagicFormula::MpTopUp, 24};
const MagicRun topUp48{MagicFormula::MpTopUp, 48};
const MagicRun drain{MagicFormula::MpDrain, 0};
const MagicRun meditation{MagicFormula::Meditation, 0};

// The inputs sit where rounding shows. Heal A with M 45 is 22.5 + 70 = 92.5, so 92. Drain at level
// 11 with Mc 2 below is (11 - 0.67 + 1) / 2 + 12 = 17.67, so 17, where integer division would drop
// the -2 / 3 and give 18. Mc 90 below gives (1 - 30 + 1) / 2 + 12 = -2, raised to 0. The
// meditation amounts equal the smaller of N and (H - 1) / 2 rounded down: H 50 gives 24, H 51
// gives 25.
INSTANTIATE_TEST_SUITE_P(
    All, MagicFormulaCases,
    ::testing::Values(
        // heal A: floor(M / 2 + 70), the caster's mentality
        Case{"heal A, M 45", healA, caster(1, 45), caster(1, 0), 92},
        Case{"heal A, M 0", healA, caster(1, 0), caster(1, 99), 70},
        Case{"heal A, M 99", healA, caster(1, 99), caster(1, 0), 119},
        // heal B: floor(M / 10 + 40)
        Case{"heal B, M 45", healB, caster(1, 45), caster(1, 0), 44},
        Case{"heal B, M 9", healB, caster(1, 9), caster(1, 0), 40},
        Case{"heal B, M 10", healB, caster(1, 10), caster(1, 0), 41},
        Case{"heal B, M 105", healB, caster(1, 105), caster(1, 0), 50},
        // MP top-up: the target's missing MP up to the cap; the caster is not read
        Case{"top-up 24, missing 10", topUp24, withMp(0, 0, 0), withMp(0, 40, 50), 10},
        Case{"top-up 24, missing 24", topUp24, withMp(0, 0, 0), withMp(0, 26, 50), 24},
        Case{"top-up 24, missing 30", topUp24, withMp(0, 0, 0), withMp(0, 20, 50), 24},
        Case{"top-up 24, full", topUp24, withMp(0, 0, 0), withMp(0, 50, 50), 0},
        Case{"top-up 48, missing 30", topUp48, withMp(0, 0, 0), withMp(0, 20, 50), 30},
        Case{"top-up 48, missing 60", topUp48, withMp(0, 0, 0), withMp(0, 0, 60), 48},
        // MP drain: floor((L + (Mc - Mt) / 3 + 1) / 2 + 12), real division
        Case{"drain, level 10, equal M", drain, caster(10, 50), withMp(50, 100, 100), 17},
        Case{"drain, level 10, Mc 30 above", drain, caster(10, 80), withMp(50, 100, 100), 22},
        Case{"drain, level 11, Mc 2 below", drain, caster(11, 48), withMp(50, 100, 100), 17},
        Case{"drain, level 5, Mc 1 below", drain, caster(5, 50), withMp(51, 100, 100), 14},
        // far below the target: the formula goes under 0, and nothing is drained
        Case{"drain, Mc 90 below", drain, caster(1, 10), withMp(100, 100, 100), 0},
        // never more than the target holds
        Case{"drain, target has 5 MP", drain, caster(10, 50), withMp(50, 5, 100), 5},
        Case{"drain, target has no MP", drain, caster(10, 50), withMp(50, 0, 100), 0},
        // meditation: N missing MP, H current HP of the caster
        Case{"meditation, full MP", meditation, caster(1, 0, 80, 100, 50, 50), caster(1, 0), 0},
        Case{"meditation, N 30, H 40", meditation, caster(1, 0, 40, 100, 20, 50), caster(1, 0), 19},
        Case{"meditation, N 30, H 1", meditation, caster(1, 0, 1, 100, 20, 50), caster(1, 0), 0},
        Case{"meditation, N 30, H 2", meditation, caster(1, 0, 2, 100, 20, 50), caster(1, 0), 0},
        Case{"meditation, N 30, H 51", meditation, caster(1, 0, 51, 100, 20, 50), caster(1, 0), 25},
        Case{"meditation, N 30, H 50", meditation, caster(1, 0, 50, 100, 20, 50), caster(1, 0), 24},
        Case{"meditation, N 25, H 100", meditation, caster(1, 0, 100, 100, 25, 50), caster(1, 0), 25},
        Case{"meditation, N 20, H 41", meditation, caster(1, 0, 41, 100, 30, 50), caster(1, 0), 20},
        Case{"meditation, N 20, H 40", meditation, caster(1, 0, 40, 100, 30, 50), caster(1, 0), 19}));

TEST(MagicFormula, MeditationNeverCostsTheWholeHp) {
  // The HP price is twice the MP restored: it always leaves the caster alive.
  for (int hp = 1; hp <= 120; ++hp)
    for (int missing = 0; missing <= 60; ++missing) {
      // Maximum MP stays at 60 while current MP falls, so the missing amount is exactly the loop
      // value: missing 25 means 35 of 60.
      int mp = rules::runMagicFormula(meditation, caster(1, 0, hp, 200, 60 - missing, 60), caster(1, 0));
      ASSERT_GE(mp, 0);
      ASSERT_LE(mp, missing) << "hp " << hp << " missing " << missing;
      // Strictly less, because a price equal to the current HP would leave 0. With hp 2, restoring
      // 1 MP would cost both points, so the amount has to be 0.
      ASSERT_LT(2 * mp, hp) << "hp " << hp << " missing " << missing;
    }
}

TEST(MagicFormula, RowsDispatchToTheirFormula) {
  rules::MagicInfoRow row;
  row.name = "大补给";
  // A row without a formula answers with an empty optional, which callers can tell apart from a
  // computed amount of 0.
  EXPECT_FALSE(row.runAmount(caster(1, 45), caster(1, 0)).has_value());
  row.run = healA;
  EXPECT_EQ(row.runAmount(caster(1, 45), caster(1, 0)), 92);
}

TEST(MagicFormula, NamesRoundTrip) {
  for (MagicFormula f : {MagicFormula::HealA, MagicFormula::HealB, MagicFormula::MpTopUp, MagicFormula::MpDrain,
                         MagicFormula::Meditation})
    EXPECT_EQ(rules::magicFormulaFromName(rules::magicFormulaName(f)), f);
  // The names are the ones used in the data, not the C++ spelling of the enumerators, and an
  // unknown name yields an empty optional.
  EXPECT_FALSE(rules::magicFormulaFromName("HealA").has_value());
}

}  // namespace
