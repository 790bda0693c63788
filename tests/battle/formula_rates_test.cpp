// Hit, critical and double-attack percents at their bounds and through the
// rules that force, add or take away chance.
#include <cmath>
#include <functional>
#include <vector>

#include "formula_fake_unit.h"

namespace {

using battle::FormulaState;
using formula_test::FakeUnit;
namespace GU = battle::GeneralUtils;

// Each test hands one percent formula and a table of situations to a shared runner. For a row, the
// runner makes two new units and resets the battle state, lets the row change them, and compares
// the returned whole percent with the expected one. A row therefore states just its departure from
// the default fight, in which explode and morale are 50 on both sides. Battle-wide values such as
// skills and counters reach the formula through the shared state, because its arguments are the
// two units alone.
struct RateCase {
  const char* name;
  // Attacker first, then target, the same order in which the formula takes them. Swapping them
  // would still compile, since both have the same type.
  std::function<void(FakeUnit& at, FakeUnit& tg, FormulaState& w)> setup;
  // Whole percent after the fraction is dropped, so 0.975 is expected as 97.
  int expected;
};

// Adds the table runner to the base fixture, which supplies the battle state (world) and the
// recorded random source (rnd).
class Rates : public formula_test::FormulaTest {
 protected:
  void run(const std::vector<RateCase>& cases, int (*formula)(const battle::UnitView&, const battle::UnitView&)) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      // Declared inside the loop so that talents, statuses or gear set by one row can't leak into
      // the next.
      FakeUnit a, t;
      // Must come before setup: a reset afterwards would wipe the skills and counters the row has
      // just set.
      world->resetBattle();
      c.setup(a, t, *world);
      // A failed expectation doesn't end the loop, so later rows still run; the trace above tells
      // which row failed.
      EXPECT_EQ(formula(a, t), c.expected);
    }
    // Checked once after the loop, so a draw made by any row shows up here. These formulas return
    // a chance, and rolling against it has to happen elsewhere.
    EXPECT_TRUE(rnd->draws().empty()) << "the rate formulas draw nothing";
  }
};

TEST_F(Rates, HitPercent) {
  // Rows that combine rules pin their order: a forced hit ignores a parry talent, yet the wall
  // skill still lowers it. Some expectations are computed instead of typed because a product such
  // as (1 - 0.07 * 5) * 100 may land just beside a whole number in floating point, and dropping
  // the fraction would then change the percent.
  run({
          {"equal explode", [](FakeUnit&, FakeUnit&, FormulaState&) {}, 65},
          {"ratio 1.5", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.props["explode"] = 75; }, 97},
          {"ratio 2", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.props["explode"] = 100; }, 100},
          {"slower attacker", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.props["explode"] = 10; }, 65},
          {"target without explode", [](FakeUnit&, FakeUnit& t, FormulaState&) { t.props["explode"] = 0; }, 100},
          {"both without explode", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.props["explode"] = 0; t.props["explode"] = 0; }, 100},
          // 0.65 - 0.25 - 0.2 - 0.15 - 0.1 is below 0.3
          {"every parry talent", [](FakeUnit&, FakeUnit& t, FormulaState&) { t.tianfu = {"加格挡率A", "加格挡率B", "加格挡率C", "加格挡率D"}; }, 30},
          {"item evasion above the chance", [](FakeUnit&, FakeUnit& t, FormulaState&) { t.itemHitDefense = 0.9; }, 30},
          {"item hit and evasion", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.itemHitAttack = 0.2; t.itemHitDefense = 0.05; }, 80},
          {"above 1", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.props["explode"] = 100; a.tianfu = {"加命中率A"}; }, 100},
          {"confused target despite parrying", [](FakeUnit&, FakeUnit& t, FormulaState&) { t.status = {"混乱"}; t.tianfu = {"加格挡率A"}; }, 100},
          {"forced by profession", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.profession = "泰坦"; t.props["explode"] = 500; }, 100},
          // forced to 1, then the protagonist's wall takes 0.07 x 5 away
          {"confused protagonist with wall", [](FakeUnit&, FakeUnit& t, FormulaState& w) { t.status = {"混乱"}; t.gid = "主角"; w.skill["铁壁"] = 5; }, static_cast<int>(std::floor((1 - 0.07 * 5) * 100))},
          {"rage hit after a forced hit", [](FakeUnit& a, FakeUnit& t, FormulaState&) { t.status = {"重度混乱"}; a.tianfu = {"怒气命中A"}; a.status = {"怒气爆发"}; }, 100},
          // 0.65 / 2
          {"archer against mirror armour", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.armyType = "弓兵"; t.fangju = "镜铠"; }, 32},
          {"cavalry against a marksman", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.armyType = "骑兵"; t.profession = "神射手"; }, 40},
          // x = 1.2: 0.65 x 1.2 = 0.78
          {"dry attacker with water talent", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.props["explode"] = 60; a.tianfu = {"NimbrelA"}; a.tileName = "平原"; }, 78},
          {"attacker in the river with water talent", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.props["explode"] = 60; a.tianfu = {"NimbrelA"}; a.tileName = "大河"; }, 100},
          {"target's water talent, attacker in the marsh", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.props["explode"] = 60; t.tianfu = {"NimbrelA"}; a.tileName = "沼泽"; }, 65},
          {"target's water talent, target in the river", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.props["explode"] = 60; t.tianfu = {"NimbrelA"}; t.tileName = "大河"; }, 78},
          // x = 1.2 / (1.5 - 0.5 x 0.2) = 0.857...: below 1
          {"target's rebirth stats when hurt", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.props["explode"] = 60; t.tianfu = {"涅槃五维A"}; t.hp = 20; }, 65},
          {"protagonist strike skill", [](FakeUnit& a, FakeUnit&, FormulaState& w) { a.gid = "主角"; w.skill["一击"] = 2; }, static_cast<int>(std::floor(0.65 * 1.4 * 100))},
      },
      &GU::calcAttackHitrate);
}

