// General records: construction, the level rule, class tiers, experience,
// level gains, promotions and the events they raise.
#include <gtest/gtest.h>

#include "core/Assert.h"
#include "world/general_fixture.h"

using general_test::GeneralTest;
using general_test::spawn;
using world::GeneralExp;
namespace Mgr = world::GeneralDataMgr;

namespace {

// The defaulted comparison covers all seven values, so one check catches a change in any of them.
struct Stats {
  int attack, defense, mentality, explode, morale, hp, mp;
  bool operator==(const Stats&) const = default;
};
// Reads the abilities without the gear's share; getPropNumber would add it.
Stats statsOf(const world::GeneralData& g) {
  return {g.getAbility("attack"), g.getAbility("defense"), g.getAbility("mentality"), g.getAbility("explode"),
          g.getAbility("morale"), g.getMaxHp(),            g.getMaxMp()};
}
// The fixture's infantry "步兵" at level L: the steps 10, 9, 5, 7, 6 per level,
// HP 100 + 9 per level, MP 30 + 2 per level.
Stats infantryAt(int L) { return {30 + 10 * L, 30 + 9 * L, 30 + 5 * L, 30 + 7 * L, 30 + 6 * L, 100 + 9 * L, 30 + 2 * L}; }

}  // namespace

// "步兵1" has no row of its own and falls back to "步兵". The uid "主角" and the protagonist's display
// name "霁川" both lead to the row "主角", and a uid that fits no row in either form raises an
// assertion.
TEST_F(GeneralTest, IdentityFollowsTheRowOfTheUidOrOfItsDigitlessForm) {
  auto troop = reg("步兵1");
  EXPECT_EQ(troop->getId(), "步兵1");
  EXPECT_EQ(troop->getGeneralId(), "步兵");
  EXPECT_EQ(troop->getArmyType(), "步兵");

  auto hero = reg("主角");
  EXPECT_EQ(hero->getGeneralId(), "霁川");
  EXPECT_EQ(hero->getGeneralConfig().name, "主角");
  EXPECT_EQ(hero->getArmyConfig().name, "步兵");
  EXPECT_TRUE(hero->isZhujiao());

  auto byName = reg("霁川");
  EXPECT_EQ(byName->getGeneralId(), "霁川");
  EXPECT_EQ(byName->getGeneralConfig().name, "主角");
  EXPECT_TRUE(byName->isZhujiao());

  EXPECT_THROW(reg("无名氏"), core::AssertionError);
}

TEST_F(GeneralTest, FreshRecordAtTheProtagonistsLevelAndTheLevelRuleOnEveryRegistration) {
  zhujiao().level = 1;
  auto first = reg("步兵1");
  EXPECT_EQ(statsOf(*first), infantryAt(1));
  EXPECT_EQ(first->getCurrentExp(), GeneralExp(0));
  EXPECT_EQ(first->getMovement(), 5);
  // Without the reset the next registration of "步兵1" would refresh the level 1 record instead of
  // building a new one with gear for level 10.
  world::GeneralDataMgr::reset();

  // The example of the record rules: attack rate 5 and wuli 6 give 130 at level 10.
  zhujiao().level = 10;
  auto g = reg("步兵1", "enemy");
  EXPECT_EQ(g->getLevel(), 10);
  EXPECT_EQ(statsOf(*g), infantryAt(10));
  EXPECT_EQ(g->getAbility("attack"), 130);
  const double gear = g->getPropEquip("attack");  // the default sword of level 10

  zhujiao().level = 15;
  // A second registration returns the same record and moves it to the protagonist's present level,
  // here from 10 to 15. HP becomes 100 + 9 x 15 = 235.
  EXPECT_EQ(reg("步兵1", "enemy"), g);
  EXPECT_EQ(g->getLevel(), 15);
  EXPECT_EQ(statsOf(*g), infantryAt(15));
  EXPECT_EQ(g->getMaxHp(), 235);

  // The rule works downwards too: from 15 back to 12, attack becomes 30 + 10 x 12 = 150.
  zhujiao().level = 12;
  reg("步兵1", "enemy");
  EXPECT_EQ(g->getLevel(), 12);
  EXPECT_EQ(statsOf(*g), (Stats{150, 138, 90, 114, 102, 208, 54}));
  // Registration moves stats, not gear.
  EXPECT_EQ(g->getPropEquip("attack"), gear);
  EXPECT_EQ(g->getPropNumber("attack"), 150 + gear);
}

