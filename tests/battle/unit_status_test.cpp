// A unit's statuses as they change on the map: added with an icon and an
// effect or a hop, removed with a fade, cured together, aged at turn begins;
// and the statuses a unit's hits lay, against scripted rolls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/CharViewConst.h"
#include "battle/General.h"
#include "battle/Magic.h"
#include "core/EventConst.h"
#include "unit_actions_support.h"

namespace {

namespace EC = core::EventConst;
using battle::GeneralPtr;
using Ids = std::vector<std::string>;

// Follows a status through three things: the manager's list, the icon and effect nodes hung on the
// unit, and the moment the callback comes. Tests add through g->addStatus when the display
// matters, and straight through getStatusMgr() when the unit should merely hold the status, since
// that path creates no icon. Nodes are told apart by their z order, and advance moves the virtual
// clock between checks. AttackStatusTest builds on the same fixture with its own armies and
// scripted draws, for the statuses that hits lay.
class StatusTest : public unit_actions_test::UnitActionsTest {
 protected:
  // Counts direct children only, each comparison adding 1 or 0. A node hung deeper, say under an
  // icon, is not seen.
  static int childrenAt(const GeneralPtr& g, int z) {
    int n = 0;
    for (const auto& c : g->getChildren()) n += c->getLocalZOrder() == z;
    return n;
  }
  static int icons(const GeneralPtr& g) { return childrenAt(g, battle::CharViewConst::ZORDER_GENERAL_STATUS); }
};

TEST_F(StatusTest, AStatusWithoutEffectHopsItsIconAndCallsBackWhenTheHopEnds) {
  log.watch({EC::MOVE_TO_NODE});
  GeneralPtr g = addUnit("步兵1", "player", 3, 3);
  double calledAt = -1;
  const double start = now();
  g->addStatus("攻击力上升", [&] { calledAt = now() - start; });
  EXPECT_TRUE(g->hasStatus("攻击力上升"));
  EXPECT_EQ(g->statusIdNow, "攻击力上升");
  EXPECT_EQ(log.count("move_to_node"), 1u);
  EXPECT_EQ(icons(g), 2);  // the short icon and the hopping one
  advance(0.18);
  EXPECT_LT(calledAt, 0);
  // The clock now stands at 0.18 + 0.05 = 0.23 s, just past the hop's end at 0.2 s; the next two
  // steps reach 0.43 s and 1.23 s, each just past the end of one icon.
  advance(0.05);
  EXPECT_NEAR(calledAt, 0.2, 0.02);
  advance(0.2);
  EXPECT_EQ(icons(g), 1);  // the short icon is gone at 0.4 s
  advance(0.8);
  EXPECT_EQ(icons(g), 0);  // the hopping one at 1.2 s
}

TEST_F(StatusTest, AStatusWithAnEffectCallsBackWhenTheEffectHasPlayed) {
  GeneralPtr g = addUnit("步兵1", "player", 3, 3);
  bool called = false;
  g->addStatus("闪光", [&] { called = true; });
  // The effect has a z order of its own, so it can be counted apart from the status icons.
  ASSERT_EQ(childrenAt(g, battle::CharViewConst::ZORDER_GENERAL_MAGIC), 1);
  for (const auto& c : g->getChildren())
    if (c->getLocalZOrder() == battle::CharViewConst::ZORDER_GENERAL_MAGIC) {
      EXPECT_TRUE(std::dynamic_pointer_cast<battle::Magic>(c));
    }
  EXPECT_FALSE(called);
  advance(1.0);
  EXPECT_TRUE(called);
  EXPECT_EQ(childrenAt(g, battle::CharViewConst::ZORDER_GENERAL_MAGIC), 0);
}

TEST_F(StatusTest, AddingAHeldStatusKeepsItsAgeButShowsAndCallsBackAgain) {
  GeneralPtr g = addUnit("步兵1", "player", 3, 3);
  g->addStatus("攻击力上升");
  // Ages the status by one round, so that a kept age can be told from a fresh one. A null callback
  // is accepted here.
  g->statusTurnBegin(nullptr);
  int calls = 0;
  g->addStatus("攻击力上升", [&] { ++calls; });
  // Two icons from each of the two adds; no time has passed between them, so the first pair is
  // still there.
  EXPECT_EQ(icons(g), 4);
  advance(0.3);
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(g->getStatusMgr().getAllStatuses().size(), 1u);
  // Replacing the held status would have put its age back to 0.
  EXPECT_EQ(g->getStatusMgr().getStatus("攻击力上升")->getAliveRounds(), 1);
}

TEST_F(StatusTest, RemovingFadesFor04SecondsOnlyWhenTheStatusIsHeld) {
  GeneralPtr g = addUnit("步兵1", "player", 3, 3);
  g->getStatusMgr().addStatus("中毒");
  bool notHeldCalled = false;
  // Nothing to remove: the callback comes within the call and no icon is made, so a caller waiting
  // on it is not held up.
  g->removeStatus("混乱", [&] { notHeldCalled = true; });
  EXPECT_TRUE(notHeldCalled);
  EXPECT_EQ(icons(g), 0);

  bool called = false;
  g->removeStatus("中毒", [&] { called = true; });
  // The status itself goes at once and only the icon fades. Code that runs during the fade already
  // sees the unit without it.
  EXPECT_FALSE(g->hasStatus("中毒"));
  EXPECT_EQ(icons(g), 1);
  advance(0.35);
  EXPECT_FALSE(called);
  // At 0.45 s the 0.4 s fade is over and the callback has come; the icon is checked a little
  // later, at 0.5 s.
  advance(0.1);
  EXPECT_TRUE(called);
  advance(0.05);
  EXPECT_EQ(icons(g), 0);
}

TEST_F(StatusTest, AStatusHeldOnlyInsideACompoundOneStaysWithIt) {
  GeneralPtr g = addUnit("步兵1", "player", 3, 3);
  g->getStatusMgr().addStatus("醉拳");
  // The compound status brings this one along: hasStatus finds it although it was never added by
  // itself.
  ASSERT_TRUE(g->hasStatus("混乱"));
  bool called = false;
  g->removeStatus("混乱", [&] { called = true; });
  // Removal looks for a status held in its own right, finds none and answers at once, leaving the
  // compound whole.
  EXPECT_TRUE(called);
  EXPECT_TRUE(g->hasStatus("醉拳"));
  EXPECT_TRUE(g->hasStatus("混乱"));
}

TEST_F(StatusTest, CuringBadStatusesTakesOneFadePerStatusHeld) {
  GeneralPtr clean = addUnit("步兵1", "player", 3, 3);
  bool cleanDone = false;
  clean->removeAllBadStatus([&] { cleanDone = true; });
  EXPECT_TRUE(cleanDone);

  GeneralPtr sick = addUnit("步兵2", "player", 3, 5);
  for (const char* s : {"中毒", "封咒", "攻击力上升"}) sick->getStatusMgr().addStatus(s);
  double doneAt = -1;
  const double start = now();
  sick->removeAllBadStatus([&] { doneAt = now() - start; });
  EXPECT_FALSE(sick->hasStatus("中毒"));
  EXPECT_TRUE(sick->hasStatus("封咒"));  // waits for the first fade
  // At 0.5 s the first fade has ended at 0.4 s and the second has begun, which took the second
  // status off the list.
  advance(0.5);
  EXPECT_FALSE(sick->hasStatus("封咒"));
  EXPECT_LT(doneAt, 0);
  advance(0.4);
  // Two bad statuses at 0.4 s each, one after the other, make 0.8 s. The attack bonus is not a bad
  // status, so it costs no fade and stays.
  EXPECT_NEAR(doneAt, 0.8, 0.04);
  EXPECT_TRUE(sick->hasStatus("攻击力上升"));
}

TEST_F(StatusTest, AgeingRemovesATwoRoundStatusAtTheThirdTurnBeginAndCallsBackAtOnce) {
  GeneralPtr g = addUnit("步兵1", "player", 3, 3);
  g->getStatusMgr().addStatus("中毒");     // 2 rounds
  g->getStatusMgr().addStatus("混乱");     // 1 round
  std::vector<Ids> held;
  for (int turn = 1; turn <= 3; ++turn) {
    bool called = false;
    g->statusTurnBegin([&] { called = true; });
    // Checked with no time advanced, even on the turns that drop a status, so ageing does not wait
    // for a fade as removeStatus does.
    EXPECT_TRUE(called);
    Ids ids;
    for (const auto& s : g->getStatusMgr().getAllStatuses()) ids.push_back(s->getId());
    held.push_back(ids);
  }
  // A status outlives as many turn begins as it has rounds and goes at the next: the one-round
  // status is gone at the second, the two-round one at the third.
  EXPECT_EQ(held, (std::vector<Ids>{{"中毒", "混乱"}, {"中毒"}, {}}));
}

TEST_F(StatusTest, AShortIconHidesThePersistentIconWhileItShows) {
  GeneralPtr g = addUnit("步兵1", "player", 3, 3);
  // An empty node is enough as the persistent icon, since only its visibility and its removal are
  // checked.
  g->statusIcon = engine::Node::create();
  g->addChild(g->statusIcon, battle::CharViewConst::ZORDER_GENERAL_STATUS);
  engine::NodePtr icon = g->addStatusIconOnly("中毒");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->getParent(), g.get());
  EXPECT_FALSE(g->statusIcon->isVisible());
  // The short icon lasts 0.4 s; when it leaves, the persistent one must be shown again.
  advance(0.45);
  EXPECT_EQ(icon->getParent(), nullptr);
  EXPECT_TRUE(g->statusIcon->isVisible());

