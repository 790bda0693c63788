// Physical damage: the estimate over army matchups, terrains and multipliers,
// then the normal and critical values, the charge factors and the MP guard.
//
// Expected values are worked from the rule by hand: attacker level 10 with
// attack 100 against defence 80 on neutral terrain gives the base
// 100 - 80 + 6 x 10 + 50 = 130, and 130 x 0.3 = 39.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "formula_fake_unit.h"

namespace {

using battle::FormulaState;
using battle::GeneralUtils::calcAttackDamge;
using battle::GeneralUtils::_calcEstimatedAttackDamge;
using formula_test::FakeUnit;

// One estimate case: setup changes a fresh default pair and the world, and expected is the whole
// number that must come out.
struct EstimateCase {
  const char* name;
  std::function<void(FakeUnit& at, FakeUnit& tg, FormulaState& w)> setup;
  int expected;
};

// The pair keeps the FakeUnit defaults. The table tests build their own units for each case, so at
// and tg serve the single-situation tests.
class PhysicalDamage : public formula_test::FormulaTest {
 protected:
  FakeUnit at, tg;
};

// Each case moves one or two factors away from the neutral 39, and its partner cases show when the
// same factor must not apply. The estimate is deterministic: it is checked to make no draw at all,
// unlike the strategy estimate.
TEST_F(PhysicalDamage, EstimateFollowsEveryFactorInOrder) {
  // 弓骑兵 ends in 骑兵, so the army cases also prove that archers are not taken for cavalry: infantry
  // gets 52 against the first and 39 against the second. Equal directions count as an attack from
  // behind, opposite ones as face to face. Armour break acts as a lower bound on the estimate: 12
  // percent of 500 HP is 60 and replaces 7, while grade C on 100 HP leaves 39 as it is. A NaN item
  // factor is treated as no factor.
  const std::vector<EstimateCase> cases = {
      {"neutral", [](FakeUnit&, FakeUnit&, FormulaState&) {}, 39},
      // floor(130 x 1.35) = 175, x 0.3 = 52.5
      {"cavalry beats infantry", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.armyType = "骑兵"; t.armyType = "步兵"; }, 52},
      {"infantry beats archers", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.armyType = "步兵"; t.armyType = "弓骑兵"; }, 52},
      {"archers beat cavalry", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.armyType = "弓骑兵"; t.armyType = "骑兵"; }, 52},
      {"cavalry against archers", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.armyType = "骑兵"; t.armyType = "弓骑兵"; }, 39},
      {"infantry against cavalry", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.armyType = "步兵"; t.armyType = "骑兵"; }, 39},
      // 100 x 1.2 - 80 x 0.8 + 110 = 166, x 0.3 = 49.8
      {"terrain bonuses", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.tileAddition = 120; t.tileAddition = 80; }, 49},
      {"poor terrain for the attacker", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.tileAddition = 50; }, 24},
      // 130 x 1.25 = 162.5, x 0.3 = 48.75
      {"forest talent in the forest", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.tileName = "树林"; a.tianfu = {"地形加攻3"}; }, 48},
      {"forest talent on the plain", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.tileName = "平原"; a.tianfu = {"地形加攻3"}; }, 39},
      {"plain talent on the plain", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.tileName = "平原"; a.tianfu = {"地形加攻2"}; }, 48},
      // 130 x 1.3 x 0.6 x 0.3 = 30.42
      {"fervour against physical reduction", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.tianfu = {"狂热A"}; t.tianfu = {"物理减伤A"}; }, 30},
      // 0.88 + 0.12 x 3 = 1.24: 130 x 1.24 x 0.3 = 48.36
      {"blade counting three neighbours", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.wuqi = "鸿鸣刀"; a.aroundEnemies = 3; }, 48},
      {"blade alone", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.wuqi = "鸿鸣刀"; }, 34},
      {"ambush from behind", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.tianfu = {"偷袭攻击A"}; a.dir = t.dir = "left"; }, 78},
      {"ambush face to face", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.tianfu = {"偷袭攻击A"}; a.dir = "left"; t.dir = "right"; }, 39},
      // 130 x 1.5 x 0.3 = 58.5
      {"weapon name from behind", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.wuqiName = "Venlow之弓"; a.dir = t.dir = "up"; }, 58},
      {"growing courage at its top", [](FakeUnit& a, FakeUnit&, FormulaState& w) { a.tianfu = {"愈战愈勇A"}; w.selquinCount = 6; }, 58},
      {"growing courage at battle start", [](FakeUnit& a, FakeUnit&, FormulaState& w) { a.tianfu = {"愈战愈勇A"}; w.selquinCount = 1; }, 39},
      // 1 + 0.15 x 3 = 1.45: 130 x 1.45 x 0.3 = 56.55
      {"protagonist skill against infantry", [](FakeUnit& a, FakeUnit& t, FormulaState& w) { a.gid = "主角"; t.armyType = "步兵"; w.skill["乱舞"] = 3; }, 56},
      {"protagonist by display name", [](FakeUnit& a, FakeUnit& t, FormulaState& w) { a.gid = "昀舟"; t.armyType = "步兵"; w.skill["乱舞"] = 3; }, 56},
      {"skill of someone else", [](FakeUnit& a, FakeUnit& t, FormulaState& w) { a.gid = "铖野"; t.armyType = "步兵"; w.skill["乱舞"] = 3; }, 39},
      {"lone protagonist duelling", [](FakeUnit& a, FakeUnit&, FormulaState& w) { a.gid = "主角"; a.yiFu = true; w.skill["决斗"] = 5; }, 58},
      {"protagonist with company", [](FakeUnit& a, FakeUnit&, FormulaState& w) { a.gid = "主角"; w.skill["决斗"] = 5; }, 39},
      {"item damage factor", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.itemDamgeFactor = 1.5; }, 58},
      {"item factor not a number", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.itemDamgeFactor = std::nan(""); }, 39},
      {"defence damage rate", [](FakeUnit&, FakeUnit& t, FormulaState&) { t.defenseAttackDamageRate = 0.5; }, 19},
      // p = 100 x (1.5 - 0.5 x 0.5) = 125: 155 x 0.3 = 46.5
      {"rebirth stats at half HP", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.tianfu = {"涅槃五维A"}; a.hp = 50; }, 46},
      // q = mentality 40: 50 - 40 + 110 = 120
      {"mentality profession", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.profession = "大天使"; t.props["mentality"] = 40; }, 36},
      {"mentality profession against dragon scale", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.profession = "仙人"; t.props["mentality"] = 40; t.fangju = "龙鳞铠"; }, 30},
      {"sun scripture on the attacker", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.status = {"九阳神功"}; }, 42},
      {"target of chariots", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.armyType = "骑兵"; t.profession = "连环马"; }, 39},
      {"chained horses against infantry", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.armyType = "步兵"; t.profession = "连环马"; }, 27},
      // lv 20, attack 10 against 500: the sum is negative, so z = 1 and E = MIN = 7
      {"weak attacker at its minimum", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.level = 20; a.props["attack"] = 10; t.props["defense"] = 500; }, 7},
      {"armour break at 12 percent", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.level = 20; a.props["attack"] = 10; t.props["defense"] = 500; a.tianfu = {"破甲攻击A"}; t.hp = t.maxHp = 500; }, 60},
      {"armour break below the estimate", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.tianfu = {"破甲攻击C"}; t.hp = t.maxHp = 100; }, 39},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeUnit a, t;
    // Clears the skills, counters and charge distances of the previous case, so the order of the
    // table does not matter.
    world->resetBattle();
    c.setup(a, t, *world);
    EXPECT_EQ(_calcEstimatedAttackDamge(a, t), c.expected);
    EXPECT_TRUE(rnd->draws().empty());
  }
}

