// How one attack order grows into an exchange: counters and the counter of a
// counter, double strikes, guided attacks, the defender's first strike and
// dodge, the follow-up after a block and the clone slash, with who ends whose
// action and the caller's completion once at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "attack_support.h"
#include "battle/GeneralUtils.h"

namespace {

using namespace attack_test;

class ChainTest : public AttackTest {
 protected:
  static int estimate(const GeneralPtr& a, const GeneralPtr& t) {
    return battle::GeneralUtils::_calcEstimatedAttackDamge(*a, *t);
  }
  static int counted(const Lines& lines, const std::string& word) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), word));
  }
  // The end of one exchange: the unit's action ended once, the caller heard
  // of it once and the blocker is down.
  void expectOneEnd(const GeneralPtr& actor) {
    EXPECT_TRUE(actor->isActionDone());
    EXPECT_EQ(countFor(EC::GENERAL_ACTION_DONE, actor), 1u);
    EXPECT_EQ(log.count(EC::GENERAL_ACTION_DONE), 1u);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(blocker);
    EXPECT_EQ(random_->pending(), 0u);
  }
};

TEST_F(ChainTest, ACounterIsAnsweredOnceByTwinHalberdsAndThenTheAttackersActionEnds) {
  // The enemy answers every counter; the player's counter earns it EXP.
  GeneralPtr e = addUnit("步兵1", "enemy", 4, 4, core::Value::record({{"wuqiId", "寒铁双戟"}}));
  GeneralPtr p = addUnit("步兵2", "player", 4, 5);
  const int eHp = e->getCurrentHp();
  const int pHp = p->getCurrentHp();
  const int exp = p->getCurrentExp().value();
  const int eOnP = estimate(e, p);
  const int pOnE = estimate(p, e);
  draws({NO_DEADLY, NO_CRIT, HIT, DAMAGE, NO_DOUBLE});  // the attack
  draws({NO_DEADLY, NO_CRIT, HIT, DAMAGE});             // the counter: no double roll
  draws({NO_DEADLY, NO_CRIT, HIT, DAMAGE});             // the counter of the counter
  attack(e, p);
  playOut();

  EXPECT_EQ(counted(words, "反击！"), 2);
  // Answers strike at seven tenths.
  EXPECT_EQ(p->getCurrentHp(), pHp - eOnP - static_cast<int>(std::floor(eOnP * 0.7)));
  EXPECT_EQ(e->getCurrentHp(), eHp - static_cast<int>(std::floor(pOnE * 0.7)));
  EXPECT_GT(p->getCurrentExp().value(), exp);
  EXPECT_FALSE(p->isActionDone());
  expectOneEnd(e);
  EXPECT_EQ(blockerLog, (Lines{"+NormalAttack流程Start", "-NormalAttack流程End", "-NormalAttack流程End",
                               "-NormalAttack流程End", "-"}));
}

TEST_F(ChainTest, ADoubleStrikeTakesTheSplashUnitsOnceEach) {
  GeneralPtr a = addUnit("溅伤兵1", "player", 4, 4);
  GeneralPtr m = addUnit("步兵1", "enemy", 4, 5);
  GeneralPtr right = addUnit("步兵2", "enemy", 4, 6);
  GeneralPtr below = addUnit("步兵3", "enemy", 5, 5);
  GeneralPtr ally = addUnit("步兵4", "friend", 3, 5);  // splash spares the attacker's side
  m->getStatusMgr().addStatus("混乱");
  const int splash = static_cast<int>(std::floor(estimate(a, right) * 0.7));
  const int hp = right->getCurrentHp();
  draws({NO_DEADLY, NO_CRIT, HIT, DAMAGE, HIT, DAMAGE, HIT, DAMAGE, DOUBLE});
  draws({NO_DEADLY, NO_CRIT, HIT, DAMAGE, HIT, DAMAGE, HIT, DAMAGE});  // the second strike cannot double again
  auto first = attack(a, m);
  playOut();

  ASSERT_EQ(first->getTargets().size(), 3u);
  EXPECT_EQ(first->getTargets()[0], m);  // reading order
  EXPECT_EQ(first->getTargets()[1], right);
  EXPECT_EQ(first->getTargets()[2], below);
  EXPECT_EQ(counted(words, "连击！"), 1);
  EXPECT_EQ(right->getCurrentHp(), hp - 2 * splash);
  EXPECT_EQ(below->getCurrentHp(), hp - 2 * splash);
  EXPECT_EQ(ally->getCurrentHp(), ally->getMaxHp());
  expectOneEnd(a);
  EXPECT_EQ(counted(blockerLog, "-NormalAttack流程End"), 2);
}

