// Battle EXP with the first target leading, the equipment EXP rules and the
// property caps.
#include <vector>

#include "formula_fake_unit.h"

namespace {

using battle::TargetResult;
using formula_test::FakeUnit;
namespace GU = battle::GeneralUtils;

class BattleExp : public formula_test::FormulaTest {
 protected:
  // Returned by value, so a test must keep the unit in a local before a TargetResult can point to
  // it.
  FakeUnit unit(int level, bool dead = false, bool key = false) {
    FakeUnit u;
    u.level = level;
    u.die = dead;
    u.key = key;
    return u;
  }
};

// The expected numbers follow from twice the best target's value plus 4 for each level the first
// target leads by, at least 1, and three times that in a story battle. Two level 10 units give 2 x
// 8 + 0 = 16, or 48 in a story. Targets of levels 5 and 15 give 2 x 18 - 20 = 16, where adding up
// their values 3 and 18 would give 22.
TEST_F(BattleExp, Exp) {
  const FakeUnit l5 = unit(5), l10 = unit(10), l12killedKey = unit(12, true, true), l15 = unit(15);
  const FakeUnit l10killed = unit(10, true);
  struct Case {
    const char* name;
    int attackerLevel;
    std::vector<const FakeUnit*> targets;
    double expRate;
    bool story;
    int expected;
  };
  const std::vector<Case> cases = {
      {"equal levels", 10, {&l10}, 1, false, 16},
      {"equal levels in a story battle", 10, {&l10}, 1, true, 48},
      // (8 + 2 x 2) x 4 x 2 = 96; lead 2: 192 + 8
      {"killing a stronger key general", 10, {&l12killedKey}, 1, false, 200},
      // 8 x 4 = 32
      {"killing an equal", 10, {&l10killed}, 1, false, 64},
      // value max(8 - 15, 1) = 1; 2 - 60 is below 1
      {"bullying a weak target", 20, {&l5}, 1, false, 1},
      // values 3 and 18: base 18; the first target leads with 5 - 10
      {"first target leads", 10, {&l5, &l15}, 1, false, 16},
      // same targets the other way round: lead 15 - 10
      {"strong target first", 10, {&l15, &l5}, 1, false, 56},
      // value 10 (level 9 against 10) x 1.25 = 12.5: base 12; lead 1
      {"EXP items", 9, {&l10}, 1.25, false, 28},
      {"nobody struck", 10, {}, 1, false, 1},
      {"nobody struck in a story battle", 10, {}, 1, true, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeUnit attacker = unit(c.attackerLevel);
    attacker.addExpRate = c.expRate;
    // Set for each case, since the world is shared by the whole loop and a story case would
    // otherwise triple the next one.
    world->story = c.story;
    std::vector<TargetResult> entries;
    for (const FakeUnit* t : c.targets) entries.push_back({t, true});
    EXPECT_EQ(GU::calcExp(attacker, entries), c.expected);
  }
  // Checked once after the loop, so it covers the kills and the empty target list too.
  EXPECT_TRUE(rnd->draws().empty());
}

TEST_F(BattleExp, EquipmentExp) {
  FakeUnit fighter = unit(10), strategist = unit(10);
  strategist.armyCategory = "wen";
  const FakeUnit l8 = unit(8), l12 = unit(12);
  // Only a struck target counts for its level: the missed level 12 unit leaves the result at 2,
  // while striking it gives 3.
  const std::vector<TargetResult> hitWeakAndMissedStrong = {{&l8, true}, {&l12, false}};
  const std::vector<TargetResult> hitStrong = {{&l8, false}, {&l12, true}};

  EXPECT_EQ(GU::calcWuqiExp(fighter, hitWeakAndMissedStrong, false), 2);
  EXPECT_EQ(GU::calcWuqiExp(fighter, hitStrong, false), 3);
  EXPECT_EQ(GU::calcWuqiExp(fighter, std::vector<TargetResult>{{&l8, false}}, false), 1);
  // No targets at all gives no value, which differs from the 0 of the next two checks.
  EXPECT_EQ(GU::calcWuqiExp(fighter, {}, false), std::nullopt);
  // The last argument has to fit the army category: true yields 0 for the fighter and 3 for the
  // "wen" unit, false the reverse.
  EXPECT_EQ(GU::calcWuqiExp(fighter, hitStrong, true), 0);
  EXPECT_EQ(GU::calcWuqiExp(strategist, hitStrong, false), 0);
  EXPECT_EQ(GU::calcWuqiExp(strategist, hitStrong, true), 3);

  EXPECT_EQ(GU::calcFangjuExp(l12, fighter, false, true), 3);
  // Against the same level 10 unit, level 8 earns 4 and level 12 only 3.
  EXPECT_EQ(GU::calcFangjuExp(l8, fighter, false, true), 4);
  EXPECT_EQ(GU::calcFangjuExp(l8, fighter, false, false), 1);
  EXPECT_EQ(GU::calcFangjuExp(l8, fighter, true, false), 0);
}

// "EXP" and "Level" show that case is ignored; a key with no cap gives nullopt, not 0.
TEST(PropMaxLimit, CapsByLowerCasedKey) {
  const std::vector<std::pair<const char*, std::optional<int>>> cases = {
      {"attack", 999}, {"defense", 999}, {"explode", 999}, {"mentality", 999}, {"morale", 999},
      {"exp", 100},    {"EXP", 100},     {"Level", 50},    {"hp", std::nullopt}, {"", std::nullopt},
      {"攻击", std::nullopt},
  };
  for (const auto& [key, cap] : cases) {
    SCOPED_TRACE(key);
    EXPECT_EQ(GU::getPropMaxLimit(key), cap);
  }
}

}  // namespace