// The third argument makes mentality the attacking stat, and the fourth multiplies attack by 1.5.
// When both are set, mentality wins and the multiplier is dropped, so the result stays 80 x 0.3 =
// 24.
TEST_F(PhysicalDamage, AttackingStatChoice) {
  // Equals the FakeUnit default, but two of the expected values below rest on it, so it is fixed
  // here.
  at.props["mentality"] = 50;
  // 1.5 x 100 - 80 + 110 = 180
  EXPECT_EQ(_calcEstimatedAttackDamge(at, tg, false, true), 54);
  // mentality 50 - 80 + 110 = 80
  EXPECT_EQ(_calcEstimatedAttackDamge(at, tg, true, false), 24);
  // both: mentality without the 1.5
  EXPECT_EQ(_calcEstimatedAttackDamge(at, tg, true, true), 24);
}

// A null on either side must give an empty optional before the critical roll. No draw is queued,
// so a roll would fail the test in the strict source.
TEST_F(PhysicalDamage, MissingUnitGivesNoRecord) {
  EXPECT_FALSE(calcAttackDamge(&at, nullptr).has_value());
  EXPECT_FALSE(calcAttackDamge(nullptr, &tg).has_value());
  EXPECT_TRUE(rnd->draws().empty());
}

// With no special factor in play, the estimate, normal and critical values all come to 39. The
// target has 100 HP, so the limits cut nothing and each percentage equals its damage.
TEST_F(PhysicalDamage, PlainRecord) {
  rnd->pushInt(7);  // the critical roll 1..10 stays below the estimate
  auto info = calcAttackDamge(&at, &tg);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->type, "hp");
  EXPECT_EQ(info->estimatedDamge, 39);
  EXPECT_EQ(info->estimatedDamgePercent, 39);
  EXPECT_EQ(info->estimatedDamgeLimit, 39);
  EXPECT_EQ(info->estimatedDamgePercentLimit, 39);
  EXPECT_EQ(info->normalDamge, 39);
  EXPECT_EQ(info->normalDamgeLimit, 39);
  EXPECT_EQ(info->critDamge, 39);
  EXPECT_EQ(info->critDamgeLimit, 39);
  EXPECT_EQ(info->critDamgePercentLimit, 39);
}

