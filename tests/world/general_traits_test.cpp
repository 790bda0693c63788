// General records: trait tests, item factors, strategy lists and the chance
// rolls, each against the draws it is allowed to make.
#include <gtest/gtest.h>

#include <functional>

#include "core/Assert.h"
#include "rules/MagicInfo.h"
#include "world/general_fixture.h"

using general_test::GeneralTest;
using general_test::spawn;
using world::GeneralData;
namespace C = world::GeneralDataConst;

namespace {

using Strings = std::vector<std::string>;

// The least a rate function needs, an id. Rolls can then be tested with attacker and defender that
// are not registered at all.
struct Unit : world::GeneralUnit {
  std::string uid;
  explicit Unit(std::string u) : uid(std::move(u)) {}
  std::string getId() const override { return uid; }
};

// The type is what item factors match on; the fixed name is what the roll test later finds in its
// log.
rules::MagicInfoRow magicOf(const char* type) {
  rules::MagicInfoRow m;
  m.name = "测试计";
  m.type = type;
  return m;
}

}  // namespace

// Each row fixes both the answer and the exact number of draws. A trait that holds outright, or is
// absent, must not roll, because an extra draw would shift the results of later rolls.
TEST_F(GeneralTest, TraitTestsDrawOnlyWhereTheirRuleDraws) {
  struct Case {
    const char* what;
    // Filled only for class traits, which need the test army's ladder replaced; item and talent
    // rows leave it empty and use the general's own army.
    Strings professions;  // class ladder of the test army "试兵"; empty: a general of its own army
    const char* uid;
    core::Value gear;
    std::function<bool(const GeneralData&)> query;
    // Results handed out in this order. An empty list means the question must be settled without
    // chance.
    std::vector<int> draws;
    bool expected;
  };
  auto defDouble = [](const GeneralData& g) { return g.isCanDefenseDoubleAttack(); };
  auto backAgain = [](const GeneralData& g) { return g.isCanAttackBackAgain(); };
  auto noBack = [](const GeneralData& g) { return g.isCanMakeNoAttackBack(); };
  auto mpGuard = [](const GeneralData& g) { return g.isCanUseMpReplaceHp(); };
  // The limits do not share one direction, hence a row on each side of most of them: 贼兵 succeeds
  // with 2 and fails with 3, 轻骑兵 succeeds with 9 and fails with 8, and the MP防御A talent includes
  // its limit, so 5 succeeds and 6 fails.
  const Case cases[] = {
      {"plain double defence", {}, "步兵1", spawn(), defDouble, {}, false},
      {"贼兵 below 3", {"贼兵"}, "试兵1", spawn(), defDouble, {2}, true},
      {"贼兵 at 3", {"贼兵"}, "试兵1", spawn(), defDouble, {3}, false},
      {"义贼 below 5", {"义贼"}, "试兵1", spawn(), defDouble, {4}, true},
      {"义贼 at 5", {"义贼"}, "试兵1", spawn(), defDouble, {5}, false},
      {"豪杰 always", {"豪杰"}, "试兵1", spawn(), defDouble, {}, true},
      {"double-defence item", {}, "步兵1", spawn("默认装备", "默认装备", "护心镜"), defDouble, {}, true},
      {"寒铁双戟", {}, "步兵1", spawn("寒铁双戟"), backAgain, {}, true},
      {"双板斧 above 50", {}, "步兵1", spawn("双板斧"), backAgain, {51}, true},
      {"双板斧 at 50", {}, "步兵1", spawn("双板斧"), backAgain, {50}, false},
      {"no such weapon", {}, "步兵1", spawn("青龙刀"), backAgain, {}, false},
      {"上古巨神", {"上古巨神"}, "试兵1", spawn(), noBack, {}, true},
      {"no-counter item", {}, "步兵1", spawn("必杀刀"), noBack, {}, true},
      {"plain no-counter", {}, "步兵1", spawn(), noBack, {}, false},
      {"白马骑 below 7", {"白马骑"}, "试兵1", spawn(), mpGuard, {6}, true},
      {"白马骑 at 7", {"白马骑"}, "试兵1", spawn(), mpGuard, {7}, false},
      {"常胜骑 below 8", {"常胜骑"}, "试兵1", spawn(), mpGuard, {7}, true},
      {"连环铠", {}, "步兵1", spawn("默认装备", "连环铠"), mpGuard, {}, true},
      {"轻骑兵 above 8", {"轻骑兵"}, "试兵1", spawn(), mpGuard, {9}, true},
      {"轻骑兵 at 8", {"轻骑兵"}, "试兵1", spawn(), mpGuard, {8}, false},
      {"重骑兵 above 6", {"重骑兵"}, "试兵1", spawn(), mpGuard, {7}, true},
      {"圣麟骑 at 6", {"圣麟骑"}, "试兵1", spawn(), mpGuard, {6}, false},
      {"MP防御A at most 5", {}, "墨云衡", spawn(), mpGuard, {5}, true},
      {"MP防御A at 6", {}, "墨云衡", spawn(), mpGuard, {6}, false},
      {"plain mp guard", {}, "步兵1", spawn(), mpGuard, {}, false},
  };
  for (const auto& c : cases) {
    // The same uid returns in many rows; without a reset it would keep the gear and class of its
    // first registration.
    world::GeneralDataMgr::reset();
    // The ladder has to be in place before the general is registered below.
    if (!c.professions.empty()) setTestArmyProfessions(c.professions);
    auto g = reg(c.uid, "player", c.gear);
    // Switched on only after registration, so that the strict source and the cleared log cover the
    // question alone.
    random_->setStrict(true);
    random_->clearDraws();
    for (int d : c.draws) random_->pushInt(d);
    EXPECT_EQ(c.query(*g), c.expected) << c.what;
    // Catches a trait that reaches the right answer but rolls too often or not at all.
    EXPECT_EQ(random_->draws().size(), c.draws.size()) << c.what;
    random_->setStrict(false);
  }
}