TEST_F(ChainTest, AGuidedChainPassesOverAUnitThatFellAndOnlyItsLastStrikeCanBeCountered) {
  GeneralPtr a = addUnit("引导兵1", "player", 4, 4);
  GeneralPtr m = addUnit("步兵1", "enemy", 4, 5);
  GeneralPtr up = addUnit("步兵2", "enemy", 3, 4);
  GeneralPtr down = addUnit("步兵3", "enemy", 5, 4);
  ASSERT_EQ(a->getYinDaoCiShu(), 2);
  const int hp = down->getCurrentHp();
  draws({NO_DEADLY, NO_CRIT, HIT, DAMAGE, NO_DOUBLE});  // on the main target
  draws({NO_DEADLY, NO_CRIT, HIT, DAMAGE, NO_DOUBLE});  // guided, on the unit below
  draws({NO_DEADLY, NO_CRIT, MISS});                    // its counter
  attack(a, m);
  const auto& guided = world::gameData().war.yindaoTargets;
  ASSERT_EQ(guided.size(), 2u);
  EXPECT_EQ(guided[0].lock(), up);
  // The first guided target falls before its turn comes.
  up->battleModel->setHp(0);
  up->battleModel->setDie(true);
  playOut();

  EXPECT_EQ(counted(words, "引导攻击！"), 1);
  EXPECT_EQ(down->getCurrentHp(), hp - estimate(a, down));
  EXPECT_EQ(counted(words, "反击！"), 1);  // from the last struck unit only
  EXPECT_EQ(log.count(EC::GENERAL_DIE), 0u);
  expectOneEnd(a);
  // The count is spent and the guided state ends with the exchange.
  EXPECT_LE(world::gameData().war.yindao["引导兵"], 0);
}

TEST_F(ChainTest, ALivingTargetStrikesFirstAndAFallenOneDoesNot) {
  GeneralPtr a = addUnit("步兵1", "player", 4, 4);
  GeneralPtr m = addUnit("先手兵1", "enemy", 4, 5);
  const int aHp = a->getCurrentHp();
  const int first = static_cast<int>(battle::GeneralUtils::_calcEstimatedAttackDamge(*m, *a, false, true));
  draws({NO_DEADLY});                             // the announcement
  draws({NO_CRIT, HIT, NO_CRIT, DAMAGE});         // the first strike: its critical roll, then per unit
  draws({NO_CRIT, HIT, DAMAGE, NO_DOUBLE});       // the attack goes on
  draws({NO_DEADLY, NO_CRIT, MISS});              // the counter is blocked
  attack(a, m);
  playOut();
  EXPECT_EQ(words.front(), "先手攻击！");
  EXPECT_EQ(a->getCurrentHp(), aHp - first);
  EXPECT_LT(m->getCurrentHp(), m->getMaxHp());
  expectOneEnd(a);

  // A main target that the strike's own opening blow leaves at 0 HP neither
  // strikes first nor answers; it falls, and the attacker's action ends.
  loadMap({"..........", "..........", "..........", "..........", "..........", "..........",
           "..........", ".........."});
  log.clear();
  words.clear();
  completions = 0;
  GeneralPtr cutter = addUnit("扣血兵1", "player", 4, 4);
  GeneralPtr doomed = addUnit("先手兵2", "enemy", 4, 5);
  doomed->battleModel->setHp(1);
  draws({NO_DEADLY, NO_CRIT, HIT, DAMAGE, NO_DOUBLE});
  attack(cutter, doomed);
  playOut();
  EXPECT_TRUE(std::find(words.begin(), words.end(), "先手攻击！") == words.end());
  EXPECT_EQ(cutter->getCurrentHp(), cutter->getMaxHp());
  EXPECT_EQ(countFor(EC::GENERAL_DIE, doomed), 1u);
  EXPECT_FALSE(doomed->isVisible());
  expectOneEnd(cutter);
}

TEST_F(ChainTest, AFirstStrikeThatFellsTheAttackerEndsTheOrderWithoutAnActionEnd) {
  GeneralPtr a = addUnit("步兵1", "player", 4, 4);
  GeneralPtr m = addUnit("先手兵1", "enemy", 4, 5);
  a->battleModel->setHp(1);
  draws({NO_DEADLY, NO_CRIT, HIT, NO_CRIT, DAMAGE});
  attack(a, m);
  playOut();
  EXPECT_EQ(countFor(EC::GENERAL_DIE, a), 1u);
  EXPECT_FALSE(a->isVisible());
  EXPECT_FALSE(a->isActionDone());
  EXPECT_EQ(log.count(EC::GENERAL_ACTION_DONE), 0u);
  EXPECT_EQ(m->getCurrentHp(), m->getMaxHp());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(blockerLog, (Lines{"+NormalAttack流程Start", "-NormalAttack流程End"}));
  EXPECT_EQ(random_->pending(), 0u);
}