// The critical value starts from the larger of the estimate and a roll from 1 to the attacker's
// level. High level with a low estimate is where the roll can win.
TEST_F(PhysicalDamage, CriticalReachesUpToTheLevel) {
  // Level 40, attack 0 against defence 250: 0 - 250 + 240 + 50 = 40, x 0.3 = 12.
  at.level = 40;
  at.props["attack"] = 0;
  tg.props["defense"] = 250;
  // The draws surround the estimate of 12: 1 and 12 leave it alone, 13 is the first to exceed it,
  // and 40 is the top of the range.
  for (auto [draw, crit] : std::vector<std::pair<int, int>>{{1, 12}, {12, 12}, {13, 13}, {30, 30}, {40, 40}}) {
    SCOPED_TRACE(draw);
    rnd->pushInt(draw);
    auto info = calcAttackDamge(&at, &tg);
    // The roll must not touch the normal value.
    EXPECT_EQ(info->normalDamge, 12);
    EXPECT_EQ(info->critDamge, crit);
    // Draws pile up over the loop, so the last pair is the one this call made. It proves that the
    // upper bound is the level.
    EXPECT_EQ(drawBounds().back(), std::make_pair(1, 40));
  }
}

// Holds the rounded-down normal and critical damage expected for one setup, since many factors act
// on just one of the two.
struct DamageCase {
  const char* name;
  std::function<void(FakeUnit& at, FakeUnit& tg, FormulaState& w)> setup;
  double normal;
  double crit;
};

