// Strategy damage by terrain, weather, talents and statuses, the heal and MP
// records by hurt type, and the strategy hit percent.
//
// Worked base: caster level 20 with mentality equal to the target's on neutral
// terrain gives z = 2 x 20 + 50 = 90; x 0.35 = 31.5, so E = 31 while the
// caster's MP is neither full nor empty.
#include <cmath>
#include <functional>
#include <vector>

#include "formula_fake_unit.h"

namespace {

using battle::FormulaState;
using formula_test::FakeUnit;
namespace GU = battle::GeneralUtils;

// Builds a row with just the fields these tests rely on. The factor defaults to 1 so that the
// other multipliers show up alone in the result. Passing std::nullopt leaves it out; the heal and
// MP tests do so and choose their formula through r.run instead.
rules::MagicInfoRow row(const char* hurtType, const char* element = "fire", std::optional<double> damgeFactor = 1) {
  rules::MagicInfoRow r;
  r.name = "测试策略";
  r.hurtType = hurtType;
  r.type = element;
  r.damgeFactor = damgeFactor;
  return r;
}

class MagicFormula : public formula_test::FormulaTest {
 protected:
  void SetUp() override {
    // The override replaces the base version, so without this call rnd and world would stay null
    // and the tests would dereference them.
    FormulaTest::SetUp();
    // Both sides get the same mentality, so on neutral terrain the two terms cancel: 100 - 100 + 2
    // x 20 + 50 = 90. A case that changes one side then shows just that change.
    for (FakeUnit* u : {&mg, &tg}) {
      u->level = 20;
      u->props["mentality"] = 100;
    }
  }
  FakeUnit mg, tg;
};

// One table entry: setup alters the default pair, the world or the row, and expected is the
// rounded-down estimate that must follow.
struct MagicCase {
  const char* name;
  std::function<void(FakeUnit& mg, FakeUnit& tg, FormulaState& w, rules::MagicInfoRow& r)> setup;
  int expected;
};

TEST_F(MagicFormula, EstimateOverTerrainWeatherAndTalents) {
  // Most values are the base 31.5 times the factors under test, rounded down at the end. Two item
  // factors of 2 and 0.5 cancel back to 31, and a target army factor of 0.5 gives 15.75, so 15.
  // The cases that expect 31 despite a talent or weather show that a factor stays out when element
  // or terrain does not match. The last case shows that the estimate may be 0: z is raised to 1,
  // but the product has no lower bound of its own.
  const std::vector<MagicCase> cases = {
      {"MP neither full nor empty", [](FakeUnit&, FakeUnit&, FormulaState&, rules::MagicInfoRow&) {}, 31},
      {"full MP", [](FakeUnit& m, FakeUnit&, FormulaState&, rules::MagicInfoRow&) { m.mp = m.maxMp; }, 34},
      {"empty MP", [](FakeUnit& m, FakeUnit&, FormulaState&, rules::MagicInfoRow&) { m.mp = 0; }, 18},
      // 90 x 1.3 x 0.8 x 0.35 = 32.76
      {"fire in rain, fire talent", [](FakeUnit& m, FakeUnit&, FormulaState& w, rules::MagicInfoRow&) { m.tianfu = {"火系加强A"}; w.weather = "雨"; }, 32},
      // 90 x 1.3 x 1.2 x 0.35 = 49.14
      {"fire in wind, fire talent", [](FakeUnit& m, FakeUnit&, FormulaState& w, rules::MagicInfoRow&) { m.tianfu = {"火系加强A"}; w.weather = "风"; }, 49},
      {"fire on a clear day, fire talent", [](FakeUnit& m, FakeUnit&, FormulaState& w, rules::MagicInfoRow&) { m.tianfu = {"火系加强A"}; w.weather = "晴"; }, 40},
      {"water in rain", [](FakeUnit&, FakeUnit&, FormulaState& w, rules::MagicInfoRow& r) { r.type = "water"; w.weather = "雨"; }, 37},
      {"wind in wind", [](FakeUnit&, FakeUnit&, FormulaState& w, rules::MagicInfoRow& r) { r.type = "wind"; w.weather = "风"; }, 40},
      {"mountain in rain", [](FakeUnit&, FakeUnit&, FormulaState& w, rules::MagicInfoRow& r) { r.type = "mountain"; w.weather = "雨"; }, 31},
      {"water talent on a fire strategy", [](FakeUnit& m, FakeUnit&, FormulaState&, rules::MagicInfoRow&) { m.tianfu = {"水系加强A"}; }, 31},
      // 100 x 1.2 - 100 x 0.8 + 90 = 130, x 0.35 = 45.5
      {"terrain bonuses", [](FakeUnit& m, FakeUnit& t, FormulaState&, rules::MagicInfoRow&) { m.tileAddition = 120; t.tileAddition = 80; }, 45},
      // 90 x 1.35 x 0.35 = 42.525
      {"plain talent on the plain", [](FakeUnit& m, FakeUnit&, FormulaState&, rules::MagicInfoRow&) { m.tileName = "平原"; m.tianfu = {"地形法术2"}; }, 42},
      {"plain talent in the city", [](FakeUnit& m, FakeUnit&, FormulaState&, rules::MagicInfoRow&) { m.tileName = "城内"; m.tianfu = {"地形法术2"}; }, 31},
      {"row without damage factor", [](FakeUnit&, FakeUnit&, FormulaState&, rules::MagicInfoRow& r) { r.damgeFactor.reset(); }, 0},
      // floor(90 x 1.5) = 135, x 0.35 = 47.25
      {"army override of the factor", [](FakeUnit& m, FakeUnit&, FormulaState&, rules::MagicInfoRow&) { m.magicDamageFactor = 1.5; }, 47},
      {"target army magic factor", [](FakeUnit&, FakeUnit& t, FormulaState&, rules::MagicInfoRow&) { t.armyMagicFactor = 0.5; }, 15},
      {"item factors of both sides", [](FakeUnit& m, FakeUnit& t, FormulaState&, rules::MagicInfoRow&) { m.itemMagicAttack = 2; t.itemMagicDefense = 0.5; }, 31},
      {"sealed caster", [](FakeUnit& m, FakeUnit&, FormulaState&, rules::MagicInfoRow&) { m.status = {"禁咒"}; }, 15},
      {"immortal caster", [](FakeUnit& m, FakeUnit&, FormulaState&, rules::MagicInfoRow&) { m.profession = "仙人"; }, 37},
      {"target halves strategy damage", [](FakeUnit&, FakeUnit& t, FormulaState&, rules::MagicInfoRow&) { t.tianfu = {"法术减伤A"}; }, 18},
      {"protagonist against cavalry", [](FakeUnit& m, FakeUnit& t, FormulaState& w, rules::MagicInfoRow&) { m.gid = "主角"; t.armyType = "骑兵"; w.skill["挑斩"] = 2; }, 40},
      // (0 x 1 - 999 x 1 + 2 + 50) is negative: z = 1, x 0.35 = 0.35
      {"hopeless caster", [](FakeUnit& m, FakeUnit& t, FormulaState&, rules::MagicInfoRow&) { m.level = 1; m.props["mentality"] = 0; t.props["mentality"] = 999; }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Works on copies, so what one setup changes does not reach the next case or the fixture's
    // pair.
    FakeUnit m = mg, t = tg;
    // Must come before setup, which may write weather, skills or other state into the world.
    world->resetBattle();
    rules::MagicInfoRow r = row("subHp");
    c.setup(m, t, *world, r);
    rnd->pushInts({2, 2, 2});  // the three rolls every estimate makes, all "no"
    EXPECT_EQ(GU::_calcEstimatedMagicDamge(m, t, r), c.expected);
    // Together with the strict source this fixes the count at exactly three draws. A leftover draw
    // would otherwise be consumed by the next case and shift its rolls.
    EXPECT_EQ(rnd->pending(), 0u);
  }
}

// The three rolls have fixed places: the first belongs to talent grade A, the second to grade B
// and the third to the ring. A 1 lets the chance factor apply and a 2 does not. The rolls are made
// even when the caster owns none of these, so scripts must supply all three, in this order.
TEST_F(MagicFormula, ChanceFactorsOnTheirRolls) {
  const auto r = row("subHp");
  mg.tianfu = {"法术加强A"};
  rnd->pushInts({1, 2, 2});
  EXPECT_EQ(GU::_calcEstimatedMagicDamge(mg, tg, r), 44);  // 90 x 1.4 x 0.35 = 44.1
  rnd->pushInts({2, 1, 2});
  EXPECT_EQ(GU::_calcEstimatedMagicDamge(mg, tg, r), 31);  // the second roll belongs to grade B
  // Removes the talent so that the ring is the one possible source of the increase in the last
  // step.
  mg.tianfu.clear();
  mg.shipin = "琥珀指环";
  rnd->pushInts({2, 2, 1});
  EXPECT_EQ(GU::_calcEstimatedMagicDamge(mg, tg, r), 40);  // 31.5 x 1.3 = 40.95
}

// The record is built on the estimate, so it uses the same three rolls. With a target at 100 of
// 100 HP, the limits cut nothing and the percentages equal the damage. The critical value stays 0
// for a strategy.
TEST_F(MagicFormula, DamageRecord) {
  auto r = row("subHp");
  rnd->pushInts({2, 2, 2});
  auto info = GU::calcMagicDamge(mg, tg, r);
  EXPECT_EQ(info.type, "hp");
  EXPECT_EQ(info.estimatedDamge, 31);
  EXPECT_EQ(info.estimatedDamgeLimit, 31);
  EXPECT_EQ(info.normalDamge, 31);
  EXPECT_EQ(info.normalDamgeLimit, 31);
  EXPECT_EQ(info.estimatedDamgePercent, 31);
  EXPECT_EQ(info.normalDamgePercentLimit, 31);
  EXPECT_EQ(info.critDamge, 0);

  // Without a damage factor the estimate is 0, but a hit still takes 1 HP.
  r.damgeFactor.reset();
  // The rolls are made even though the missing factor forces the estimate to 0.
  rnd->pushInts({2, 2, 2});
  info = GU::calcMagicDamge(mg, tg, r);
  EXPECT_EQ(info.estimatedDamge, 0);
  EXPECT_EQ(info.normalDamge, 1);
}

// Multipliers applied after the estimate work on the already rounded 31, not on 31.5, and their
// product is kept as a fraction: 31 x 0.5 stays 15.5. The percentage is still rounded down, which
// gives 15 for that case.
TEST_F(MagicFormula, DamageAfterTheEstimateStaysUnrounded) {
  const auto r = row("subHp");
  struct Case {
    const char* name;
    std::function<void(FakeUnit&, FakeUnit&, FormulaState&)> setup;
    double normal;
  };
  // A missing chongJi entry and an entry of 0 mean different things. Without an entry the 静思 skill
  // does nothing and the result is 31; with 0 it gives 31 x 1.4 = 43.4. After a move of 2 that
  // skill drops out and 奇袭 takes over: 31 x 1.36 = 42.16.
  const std::vector<Case> cases = {
      {"dragon scale", [](FakeUnit&, FakeUnit& t, FormulaState&) { t.fangju = "龙鳞铠"; }, 15.5},
      {"protagonist never moved", [](FakeUnit& m, FakeUnit&, FormulaState& w) { m.gid = "主角"; w.skill["静思"] = 5; }, 31},
      {"protagonist casting without moving", [](FakeUnit& m, FakeUnit&, FormulaState& w) { m.gid = "主角"; w.skill["静思"] = 5; w.chongJi["主角"] = 0; }, 31 * (1 + 0.08 * 5)},
      {"protagonist after a move of two", [](FakeUnit& m, FakeUnit&, FormulaState& w) { m.gid = "主角"; w.skill["静思"] = 5; w.skill["奇袭"] = 3; w.chongJi["主角"] = 2; }, 31 * (1 + 0.06 * 2 * 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeUnit m = mg, t = tg;
    world->resetBattle();
    c.setup(m, t, *world);
    rnd->pushInts({2, 2, 2});
    auto info = GU::calcMagicDamge(m, t, r);
    EXPECT_DOUBLE_EQ(info.normalDamge, c.normal);
    // The limit matches the normal value because the target's 100 HP exceed every result in the
    // table.
    EXPECT_DOUBLE_EQ(info.normalDamgeLimit, c.normal);
    EXPECT_EQ(info.normalDamgePercent, std::floor(c.normal / 100 * 100));
  }
}

// Healing is recorded as negative damage, while the percentages stay positive. The limit fields
// are cut to what the target lacks: with 45 HP missing, the estimate of 40 fits, but the normal
// value of 50 becomes 45. The heal draws nothing from the random source.
TEST_F(MagicFormula, HealRecord) {
  // healB: floor(caster mentality / 10 + 40) = 40 for a caster without mentality.
  auto r = row("addHp", "good", std::nullopt);
  // The qualifier is needed because inside this test the plain name MagicFormula means the fixture
  // class.
  r.run = rules::MagicRun{rules::MagicFormula::HealB};
  mg.props["mentality"] = 0;
  tg.hp = 55;  // 45 missing
  auto info = GU::calcMagicDamge(mg, tg, r);
  EXPECT_EQ(info.type, "hp");
  EXPECT_EQ(info.estimatedDamge, -40);
  EXPECT_EQ(info.estimatedDamgeLimit, -40);
  EXPECT_EQ(info.normalDamge, -50);
  EXPECT_EQ(info.normalDamgeLimit, -45);
  EXPECT_EQ(info.estimatedDamgePercent, 40);
  EXPECT_EQ(info.estimatedDamgePercentLimit, 40);
  EXPECT_EQ(info.normalDamgePercent, 50);
  EXPECT_EQ(info.normalDamgePercentLimit, 45);
  EXPECT_TRUE(rnd->draws().empty());

  // The same for the heal that also cures; nothing to heal gives limits of 0.
  r.hurtType = "addHpRemoveStatus";
  tg.hp = tg.maxHp;
  info = GU::calcMagicDamge(mg, tg, r);
  EXPECT_EQ(info.estimatedDamgeLimit, 0);
  // Negating a limit of 0 could leave -0.0, which compares equal to 0 and would pass an ordinary
  // equality check, so the sign bit is tested itself.
  EXPECT_FALSE(std::signbit(info.normalDamgeLimit));
  EXPECT_EQ(info.normalDamge, -50);
}

// MP given to the target is negative and MP taken is positive, as with HP. The normal value has a
// minimum size of 1 in both directions, but the limit fields follow what the target can really
// gain or lose, so they may be 0 while the normal value is not.
TEST_F(MagicFormula, MpRecords) {
  // addMp on a full target: nothing to give, yet the normal value is at least 1.
  auto r = row("addMp", "good", std::nullopt);
  r.run = rules::MagicRun{rules::MagicFormula::MpTopUp, 30};
  tg.mp = tg.maxMp = 40;
  auto info = GU::calcMagicDamge(mg, tg, r);
  EXPECT_EQ(info.type, "mp");
  EXPECT_EQ(info.estimatedDamge, 0);
  EXPECT_EQ(info.estimatedDamgeLimit, 0);
  EXPECT_EQ(info.normalDamge, -1);
  EXPECT_EQ(info.normalDamgeLimit, 0);
  EXPECT_EQ(info.normalDamgePercent, 2);  // floor(1 / 40 x 100)

  // subMp: floor((20 + 0 / 3 + 1) / 2 + 12) = 22 of the target's 30 MP.
  r = row("subMp", "water", std::nullopt);
  r.run = rules::MagicRun{rules::MagicFormula::MpDrain};
  // The pool stays at 40 from the step above. The percentage is taken from that maximum and not
  // from the 30 MP left: 22 / 40 x 100 = 55.
  tg.mp = 30;
  info = GU::calcMagicDamge(mg, tg, r);
  EXPECT_EQ(info.type, "mp");
  EXPECT_EQ(info.estimatedDamge, 22);
  EXPECT_EQ(info.normalDamgeLimit, 22);
  EXPECT_EQ(info.estimatedDamgePercent, 55);

  // A target without an MP pool: nothing to drain, a 0 percent for it.
  tg.mp = tg.maxMp = 0;
  info = GU::calcMagicDamge(mg, tg, r);
  EXPECT_EQ(info.estimatedDamgeLimit, 0);
  EXPECT_EQ(info.normalDamge, 1);
  EXPECT_EQ(info.normalDamgeLimit, 0);
  EXPECT_EQ(info.estimatedDamgePercentLimit, 0);
  // Covers all three records above: neither MP formula rolls.
  EXPECT_TRUE(rnd->draws().empty());
}

// These hurt types carry no HP or MP amount, so the record must be empty and not one filled with
// zeros, and no roll may be used up.
TEST_F(MagicFormula, KindsWithoutNumbersGiveTheEmptyRecord) {
  for (const char* kind : {"status", "refreshAction", "removeStatus", "randomMagic"}) {
    SCOPED_TRACE(kind);
    EXPECT_TRUE(GU::calcMagicDamge(mg, tg, row(kind)).empty());
  }
  // A row left as constructed, with no hurt type assigned, gets the same answer as the kinds
  // above.
  rules::MagicInfoRow none;
  EXPECT_TRUE(GU::calcMagicDamge(mg, tg, none).empty());
  EXPECT_TRUE(rnd->draws().empty());
}

// The percentage is 50 times the ratio of the caster's mentality plus morale to the target's,
// normally stopped at 90. Focus and the forced-hit cases reach 100.
TEST_F(MagicFormula, HitPercent) {
  struct Case {
    const char* name;
    std::function<void(FakeUnit&, FakeUnit&, FormulaState&, rules::MagicInfoRow&)> setup;
    int expected;
  };
  // Mentality 250 gives (250 + 50) / 150 = 2, which would be 100 but stops at 90; a target sum of
  // 0 also gives 90 instead of a division by zero. The key-general factor needs both a key target
  // and a usable number in the row, so NaN is ignored. A must-hit status wins even over an evasion
  // of 5. The evasion case repeats the expression because 0.5 - 0.8 lies a hair below -0.3 in
  // doubles, so the floor is -31, not -30.
  const std::vector<Case> cases = {
      {"equal", [](FakeUnit&, FakeUnit&, FormulaState&, rules::MagicInfoRow&) {}, 50},
      // (190 + 50) / (100 + 50) = 1.6
      {"ratio 1.6", [](FakeUnit& m, FakeUnit&, FormulaState&, rules::MagicInfoRow&) { m.props["mentality"] = 190; }, 80},
      {"ratio 2 stops at 90", [](FakeUnit& m, FakeUnit&, FormulaState&, rules::MagicInfoRow&) { m.props["mentality"] = 250; }, 90},
      {"target without mentality or morale", [](FakeUnit&, FakeUnit& t, FormulaState&, rules::MagicInfoRow&) { t.props["mentality"] = 0; t.props["morale"] = 0; }, 90},
      {"focus above 90", [](FakeUnit& m, FakeUnit&, FormulaState& w, rules::MagicInfoRow&) { m.props["mentality"] = 250; m.gid = "主角"; w.skill["专注"] = 1; }, 100},
      {"row factor", [](FakeUnit&, FakeUnit&, FormulaState&, rules::MagicInfoRow& r) { r.hitrateFactor = 0.5; }, 25},
      {"confused target", [](FakeUnit&, FakeUnit& t, FormulaState&, rules::MagicInfoRow&) { t.status = {"混乱"}; }, 90},
      {"confused target, row ignores it", [](FakeUnit&, FakeUnit& t, FormulaState&, rules::MagicInfoRow& r) { t.status = {"混乱"}; r.ignoreHunLuan = true; }, 50},
      {"key general", [](FakeUnit&, FakeUnit& t, FormulaState&, rules::MagicInfoRow& r) { t.key = true; r.keyGeneralHit = 0.5; }, 25},
      {"key general, row without the factor", [](FakeUnit&, FakeUnit& t, FormulaState&, rules::MagicInfoRow&) { t.key = true; }, 50},
      {"key factor on an ordinary unit", [](FakeUnit&, FakeUnit&, FormulaState&, rules::MagicInfoRow& r) { r.keyGeneralHit = 0.5; }, 50},
      {"key factor not a number", [](FakeUnit&, FakeUnit& t, FormulaState&, rules::MagicInfoRow& r) { t.key = true; r.keyGeneralHit = std::nan(""); }, 50},
      {"forced hit for a weak caster", [](FakeUnit& m, FakeUnit&, FormulaState&, rules::MagicInfoRow& r) { m.props["mentality"] = 0; r.forceHit = true; }, 100},
      {"must-hit talent B", [](FakeUnit& m, FakeUnit&, FormulaState&, rules::MagicInfoRow&) { m.tianfu = {"法术必中B"}; }, 100},
      {"must-hit status", [](FakeUnit& m, FakeUnit& t, FormulaState&, rules::MagicInfoRow&) { m.status = {"擒龙功"}; t.itemMagicHitDefense = 5; }, 100},
      // no lower bound: 0.5 - 0.8 below 0
      {"evasion item", [](FakeUnit&, FakeUnit& t, FormulaState&, rules::MagicInfoRow&) { t.itemMagicHitDefense = 0.8; }, static_cast<int>(std::floor((0.5 - 0.8) * 100))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeUnit m = mg, t = tg;
    world->resetBattle();
    rules::MagicInfoRow r = row("subHp");
    c.setup(m, t, *world, r);
    EXPECT_EQ(GU::calcMagicHitrate(m, t, r), c.expected);
  }
  // The function computes a chance and does not roll it, so no case queues a draw.
  EXPECT_TRUE(rnd->draws().empty());
}

}  // namespace