  g->statusIdNow = "中毒";
  // The persistent icon belongs to the status named in statusIdNow. Removing the icon of another
  // status must leave it alone; the matching id below clears the pointer.
  g->removeStatusIconOnly("混乱");
  EXPECT_TRUE(g->statusIcon);
  g->removeStatusIconOnly("中毒");
  EXPECT_FALSE(g->statusIcon);
}

// --- statuses laid by hits ---------------------------------------------------------

class AttackStatusTest : public StatusTest {
 protected:
  void SetUp() override {
    StatusTest::SetUp();
    // This army lays its status at a rate of 0.5, which is compared as 50. The next one gives no
    // rate, which counts as 1.
    defineArmy("毒弩兵", "毒弩手", "wu", rules::Json{{"outStatus", "中毒"}, {"outStatusRate", 0.5}});
    defineArmy("麻弩兵", "麻弩手", "wu", rules::Json{{"outStatus", "麻痹"}});
    defineGeneral("毒弩", "毒弩兵");
    defineGeneral("麻弩", "麻弩兵");
  }
};

TEST_F(AttackStatusTest, AnArmyWithoutARateLaysItsStatusOnEveryTarget) {
  GeneralPtr g = addUnit("麻弩1", "player", 3, 3);
  // Draws made while the unit was set up are dropped, so the count at the end covers the attack
  // calls alone.
  random_->clearDraws();
  EXPECT_TRUE(g->hasAttackStatus());
  EXPECT_TRUE(g->armyOutStatusHit);
  // The first target takes the kept roll, the later ones roll again (rate x 100 = 100).
  EXPECT_EQ(g->getAttackStatus(), Ids{"麻痹"});
  // The first getAttackStatus uses up the roll kept by hasAttackStatus and clears the flag, so the
  // next target needs a roll of its own.
  EXPECT_FALSE(g->armyOutStatusHit);
  EXPECT_EQ(g->getAttackStatus(), Ids{"麻痹"});
  EXPECT_EQ(g->getAttackStatus(), Ids{"麻痹"});
  // One draw by hasAttackStatus, none for the first target and one for each of the two later ones.
  // A draw goes no higher than 99, so it stays below 100 each time.
  ASSERT_EQ(random_->draws().size(), 3u);
  EXPECT_EQ(random_->draws()[0].hi, 99);
}

