// The special attack: which variant fires, the effect cells and who is hit,
// the pre-hits on opponents only, the MP cost, the damage cap, experience,
// the protagonist's add-ons, and the closing death checks after the action
// end.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "battle/BigAttack.h"
#include "battle/General.h"
#include "battle/GeneralUtils.h"
#include "core/EventConst.h"
#include "unit_actions_support.h"

namespace {

namespace EC = core::EventConst;
using battle::BigAttack;
using battle::GeneralPtr;
using Lines = std::vector<std::string>;

class BigAttackTest : public unit_actions_test::UnitActionsTest {
 protected:
  void SetUp() override {
    UnitActionsTest::SetUp();
    answerChecks(true);
    world::gameData().resetBattleScratch();
    defineGeneral("狂刃", "步兵", {}, rules::Json{{"bigAttack", "神鬼乱舞"}});
    defineGeneral("Talvek", "骑兵", {}, rules::Json{{"bigAttack", "神鬼乱舞"}});
    effects_.add(EC::SHOW_BIG_ATTACK, [this](const core::EventArgs& a) {
      const auto* info = core::eventArg<const rules::BigAttackRow*>(a, 3);
      effects.push_back(std::to_string(core::eventArgOr<int>(a, 0, 0)) + "," +
                        std::to_string(core::eventArgOr<int>(a, 1, 0)) + " " +
                        core::eventArgOr<std::string>(a, 2, "") + " " + (info ? (*info)->key : "?"));
    });
    effects_.registerAll();
  }

  // A record of max HP `maxHp` at `hp`.
  static core::Value stats(int maxHp, int hp, core::Value more = core::Value::newTable()) {
    more.set("hp", maxHp);
    more.set("mp", 100);
    more.set("hpCur", hp);
    return more;
  }

  // Runs the special attack to its end; the number of times finalCallback ran.
  int run(const GeneralPtr& attacker, int row, int col) {
    int calls = 0;
    BigAttack::start(attacker, row, col, [&calls] { ++calls; });
    advance(4.0);
    return calls;
  }

  std::vector<std::string> effects;

 private:
  core::EventTable effects_;
};

TEST_F(BigAttackTest, TheVariantFollowsWeaponTalentAndWinsOfTheProtagonistOnly) {
  struct Case {
    const char* uid;
    const char* tianfu;
    int win;
    const char* weapon;
    const char* fired;
  };
  const std::vector<Case> cases = {
      {"主角", "攻击", 30, "短剑", "神鬼乱舞"},
      {"主角", "力量", 14, "短剑", "神鬼乱舞"},
      {"主角", "力量", 15, "短剑", "巨力乱舞"},
      {"主角", "力量", 15, "Ferrowyn剑", "无双乱舞"},
      {"主角", "智力", 0, "短剑", "能量击"},
      {"主角", "智力", 0, "Ferrowyn剑", "无双能量击"},
      {"主角", "防御", 15, "短剑", "无双能量击2"},
      {"主角", "防御", 15, "Ferrowyn剑", "无双能量击2"},
      // Another general with the same special attack: the protagonist's talent and wins do not count.
      {"狂刃1", "力量", 15, "短剑", "神鬼乱舞"},
      {"狂刃2", "防御", 15, "Ferrowyn剑", "无双乱舞"},
      {"Talvek", "智力", 0, "Ferrowyn剑", "万敌斩"},
  };
  std::map<std::string, GeneralPtr> units;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.uid) + " " + c.tianfu + " " + std::to_string(c.win) + " " + c.weapon);
    zhujiao().tianfu = c.tianfu;
    zhujiao().win = c.win;
    GeneralPtr& g = units[c.uid];
    if (!g) g = addUnit(c.uid, "player", 1 + static_cast<int>(units.size()), 1);
    g->model->initEquip(world::GeneralDataConst::EQUIP_WUQI, c.weapon);
    const rules::BigAttackRow* info = BigAttack::chooseVariant(*g, g->getBigAttack().value_or(""));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->key, c.fired);
  }
}