// The draws fit a limit of twice the skill: at skill 5 a draw of 10 still succeeds, at skill 1 a
// draw of 3 fails and 2 succeeds. The skill is read at each question, so changing it after
// registration takes effect.
TEST_F(GeneralTest, ProtagonistsCounterBlockGrowsWithTheSkill) {
  auto hero = reg("主角");
  zhujiao().skill["连刺"] = 5;
  random_->pushInt(10);
  EXPECT_TRUE(hero->isCanMakeNoAttackBack());
  zhujiao().skill["连刺"] = 1;
  random_->pushInts({3, 2});
  EXPECT_FALSE(hero->isCanMakeNoAttackBack());
  EXPECT_TRUE(hero->isCanMakeNoAttackBack());
}

// Two kinds of neutral value matter to callers: factors that multiply answer 1 without an item,
// and bonuses that are added answer 0. Mixing them up would wipe out damage or double it.
TEST_F(GeneralTest, ItemFactorsAndTheirNeutralValues) {
  auto plain = reg("步兵1");
  auto cavalry = reg("骑兵1");
  EXPECT_EQ(plain->getMagicCostRate(), 1);
  EXPECT_EQ(plain->getAddExpRate(), 1);
  EXPECT_EQ(plain->getItemDamgeFactor(*cavalry), 1);
  EXPECT_EQ(plain->getItemHitrateFactor(true), 0);
  EXPECT_EQ(plain->getItemMagicHitRate(false), 0);
  EXPECT_EQ(plain->getItemMagicFactor(true, magicOf("fire")), 1);
  EXPECT_EQ(plain->getDefenseAttackDamageRate(), 1);
  EXPECT_FALSE(plain->isCanDefenseCritAttack());
  EXPECT_FALSE(plain->isMustCritAttack());
  EXPECT_FALSE(plain->isCanMoveIgnoreTile());
  EXPECT_FALSE(plain->isCanMoveIgnoreEnemy());

  auto lancer = reg("步兵2", "player", spawn("克骑枪", "默认装备", "命中手套"));
  // The factor depends on the target: 1.5 against cavalry, 1 against infantry with the same
  // weapon.
  EXPECT_EQ(lancer->getItemDamgeFactor(*cavalry), 1.5);
  EXPECT_EQ(lancer->getItemDamgeFactor(*plain), 1);
  EXPECT_DOUBLE_EQ(lancer->getItemHitrateFactor(true), 0.1);
  // The flag chooses the direction of the strike, and this item answers for one of them only.
  EXPECT_EQ(lancer->getItemHitrateFactor(false), 0);
  EXPECT_DOUBLE_EQ(lancer->getAddExpRate(), 1.1);

  auto mage = reg("墨云衡", "player", spawn("火扇"));
  EXPECT_DOUBLE_EQ(mage->getItemMagicFactor(true, magicOf("fire")), 1.3);
  // Both the strategy's type and the direction must match: fire gives 1.3, while water, or fire
  // with the other flag, stays at 1.
  EXPECT_EQ(mage->getItemMagicFactor(true, magicOf("water")), 1);
  EXPECT_EQ(mage->getItemMagicFactor(false, magicOf("fire")), 1);
  // Factors come from the gear worn at the moment of the question, so no new registration is
  // needed after the change.
  mage->changeEquip(C::EQUIP_WUQI, "省力扇");
  EXPECT_DOUBLE_EQ(mage->getMagicCostRate(), 0.8);
  EXPECT_DOUBLE_EQ(mage->getItemMagicHitRate(true), 0.8);

  // A shield against cavalry helps its wearer only when he is cavalry himself.
  auto rider = reg("骑兵2", "player", spawn("默认装备", "抗步盾", "草鞋"));
  EXPECT_DOUBLE_EQ(rider->getDefenseAttackDamageRate(), 0.8);
  EXPECT_DOUBLE_EQ(rider->getItemHitrateFactor(false), 0.8);
  EXPECT_DOUBLE_EQ(rider->getItemMagicFactor(false, magicOf("water")), 0.8);
  EXPECT_DOUBLE_EQ(rider->getItemMagicHitRate(false), 0.8);
  EXPECT_TRUE(rider->isCanMoveIgnoreTile());
  auto walker = reg("步兵3", "player", spawn("默认装备", "抗步盾"));
  // The same shield on an infantryman leaves the damage rate at its neutral 1.
  EXPECT_EQ(walker->getDefenseAttackDamageRate(), 1);

  // The army factor is looked up by the target's army and is not symmetric: cavalry gets 1.1
  // against infantry, infantry gets 1 against cavalry, and an army that is not listed also reads
  // 1.
  EXPECT_DOUBLE_EQ(cavalry->getArmydamgeFactor(*plain), 1.1);
  EXPECT_EQ(cavalry->getArmydamgeFactor(*mage), 1);
  EXPECT_EQ(plain->getArmydamgeFactor(*cavalry), 1);

  auto brute = reg("步兵4", "player", spawn("必杀刀", "默认装备", "护心镜"));
  EXPECT_TRUE(brute->isMustCritAttack());
  EXPECT_TRUE(brute->isCanDefenseCritAttack());
  EXPECT_TRUE(reg("步兵5", "player", spawn("默认装备", "默认装备", "赤兔马"))->isCanMoveIgnoreEnemy());

  auto slayer = reg("步兵6", "player", spawn("连斩剑"));
  EXPECT_TRUE(slayer->isCanAttackAgainWhenTargetDie());
  // The argument limits the chain: with this sword the default and 1 allow another strike, 2 ends
  // it.
  EXPECT_TRUE(slayer->isCanAttackAgainWhenTargetDie(1));
  EXPECT_FALSE(slayer->isCanAttackAgainWhenTargetDie(2));
  EXPECT_FALSE(plain->isCanAttackAgainWhenTargetDie());
  // Covers the whole test: none of these item questions may use up a random number.
  EXPECT_TRUE(random_->draws().empty());
}

