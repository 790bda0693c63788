// The battle unit's stats and traits: effective properties with statuses and
// fatigue, HP and MP changes with the revival armour and the item used when
// hurt, the terrain bonus by difficulty, the guided-attack count, the
// strategy damage factor, the portrait, and the formulas behind the records'
// rolls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/FormulaWorld.h"
#include "battle/General.h"
#include "battle/GeneralUtils.h"
#include "core/EventConst.h"
#include "unit_support.h"

namespace {

namespace EC = core::EventConst;
using battle::GeneralPtr;
using unit_test::UnitTest;

// Checks the figures a unit derives from its records, either recomputed in the test from the same
// records or written out as literals. Each test places units with addUnit, changes the unit's
// battleModel or shared state such as world_->PLD and world::gameData(), and then reads the
// getters. Shared state stays as set for the rest of a test, so the order of the statements
// matters. The HP event is watched from SetUp on, so a log count covers the changes of every unit
// in the test.
class StatsTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    log.watch({EC::GENERAL_HP_CHANGE});
  }
};

TEST_F(StatsTest, EffectivePropertiesAddStatusesAndWearDownWithFatigue) {
  GeneralPtr player = addUnit("步兵1", "player", 2, 2);
  GeneralPtr enemy = addUnit("步兵2", "enemy", 2, 4);
  GeneralPtr hero = addUnit("主角", "player", 2, 6);
  const double base = player->model->getPropNumber("attack");
  ASSERT_GT(base, 0);
  // Half the fatigue comes off in percent: 40 leaves 80 % of the attack, 20 leaves 90 %. The enemy
  // below has the same general id, yet its attack stays at the base, so fatigue does not wear down
  // the enemy side.
  world_->PLD["步兵"] = 40;  // keyed by the general id, shared by every "步兵<n>"
  world_->PLD["主角"] = 20;
  EXPECT_EQ(player->getProp("attack"), static_cast<int>(std::floor(base * 80 / 100)));
  EXPECT_EQ(enemy->getProp("attack"), static_cast<int>(base));
  const double heroBase = hero->model->getPropNumber("attack");
  EXPECT_EQ(hero->getProp("attack"), static_cast<int>(std::floor(heroBase * 90 / 100)));

  player->getStatusMgr().addStatus("攻击力上升");
  // The status adds its 20 before the fatigue cut. With a base of 100 that gives floor(120 * 80 /
  // 100) = 96, where adding it afterwards would give 100.
  EXPECT_EQ(player->getProp("attack"), static_cast<int>(std::floor((base + 20) * 80 / 100)));
  // Without statuses or fatigue.
  EXPECT_EQ(player->getBasicProp2("attack").asNumber(), base);

  // Values that are not numbers come back as stored; a missing one is nil.
  GeneralPtr named = addUnit("澜川", "player", 4, 4);
  EXPECT_EQ(named->getPropValue("retreatWords").string(), std::optional<std::string>("此战暂且退下……"));
  EXPECT_TRUE(player->getPropValue("retreatWords").isNil());
  // getProp turns the missing value into 0, so a caller that must tell a missing value from a
  // stored zero needs getPropValue.
  EXPECT_EQ(player->getProp("retreatWords"), 0);
}

TEST_F(StatsTest, HpChangesStayInBoundsAndAlwaysRaiseTheEvent) {
  GeneralPtr g = addUnit("步兵1", "player", 2, 2);
  const int max = g->getMaxHp();
  // Only 20 HP are missing, so the heal of 50 below overshoots and shows the cap at the maximum.
  g->battleModel->setHp(max - 20);
  bool done = false;
  // A negative loss heals. No time is advanced before done is checked, so the callback must come
  // within the call.
  g->subHp(-50, [&] { done = true; });
  EXPECT_EQ(g->getCurrentHp(), max);
  EXPECT_TRUE(done);
  EXPECT_EQ(log.count("general_hp_change"), 1u);

  // A change of zero still raises the event; other code can use subHp(0) as a plain refresh.
  g->subHp(0);
  EXPECT_EQ(log.count("general_hp_change"), 2u);
  // addHp raises nothing.
  g->battleModel->setHp(1);
  g->addHp(max * 2);
  EXPECT_EQ(g->getCurrentHp(), max);
  EXPECT_EQ(log.count("general_hp_change"), 2u);

  // Ten more than the unit can have left: HP stops at 0 instead of going negative, and the pose
  // changes to "dead" in the same call.
  g->subHp(max + 10);
  EXPECT_EQ(g->getCurrentHp(), 0);
  EXPECT_TRUE(g->isDie());
  EXPECT_EQ(g->animation->getCurAction(), "dead");
  // No death step here: the unit is still shown until its caller runs checkDie.
  EXPECT_TRUE(g->isVisible());

  const int maxMp = g->getMaxMp();
  g->battleModel->subMp(maxMp);
  // From 0 MP, +10 and then -30 would end at -20; the lower bound holds it at 0. The negative
  // subMp below tests the upper bound the same way.
  g->addMp(10);
  g->addMp(-30);
  EXPECT_EQ(g->getCurrentMp(), 0);
  g->subMp(-(maxMp + 5));
  EXPECT_EQ(g->getCurrentMp(), maxMp);
}