// Follows the two values after they part from the common estimate. Some factors raise both, others
// one: golden armour halves the critical to 19 and leaves the normal at 39, while scale mail
// lowers only the normal.
TEST_F(PhysicalDamage, NormalAndCriticalSteps) {
  // The critical roll is always 1, so K starts at the estimate 39.
  const std::vector<DamageCase> cases = {
      {"never moved: no charge factor", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.tianfu = {"冲锋攻击A"}; }, 39, 39},
      // 39 x 1.4 = 54.6
      {"charge of two cells", [](FakeUnit& a, FakeUnit&, FormulaState& w) { a.tianfu = {"冲锋攻击A"}; w.chongJi[a.gid] = 2; }, 54, 54},
      {"charge distance back to 0", [](FakeUnit& a, FakeUnit&, FormulaState& w) { a.tianfu = {"冲锋攻击A"}; w.chongJi[a.gid] = 0; }, 39, 39},
      // 39 x 1.3 = 50.7; the critical also x 1.25 for the profession: 63.375
      {"swift cavalry charging three cells", [](FakeUnit& a, FakeUnit&, FormulaState& w) { a.profession = "疾风骑"; w.chongJi[a.gid] = 3; }, 50, 63},
      {"swift cavalry standing", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.profession = "疾风骑"; }, 39, 48},
      {"protagonist focus without a move this battle", [](FakeUnit& a, FakeUnit&, FormulaState& w) { a.gid = "主角"; w.skill["会心"] = 5; }, 39, 39},
      // 1 + 0.08 x 5 = 1.4
      {"protagonist focus after its action ended", [](FakeUnit& a, FakeUnit&, FormulaState& w) { a.gid = "主角"; w.skill["会心"] = 5; w.chongJi["主角"] = 0; }, 54, 54},
      // d = 4: no focus; 1 + 0.06 x 4 x 5 = 2.2, 39 x 2.2 = 85.8
      {"protagonist charge", [](FakeUnit& a, FakeUnit&, FormulaState& w) { a.gid = "主角"; w.skill["会心"] = 5; w.skill["冲锋"] = 5; w.chongJi["主角"] = 4; }, 85, 85},
      // 39 x 1.14 = 44.46, the critical only
      {"critical charge profession", [](FakeUnit& a, FakeUnit&, FormulaState& w) { a.profession = "Skarrow"; w.chongJi[a.gid] = 2; }, 39, 44},
      // estimate 27 (x 0.7 for the chained target), then N x 0.65 = 17.55
      {"archers against chained horses", [](FakeUnit& a, FakeUnit& t, FormulaState&) { a.armyType = "弓骑兵"; t.profession = "连环马"; }, 17, 27},
      {"scale mail", [](FakeUnit&, FakeUnit& t, FormulaState&) { t.fangju = "雁翎锁子甲"; }, 29, 39},
      {"golden armour", [](FakeUnit&, FakeUnit& t, FormulaState&) { t.fangju = "黄金甲"; }, 39, 19},
      // floor(39 x 1.33) = 51; floor(51 x 1.2) = 61: each grade rounds at once
      {"normal attack talents", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.tianfu = {"加普通攻A", "加普通攻C"}; }, 61, 39},
      {"protagonist strength", [](FakeUnit& a, FakeUnit&, FormulaState& w) { a.gid = "主角"; w.skill["巨力"] = 2; }, 39, 54},
      // floor(39 x 1.7) = 66
      {"critical talent", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.tianfu = {"加暴击攻A"}; }, 39, 66},
      {"guard profession", [](FakeUnit& a, FakeUnit&, FormulaState&) { a.profession = "锦衣卫"; }, 39, 54},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeUnit a, t;
    world->resetBattle();
    c.setup(a, t, *world);
    // A single roll of 1 is enough for each case, and the pending check below confirms that it was
    // used.
    rnd->pushInt(1);
    auto info = calcAttackDamge(&a, &t);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->normalDamge, c.normal);
    EXPECT_EQ(info->critDamge, c.crit);
    EXPECT_EQ(rnd->pending(), 0u);
  }
}

// The axe adds a second draw after the critical roll. A 1 there applies the factor and a 2 leaves
// the critical at 39. Without the axe the second draw is not made, so other tests queue one value
// per call.
TEST_F(PhysicalDamage, AxeCriticalOnHalfTheRolls) {
  at.wuqi = "Obrisk斧";
  rnd->pushInts({1, 1});
  EXPECT_EQ(calcAttackDamge(&at, &tg)->critDamge, 48);  // floor(39 x 1.25)
  rnd->pushInts({1, 2});
  EXPECT_EQ(calcAttackDamge(&at, &tg)->critDamge, 39);
}