TEST_F(GeneralTest, ClassTierFollowsTheProtagonistsLevel) {
  struct Case {
    const char* uid;
    int level;
    int tier;
    const char* profession;
  } cases[] = {
      {"步兵1", 14, 1, "轻步兵"}, {"步兵1", 15, 2, "重步兵"}, {"步兵1", 29, 2, "重步兵"}, {"步兵1", 30, 3, "豪杰"},
      {"墨云衡", 24, 1, "策士"},  {"墨云衡", 25, 2, "军师"},  {"骑兵1", 50, 1, "骑兵"},
  };
  // There is no reset between the cases: "步兵1" is one record whose tier is worked out again at
  // each registration. Its tiers start at levels 15 and 30, while "骑兵1" has a single class and
  // stays at tier 1 even at level 50.
  for (const auto& c : cases) {
    zhujiao().level = c.level;
    auto g = reg(c.uid);
    EXPECT_EQ(g->getProfessionLevel(), c.tier) << c.uid << " at " << c.level;
    EXPECT_EQ(g->getProfessionName(), c.profession) << c.uid << " at " << c.level;
  }

  // A saved tier is not taken: the protagonist's level decides.
  world::GeneralDataMgr::reset();
  zhujiao().level = 20;
  core::Value saved = spawn();
  saved["hp"] = 300;
  saved["level"] = 20;
  saved["professionLevel"] = 3;
  EXPECT_EQ(reg("步兵2", "player", saved)->getProfessionLevel(), 2);
}

TEST_F(GeneralTest, ExperienceRaisesOneLevelPerGainAndKeepsTheRest) {
  auto g = reg("步兵1", "enemy");
  // Each level gained from experience draws one number, so the two gains below need two. A 1 would
  // lift lower computer generals.
  random_->pushInts({2, 2});  // no lift of lower generals
  g->addExp(50);
  EXPECT_EQ(g->getCurrentExp(), GeneralExp(50));
  EXPECT_TRUE(levelUps.empty());

  // 50 + 384 = 434. One level costs 100 and one call gives at most one level, so 334 stay over,
  // although that would pay for three more.
  g->addExp(384);
  EXPECT_EQ(g->getLevel(), 11);
  EXPECT_EQ(g->getCurrentExp(), GeneralExp(334));
  EXPECT_EQ(statsOf(*g), infantryAt(11));
  // Any further gain sets off the next level: 334 + 1 - 100 = 235.
  g->addExp(1);
  EXPECT_EQ(g->getLevel(), 12);
  EXPECT_EQ(g->getCurrentExp(), GeneralExp(235));
  ASSERT_EQ(levelUps.size(), 2u);
  EXPECT_EQ(levelUps[0].uid, "步兵1");
  EXPECT_EQ(random_->pending(), 0u);
}

TEST_F(GeneralTest, ExperienceAtTheTopLevelBecomesMax) {
  zhujiao().level = 50;
  auto g = reg("步兵1");
  g->addExp(90);
  // 90 + 20 passes 100, but level 50 is the top, so the experience turns into the maximum mark
  // instead of a level. As a number it reads 100, and later gains change nothing.
  g->addExp(20);
  EXPECT_TRUE(g->getCurrentExp().isMax());
  EXPECT_EQ(g->getLevel(), 50);
  EXPECT_EQ(g->getPropNumber("exp"), 100);
  const auto before = statsOf(*g);
  g->addExp(500);
  EXPECT_TRUE(g->getCurrentExp().isMax());
  EXPECT_EQ(statsOf(*g), before);
  EXPECT_TRUE(levelUps.empty());
  EXPECT_TRUE(random_->draws().empty());
}

TEST_F(GeneralTest, LevelUpGivesGrowthStepsSkillPointsAndRaisesTheProtagonistsLevel) {
  zhujiao().level = 7;
  auto hero = reg("主角");
  const int attack = hero->getAbility("attack");
  hero->levelUp(3);
  EXPECT_EQ(hero->getLevel(), 10);
  // The protagonist's general and the world's protagonist record stay in step: raising one raises
  // the level that later registrations follow.
  EXPECT_EQ(zhujiao().level, 10);
  EXPECT_EQ(zhujiao().skillPoint, 1);  // at level 8
  // The protagonist grows by his own rate: floor((5 + 2 x 6) / 2) + 2 = 10 a level.
  EXPECT_EQ(hero->getAbility("attack"), attack + 30);
  ASSERT_EQ(levelUps.size(), 1u);  // one event for the three levels
  EXPECT_EQ(levelUps[0].uid, "主角");
  EXPECT_EQ(levelUps[0].magics, (std::vector<std::string>{"咒骂", "放火", "Halvane九剑", "雷霆一击", "劲透一击", "乾坤大挪移"}));
}

TEST_F(GeneralTest, ProtagonistsSkillBonusComesOnlyWithLevelsFromExperience) {
  zhujiao().level = 14;
  zhujiao().skill["攻击"] = 2;
  zhujiao().skill["防御"] = 1;
  auto hero = reg("主角");
  const int attack = hero->getAbility("attack");
  const int defense = hero->getAbility("defense");
  random_->pushInt(3);
  hero->addExp(100);
  EXPECT_EQ(hero->getLevel(), 15);
  // 10 is the normal growth step and 60 the skill bonus, 30 for each of the two skill points in
  // "攻击".
  EXPECT_EQ(hero->getAbility("attack"), attack + 10 + 60);
  EXPECT_EQ(hero->getAbility("defense"), defense + 9 + 30);  // floor((6 + 2 x 4) / 2) + 2, then 30 x 1
  world::GeneralDataMgr::reset();

  // Gaining the level above raised the protagonist to 15, so the level is set back to give the new
  // record the same starting attack. The skills are still in place, yet levelUp adds only the
  // growth step.
  zhujiao().level = 14;
  auto again = reg("主角");
  again->levelUp(1);
  EXPECT_EQ(again->getAbility("attack"), attack + 10);
}