TEST_F(StatsTest, TheRevivalArmourWorksOncePerBattle) {
  core::Value armour = core::Value::record({{"fangjuId", "风神盾"}});
  GeneralPtr first = addUnit("步兵1", "player", 2, 2, armour);
  GeneralPtr second = addUnit("骑兵1", "enemy", 2, 4, armour.deepCopy());
  ASSERT_EQ(first->getEquipId("fangju"), "风神盾");
  const int max = first->getMaxHp();
  first->subHp(max);
  // The lethal hit leaves three tenths of the maximum in integer division: a maximum of 105 would
  // give 315 / 10 = 31.
  EXPECT_EQ(first->getCurrentHp(), max * 3 / 10);
  EXPECT_FALSE(first->isDie());
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(world::gameData().war.reborn, std::optional<bool>(true));
  // The second wearer is on the other side and still falls, because the used-up mark is the single
  // war.reborn flag and not a field of the unit or the armour.
  second->subHp(second->getMaxHp());
  EXPECT_EQ(second->getCurrentHp(), 0);
  EXPECT_TRUE(second->isDie());
  // One event for each subHp call: the revival raises none of its own.
  EXPECT_EQ(log.count("general_hp_change"), 2u);
}

TEST_F(StatsTest, TheTerrainBonusGrowsForEnemiesWithDifficultyAndCampaignCount) {
  loadMap({"ff........", "..........", "..........", "..........", "..........", "..........", "..........",
           ".........."});
  world_->COUNT = 2;
  GeneralPtr enemy = addUnit("步兵1", "enemy", 1, 1);
  GeneralPtr player = addUnit("步兵2", "player", 1, 2);
  GeneralPtr onPlain = addUnit("步兵3", "enemy", 2, 1);
  struct Case {
    const char* nandu;
    int enemy;
  };
  // Both units in row 1 stand on 'f' cells. The player's bonus is 120 at every difficulty, while
  // the enemy's extra with COUNT at 2 is 6, 4, 2 and 10 in the order listed. The enemy on the
  // plain cell stays at 100, so difficulty adds nothing where the terrain gives no bonus.
  for (const Case& c : {Case{"困难", 126}, Case{"普通", 124}, Case{"休闲", 122}, Case{"修罗", 130}}) {
    world::gameData().nandu = c.nandu;
    EXPECT_EQ(enemy->getTileAddition(), c.enemy) << c.nandu;
    EXPECT_EQ(player->getTileAddition(), 120) << c.nandu;
    EXPECT_EQ(onPlain->getTileAddition(), 100) << c.nandu;
  }
  GeneralPtr rider = addUnit("步兵4", "player", 3, 3, core::Value::record({{"shipinId", "照夜玉狮子"}}));
  // This unit stands on a '.' cell, which gives 100 to a unit without the accessory; the accessory
  // makes it 115.
  EXPECT_EQ(rider->getTileAddition(), 115);
  // The versus mode knows no terrain.
  world::gameData().healSelf = false;
  EXPECT_EQ(rider->getTileAddition(), 100);
  // Last read as 130 in the loop, the enemy's bonus drops to 100 too, so the flag switches off the
  // terrain and difficulty parts as well as the accessory's.
  EXPECT_EQ(enemy->getTileAddition(), 100);
}