TEST_F(BigAttackTest, EveryHitCellButTheAttackersShowsTheEffectAndOnlyOpponentsAreHit) {
  log.watch({EC::REMOVE_NONTOUCH_LAYER, EC::GENERAL_ACTION_DONE});
  GeneralPtr hero = addUnit("主角", "player", 4, 4);
  GeneralPtr main = addUnit("骑兵1", "enemy", 4, 5);
  GeneralPtr side = addUnit("骑兵2", "enemy", 3, 6);
  GeneralPtr ally = addUnit("步兵1", "player", 5, 5);
  GeneralPtr outside = addUnit("骑兵3", "enemy", 4, 7);
  const int mainHp = main->getCurrentHp(), sideHp = side->getCurrentHp();
  const int allyHp = ally->getCurrentHp(), outsideHp = outside->getCurrentHp();
  const int mp = hero->getCurrentMp();

  int calls = 0;
  BigAttack::start(hero, 4, 5, [&calls] { ++calls; });
  // Eight effects around (4, 5): the attacker's own cell gets none.
  ASSERT_EQ(effects.size(), 8u);
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "4,4 right 神鬼乱舞"), 0);
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "4,5 right 神鬼乱舞"), 1);
  EXPECT_EQ(hero->getCurrentMp(), mp - rules::BigAttackInfo().find("神鬼乱舞")->spentMp(hero->getMaxMp()));
  EXPECT_EQ(audio().calls().back().path, "quelt/sound/Se36.wav");
  // Damage lands when the attack animation ends.
  EXPECT_EQ(main->getCurrentHp(), mainHp);
  advance(0.5);
  EXPECT_LT(main->getCurrentHp(), mainHp);
  EXPECT_LT(side->getCurrentHp(), sideHp);
  EXPECT_EQ(ally->getCurrentHp(), allyHp);
  EXPECT_EQ(outside->getCurrentHp(), outsideHp);
  advance(3.0);
  EXPECT_TRUE(hero->isActionDone());
  EXPECT_EQ(calls, 1);
  // The closing step runs first in the action end's continuation.
  EXPECT_EQ(checksAsked, 1);
  EXPECT_EQ(log.lines(),
            (Lines{"remove_nontouch_layer:BigAttack流程End", "remove_nontouch_layer", "general_action_done:主角"}));
}

TEST_F(BigAttackTest, TheTargetsFlinchBeforeTheActionEndsSoTheNextAttackOnThemIsNotCutOff) {
  GeneralPtr g = addUnit("狂刃1", "player", 4, 4);
  GeneralPtr target = addUnit("骑兵1", "enemy", 4, 5, stats(5000, 5000));
  // What the next unit's attack does first: the target's hurt, waited for.
  int hurtEnded = 0;
  BigAttack::start(g, 4, 5, [&] { target->hurt(10, 0, [&] { ++hurtEnded; }); });
  advance(4.0);
  EXPECT_EQ(hurtEnded, 1);
}

TEST_F(BigAttackTest, OneHitIsCappedAt500) {
  GeneralPtr g = addUnit("狂刃1", "player", 4, 4);
  g->getStatusMgr().addStatus("雷霆一击");  // a quarter of the target's max HP on top
  GeneralPtr target = addUnit("骑兵1", "enemy", 4, 5, stats(5000, 5000));
  run(g, 4, 5);
  EXPECT_EQ(target->getCurrentHp(), 4500);
}

TEST_F(BigAttackTest, APlayerAttackerGainsTwentyAHitAndFortyMoreAKill) {
  GeneralPtr g = addUnit("狂刃1", "player", 4, 4);
  addUnit("骑兵1", "enemy", 4, 5, stats(5000, 5000));
  addUnit("骑兵2", "enemy", 3, 5, stats(300, 1));
  ASSERT_EQ(g->getCurrentExp(), world::GeneralExp(0));
  run(g, 4, 5);
  EXPECT_EQ(g->getCurrentExp(), world::GeneralExp(80));

  // An enemy attacker gains nothing.
  GeneralPtr foe = addUnit("狂刃2", "enemy", 7, 7);
  addUnit("步兵1", "player", 7, 8, stats(300, 1));
  run(foe, 7, 8);
  EXPECT_EQ(foe->getCurrentExp(), world::GeneralExp(0));
}

TEST_F(BigAttackTest, PreHitsStrikeOpponentsOnlyAndTheirFallenGetTheDeathStep) {
  log.watch({EC::GENERAL_DIE});
  defineGeneral("裂锋", "步兵", {"比例扣血A1", "比例扣血A2"}, rules::Json{{"bigAttack", "青龙斩"}});
  GeneralPtr g = addUnit("裂锋1", "player", 4, 4);
  GeneralPtr ally = addUnit("步兵1", "player", 3, 4, stats(300, 300));
  GeneralPtr near = addUnit("骑兵1", "enemy", 5, 5, stats(300, 300));  // around, not in the line
  GeneralPtr weak = addUnit("骑兵2", "enemy", 5, 3, stats(300, 10));
  g->battleModel->subMp(g->getMaxMp());  // the MP check belongs to the map view

  // The chosen cell holds an ally: no cut for it.
  EXPECT_EQ(run(g, 3, 4), 1);
  EXPECT_EQ(ally->getCurrentHp(), 300);
  EXPECT_EQ(near->getCurrentHp(), 300 - 21);
  EXPECT_TRUE(weak->isDie());
  EXPECT_FALSE(weak->isVisible());
  EXPECT_EQ(log.count("general_die"), 1u);

  // An opponent on the chosen cell takes the cut of 8 % before the blow.
  GeneralPtr h = addUnit("裂锋2", "player", 7, 7);
  GeneralPtr target = addUnit("骑兵3", "enemy", 7, 9, stats(1000, 1000));
  const int before = target->getCurrentHp();
  BigAttack::start(h, 7, 9);
  EXPECT_EQ(target->getCurrentHp(), before - 80);
  advance(4.0);
}