// When the guard holds and the target has MP, the record changes to type mp and its percentages
// are taken from the maximum of 20 MP, so they can pass 100. The guard needs both the unit's
// consent and MP above 0.
TEST_F(PhysicalDamage, MpGuardTakesTheBlowFromMp) {
  tg.mpGuard = [] { return true; };
  tg.fangju = "雁翎锁子甲";  // N = 29.25 before its rounding
  tg.mp = 10;
  tg.maxMp = 20;
  rnd->pushInt(1);
  auto info = calcAttackDamge(&at, &tg);
  EXPECT_EQ(info->type, "mp");
  EXPECT_EQ(info->estimatedDamgePercent, 195);  // floor(39 / 20 x 100)
  EXPECT_EQ(info->normalDamge, 29);
  // The limit keeps the fraction that the normal value loses, and it is not cut to the 10 MP left.
  // Hence the two percentages differ: 29 / 20 gives 145, and 29.25 / 20 gives 146.25, so 146.
  EXPECT_EQ(info->normalDamgeLimit, 29.25);
  EXPECT_EQ(info->normalDamgePercent, 145);
  EXPECT_EQ(info->normalDamgePercentLimit, 146);
  EXPECT_EQ(info->critDamgePercent, 195);

  // The guard takes what MP holds; the rest of the blow falls on HP.
  auto split = battle::GeneralUtils::splitMpGuardDamage(*info, info->normalDamge, tg.mp);
  EXPECT_EQ(split.mp, 10);
  EXPECT_EQ(split.hp, 19);
  // A blow smaller than the remaining MP is absorbed whole, and nothing reaches HP.
  split = battle::GeneralUtils::splitMpGuardDamage(*info, 6, tg.mp);
  EXPECT_EQ(split.mp, 6);
  EXPECT_EQ(split.hp, 0);

  // Without MP the same guard leaves the blow on HP.
  tg.mp = 0;
  rnd->pushInt(1);
  info = calcAttackDamge(&at, &tg);
  EXPECT_EQ(info->type, "hp");
  // floor(29 / 100 x 100) in doubles: 29 / 100 is a hair below 0.29
  EXPECT_EQ(info->normalDamgePercent, std::floor(29.0 / 100 * 100));
  // Written out as a number as well, because multiplying before dividing would give 29 and change
  // the displayed percentage.
  EXPECT_EQ(info->normalDamgePercent, 28);
  // For a record of type hp the whole blow goes to HP.
  split = battle::GeneralUtils::splitMpGuardDamage(*info, 29, 0);
  EXPECT_EQ(split.hp, 29);
  EXPECT_EQ(split.mp, 0);
}

// Falling back to hp here also keeps the percentages from being divided by a maximum of 0 MP.
TEST_F(PhysicalDamage, TargetWithoutMpPoolHasNoGuard) {
  tg.mpGuard = [] { return true; };
  tg.mp = tg.maxMp = 0;
  rnd->pushInt(1);
  EXPECT_EQ(calcAttackDamge(&at, &tg)->type, "hp");
}

// The same call is made with the switch off and then on: the first must log nothing and the second
// exactly one line. Each call uses one of the two queued rolls.
TEST_F(PhysicalDamage, DebugSwitchLogsTheRecord) {
  std::vector<std::string> lines;
  // Copies each line, since the view need not outlive the callback. The sink refers to the local
  // vector, so it must be replaced before this test returns.
  auto old = engine::setLogSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
  rnd->pushInts({1, 1});
  calcAttackDamge(&at, &tg);
  EXPECT_TRUE(lines.empty());
  core::config().DEBUG_SHOW_DAMGEINFO = true;
  calcAttackDamge(&at, &tg);
  // Restored before the ASSERT below, which leaves the function on failure and would otherwise
  // keep a sink that points to a destroyed vector.
  engine::setLogSink(old);
  // Must stop the test on failure, because the next checks index the first line.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("normalDamge=39"), std::string::npos);
  EXPECT_NE(lines[0].find("critDamgePercentLimit=39"), std::string::npos);
}

}  // namespace