TEST_F(StatsTest, GuidedAttacksStrategyFactorsAndPortraits) {
  GeneralPtr guide = addUnit("沈星野", "player", 2, 2, core::Value::record({{"wuqiId", "方天画戟"}}));
  EXPECT_EQ(guide->getYinDaoCiShu(), 6);
  EXPECT_EQ(addUnit("步兵1", "player", 2, 4)->getYinDaoCiShu(), 0);

  GeneralPtr strategist = addUnit("策士1", "player", 4, 4);
  const rules::MagicInfoRow* rock = rules::InfoUtil::getMagicConfig("落石");
  const rules::MagicInfoRow* fire = rules::InfoUtil::getMagicConfig("火计");
  const rules::MagicInfoRow* heal = rules::InfoUtil::getMagicConfig("小补给");
  EXPECT_DOUBLE_EQ(strategist->getMagicDamageFactor(*rock), 1.4);
  EXPECT_DOUBLE_EQ(strategist->getMagicDamageFactor(*fire), 1.0);
  // The healing strategy has a damage factor of 0 for the strategist, and the next line finds the
  // same for a unit of another army.
  EXPECT_DOUBLE_EQ(strategist->getMagicDamageFactor(*heal), 0);
  EXPECT_DOUBLE_EQ(guide->getMagicDamageFactor(*heal), 0);
  EXPECT_DOUBLE_EQ(strategist->getArmyMagicFactor(), 1.2);

  EXPECT_EQ(addUnit("舞娘1", "player", 5, 5)->getHeadIcon(), "quelt/head/77.png");
  GeneralPtr hero = addUnit("主角", "player", 6, 6);
  EXPECT_EQ(hero->getHeadIcon(), "quelt/head/302.png");
  // The army type changes after the unit was added, and the portrait follows without a reload, so
  // getHeadIcon looks it up at the time of the call.
  zhujiao().bingzhong = "舞娘";
  EXPECT_EQ(hero->getHeadIcon(), "quelt/head/316.png");
}

TEST_F(StatsTest, RecordsForwardAndTheHiddenFlagMovesTheNodeToo) {
  GeneralPtr g = addUnit("澜川", "friend", 3, 3, core::Value::record({{"wuqiId", "长枪"}}));
  EXPECT_EQ(g->getName(), "澜川");
  EXPECT_EQ(g->getArmyType(), "骑兵");
  EXPECT_EQ(g->getProfessionType(), "骑兵");
  EXPECT_EQ(g->getArmyCategory(), "wu");
  EXPECT_EQ(g->getCritWords(), std::optional<std::string>("看枪！"));
  EXPECT_EQ(g->getBigAttack(), std::optional<std::string>("青龙斩"));
  // The slot is asked for in upper case here and in lower case on the next line; both spellings
  // must reach the same weapon.
  EXPECT_EQ(g->getEquip("WUQI")->getId(), "长枪");
  EXPECT_EQ(g->getEquipName("wuqi"), "长枪");
  EXPECT_EQ(g->getArmyWuqiTypeName(), std::optional<std::string>("枪"));
  EXPECT_TRUE(g->hasTF("穿透攻击C"));
  g->setHide(true);
  EXPECT_FALSE(g->isVisible());
  // The dereference matters: testing the result of isHide itself would only tell that a value is
  // there, not that it is true.
  EXPECT_TRUE(*g->isHide());
  g->setHide(false);
  EXPECT_TRUE(g->isVisible());
}

TEST_F(StatsTest, TheRecordsRollOnTheCombatFormulas) {
  GeneralPtr attacker = addUnit("骑兵1", "enemy", 3, 3);
  GeneralPtr target = addUnit("步兵1", "player", 3, 4);
  const int hit = battle::GeneralUtils::calcAttackHitrate(*attacker, *target);
  // These bounds keep both scripted draws within 1..99: hit - 1 must be at least 1, and hit itself
  // at most 99.
  ASSERT_GT(hit, 1);
  ASSERT_LE(hit, 99);
  // The chance roll succeeds on a draw of 1..99 strictly below the rate.
  random_->pushInts({hit - 1, hit});
  // With a rate of 70, the draw of 69 hits and the draw of 70 misses on the next line.
  EXPECT_TRUE(attacker->isHited(*target));
  EXPECT_FALSE(attacker->isHited(*target));
  // Each isHited call takes exactly one draw; an extra roll in it would shift the scripted
  // numbers.
  ASSERT_EQ(random_->draws().size(), 2u);
  EXPECT_EQ(random_->draws()[0].hi, 99);

  // The formulas read the world state through the installed adapter.
  world::gameData().war.selquin = 4;
  world::gameData().war.story = true;
  world::gameData().war.ChongJi["骑兵"] = 3;
  EXPECT_EQ(battle::formulaWorld().protagonistName(), "凌霄");
  EXPECT_EQ(battle::formulaWorld().selquin(), 4);
  EXPECT_TRUE(battle::formulaWorld().isStoryBattle());
  EXPECT_EQ(battle::formulaWorld().chargeDistance("骑兵"), std::optional<int>(3));
  EXPECT_EQ(battle::formulaWorld().getWeather(), "");  // no battle set up
  world::gameData().battleInfo = world::BattleInfo{};
  world::gameData().weatherMgr = std::make_shared<world::WeatherMgr>(std::vector<std::string>{"雨"}, "普通");
  // The same call gave an empty string before battleInfo and weatherMgr were set, so the adapter
  // reads the state on each call and keeps no copy from its installation.
  EXPECT_EQ(battle::formulaWorld().getWeather(), "雨");
}

}  // namespace
