// What a physical strike does besides its damage records: the knock-back and
// its place before the after-hit statuses, pierced blocks, the one-shot leech
// of the first hit, the MP guard, the twin swords turning the blow on the
// attacker's own side, and the death step of every unit the strike brings
// down, in its list or around it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "attack_support.h"
#include "battle/GeneralUtils.h"

namespace {

using namespace attack_test;

class EffectsTest : public AttackTest {
 protected:
  static int estimate(const GeneralPtr& a, const GeneralPtr& t) {
    return battle::GeneralUtils::_calcEstimatedAttackDamge(*a, *t);
  }
  static core::Value gear(std::initializer_list<std::pair<const char*, const char*>> slots) {
    core::Value v = core::Value::newTable();
    for (const auto& [slot, id] : slots) v.set(slot, id);
    return v;
  }
  void freshMap() {
    loadMap({"..........", "..........", "..........", "..........", "..........", "..........",
             "..........", ".........."});
    log.clear();
    words.clear();
    completions = 0;
  }
};

TEST_F(EffectsTest, TheKnockBackLandsBeforeTheStatusesAndBeforeTheCounterIsWeighed) {
  // Where the main target stands whenever the camera is sent to it.
  std::vector<std::pair<int, int>> cells;
  core::EventTable camera;
  camera.add(EC::MOVE_TO_NODE, [&cells](const core::EventArgs& a) {
    if (unit_test::unitArg(a, 0) == "步兵2") {
      const GeneralPtr g = *core::eventArg<GeneralPtr>(a, 0);
      cells.emplace_back(g->getRow(), g->getCol());
    }
  });
  camera.registerAll();

  GeneralPtr a = addUnit("步兵1", "player", 4, 4, gear({{"wuqiId", "开山斧"}, {"shipinId", "毒囊"}}));
  GeneralPtr m = addUnit("步兵2", "enemy", 4, 5);
  m->getStatusMgr().addStatus("混乱");
  draws({NO_DEADLY, NO_CRIT, HIT, DAMAGE, NO_DOUBLE});
  attack(a, m);
  playOut();
  EXPECT_TRUE(m->hasStatus("中毒"));
  ASSERT_FALSE(cells.empty());
  EXPECT_EQ(cells.back(), (std::pair{4, 6}));  // the status is shown on the pushed unit
  EXPECT_EQ(completions, 1);

  // Without a status to show the push still comes first: pushed out of reach,
  // the main target does not answer.
  freshMap();
  GeneralPtr b = addUnit("步兵3", "player", 4, 4, gear({{"wuqiId", "开山斧"}}));
  GeneralPtr n = addUnit("步兵4", "enemy", 4, 5);
  draws({NO_DEADLY, NO_CRIT, HIT, DAMAGE, NO_DOUBLE});
  attack(b, n);
  playOut();
  EXPECT_EQ(n->getCol(), 6);
  EXPECT_TRUE(std::find(words.begin(), words.end(), "反击！") == words.end());
  EXPECT_TRUE(b->isActionDone());
  EXPECT_EQ(random_->pending(), 0u);

  // Against a unit behind it, the axe strikes half as hard again instead.
  freshMap();
  GeneralPtr c = addUnit("步兵5", "player", 4, 4, gear({{"wuqiId", "开山斧"}}));
  GeneralPtr o = addUnit("步兵6", "enemy", 4, 5);
  addUnit("步兵7", "enemy", 4, 6);
  o->getStatusMgr().addStatus("混乱");
  const int full = estimate(c, o);
  draws({NO_DEADLY, NO_CRIT, HIT, DAMAGE, NO_DOUBLE});
  auto axe = attack(c, o);
  playOut();
  ASSERT_EQ(axe->getTargetsInfo().size(), 1u);
  EXPECT_EQ(axe->getTargetsInfo()[0].hpDamge, static_cast<int>(std::floor(full * 1.5)));
  EXPECT_EQ(o->getCol(), 5);
}

TEST_F(EffectsTest, EveryUnitTheStrikeBringsDownGoesThroughItsDeathStepOnce) {
  GeneralPtr a = addUnit("溅伤兵1", "player", 4, 4);
  GeneralPtr m = addUnit("步兵1", "enemy", 4, 5);
  GeneralPtr s = addUnit("步兵2", "enemy", 4, 6);
  m->battleModel->setHp(1);
  s->battleModel->setHp(1);
  draws({NO_DEADLY, NO_CRIT, HIT, DAMAGE, HIT, DAMAGE, NO_DOUBLE});
  attack(a, m);
  playOut();
  EXPECT_EQ(countFor(EC::GENERAL_DIE, m), 1u);
  EXPECT_EQ(countFor(EC::GENERAL_DIE, s), 1u);
  EXPECT_FALSE(m->isVisible());
  EXPECT_FALSE(s->isVisible());
  // Two death checks and the action end's.
  EXPECT_EQ(log.count(EC::PLOT_CHECK_CONDTION), 3u);
  EXPECT_TRUE(a->isActionDone());
  EXPECT_EQ(completions, 1);

  // A unit outside the list that the protagonist's war cry brings down falls too.
  freshMap();
  zhujiao().skill["大喝"] = 5;
  GeneralPtr hero = addUnit("主角", "player", 4, 4);
  GeneralPtr target = addUnit("步兵3", "enemy", 4, 5);
  GeneralPtr bystander = addUnit("步兵4", "enemy", 3, 3);
  target->getStatusMgr().addStatus("混乱");
  bystander->battleModel->setHp(1);
  draws({NO_DEADLY, NO_CRIT, 5 /* no clone slash */, HIT, DAMAGE, 100 /* no crippling blow */, NO_DOUBLE});
  attack(hero, target);
  playOut();
  EXPECT_EQ(countFor(EC::GENERAL_DIE, bystander), 1u);
  EXPECT_FALSE(bystander->isVisible());
  EXPECT_EQ(countFor(EC::GENERAL_DIE, target), 0u);
  EXPECT_EQ(random_->pending(), 0u);
  EXPECT_EQ(completions, 1);
}

TEST_F(EffectsTest, APiercedBlockAddsAHitRecordThatIsAppliedUnshown) {
  GeneralPtr a = addUnit("穿甲兵1", "player", 4, 4);
  GeneralPtr m = addUnit("步兵1", "enemy", 4, 5);
  const int hp = m->getCurrentHp();
  const int damage = estimate(a, m);
  draws({NO_DEADLY, NO_CRIT, MISS, DAMAGE, NO_DOUBLE});
  draws({NO_DEADLY, NO_CRIT, MISS});  // the counter is blocked
  auto strike = attack(a, m);
  playOut();
  ASSERT_EQ(strike->getTargetsInfo().size(), 2u);
  EXPECT_FALSE(strike->getTargetsInfo()[0].isHited);
  EXPECT_EQ(strike->getTargetsInfo()[0].hpDamge, 0);
  EXPECT_TRUE(strike->getTargetsInfo()[1].isHited);
  EXPECT_EQ(strike->getTargetsInfo()[1].hpDamge, damage);
  EXPECT_EQ(m->getCurrentHp(), hp - damage);
  EXPECT_EQ(m->battleModel->nuqi, 0);  // no gauge for a pierced block
  EXPECT_EQ(sounds(), (Lines{"Se30.wav", "Se30.wav"}));
  EXPECT_EQ(completions, 1);
}

TEST_F(EffectsTest, TheLeechOfTheAnnouncementHealsFromTheFirstHitOnly) {
  GeneralPtr a = addUnit("吸血兵1", "player", 4, 4);
  GeneralPtr m = addUnit("步兵1", "enemy", 4, 5);
  GeneralPtr n = addUnit("步兵2", "enemy", 5, 5);
  m->getStatusMgr().addStatus("混乱");
  a->battleModel->setHp(10);
  const int first = estimate(a, m);
  draws({1 /* the leech */, NO_DEADLY, NO_CRIT, HIT, DAMAGE, HIT, DAMAGE, NO_DOUBLE});
  attack(a, m, {m, n});
  playOut();
  EXPECT_EQ(words.front(), " 吸血攻击！");
  EXPECT_EQ(a->getCurrentHp(), std::min(a->getMaxHp(), 10 + first));
  EXPECT_LT(n->getCurrentHp(), n->getMaxHp());
  EXPECT_EQ(completions, 1);
}

TEST_F(EffectsTest, TheMpGuardTakesWhatMpHoldsAndTheRestFromHpEvenAgainstAnMpBurner) {
  GeneralPtr a = addUnit("燃法兵1", "player", 4, 4);
  GeneralPtr guarded = addUnit("步兵1", "enemy", 4, 5, gear({{"fangjuId", "连环铠"}}));
  guarded->getStatusMgr().addStatus("混乱");
  guarded->battleModel->subMp(guarded->getMaxMp() - 3);
  const int hp = guarded->getCurrentHp();
  const int damage = estimate(a, guarded);
  ASSERT_GT(damage, 3);
  draws({NO_DEADLY, NO_CRIT, HIT, DAMAGE, NO_DOUBLE});
  auto strike = attack(a, guarded);
  playOut();
  ASSERT_EQ(strike->getTargetsInfo().size(), 1u);
  EXPECT_EQ(strike->getTargetsInfo()[0].mpDamge, 3);
  EXPECT_EQ(strike->getTargetsInfo()[0].hpDamge, damage - 3);
  EXPECT_EQ(guarded->getCurrentMp(), 0);
  EXPECT_EQ(guarded->getCurrentHp(), hp - (damage - 3));

  // Unguarded, the burner takes as much MP as HP.
  freshMap();
  GeneralPtr b = addUnit("燃法兵2", "player", 4, 4);
  GeneralPtr open = addUnit("步兵2", "enemy", 4, 5);
  open->getStatusMgr().addStatus("混乱");
  const int mp = open->getCurrentMp();
  draws({NO_DEADLY, NO_CRIT, HIT, DAMAGE, NO_DOUBLE});
  auto burn = attack(b, open);
  playOut();
  ASSERT_EQ(burn->getTargetsInfo().size(), 1u);
  EXPECT_EQ(burn->getTargetsInfo()[0].mpDamge, burn->getTargetsInfo()[0].hpDamge);
  EXPECT_EQ(open->getCurrentMp(), std::max(0, mp - burn->getTargetsInfo()[0].mpDamge));
}

TEST_F(EffectsTest, TwinSwordsTurnTheBlowOnTheAttackersAlliesAtHalfButNeverOnItself) {
  GeneralPtr a = addUnit("步兵1", "player", 4, 4);
  GeneralPtr m = addUnit("步兵2", "enemy", 4, 5, gear({{"wuqiId", "雌雄双剑"}}));
  GeneralPtr friendUnit = addUnit("步兵3", "friend", 3, 5);
  m->getStatusMgr().addStatus("混乱");
  const int aHp = a->getCurrentHp();
  const int fHp = friendUnit->getCurrentHp();
  const int half = static_cast<int>(std::floor(estimate(a, friendUnit) * 0.5));
  draws({NO_DEADLY, NO_CRIT, HIT, DAMAGE, HIT, DAMAGE, NO_DOUBLE});
  auto strike = attack(a, m);
  playOut();
  ASSERT_EQ(strike->getTargets().size(), 2u);
  EXPECT_EQ(strike->getTargets()[0], m);
  EXPECT_EQ(strike->getTargets()[1], friendUnit);
  EXPECT_EQ(friendUnit->getCurrentHp(), fHp - half);
  EXPECT_GT(friendUnit->battleModel->nuqi, 0);
  EXPECT_EQ(a->getCurrentHp(), aHp);
  EXPECT_EQ(completions, 1);
}

TEST_F(EffectsTest, AnMpDrainMovesNoMoreThanTheStruckUnitHas) {
  GeneralPtr a = addUnit("步兵1", "player", 4, 4, gear({{"shipinId", "妖戟"}}));
  GeneralPtr m = addUnit("步兵2", "enemy", 4, 5);
  m->getStatusMgr().addStatus("混乱");
  a->battleModel->subMp(a->getMaxMp());
  m->battleModel->subMp(m->getMaxMp() - 2);
  ASSERT_GT(m->getMaxMp() / 5, 2);
  draws({NO_DEADLY, NO_CRIT, HIT, DAMAGE, NO_DOUBLE});
  attack(a, m);
  playOut();
  EXPECT_EQ(words.front(), " 吸收MP！");
  EXPECT_EQ(m->getCurrentMp(), 0);
  EXPECT_EQ(a->getCurrentMp(), 2);
}

TEST_F(EffectsTest, ABattleTornDownInTheMiddleOfAStrikeStopsQuietly) {
  GeneralPtr a = addUnit("步兵1", "player", 4, 4);
  GeneralPtr m = addUnit("步兵2", "enemy", 4, 5);
  draws({NO_DEADLY, NO_CRIT, HIT, DAMAGE, NO_DOUBLE});
  attack(a, m);
  advanceFrames(3);
  // The map view goes, and its units with it.
  for (auto& u : units_) u->removeFromParent();
  units_.clear();
  a.reset();
  m.reset();
  playOut();
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(log.count(EC::GENERAL_ACTION_DONE), 0u);
}

}  // namespace