TEST_F(GeneralTest, ItemUseWhenHurtNeedsStockOnlyForPlayerGenerals) {
  auto player = reg("步兵1", "player", spawn("默认装备", "默认装备", "药囊"));
  auto enemy = reg("步兵2", "enemy", spawn("默认装备", "默认装备", "药囊"));
  // The item's name is answered even with no stock; only the question whether it can be used looks
  // at the supplies.
  EXPECT_EQ(player->getUseItemWhenHurt(), "恢复用豆");
  EXPECT_FALSE(player->isCanUseItemWhenHurt());
  world_->consumeItems["恢复用豆"] = 1;
  EXPECT_TRUE(player->isCanUseItemWhenHurt());
  world_->consumeItems.clear();
  // The stock was just cleared, so the enemy's yes shows that his side does not draw on the
  // player's supplies.
  EXPECT_TRUE(enemy->isCanUseItemWhenHurt());
  // The general's record holds no death flag of its own in this test; marking the battle record of
  // the same uid as dead is enough to turn the answer to no.
  auto battle = world::GeneralDataMgr::regGeneralBattleData("步兵2", "enemy");
  battle->setDie(true);
  EXPECT_FALSE(enemy->isCanUseItemWhenHurt());
  EXPECT_FALSE(reg("步兵3")->isCanUseItemWhenHurt());
  EXPECT_EQ(reg("步兵3")->getUseItemWhenHurt(), std::nullopt);
}