// The morale ratio x, taken as at least 1, gives 0.4 * x - 0.2: 20 percent at 1, 60 at 2 and 100
// at 3. Morale 0 on the target gives 100 instead of a division by zero.
TEST_F(Rates, CriticalPercent) {
  // Silver armour acts after the must-critical item, bringing 100 down to 50 and the plain 20 to
  // 0, but the axe still reaches 100 against it. Counts of 3 and 4 mark the two sides of Morvane's
  // limit. A counter that was reset is absent, not zero, and must leave the base 20 instead of
  // counting as early in the battle.
  run({
          {"equal morale", [](FakeUnit&, FakeUnit&, FormulaState&) {}, 20},
          {"ratio 2", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.props["morale"] = 100; }, 60},
          {"ratio 3", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.props["morale"] = 150; }, 100},
          {"below 1", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.props["morale"] = 10; }, 20},
          {"target without morale", [](FakeUnit&, FakeUnit& t, FormulaState&) { t.props["morale"] = 0; }, 100},
          {"silver armour", [](FakeUnit&, FakeUnit& t, FormulaState&) { t.fangju = "白银铠"; }, 0},
          {"must-critical item then silver armour", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.mustCrit = true; t.fangju = "白银铠"; }, 50},
          {"must-critical item and a talent", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.mustCrit = true; a.tianfu = {"加暴击率A"}; }, 100},
          // 50 x 1.2 / 50 = 1.2: 0.4 x 1.2 - 0.2
          {"fierce general", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.profession = "悍将"; }, static_cast<int>(std::floor((0.4 * 1.2 - 0.2) * 100))},
          {"cycle talent after five campaigns", [](FakeUnit& a, FakeUnit&, FormulaState& w) { a.tianfu = {"周目暴击"}; w.count = 5; }, 60},
          {"cycle talent without a count", [](FakeUnit& a, FakeUnit&, FormulaState& w) { a.tianfu = {"周目暴击"}; w.count.reset(); }, 20},
          {"Morvane early in the battle", [](FakeUnit& a, FakeUnit&, FormulaState& w) { a.gid = "Morvane"; w.morvaneCount = 3; }, 100},
          {"Morvane later", [](FakeUnit& a, FakeUnit&, FormulaState& w) { a.gid = "Morvane"; w.morvaneCount = 4; }, 20},
          {"Morvane without a counter", [](FakeUnit& a, FakeUnit&, FormulaState& w) { a.gid = "Morvane"; w.morvaneCount.reset(); }, 20},
          // 0.2 + 0.5 x (1 - 0.2)
          {"rebirth critical when hurt", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.tianfu = {"涅槃暴击A"}; a.hp = 20; }, static_cast<int>(std::floor((0.2 + 0.5 * (1 - 0.2)) * 100))},
          {"axe", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.wuqi = "Obrisk斧"; t.fangju = "白银铠"; }, 100},
      },
      &GU::calcCritrate);
}

// Follows the same curve as the critical percent, but on explode: equal values give 20 and a ratio
// of 2 gives 60. A water talent used in the shallows lifts equal units to 60, as a doubled ratio
// would.
TEST_F(Rates, DoubleAttackPercent) {
  // With the talent on both sides, 100 against 50 explode stays at 60, so the two talents cancel.
  // The last row guards against sharing the hit formula's rebirth factor: at hp 1 of 100 it would
  // be 1.5 - 0.5 * 0.01 = 1.495, and 0.4 * 1.495 - 0.2 would give 39 instead of 20.
  run({
          {"slower attacker", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.props["explode"] = 10; }, 20},
          {"equal explode", [](FakeUnit&, FakeUnit&, FormulaState&) {}, 20},
          {"ratio 2", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.props["explode"] = 100; }, 60},
          {"target without explode", [](FakeUnit&, FakeUnit& t, FormulaState&) { t.props["explode"] = 0; }, 100},
          {"water talent in the shallows", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.tianfu = {"NimbrelA"}; a.tileName = "浅滩"; }, 60},
          {"water talent on dry land", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.tianfu = {"NimbrelA"}; }, 20},
          {"both with water talent in the river", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.props["explode"] = 100; a.tianfu = {"NimbrelA"}; t.tianfu = {"NimbrelA"}; a.tileName = "大河"; }, 60},
          {"golden saint", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.profession = "黄金圣斗士"; a.props["explode"] = 1; }, 100},
          {"capped at 100", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.profession = "雷暴将"; a.tianfu = {"加连击率A"}; }, 100},
          // 0.2 + 0.2 x 2
          {"protagonist thrust skill", [](FakeUnit& a, FakeUnit&, FormulaState& w) { a.gid = "主角"; w.skill["连刺"] = 2; }, static_cast<int>(std::floor((0.2 + 0.2 * 2) * 100))},
          {"no five-stat factor here", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.tianfu = {"涅槃五维A"}; a.hp = 1; }, 20},
      },
      &GU::calcDoublerate);
}

}  // namespace
