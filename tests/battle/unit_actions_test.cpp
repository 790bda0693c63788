// The actions a unit starts: the bookkeeping of a physical attack (guided
// extra targets, per-battle counters, the running attack, the protagonist's
// repeated-target count), a civil unit's attack by strategy, the drain of
// "北冥神功" with the death step of those it brings down, and the scripted
// attack display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/General.h"
#include "core/EventConst.h"
#include "unit_actions_support.h"

namespace {

namespace EC = core::EventConst;
using battle::GeneralPtr;
using Lines = std::vector<std::string>;

// The guided list, the counters and the running attack live in global game data, so the scratch is
// cleared before each test or results would carry over. The checks are answered with true because
// a death step whose check says otherwise never reaches its callback.
class ActionsTest : public unit_actions_test::UnitActionsTest {
 protected:
  void SetUp() override {
    UnitActionsTest::SetUp();
    answerChecks(true);
    world::gameData().resetBattleScratch();
  }

  // Lets the started sequence play out (and end the action).
  void finishAction() { advance(6.0); }

  // The battle record holds weak references, so they are locked and cast before a test can compare
  // them with its own pointers.
  static std::vector<GeneralPtr> guidedTargets() {
    std::vector<GeneralPtr> out;
    for (const auto& w : world::gameData().war.yindaoTargets) out.push_back(battle::asGeneral(w.lock()));
    return out;
  }
};

TEST_F(ActionsTest, GuidedAttacksListTheOtherOpponentsInRangeUpToTheCount) {
  log.watch({EC::ADD_NONTOUCH_LAYER});
  GeneralPtr rider = addUnit("沈星野", "player", 4, 4);  // class Skarrow and a guiding talent: 4
  ASSERT_EQ(rider->getYinDaoCiShu(), 4);
  GeneralPtr main = addUnit("骑兵1", "enemy", 4, 5);
  GeneralPtr left = addUnit("骑兵2", "enemy", 3, 3);
  GeneralPtr below = addUnit("骑兵3", "enemy", 5, 5);
  addUnit("骑兵4", "enemy", 1, 1);  // out of range
  addUnit("步兵1", "player", 3, 4);  // an ally in range

  rider->attack(main, {main});
  const auto& war = world::gameData().war;
  // The stored count is the unit's allowance, not the number of opponents found: it is 4 although
  // only two others stand in range.
  EXPECT_EQ(war.yindao.at("沈星野"), 4);
  std::vector<GeneralPtr> guided = guidedTargets();
  // Both lists are sorted by pointer, so the comparison checks membership only and does not depend
  // on the order in which the map was searched.
  std::sort(guided.begin(), guided.end());
  std::vector<GeneralPtr> expected = {left, below};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(guided, expected);
  EXPECT_EQ(war.yindaoIndex, 1);
  EXPECT_EQ(battle::asGeneral(war.attacker.lock()), rider);
  EXPECT_EQ(battle::asGeneral(war.mainTarget.lock()), main);
  ASSERT_EQ(war.targets.size(), 1u);
  EXPECT_EQ(log.lines(), Lines{"add_nontouch_layer:NormalAttack流程Start"});
  finishAction();

  // A unit without guided attacks sets its own count to 0 and leaves the list alone.
  GeneralPtr plain = addUnit("步兵2", "player", 6, 6);
  GeneralPtr next = addUnit("骑兵5", "enemy", 6, 7);
  // The guided attack left this index at 1. Setting 2 first makes an untouched index
  // distinguishable from one that was written again.
  world::gameData().war.yindaoIndex = 2;
  plain->attack(next, {next});
  // The count is filed under "步兵", without the number that the unit "步兵2" carries.
  EXPECT_EQ(world::gameData().war.yindao.at("步兵"), 0);
  EXPECT_EQ(guidedTargets().size(), 2u);
  EXPECT_EQ(world::gameData().war.yindaoIndex, 2);
  finishAction();
  EXPECT_TRUE(plain->isActionDone());
}

TEST_F(ActionsTest, PerBattleCountersCountTheirAttackersAndTheBraveryCountStopsAtSix) {
  defineGeneral("Brondar", "骑兵");
  defineGeneral("勇卒", "步兵", {"愈战愈勇A"});
  GeneralPtr named = addUnit("Brondar", "player", 2, 2);
  GeneralPtr brave = addUnit("勇卒1", "player", 6, 6);
  GeneralPtr foe = addUnit("骑兵1", "enemy", 2, 3);
  GeneralPtr foe2 = addUnit("骑兵2", "enemy", 6, 7);
  // The high HP keeps the targets standing, so seven rounds can strike the same unit.
  for (const GeneralPtr& f : {foe, foe2}) f->battleModel->setHp(100000);
  named->attack(foe, {foe});
  finishAction();
  for (int i = 0; i < 7; ++i) {
    // An attack ends with the unit's action done, so the action is refreshed before the next one.
    brave->refreshAction();
    brave->attack(foe2, {foe2});
    finishAction();
  }
  const auto& war = world::gameData().war;
  EXPECT_EQ(war.brondar, 2);
  EXPECT_EQ(war.morvane, 1);
  // Seven attacks were made, one more than the limit, so a count without a ceiling would go past
  // 6.
  EXPECT_EQ(war.selquin, 6);
}

TEST_F(ActionsTest, TheProtagonistsRepeatedTargetCountGrowsOnOneTargetAndStartsAgainOnAnother) {
  GeneralPtr hero = addUnit("主角", "player", 4, 4);
  GeneralPtr a = addUnit("骑兵1", "enemy", 4, 5);
  GeneralPtr b = addUnit("骑兵2", "enemy", 3, 4);
  for (const GeneralPtr& f : {a, b}) f->battleModel->setHp(100000);
  struct Run {
    int skill;
    std::vector<int> counts;
  };
  // With the skill at 1, the targets a, a, b, a give 0, 1, 0, 0: only the last target is
  // remembered, so coming back to a after b starts again at 0. With the skill at 0 the count stays
  // 0, yet the target is still recorded.
  for (const Run& r : {Run{1, {0, 1, 0, 0}}, Run{0, {0, 0, 0, 0}}}) {
    SCOPED_TRACE(r.skill);
    zhujiao().skill["专一"] = r.skill;
    // The previous run ended on a. Without this reset, the next run's first attack would already
    // meet a remembered target.
    world::gameData().ZJtarget.reset();
    world::gameData().ZJtargetCount = 0;
    std::vector<int> counts;
    for (const GeneralPtr& target : {a, a, b, a}) {
      hero->refreshAction();
      hero->attack(target, {target});
      // The count is read before the sequence plays, so it has to be updated inside the attack
      // call itself.
      counts.push_back(world::gameData().ZJtargetCount);
      EXPECT_EQ(battle::asGeneral(world::gameData().ZJtarget.lock()), target);
      finishAction();
    }
    EXPECT_EQ(counts, r.counts);
  }
}

TEST_F(ActionsTest, ACivilUnitAttacksWithItsStrategyOnTheMainTargetsCellAndIgnoresTheTargetsPassed) {
  core::setRandomSource(std::make_shared<unit_actions_test::LowestRandom>());
  GeneralPtr sage = addUnit("策士1", "player", 4, 4);  // level 10: "火阵", splashing the eight cells around
  GeneralPtr main = addUnit("骑兵1", "enemy", 4, 6);
  GeneralPtr beside = addUnit("骑兵2", "enemy", 4, 7);
  // This unit is handed over as the target list but stands far from the main target's cell. Its
  // unchanged HP shows that the strategy picks its own victims, while the neighbour at (4, 7) is
  // hit without being passed.
  GeneralPtr passed = addUnit("骑兵3", "enemy", 8, 9);
  const int mainHp = main->getCurrentHp(), besideHp = beside->getCurrentHp(), passedHp = passed->getCurrentHp();
  sage->attack(main, {passed});
  finishAction();
  EXPECT_LT(main->getCurrentHp(), mainHp);
  EXPECT_LT(beside->getCurrentHp(), besideHp);
  EXPECT_EQ(passed->getCurrentHp(), passedHp);
  EXPECT_TRUE(sage->isActionDone());
}

TEST_F(ActionsTest, TheDrainTakesAShareOfEveryOpponentAroundHealsTheCasterAndFellsTheWeakFirst) {
  log.watch({EC::GENERAL_DIE, EC::ADD_NONTOUCH_LAYER, EC::GENERAL_SMALLMAP_DONE});
  GeneralPtr caster = addUnit("策士1", "player", 4, 4);
  caster->getStatusMgr().addStatus("北冥神功");
  caster->battleModel->setHp(1);
  GeneralPtr near = addUnit("骑兵1", "enemy", 4, 6);
  GeneralPtr weak = addUnit("骑兵2", "enemy", 5, 5);
  GeneralPtr far = addUnit("骑兵3", "enemy", 8, 9);  // beyond three cells
  // The drain takes at least 30, so 5 HP guarantees a fall before the strategy itself lands.
  weak->battleModel->setHp(5);
  const int nearHp = near->getCurrentHp(), farHp = far->getCurrentHp();
  // The product is formed before the integer division, which drops the fraction: a maximum of 110
  // gives 1650 / 100 = 16, plus 30, so 46.
  const int nearLoss = near->getMaxHp() * 15 / 100 + 30;
  const int weakLoss = weak->getMaxHp() * 15 / 100 + 30;

  const rules::MagicInfoRow* fire = rules::InfoUtil::getMagicConfig("落石");
  caster->magic(*fire, near, {near});
  // No time has been advanced yet, so the drain has to be settled before the cast call returns.
  EXPECT_EQ(near->getCurrentHp(), nearHp - nearLoss);
  EXPECT_EQ(far->getCurrentHp(), farHp);
  EXPECT_TRUE(weak->isDie());
  // The sum counts the full amounts, also what the weak one did not have.
  EXPECT_EQ(caster->getCurrentHp(), std::min(caster->getMaxHp(), 1 + nearLoss + weakLoss));
  // The fallen unit's death step comes before the cast.
  ASSERT_FALSE(log.raised.empty());
  EXPECT_EQ(log.lines().front(), "general_die:骑兵2");
  finishAction();
  EXPECT_FALSE(weak->isVisible());
  EXPECT_TRUE(caster->isActionDone());
}

TEST_F(ActionsTest, ACivilAttackDrainsWithoutTheFixedAmountAndGainsATenthAsMp) {
  core::setRandomSource(std::make_shared<unit_actions_test::LowestRandom>());
  GeneralPtr caster = addUnit("策士1", "player", 4, 4);
  caster->getStatusMgr().addStatus("北冥神功");
  caster->battleModel->setHp(1);
  // Emptying the MP lets the final value be read directly as the gain.
  caster->battleModel->subMp(caster->getMaxMp());
  GeneralPtr near = addUnit("骑兵1", "enemy", 3, 3);
  GeneralPtr main = addUnit("骑兵2", "enemy", 8, 9);  // beyond three cells
  const int nearHp = near->getCurrentHp();
  const int loss = near->getMaxHp() * 15 / 100;
  caster->attack(main, {main});
  EXPECT_EQ(near->getCurrentHp(), nearHp - loss);
  EXPECT_EQ(caster->getCurrentHp(), 1 + loss);
  // Both divisions drop fractions: a maximum of 110 drains 16 HP and gives back 1 MP.
  EXPECT_EQ(caster->getCurrentMp(), loss / 10);
}

TEST_F(ActionsTest, TheDrainWithNoOpponentAroundHealsNothingAndTheCastGoesOn) {
  GeneralPtr caster = addUnit("策士1", "player", 4, 4);
  caster->getStatusMgr().addStatus("北冥神功");
  caster->battleModel->setHp(10);
  // The strategy still has a target here, but it stands outside the drain's reach, so the drain's
  // empty case is tested apart from the cast.
  GeneralPtr far = addUnit("骑兵1", "enemy", 8, 9);
  caster->magic(*rules::InfoUtil::getMagicConfig("落石"), far, {far});
  EXPECT_EQ(caster->getCurrentHp(), 10);
  finishAction();
  EXPECT_TRUE(caster->isActionDone());
}

TEST_F(ActionsTest, TheScriptedAttackPlaysBothSidesAndChangesNothing) {
  GeneralPtr a = addUnit("步兵1", "player", 4, 4);
  GeneralPtr b = addUnit("骑兵1", "enemy", 4, 5);
  const int hp = b->getCurrentHp();
  int calls = 0;
  a->showPlotAttack(b, "right", [&] { ++calls; });
  EXPECT_EQ(a->animation->getCurAction(), "attack_right");
  // The callback belongs to the end of the display: it has not run after 0.3 seconds and has run
  // exactly once by 1.8.
  advance(0.3);
  EXPECT_EQ(calls, 0);
  advance(1.5);
  EXPECT_EQ(calls, 1);
  // The target takes the lying pose although its HP stays as it was, so the pose says nothing here
  // about the unit's real state.
  EXPECT_EQ(b->animation->getCurAction(), "dead");  // lying weak
  EXPECT_EQ(a->getDir(), "right");
  EXPECT_EQ(b->getCurrentHp(), hp);
  EXPECT_FALSE(a->isActionDone());
}

}  // namespace