TEST_F(AttackStatusTest, TheArmyRollUsesTheRateTimesAHundredAndLaterTargetsRollAgain) {
  GeneralPtr g = addUnit("毒弩1", "player", 3, 3);
  random_->setStrict(true);
  random_->pushInt(49);  // below 50: laid
  EXPECT_TRUE(g->hasAttackStatus());
  EXPECT_EQ(g->getAttackStatus(), Ids{"中毒"});  // the kept roll, no draw
  random_->pushInt(50);
  EXPECT_EQ(g->getAttackStatus(), Ids{});
  random_->pushInt(50);
  EXPECT_FALSE(g->hasAttackStatus());
  // The failed roll just above is not kept: getAttackStatus draws again, and 49 lays the status.
  random_->pushInt(49);
  EXPECT_EQ(g->getAttackStatus(), Ids{"中毒"});
  // Nothing left over proves that every scripted draw was taken, and so that no call skipped its
  // roll.
  EXPECT_EQ(random_->pending(), 0u);
}

TEST_F(AttackStatusTest, ItemsLayTheirStatusesInSlotOrderAndHeavyOnesOnlyNowAndThen) {
  struct Case {
    const char* weapon;
    int draw;
    Ids expected;
  };
  // The draws sit on either side of each limit: the bow's heavy status is laid at 5 but not at 6,
  // the hammer's at 3 but not at 4. The accessory's status comes each time, after the weapon's.
  const std::vector<Case> cases = {
      {"Doskel之弓", 5, {"麻痹", "中毒"}},
      {"Doskel之弓", 6, {"中毒"}},
      {"擂鼓瓮金锤", 3, {"混乱", "中毒"}},
      {"擂鼓瓮金锤", 4, {"中毒"}},
  };
  rules::putRow("equip.json", "毒针", R"({"type": "辅助", "icon": "227", "effect": {"type": 7, "value": "中毒"}})");
  int n = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.weapon) + " " + std::to_string(c.draw));
    // n gives each unit its own number and its own column, so the units of earlier cases, still on
    // the map, do not share its cell.
    GeneralPtr g = addUnit("步兵" + std::to_string(n), "player", 2, n,
                           core::Value::record({{"wuqiId", c.weapon}, {"shipinId", "毒针"}}));
    ++n;
    EXPECT_TRUE(g->hasAttackStatus());
    // Clearing comes after hasAttackStatus, so the single draw counted below belongs to
    // getAttackStatus: the weapon rolls, the accessory does not.
    random_->clearDraws();
    random_->pushInt(c.draw);
    EXPECT_EQ(g->getAttackStatus(), c.expected);
    EXPECT_EQ(random_->draws().size(), 1u);
  }
  GeneralPtr plain = addUnit("骑兵1", "player", 5, 5);
  EXPECT_FALSE(plain->hasAttackStatus());
  EXPECT_EQ(plain->getAttackStatus(), Ids{});
}

}  // namespace