TEST_F(GeneralTest, ALevelFromExperienceMayLiftLowerComputerGenerals) {
  auto hero = reg("澜川", "player");
  auto enemy = reg("步兵1", "enemy");
  auto ally = reg("骑兵1", "friend");
  auto player = reg("墨云衡", "player");
  // Affects only the general registered next. The four above keep level 10, because the level rule
  // runs at registration.
  zhujiao().level = 8;
  auto low = reg("步兵2", "enemy");
  EXPECT_EQ(low->getLevel(), 8);

  random_->pushInt(2);
  hero->addExp(100);
  EXPECT_EQ(enemy->getLevel(), 10);

  // A 1 brings the enemy and friendly generals below the hero's new level 12 up to it, whether
  // they stood at 10 or 8. "墨云衡" is on the player's side and stays at 10.
  random_->pushInt(1);
  hero->addExp(100);
  EXPECT_EQ(hero->getLevel(), 12);
  EXPECT_EQ(enemy->getLevel(), 12);
  EXPECT_EQ(ally->getLevel(), 12);
  EXPECT_EQ(low->getLevel(), 12);
  EXPECT_EQ(statsOf(*low), infantryAt(12));
  EXPECT_EQ(player->getLevel(), 10);
  // One draw per level from experience; the lifted levels draw nothing.
  EXPECT_EQ(random_->draws().size(), 2u);
  // hero twice, enemy 2, ally 2, low 4.
  EXPECT_EQ(levelUps.size(), 10u);
}

TEST_F(GeneralTest, PromotionAtTheTierLevelsAndTheStrategiesItGives) {
  zhujiao().level = 14;
  auto g = reg("步兵1", "enemy");
  EXPECT_EQ(g->getPropNumber("movement"), 5);
  g->levelUp(1);
  EXPECT_EQ(g->getProfessionLevel(), 2);
  EXPECT_EQ(g->getProfessionName(), "重步兵");
  ASSERT_EQ(armyUps.size(), 1u);
  EXPECT_EQ(armyUps[0].magics, std::vector<std::string>{"地裂"});
  ASSERT_EQ(levelUps.size(), 1u);
  // The level event also lists "地裂", which the promotion gave, so the promotion has taken effect
  // by the time this list is made.
  EXPECT_EQ(levelUps[0].magics, (std::vector<std::string>{"地裂", "放火"}));
  // The class's movement shows through getProp; the stored movement stays.
  EXPECT_EQ(g->getPropNumber("movement"), 4);
  EXPECT_EQ(g->getMovement(), 5);
}

TEST_F(GeneralTest, PromotionOnlyWhereTheTierLagsAndNeverBeyondTheLastClass) {
  zhujiao().level = 14;
  auto g = reg("步兵1");
  EXPECT_FALSE(g->canArmyUp());
  // setLevel moves the level and leaves the tier alone, which opens the gap that canArmyUp looks
  // for.
  g->setLevel(30);
  EXPECT_TRUE(g->canArmyUp());
  g->armyUp();
  // One call climbs one tier, although level 30 would already allow the third.
  EXPECT_EQ(g->getProfessionLevel(), 2);
  g->setLevel(50);
  g->armyUp();
  EXPECT_EQ(g->getProfessionLevel(), 3);
  EXPECT_FALSE(g->canArmyUp());
  // At the last class the call does nothing and raises no event, so armyUps stays at two.
  g->armyUp();
  EXPECT_EQ(g->getProfessionLevel(), 3);
  EXPECT_EQ(armyUps.size(), 2u);

  auto single = reg("骑兵1");
  single->setLevel(50);
  EXPECT_FALSE(single->canArmyUp());
}

TEST_F(GeneralTest, StatFruitsRaiseTheBonusAndHalfOfItOnTheAbility) {
  auto g = reg("澜川");
  const int attack = g->getAbility("attack");
  g->addProp("wuli", 3);
  EXPECT_EQ(g->getPropNumber("wuli"), 12);
  // Half of the 3 points, rounded down, reaches the ability: floor(1.5) = 1.
  EXPECT_EQ(g->getAbility("attack"), attack + 1);
  g->addProp("hpAddRate", 4);
  EXPECT_EQ(g->getPropNumber("hpAddRate"), 12);
  // Growth keeps to the raw base stat of the row.
  EXPECT_EQ(g->getRealRate("attack"), 12);
  // Caught by hand because the message, which names the refused property, is checked as well as
  // the type.
  try {
    g->addProp("attack", 1);
    FAIL() << "no assertion";
  } catch (const core::AssertionError& e) {
    EXPECT_STREQ(e.what(), "暂未处理此属性：attack");
  }
}