TEST_F(ChainTest, ADodgeStepsAsideAndEndsTheActionUnlessEveryNeighbourIsTaken) {
  GeneralPtr a = addUnit("步兵1", "player", 4, 4);
  GeneralPtr m = addUnit("闪避兵1", "enemy", 4, 5);
  draws({NO_DEADLY, 1 /* the dodge */});
  attack(a, m);
  playOut();
  EXPECT_EQ(words, (Lines{"闪避"}));
  EXPECT_EQ(m->getRow(), 4);
  EXPECT_EQ(m->getCol(), 6);
  EXPECT_EQ(m->getCurrentHp(), m->getMaxHp());
  EXPECT_TRUE(sounds().empty());
  expectOneEnd(a);

  // Hemmed in, it takes the blow.
  loadMap({"..........", "..........", "..........", "..........", "..........", "..........",
           "..........", ".........."});
  log.clear();
  completions = 0;
  GeneralPtr b = addUnit("步兵2", "player", 4, 4);
  GeneralPtr hemmed = addUnit("闪避兵2", "enemy", 4, 5);
  for (auto [r, c] : {std::pair{4, 6}, {5, 5}, {3, 5}}) addUnit("步兵" + std::to_string(10 * r + c), "enemy", r, c);
  hemmed->getStatusMgr().addStatus("混乱");
  draws({NO_DEADLY, 1 /* the dodge */, NO_CRIT, HIT, DAMAGE, NO_DOUBLE});
  attack(b, hemmed);
  playOut();
  EXPECT_LT(hemmed->getCurrentHp(), hemmed->getMaxHp());
  EXPECT_EQ(hemmed->getCol(), 5);
  expectOneEnd(b);
}

TEST_F(ChainTest, ABlockBringsTheFearlessAttackersFollowUpAndTheStrikeGoesOnAfterIt) {
  GeneralPtr a = addUnit("猛将1", "player", 4, 4);
  GeneralPtr m = addUnit("步兵1", "enemy", 4, 5);
  const int hp = m->getCurrentHp();
  draws({NO_DEADLY, NO_CRIT, MISS});              // the attack is blocked ...
  draws({NO_DEADLY, NO_CRIT, HIT, DAMAGE});       // ... which brings the follow-up, never doubled
  draws({NO_DOUBLE});                             // the attack goes on to its decision
  draws({NO_DEADLY, NO_CRIT, MISS});              // the counter, blocked without a follow-up
  attack(a, m);
  playOut();
  EXPECT_EQ(m->getCurrentHp(), hp - static_cast<int>(std::floor(estimate(a, m) * 0.7)));
  EXPECT_EQ(sounds(), (Lines{"Se30.wav", "Se35.wav", "Se30.wav"}));
  EXPECT_TRUE(world::gameData().war.attacker.expired());
  expectOneEnd(a);
  EXPECT_EQ(blockerLog, (Lines{"+NormalAttack流程Start", "-NormalAttack流程End", "-NormalAttack流程End",
                               "-NormalAttack流程End", "-"}));

  // A brave attacker follows up on 5 or less out of 10.
  loadMap({"..........", "..........", "..........", "..........", "..........", "..........",
           "..........", ".........."});
  log.clear();
  completions = 0;
  audio().clearCalls();
  GeneralPtr brave = addUnit("勇将1", "player", 4, 4);
  GeneralPtr n = addUnit("步兵2", "enemy", 4, 5);
  draws({NO_DEADLY, NO_CRIT, MISS, 6 /* no follow-up */, NO_DOUBLE});
  draws({NO_DEADLY, NO_CRIT, MISS});
  attack(brave, n);
  playOut();
  EXPECT_EQ(n->getCurrentHp(), n->getMaxHp());
  EXPECT_EQ(sounds(), (Lines{"Se30.wav", "Se30.wav"}));
  expectOneEnd(brave);
}

TEST_F(ChainTest, TheCloneSlashDashesThroughAndEndsTheActionOnce) {
  zhujiao().win = 7;  // tianfu "攻击" from the fixture
  GeneralPtr hero = addUnit("主角", "player", 4, 4);
  GeneralPtr m = addUnit("步兵1", "enemy", 4, 5);
  m->getStatusMgr().addStatus("混乱");
  const int hp = m->getCurrentHp();
  const int wound = static_cast<int>(std::floor(0.2 * m->getMaxHp() + estimate(hero, m)));
  draws({NO_DEADLY, NO_CRIT, 1 /* the clone slash */, HIT, DAMAGE, 100 /* crippling blow */});
  auto slash = attack(hero, m);
  playOut();
  EXPECT_TRUE(slash->isFenShenZhan());
  EXPECT_EQ(hero->getCol(), 6);
  ASSERT_EQ(slash->getTargetsInfo().size(), 1u);
  EXPECT_EQ(m->getCurrentHp(), std::max(0, hp - wound - slash->getTargetsInfo()[0].hpDamge));
  expectOneEnd(hero);
}

}  // namespace
