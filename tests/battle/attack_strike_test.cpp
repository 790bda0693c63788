// A physical strike from its start to its end: hits and blocks with their
// sounds, damage, gauges and experience, the critical strike with its words,
// the damage cap, the MP guard, the one-shot flags of the first hit, and the
// end steps with the input blocker.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "attack_support.h"
#include "battle/Animation.h"
#include "battle/CharViewConst.h"
#include "battle/GeneralUtils.h"

namespace {

using namespace attack_test;

class StrikeTest : public AttackTest {};

// Expected damage of a plain unit on another: the estimate (these units draw
// nothing for it).
int estimate(const GeneralPtr& a, const GeneralPtr& t) { return battle::GeneralUtils::_calcEstimatedAttackDamge(*a, *t); }

int expOf(const GeneralPtr& a, const std::vector<NormalAttack::TargetInfo>& infos) {
  std::vector<battle::TargetResult> results;
  for (const auto& t : infos) results.push_back({t.general.get(), t.isHited});
  return battle::GeneralUtils::calcExp(*a, results);
}

TEST_F(StrikeTest, AHitThenABlockedCounterEndTheAttackersActionOnce) {
  GeneralPtr a = addUnit("步兵1", "player", 4, 4);
  GeneralPtr b = addUnit("步兵2", "enemy", 4, 5);
  const int damage = estimate(a, b);
  const int aHp = a->getCurrentHp();
  const int bHp = b->getCurrentHp();
  const int exp = a->getCurrentExp().value();
  // The attack hits; the counter is blocked.
  draws({NO_DEADLY, NO_CRIT, HIT, DAMAGE, NO_DOUBLE});
  draws({NO_DEADLY, NO_CRIT, MISS});
  auto strike = attack(a, b);
  playOut();

  EXPECT_EQ(random_->pending(), 0u);
  ASSERT_EQ(strike->getTargetsInfo().size(), 1u);
  const NormalAttack::TargetInfo& hit = strike->getTargetsInfo()[0];
  EXPECT_TRUE(hit.isHited);
  EXPECT_EQ(hit.hpDamge, damage);
  EXPECT_EQ(hit.mpDamge, 0);
  EXPECT_EQ(b->getCurrentHp(), bHp - damage);
  EXPECT_EQ(a->getCurrentHp(), aHp);
  EXPECT_EQ(sounds(), (Lines{"Se35.wav", "Se30.wav"}));
  EXPECT_EQ(words, (Lines{"反击！"}));

  // Rage of the struck unit, spirit of the striker, from the HP lost.
  EXPECT_EQ(b->battleModel->nuqi, static_cast<int>(std::floor(damage * 300.0 / b->getMaxHp())));
  EXPECT_EQ(a->battleModel->ruiqi, static_cast<int>(std::floor(damage * 100.0 / b->getMaxHp())));
  // The countering enemy gains nothing; the attacker its strike's EXP.
  EXPECT_EQ(a->getCurrentExp().value(), exp + expOf(a, strike->getTargetsInfo()));

  // The counter ends the action of the unit that began the exchange, once,
  // and the caller hears of the end once, after both end steps.
  EXPECT_TRUE(a->isActionDone());
  EXPECT_FALSE(b->isActionDone());
  EXPECT_EQ(countFor(EC::GENERAL_ACTION_DONE, a), 1u);
  EXPECT_EQ(log.count(EC::GENERAL_ACTION_DONE), 1u);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(blockerLog, (Lines{"+NormalAttack流程Start", "-NormalAttack流程End", "-NormalAttack流程End", "-"}));
  EXPECT_FALSE(blocker);
  EXPECT_TRUE(world::gameData().war.attacker.expired());
}

TEST_F(StrikeTest, ACriticalStrikeSpeaksSometimesAndReplacesOnlyTheMainTargetsDamage) {
  GeneralPtr a = addUnit("暴击兵1", "player", 4, 4);
  GeneralPtr b = addUnit("步兵1", "enemy", 4, 5);
  GeneralPtr c = addUnit("步兵2", "enemy", 5, 5);
  // Confused targets do not answer.
  b->getStatusMgr().addStatus("混乱");
  c->getStatusMgr().addStatus("混乱");
  random_->pushInt(DAMAGE);
  const auto expected = *battle::GeneralUtils::calcAttackDamge(a.get(), b.get());
  ASSERT_GT(expected.critDamge, expected.normalDamge);
  const int cDamage = estimate(a, c);

  draws({NO_DEADLY, CRIT, 1 /* the words */, HIT, DAMAGE, HIT, DAMAGE, NO_DOUBLE});
  auto strike = attack(a, b, {b, c});
  playOut();

  EXPECT_EQ(random_->pending(), 0u);
  EXPECT_TRUE(strike->isCritAttack());
  EXPECT_EQ(speeches, Lines{"暴击兵1:看刀！"});
  EXPECT_EQ(sounds(), (Lines{"Se36.wav", "Se36.wav"}));
  ASSERT_EQ(strike->getTargetsInfo().size(), 2u);
  EXPECT_EQ(strike->getTargetsInfo()[0].hpDamge, static_cast<int>(expected.critDamge));
  EXPECT_EQ(strike->getTargetsInfo()[1].hpDamge, cDamage);
  EXPECT_EQ(a->animation->getFilter(), engine::Sprite::Filter::None);
  EXPECT_TRUE(a->isActionDone());
  EXPECT_EQ(completions, 1);

  // Two times in three the words stay unsaid.
  speeches.clear();
  a->refreshAction();
  draws({NO_DEADLY, CRIT, 2, HIT, DAMAGE, NO_DOUBLE});
  attack(a, b);
  playOut();
  EXPECT_TRUE(speeches.empty());
  EXPECT_EQ(completions, 2);
}

TEST_F(StrikeTest, TheAppliedLossStopsAt500WhileTheRecordKeepsTheWholeBlow) {
  // The protagonist's repeated blows on one target grow past the cap.
  GeneralPtr hero = addUnit("主角", "player", 4, 4);
  GeneralPtr giant = addUnit("巨兵1", "enemy", 4, 5);
  zhujiao().skill["专一"] = 5;
  world::gameData().ZJtargetCount = 20;
  giant->getStatusMgr().addStatus("混乱");
  const int hp = giant->getCurrentHp();
  ASSERT_GT(hp, 600);
  // The protagonist's strike also rolls its clone slash (1..5) and, per
  // record of its status step, its crippling blow (1..100).
  draws({NO_DEADLY, NO_CRIT, 5, HIT, DAMAGE, 100, NO_DOUBLE});
  auto strike = attack(hero, giant);
  playOut();
  EXPECT_EQ(random_->pending(), 0u);
  ASSERT_EQ(strike->getTargetsInfo().size(), 1u);
  EXPECT_GT(strike->getTargetsInfo()[0].hpDamge, NormalAttack::MAX_DAMAGE);
  EXPECT_EQ(giant->getCurrentHp(), hp - NormalAttack::MAX_DAMAGE);
  EXPECT_EQ(completions, 1);
}

TEST_F(StrikeTest, AnArchersShotSoundsAndATargetOutOfReachDoesNotAnswer) {
  GeneralPtr archer = addUnit("弓兵1", "player", 4, 4);
  GeneralPtr m = addUnit("步兵1", "enemy", 4, 6);
  draws({NO_DEADLY, NO_CRIT, HIT, DAMAGE, NO_DOUBLE});
  attack(archer, m);
  playOut();
  EXPECT_EQ(sounds(), (Lines{"Se37.wav", "Se35.wav"}));
  EXPECT_TRUE(words.empty());
  EXPECT_TRUE(archer->isActionDone());
  EXPECT_EQ(countFor(EC::GENERAL_ACTION_DONE, archer), 1u);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(random_->pending(), 0u);
}

TEST_F(StrikeTest, TheDiagonalEffectPlaysOnTheCornerFacingTheTarget) {
  GeneralPtr a = addUnit("步兵1", "player", 4, 4);
  GeneralPtr m = addUnit("步兵2", "enemy", 3, 5);  // up-right
  m->getStatusMgr().addStatus("混乱");
  auto effects = [](const GeneralPtr& g) {
    std::vector<engine::NodePtr> out;
    for (const auto& c : g->getChildren())
      if (std::dynamic_pointer_cast<battle::AA>(c)) out.push_back(c);
    return out;
  };
  draws({NO_DEADLY, NO_CRIT, HIT, DAMAGE, NO_DOUBLE});
  attack(a, m);
  auto shown = effects(a);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->getPosition(), engine::Vec2(48, 48));
  EXPECT_EQ(shown[0]->getLocalZOrder(), battle::CharViewConst::ZORDER_GENERAL_MAGIC);
  playOut();
  EXPECT_TRUE(effects(a).empty());
  EXPECT_EQ(completions, 1);
}

TEST_F(StrikeTest, TheUnitsAttackCommandRunsTheWholeExchange) {
  GeneralPtr a = addUnit("步兵1", "player", 4, 4);
  GeneralPtr m = addUnit("步兵2", "enemy", 4, 5);
  const int hp = m->getCurrentHp();
  draws({NO_DEADLY, NO_CRIT, HIT, DAMAGE, NO_DOUBLE});
  draws({NO_DEADLY, NO_CRIT, MISS});
  a->attack(m, {m});
  playOut();
  EXPECT_LT(m->getCurrentHp(), hp);
  EXPECT_TRUE(a->isActionDone());
  EXPECT_EQ(log.count(EC::GENERAL_ACTION_DONE), 1u);
  EXPECT_EQ(blockerLog.front(), "+NormalAttack流程Start");
  EXPECT_FALSE(blocker);
  EXPECT_TRUE(world::gameData().war.attacker.expired());
  EXPECT_EQ(random_->pending(), 0u);
}

}  // namespace