// Class strategies come first, then those of the general himself. At level 10 the infantry entries
// for levels 1 and 8 are open and the one for 15 is not; a window of 9 to 10 drops both, but the
// protagonist's chosen strategies stay in.
TEST_F(GeneralTest, StrategyListsByLevelClassAndTheProtagonistsChoices) {
  struct Case {
    const char* what;
    const char* uid;
    int level;
    const char* bingzhong;
    const char* tianfu;
    // No value selects the overload without limits, which is a separate path from passing a wide
    // window.
    std::optional<std::pair<int, int>> window;
    Strings expected;
  } cases[] = {
      {"level 10", "步兵1", 10, "步兵", "攻击", std::nullopt, {"落石", "咒骂", "放火"}},
      {"window 9..10", "步兵1", 10, "步兵", "攻击", std::pair{9, 10}, {"放火"}},
      {"special general", "Kolbrand", 10, "步兵", "攻击", std::nullopt, {"落石", "咒骂", "放火", "飞戟"}},
      {"protagonist", "主角", 10, "步兵", "攻击", std::nullopt,
       {"落石", "咒骂", "放火", "Halvane九剑", "雷霆一击", "劲透一击", "乾坤大挪移"}},
      {"protagonist, window", "主角", 10, "步兵", "攻击", std::pair{9, 10},
       {"放火", "Halvane九剑", "雷霆一击", "劲透一击", "乾坤大挪移"}},
      {"protagonist strategist", "主角", 10, "策士", "智力", std::nullopt,
       {"火计", "放火", "擒龙功", "重度混乱", "北冥神功"}},
      {"protagonist cavalry", "霁川", 10, "骑兵", "敏捷", std::nullopt, {"放火", "大补给", "撒手锏", "大霸气", "无敌斩"}},
  };
  for (const auto& c : cases) {
    // Level, army type and talent are set between the reset and the registration, so each row
    // starts from a protagonist and a record of its own.
    world::GeneralDataMgr::reset();
    zhujiao().level = c.level;
    zhujiao().bingzhong = c.bingzhong;
    zhujiao().tianfu = c.tianfu;
    auto g = reg(c.uid);
    auto got = c.window ? g->getAllMagics(c.window->first, c.window->second) : g->getAllMagics();
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

// One strategy at most is returned. Infantry learns 落石 at level 1 and 咒骂 at 8, so level 5 gives
// the first and level 10 the second; 放火, though in the full list, is not chosen.
TEST_F(GeneralTest, ComputerStrategyIsTheHighestUnlockedOne) {
  struct Case {
    const char* uid;
    int level;
    Strings expected;
  } cases[] = {
      {"步兵1", 5, {"落石"}},
      {"步兵1", 10, {"咒骂"}},
      {"墨云衡", 3, {"火计"}},  // nothing unlocked yet: the first entry
      {"墨云衡", 4, {"火计"}},
      {"骑兵1", 20, {}},  // a class without strategies
  };
  for (const auto& c : cases) {
    world::GeneralDataMgr::reset();
    zhujiao().level = c.level;
    EXPECT_EQ(reg(c.uid)->getAllMagics_AI(), c.expected) << c.uid << " at " << c.level;
  }

  // The last turn of the loop reset the registry and registered only the cavalry general, so this
  // record is newly made at level 10.
  zhujiao().level = 10;
  auto g = reg("步兵1");
  EXPECT_EQ(g->getAllMagicsForPlatform(), (Strings{"落石", "咒骂", "放火"}));
  // The platform is asked at each call: the same record gives the full list before this line and
  // the computer's single choice after it.
  engine::setPlatformName("android");
  EXPECT_EQ(g->getAllMagicsForPlatform(), Strings{"咒骂"});
}

TEST_F(GeneralTest, RollsAreOneChanceRollOnTheInstalledRate) {
  const Unit a("步兵1"), b("骑兵1");
  auto g = reg("步兵1");
  // No rate functions are installed yet, and a roll asserts instead of assuming some rate.
  EXPECT_THROW(g->isHited(a, b), core::AssertionError);

  // Captured by reference in the functions below, so they must be uninstalled before this list
  // goes out of scope.
  std::vector<std::string> asked;
  world::GeneralRates rates;
  rates.calcAttackHitrate = [&](const world::GeneralUnit& x, const world::GeneralUnit& y) {
    asked.push_back("hit " + x.getId() + ">" + y.getId());
    return 80.0;
  };
  rates.calcCritrate = [&](const world::GeneralUnit&, const world::GeneralUnit&) { return 10.0; };
  rates.calcDoublerate = [&](const world::GeneralUnit&, const world::GeneralUnit&) { return 30.0; };
  rates.calcMagicHitrate = [&](const world::GeneralUnit&, const world::GeneralUnit&, const rules::MagicInfoRow& m) {
    asked.push_back("magic " + m.name);
    return 50.0;
  };
  world::setGeneralRates(rates);

  random_->setStrict(true);
  // One pair for each kind of roll, just below and exactly at the rate. A roll succeeds only when
  // the draw is less than the rate: 79 hits at 80, 80 misses.
  random_->pushInts({79, 80, 9, 10, 49, 50});
  EXPECT_TRUE(g->isHited(a, b));
  EXPECT_FALSE(g->isHited(a, b));
  EXPECT_TRUE(g->isCrit(a, b));
  EXPECT_FALSE(g->isCrit(a, b));
  EXPECT_TRUE(g->isMagicHited(a, b, magicOf("fire")));
  EXPECT_FALSE(g->isMagicHited(a, b, magicOf("fire")));
  // With draws from 1 to 99 and a strict comparison, a rate of 100 always succeeds and a rate of 1
  // never does.
  for (const auto& d : random_->draws()) {
    EXPECT_EQ(d.lo, 1);
    EXPECT_EQ(d.hi, 99);
  }
  // Attacker and defender arrive in the order given, one call for each roll. The critical rolls
  // are missing because their function logs nothing.
  EXPECT_EQ(asked, (Strings{"hit 步兵1>骑兵1", "hit 步兵1>骑兵1", "magic 测试计", "magic 测试计"}));
  world::setGeneralRates({});
}

TEST_F(GeneralTest, DoubleAttackRules) {
  world::GeneralRates rates;
  rates.calcDoublerate = [](const world::GeneralUnit&, const world::GeneralUnit&) { return 30.0; };
  world::setGeneralRates(rates);
  const Unit a("x"), b("y");
  struct Case {
    const char* what;
    Strings professions;
    const char* uid;
    core::Value gear;
    // attackBack is 0 for an ordinary strike and counts up for counters; doubles is the number of
    // extra strikes already made.
    int attackBack, doubles;
    // Two entries mean two rules rolled in turn: the crossbow fails on 4, then the formula's 30
    // accepts 29. Once a double has been made, the formula is not tried, so the same 4 ends it
    // with one draw.
    std::vector<int> draws;
    bool expected;
  } cases[] = {
      {"chariot counter", {"战车"}, "试兵1", spawn(), 1, 0, {}, true},
      {"chariot counter, second extra", {"战车"}, "试兵1", spawn(), 1, 1, {}, true},
      {"chariot counter, third", {"战车"}, "试兵1", spawn(), 1, 2, {}, false},
      {"chariot second counter", {"战车"}, "试兵1", spawn(), 2, 0, {}, false},
      {"背嵬军 counter, draw 1", {"背嵬军"}, "试兵1", spawn(), 1, 1, {1}, true},
      {"背嵬军 counter, draw 2", {"背嵬军"}, "试兵1", spawn(), 1, 0, {2}, false},
      {"plain counter", {}, "步兵1", spawn(), 1, 0, {}, false},
      {"crossbow draw 3", {}, "步兵1", spawn("Arvessa连弩"), 0, 1, {3}, true},
      {"crossbow draw 4, already doubled", {}, "步兵1", spawn("Arvessa连弩"), 0, 1, {4}, false},
      {"crossbow draw 4, formula", {}, "步兵1", spawn("Arvessa连弩"), 0, 0, {4, 29}, true},
      {"formula at 30", {}, "步兵1", spawn(), 0, 0, {30}, false},
      {"ordinary strike doubles once", {}, "步兵1", spawn(), 0, 1, {}, false},
  };
  for (const auto& c : cases) {
    world::GeneralDataMgr::reset();
    if (!c.professions.empty()) setTestArmyProfessions(c.professions);
    auto g = reg(c.uid, "player", c.gear);
    random_->setStrict(true);
    random_->clearDraws();
    for (int d : c.draws) random_->pushInt(d);
    EXPECT_EQ(g->isDoubleAttack(a, b, c.attackBack, c.doubles), c.expected) << c.what;
    EXPECT_EQ(random_->draws().size(), c.draws.size()) << c.what;
    random_->setStrict(false);
  }

  // The protagonist's own double needs the talent and 15 wins before it draws.
  world::GeneralDataMgr::reset();
  // Set before he is registered; the number of wins, by contrast, is changed later on the same
  // record.
  zhujiao().tianfu = "敏捷";
  zhujiao().win = 14;
  auto hero = reg("主角");
  random_->setStrict(true);
  random_->clearDraws();
  // With 14 wins the talent does not roll, so this draw goes to the formula and fails, 50 not
  // being below 30.
  random_->pushInt(50);
  EXPECT_FALSE(hero->isDoubleAttack(a, b, 0, 0));
  EXPECT_EQ(random_->draws().size(), 1u);  // the formula only
  zhujiao().win = 15;
  random_->pushInt(5);
  // The talent may double again after an extra strike, which the formula does not: doubles is 1
  // here and a draw of 5 still succeeds.
  EXPECT_TRUE(hero->isDoubleAttack(a, b, 0, 1));
  random_->pushInts({6, 1});
  EXPECT_TRUE(hero->isDoubleAttack(a, b, 0, 0));  // talent draw fails, the formula succeeds
  random_->setStrict(false);
  // The registry of rates outlives the test, so it is emptied to keep the fixed 30 out of others.
  world::setGeneralRates({});
}
