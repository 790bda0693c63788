// Which random draws each formula makes, how many and in which order, against
// a strict scripted source: previews and estimates must draw exactly what the
// rules draw, and nothing when a roll's other conditions fail.
#include <utility>
#include <vector>

#include "formula_fake_unit.h"

namespace {

using formula_test::FakeUnit;
namespace GU = battle::GeneralUtils;
using Bounds = std::vector<std::pair<int, int>>;

class FormulaDraws : public formula_test::FormulaTest {
 protected:
  FakeUnit at, tg;
};

TEST_F(FormulaDraws, PlainAttackDrawsOnlyItsCriticalRoll) {
  EXPECT_EQ(GU::_calcEstimatedAttackDamge(at, tg), 39);
  EXPECT_TRUE(rnd->draws().empty());
  rnd->pushInt(5);
  GU::calcAttackDamge(&at, &tg);
  EXPECT_EQ(drawBounds(), (Bounds{{1, 10}}));
}

TEST_F(FormulaDraws, GoldenSaintRollsAttackAndDefenceApart) {
  at.profession = "黄金圣斗士";
  tg.props["mentality"] = 40;
  struct Case {
    int attackRoll, defenceRoll, expected;
  };
  for (const Case& c : std::vector<Case>{
           {1, 2, 24},  // mentality 50 against defence 80: 80 x 0.3
           {2, 1, 51},  // attack 100 against mentality 40: 170 x 0.3
           {1, 1, 36},  // mentality against mentality: 120 x 0.3
           {2, 2, 39},
       }) {
    rnd->clearDraws();
    rnd->pushInts({c.attackRoll, c.defenceRoll});
    EXPECT_EQ(GU::_calcEstimatedAttackDamge(at, tg), c.expected);
    EXPECT_EQ(drawBounds(), (Bounds{{1, 2}, {1, 2}}));
  }
}

TEST_F(FormulaDraws, PhysicalRollsInRuleOrder) {
  at.profession = "弓箭手";
  at.tianfu = {"几率加攻A", "几率加攻B"};
  at.wuqi = "Obrisk斧";
  tg.status = {"九阳神功"};
  tg.mpGuard = [] { return core::randomInt(10) <= 5; };
  // bow roll 7: defence x 0.8 = 64, z = 146; sun scripture 0.5 and 0.5 more;
  // x 1.5 and x 1.4; x 0.3 = 22.995; critical roll 10 gives 22, the axe 27;
  // the guard's roll 6 fails.
  rnd->pushInts({7, 1, 1, 4, 10, 1, 6});
  auto info = GU::calcAttackDamge(&at, &tg);
  EXPECT_EQ(drawBounds(), (Bounds{
                              {1, 10},  // bow profession against the defence
                              {1, 2},   // the target's sun scripture, a second half
                              {1, 2},   // chance talent A
                              {1, 10},  // chance talent B
                              {1, 10},  // critical roll up to the level
                              {1, 2},   // the axe's critical
                              {1, 10},  // the target's MP guard, last
                          }));
  EXPECT_EQ(info->estimatedDamge, 22);
  EXPECT_EQ(info->normalDamge, 22);
  EXPECT_EQ(info->critDamge, 27);
  EXPECT_EQ(info->type, "hp");
}

TEST_F(FormulaDraws, RollsWaitForTheirOtherConditions) {
  at.profession = "金枪手";  // rolls only against cavalry
  tg.armyType = "步兵";
  rnd->pushInt(1);
  GU::calcAttackDamge(&at, &tg);
  EXPECT_EQ(drawBounds(), (Bounds{{1, 10}}));

  rnd->clearDraws();
  tg.armyType = "骑兵";
  rnd->pushInts({4, 1});
  auto info = GU::calcAttackDamge(&at, &tg);
  EXPECT_EQ(drawBounds(), (Bounds{{1, 10}, {1, 10}}));
  EXPECT_EQ(info->estimatedDamge, 58);  // 130 x 1.5 x 0.3 = 58.5

  // Professions that never roll for the defence, talents not held, a target
  // without the scripture and a plain weapon: nothing but the critical roll.
  rnd->clearDraws();
  at = FakeUnit();
  at.profession = "神射手X";
  at.wuqi = "Obrisk斧X";
  rnd->pushInt(1);
  GU::calcAttackDamge(&at, &tg);
  EXPECT_EQ(drawBounds(), (Bounds{{1, 10}}));
}

TEST_F(FormulaDraws, StrategyEstimateAlwaysMakesItsThreeRolls) {
  rules::MagicInfoRow row;
  row.name = "火计";
  row.type = "fire";
  row.hurtType = "subHp";
  row.damgeFactor = 1;

  rnd->pushInts({2, 2, 2});
  GU::_calcEstimatedMagicDamge(at, tg, row);
  EXPECT_EQ(drawBounds(), (Bounds{{1, 2}, {1, 2}, {1, 2}}));

  // Even a row that does no damage draws them.
  rnd->clearDraws();
  row.damgeFactor.reset();
  rnd->pushInts({2, 2, 2});
  GU::calcMagicDamge(at, tg, row);
  EXPECT_EQ(drawBounds(), (Bounds{{1, 2}, {1, 2}, {1, 2}}));
  row.damgeFactor = 1;

  // A mounted strategist's own roll comes first; the guardian's between the
  // talent rolls and the ring's.
  rnd->clearDraws();
  at.profession = "骑马策士";
  rnd->pushInts({9, 2, 2, 2});
  GU::_calcEstimatedMagicDamge(at, tg, row);
  EXPECT_EQ(drawBounds(), (Bounds{{1, 10}, {1, 2}, {1, 2}, {1, 2}}));

  rnd->clearDraws();
  at.profession = "守护者";
  rnd->pushInts({2, 2, 9, 2});
  GU::_calcEstimatedMagicDamge(at, tg, row);
  EXPECT_EQ(drawBounds(), (Bounds{{1, 2}, {1, 2}, {1, 10}, {1, 2}}));
}

TEST_F(FormulaDraws, RatesHealsAndExpDrawNothing) {
  rules::MagicInfoRow heal;
  heal.hurtType = "addHp";
  heal.type = "good";
  heal.run = rules::MagicRun{rules::MagicFormula::HealA};
  at.profession = "黄金圣斗士";  // a profession that rolls in the damage rule
  GU::calcAttackHitrate(at, tg);
  GU::calcCritrate(at, tg);
  GU::calcDoublerate(at, tg);
  GU::calcMagicHitrate(at, tg, heal);
  GU::calcMagicDamge(at, tg, heal);
  const std::vector<battle::TargetResult> struck = {{&tg, true}};
  GU::calcExp(at, struck);
  EXPECT_TRUE(rnd->draws().empty());
}

}  // namespace