TEST_F(BigAttackTest, AChosenCellWithoutOpponentsStillCostsAndEndsTheAction) {
  GeneralPtr g = addUnit("狂刃1", "player", 4, 4);
  const int mp = g->getCurrentMp();
  EXPECT_EQ(run(g, 4, 6), 1);
  EXPECT_EQ(effects.size(), 9u);
  EXPECT_EQ(g->getCurrentMp(), mp - rules::BigAttackInfo().find("神鬼乱舞")->spentMp(g->getMaxMp()));
  EXPECT_EQ(g->getCurrentExp(), world::GeneralExp(0));
  EXPECT_TRUE(g->isActionDone());
}

TEST_F(BigAttackTest, TheProtagonistsAddOnsStrengthenItHealBeforeTheCostAndWeakenTheTargets) {
  auto& bisha = world::gameData().zhujiao.bisha;
  bisha["提升攻击力"] = 1;
  bisha["降低防御力"] = 1;
  bisha["中毒效果"] = 1;
  bisha["恢复HP10%"] = 1;
  bisha["必暴击效果"] = 0;
  GeneralPtr hero = addUnit("主角", "player", 4, 4);
  hero->battleModel->setHp(hero->getMaxHp() - 5);
  GeneralPtr target = addUnit("骑兵1", "enemy", 4, 5, stats(5000, 5000));
  run(hero, 4, 5);
  EXPECT_EQ(hero->getCurrentHp(), hero->getMaxHp());
  EXPECT_TRUE(hero->hasStatus("攻击力上升"));
  EXPECT_FALSE(hero->hasStatus("必暴击"));
  EXPECT_TRUE(target->hasStatus("防御下降"));
  EXPECT_TRUE(target->hasStatus("中毒"));
  EXPECT_FALSE(target->hasStatus("攻击下降"));

  // Another player unit's special attack brings none of them.
  GeneralPtr other = addUnit("狂刃1", "player", 7, 7);
  GeneralPtr target2 = addUnit("骑兵2", "enemy", 7, 8, stats(5000, 5000));
  run(other, 7, 8);
  EXPECT_FALSE(other->hasStatus("攻击力上升"));
  EXPECT_FALSE(target2->hasStatus("中毒"));
}

TEST_F(BigAttackTest, TheStrongProtagonistDoublesOnALowRollAndEveryTargetDrawsBothRolls) {
  zhujiao().tianfu = "力量";
  core::setRandomSource(std::make_shared<unit_actions_test::LowestRandom>());
  GeneralPtr hero = addUnit("主角", "player", 4, 4);
  GeneralPtr target = addUnit("骑兵1", "enemy", 4, 5, stats(5000, 5000));
  auto record = battle::GeneralUtils::calcAttackDamge(hero.get(), target.get());
  ASSERT_TRUE(record);
  const int expected = std::min(500, static_cast<int>(record->normalDamge * 1.5 * 2));
  run(hero, 4, 5);
  EXPECT_EQ(target->getCurrentHp(), 5000 - expected);

  // Every target of a physical row draws its two rolls of 1 to 10.
  auto scripted = std::make_shared<core::ScriptedRandom>();
  core::setRandomSource(scripted);
  zhujiao().tianfu = "攻击";
  GeneralPtr g = addUnit("狂刃1", "player", 7, 7);
  addUnit("骑兵2", "enemy", 7, 8, stats(5000, 5000));
  addUnit("骑兵3", "enemy", 6, 8, stats(5000, 5000));
  BigAttack::start(g, 7, 8);
  scripted->clearDraws();
  advance(0.5);
  int rolls = 0;
  for (const auto& d : scripted->draws()) rolls += !d.isFraction && d.lo == 1 && d.hi == 10;
  EXPECT_GE(rolls, 4);
  advance(4.0);
}

}  // namespace
