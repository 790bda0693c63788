// The result panels: the four steps of a run, the order in which a change is
// applied (experience at once, then MP, then HP at 0.4 s), one continuation
// per entry and the final callback once, entries of two chains queued on
// one panel, the placement beside the unit, and the experience row and
// gauges of the player panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/MagicAttack.h"
#include "panels_support.h"
#include "world/GeneralDataConst.h"

namespace panels_test {
namespace {

namespace EC = core::EventConst;
using battle::HurtEntries;
using battle::HurtEntry;

// Copies the event names into strings so that they can be compared with the lines of the log. The
// braces pick the constructor that takes a pair of iterators.
std::vector<std::string> names(std::initializer_list<std::string_view> events) {
  return {events.begin(), events.end()};
}

// Both helpers raise SHOW_HURT_VIEW with the same kind of final callback; they differ in where the
// entry travels and in the flag. The watched events are the two panels' hide events and the HP
// change, whose order several tests compare exactly.
class HurtPanels : public PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    start();
    log.watch({EC::HIDE_PLAYER_HURT_VIEW, EC::HIDE_ENEMY_HURT_VIEW, EC::GENERAL_HP_CHANGE});
  }

  // List form: the flag is true, the entries run one after another, and the third argument is the
  // attacker.
  void showList(const HurtEntries& entries, const GeneralPtr& attacker) {
    core::EventMgr::triggerEvent(EC::SHOW_HURT_VIEW, entries, attacker, true, std::function<void()>([this] {
                                   ++finals;
                                   steps.push_back("final");
                                 }));
  }
  // Single form: the list is empty, the flag is false, and the one entry travels in the slot that
  // holds the attacker in the list form.
  void showOne(const HurtEntry& entry) {
    core::EventMgr::triggerEvent(EC::SHOW_HURT_VIEW, HurtEntries{}, entry, false, std::function<void()>([this] {
                                   ++finals;
                                   steps.push_back("final");
                                 }));
  }

  // A count instead of a flag, so that a callback that runs twice is noticed.
  int finals = 0;
};

TEST_F(HurtPanels, AnEmptyListCallsTheFinalCallbackAtOnceAndShowsNothing) {
  showList({}, unitById("主角"));
  EXPECT_EQ(finals, 1);
  EXPECT_FALSE(playerPanel()->isVisible());
  EXPECT_FALSE(shortPanel()->isVisible());
  // Time passes only to catch a late second callback or a change applied after the fact.
  advance(1);
  EXPECT_EQ(finals, 1);
  EXPECT_EQ(log.count(EC::GENERAL_HP_CHANGE), 0u);
}

TEST_F(HurtPanels, TheShortPanelRunsInFourStepsAndAppliesItsChangeAtTheEnd) {
  GeneralPtr e = put("步兵6", 10, 5, 100, 20);
  const int maxHp = e->getMaxHp();
  const int maxMp = e->getMaxMp();
  // The expected figures need a unit that can really hold 100 HP and 20 MP.
  ASSERT_GE(maxHp, 100);
  ASSERT_GE(maxMp, 20);
  showList({HurtEntry{e, 50, 10}}, unitById("主角"));
  auto panel = shortPanel();
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->nameLabel->getString(), "步兵6");
  const std::string hpMax = " / " + std::to_string(maxHp);
  const std::string mpMax = " / " + std::to_string(maxMp);

  // Shown values at the start and after each tenth; the unit keeps its HP
  // and MP until the run ends.
  struct Step {
    double at;
    std::string hp, mp;
  };
  // The shown change goes through 0, 30, 60 and 100 percent. For 50 HP that is 0, 15, 30 and 50,
  // so 100 becomes 85, 70 and 50; for 10 MP it is 0, 3, 6 and 10, so 20 becomes 17, 14 and 10.
  const std::vector<Step> table = {
      {0.05, "100", "20"}, {0.15, "85", "17"}, {0.25, "70", "14"}, {0.35, "50", "10"}};
  double now = 0;
  for (const Step& s : table) {
    // The table holds times since the start, so only the difference is advanced. The samples lie
    // halfway between the tenths, which keeps them clear of the moments when the values change.
    advance(s.at - now);
    now = s.at;
    EXPECT_EQ(panel->hpLabel->getString(), s.hp + hpMax) << s.at;
    EXPECT_EQ(panel->mpLabel->getString(), s.mp + mpMax) << s.at;
    EXPECT_EQ(e->getCurrentHp(), 100) << s.at;
    EXPECT_EQ(e->getCurrentMp(), 20) << s.at;
    EXPECT_TRUE(panel->isVisible()) << s.at;
  }
  // The gauge is filled in relation to the maximum HP, not to the HP the unit had at the start.
  EXPECT_NEAR(panel->hpProgress->getPercent(), 50.0 * 100 / maxHp, 1e-3);
  // From 0.35 to 0.45 s, past the end of the run at 0.4 s.
  advance(0.1);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(e->getCurrentHp(), 50);
  EXPECT_EQ(e->getCurrentMp(), 10);
  // The panel hides before the HP change is announced, so a handler of that event finds it gone.
  EXPECT_EQ(log.lines(), names({EC::HIDE_ENEMY_HURT_VIEW, EC::GENERAL_HP_CHANGE}));
  EXPECT_EQ(finals, 1);
}

TEST_F(HurtPanels, AListRunsEachEntryInThePanelOfItsUnitOneAfterAnotherWithOneFinalCallback) {
  GeneralPtr p1 = put("澜川", 10, 5, 100, 20);
  GeneralPtr e = put("步兵6", 10, 8, 100, 20);
  GeneralPtr p2 = put("步兵1", 9, 4, 100, 20);
  // The MP change is in place when the HP change raises its event.
  std::vector<std::string> seen;
  core::EventTable watch;
  watch.add(EC::GENERAL_HP_CHANGE, [&](const core::EventArgs&) {
    for (const GeneralPtr& g : {p1, e, p2})
      seen.push_back(g->getId() + ":" + std::to_string(g->getCurrentHp()) + "/" + std::to_string(g->getCurrentMp()));
  });
  watch.registerAll();

  // Positive amounts are losses and negative ones gains: 20 MP with -5 becomes 25. The first and
  // last units use the player panel, the middle one the short panel.
  showList({HurtEntry{p1, 10, 5}, HurtEntry{e, 20, -5}, HurtEntry{p2, -30, 0}}, unitById("主角"));
  EXPECT_TRUE(playerPanel()->isVisible());
  EXPECT_FALSE(shortPanel()->isVisible());
  // Each run lasts 0.4 s and the next starts at its end, so the checks at 0.45, 0.85 and 1.25 s
  // fall just after one run has finished.
  advance(0.45);
  EXPECT_EQ(p1->getCurrentHp(), 90);
  EXPECT_TRUE(shortPanel()->isVisible());
  EXPECT_FALSE(playerPanel()->isVisible());
  EXPECT_EQ(e->getCurrentHp(), 100);
  advance(0.4);
  EXPECT_EQ(e->getCurrentHp(), 80);
  EXPECT_TRUE(playerPanel()->isVisible());
  EXPECT_EQ(playerPanel()->general, p2);
  EXPECT_EQ(finals, 0);
  advance(0.4);
  EXPECT_EQ(finals, 1);
  EXPECT_EQ(log.lines(),
            names({EC::HIDE_PLAYER_HURT_VIEW, EC::GENERAL_HP_CHANGE, EC::HIDE_ENEMY_HURT_VIEW, EC::GENERAL_HP_CHANGE,
                   EC::HIDE_PLAYER_HURT_VIEW, EC::GENERAL_HP_CHANGE}));
  ASSERT_EQ(seen.size(), 9u);
  EXPECT_EQ(seen[0], "澜川:90/15");
  EXPECT_EQ(seen[4], "步兵6:80/25");
  // 100 HP and a gain of 30 make 130, unless the unit's maximum is lower.
  EXPECT_EQ(seen[8], "步兵1:" + std::to_string(std::min(130, p2->getMaxHp())) + "/20");
  advance(1);
  EXPECT_EQ(finals, 1);
}

TEST_F(HurtPanels, HealsStopAtTheMaximumAndDamageAtZero) {
  GeneralPtr healed = put("步兵6", 10, 5, 10, 0);
  GeneralPtr felled = put("策士7", 10, 8, 30, 0);
  const int maxHp = healed->getMaxHp();
  // Unlimited, the first unit would end 60 above its maximum and the second at -50. Both use the
  // short panel, so the second run begins when the first is over.
  showList({HurtEntry{healed, -(maxHp + 50), 0}, HurtEntry{felled, 80, 0}}, unitById("主角"));
  advance(0.35);
  EXPECT_EQ(shortPanel()->hpLabel->getString(), std::to_string(maxHp) + " / " + std::to_string(maxHp));
  EXPECT_FLOAT_EQ(shortPanel()->hpProgress->getPercent(), 100);
  advance(0.1);
  EXPECT_EQ(healed->getCurrentHp(), maxHp);
  // Now at 0.75 s, which is 0.35 s into the second run: the last value is shown but not yet
  // applied.
  advance(0.3);
  EXPECT_EQ(shortPanel()->hpLabel->getString(), "0 / " + std::to_string(felled->getMaxHp()));
  EXPECT_FLOAT_EQ(shortPanel()->hpProgress->getPercent(), 0);
  advance(0.1);
  EXPECT_EQ(felled->getCurrentHp(), 0);
  EXPECT_TRUE(felled->isDie());
  EXPECT_EQ(finals, 1);
}

TEST_F(HurtPanels, TheSingleEntryFormGivesThePlayerItsExperienceBeforeAnythingShows) {
  GeneralPtr p = put("澜川", 10, 5, 100, 20);
  p->addExp(90);
  const int level = p->getLevel();
  // The fourth value is the unit's experience. 90 and 20 make 110; a level takes 100, so the unit
  // rises by one and keeps 10.
  HurtEntry entry{p, 0, 0, 20};
  showOne(entry);
  auto panel = playerPanel();
  // Already one level up with 10 left over, and the panel shows the new level.
  EXPECT_EQ(p->getLevel(), level + 1);
  EXPECT_EQ(p->getCurrentExp().toString(), "10");
  EXPECT_NE(panel->armyTypeLabel->getString().find("Lv " + std::to_string(level + 1)), std::string::npos);
  // The row runs from the old experience and stops at the cap.
  const std::vector<std::pair<double, std::string>> table = {
      {0.05, "90 / 100"}, {0.1, "96 / 100"}, {0.1, "100 / 100"}, {0.1, "100 / 100"}};
  for (const auto& [dt, text] : table) {
    advance(dt);
    EXPECT_EQ(panel->expLabel->getString(), text);
  }
  EXPECT_FLOAT_EQ(panel->expProgress->getPercent(), 100);
  advance(0.2);
  EXPECT_EQ(finals, 1);
  // The end of the run must not add the experience a second time.
  EXPECT_EQ(p->getCurrentExp().toString(), "10");
}

TEST_F(HurtPanels, TheListFormGivesNoUnitExperienceButArmourExperienceFallsBackToTheAttackerSlot) {
  GeneralPtr p = put("澜川", 10, 5, 100, 20);
  p->model->changeEquip("fangju", std::string("皮铠"));
  const auto& armour = p->getEquip(world::GeneralDataConst::EQUIP_FANGJU);
  const int armourExp = armour->getExp().value();
  HurtEntry attacker;
  // Only the armour experience is set here; this entry has no unit.
  attacker.fangjuExp = 7;
  // The listed entry carries 40 as unit experience, which the list form must ignore, and no armour
  // experience of its own, so the 7 from the attacker slot go to the armour of the unit that was
  // hit.
  core::EventMgr::triggerEvent(EC::SHOW_HURT_VIEW, HurtEntries{HurtEntry{p, 5, 0, 40, 40}}, attacker, true,
                               std::function<void()>([this] { ++finals; }));
  EXPECT_EQ(p->getCurrentExp().toString(), "0");
  EXPECT_EQ(armour->getExp().value(), armourExp + 7);
  advance(0.5);
  EXPECT_EQ(finals, 1);
}

TEST_F(HurtPanels, AnExperienceAtMaxShowsMaxAndGainsNothing) {
  GeneralPtr p = put("澜川", 10, 5, 100, 20);
  p->model->setLevel(50);
  p->addExp(100);
  // Without this check a unit below the maximum would send the test down the ordinary experience
  // row.
  ASSERT_TRUE(p->getCurrentExp().isMax());
  showOne(HurtEntry{p, 0, 0, 30});
  // The text and the full bar must hold at every step, not just at the end, since a gain of 30 is
  // on its way.
  for (double dt : {0.05, 0.1, 0.1, 0.1}) {
    advance(dt);
    EXPECT_EQ(playerPanel()->expLabel->getString(), "Max");
    EXPECT_FLOAT_EQ(playerPanel()->expProgress->getPercent(), 100);
  }
  advance(0.2);
  EXPECT_TRUE(p->getCurrentExp().isMax());
  EXPECT_EQ(p->getLevel(), 50);
}

TEST_F(HurtPanels, TheGaugesShowOnlyForFilledSlotsAndAnArmourGainMovesNoBar) {
  GeneralPtr p = put("澜川", 10, 5, 100, 20);
  // With the weapon slot empty its gauge must stay hidden even though ruiqi is set to 40 below, so
  // it is the slot that decides and not the value.
  p->model->removeEquip("wuqi");
  p->model->changeEquip("fangju", std::string("皮铠"));
  p->battleModel->ruiqi = 40;
  p->battleModel->nuqi = 65;
  const auto& armour = p->getEquip(world::GeneralDataConst::EQUIP_FANGJU);
  const int armourExp = armour->getExp().value();
  // The sixth value is the armour experience. It is in place before any time passes, while HP and
  // MP have nothing to change and must read the same throughout.
  HurtEntry entry{p, 0, 0, 0, 0, 5};
  showOne(entry);
  auto panel = playerPanel();
  EXPECT_FALSE(panel->wuqiSprite->isVisible());
  EXPECT_FALSE(panel->wuqiLabel->isVisible());
  EXPECT_TRUE(panel->fangjuSprite->isVisible());
  EXPECT_EQ(panel->fangjuLabel->getString(), "65");
  EXPECT_EQ(armour->getExp().value(), armourExp + 5);
  advance(0.35);
  EXPECT_EQ(panel->hpLabel->getString(), "100 / " + std::to_string(p->getMaxHp()));
  EXPECT_EQ(panel->mpLabel->getString(), "20 / " + std::to_string(p->getMaxMp()));
  advance(0.1);
  EXPECT_EQ(p->getCurrentHp(), 100);
  EXPECT_EQ(p->getCurrentMp(), 20);
  EXPECT_EQ(finals, 1);
}

TEST_F(HurtPanels, AChainThatNeedsABusyPanelWaitsForItAndEveryContinuationRunsOnce) {
  GeneralPtr a = put("步兵6", 10, 5, 100, 20);
  GeneralPtr b = put("策士7", 10, 8, 100, 20);
  int first = 0, second = 0;
  core::EventMgr::triggerEvent(EC::SHOW_HURT_VIEW, HurtEntries{HurtEntry{a, 10, 0}}, unitById("主角"), true,
                               std::function<void()>([&] { ++first; }));
  advance(0.2);
  // Sent 0.2 s into the first run. The second chain queues only its first entry; the one for the
  // unit already on show follows once that is done, which is why one entry is waiting and not two.
  core::EventMgr::triggerEvent(EC::SHOW_HURT_VIEW, HurtEntries{HurtEntry{b, 20, 0}, HurtEntry{a, 5, 0}},
                               unitById("主角"), true, std::function<void()>([&] { ++second; }));
  // The running entry goes on undisturbed.
  EXPECT_EQ(shortPanel()->queuedCount(), 1u);
  // The first run ends at 0.4 s, the two of the second chain at 0.8 and 1.2 s. The first unit
  // therefore goes from 100 to 90 and later to 85.
  advance(0.25);
  EXPECT_EQ(a->getCurrentHp(), 90);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(b->getCurrentHp(), 100);
  advance(0.4);
  EXPECT_EQ(b->getCurrentHp(), 80);
  advance(0.4);
  EXPECT_EQ(a->getCurrentHp(), 85);
  EXPECT_EQ(second, 1);
  advance(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(log.count(EC::GENERAL_HP_CHANGE), 3u);
}

TEST_F(HurtPanels, HidingAPanelInTheMiddleOfARunAppliesItsChangeAndGoesOn) {
  GeneralPtr e = put("步兵6", 10, 5, 100, 20);
  showList({HurtEntry{e, 30, 0}}, unitById("主角"));
  advance(0.15);
  // Hiding at 0.15 s, when only part of the loss is shown, must apply all 30 and call the final
  // callback at once. The second that follows proves that the rest of the run does not apply them
  // again.
  core::EventMgr::triggerEvent(EC::HIDE_ENEMY_HURT_VIEW);
  EXPECT_FALSE(shortPanel()->isVisible());
  EXPECT_EQ(e->getCurrentHp(), 70);
  EXPECT_EQ(finals, 1);
  advance(1);
  EXPECT_EQ(e->getCurrentHp(), 70);
  EXPECT_EQ(finals, 1);
}

TEST_F(HurtPanels, APanelStandsBesideItsUnitTowardsTheScreenCentreAndStaysOnTheScreen) {
  // (10, 5) lies in the lower left quarter, (6, 14) in the upper right one.
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  const engine::Vec2 lowerLeft = onScreen(10, 5);
  const engine::Vec2 upperRight = onScreen(6, 14);
  // These checks make sure that the two cells really lie in the quarters the table relies on, for
  // the screen and view position in use.
  ASSERT_LT(lowerLeft.x + 24, screen.width / 2);
  ASSERT_LT(lowerLeft.y + 24, screen.height / 2);
  ASSERT_GT(upperRight.x + 24, screen.width / 2);
  ASSERT_GT(upperRight.y + 24, screen.height / 2);

  struct Case {
    std::string uid;
    int row, col;
    int panelRow, panelCol;
  };
  // Row numbers grow downwards. On the left the panel starts one column to the right of the unit,
  // on the right four columns to its left. In the lower half it keeps the unit's row; in the upper
  // half it goes one row down, or two for the taller player panel.
  const std::vector<Case> table = {
      {"步兵6", 10, 5, 10, 6},   // short panel, left and bottom
      {"步兵6", 6, 14, 7, 10},   // short panel, right and top
      {"澜川", 10, 5, 10, 6},    // player panel, left and bottom
      {"澜川", 6, 14, 8, 10},    // player panel: one cell taller
  };
  for (const Case& c : table) {
    GeneralPtr g = put(c.uid, c.row, c.col, 100, 20);
    showList({HurtEntry{g, 1, 0}}, unitById("主角"));
    engine::NodePtr panel = g->isPlayer() ? view->playerHurtView : view->enemyHurtView;
    // Read before any time passes: the panel has to be in place as soon as it shows.
    EXPECT_EQ(panel->getPosition(), battle::MapUtils::getPosByRowAndCol(c.panelRow, c.panelCol)) << c.uid << c.row;
    // Lets the run finish, as the next case would otherwise queue behind it on a shared panel and
    // the old position would be read.
    advance(0.5);
  }

  // Beside a unit at the screen's right edge the panel is pushed back inside.
  view->setViewPosition(view->minViewPosition());
  GeneralPtr g = put("步兵6", 12, 20, 100, 20);
  ASSERT_GT(onScreen(12, 20).x, screen.width / 2);
  showList({HurtEntry{g, 1, 0}}, unitById("主角"));
  // The panel's lower left corner on screen; with WIDTH and HEIGHT added, all four edges are
  // checked against the screen.
  const engine::Vec2 corner = shortPanel()->convertToWorldSpace(engine::Vec2(0, 0));
  EXPECT_GE(corner.x, 0);
  EXPECT_LE(corner.x + battlemap::GeneralHurtView::WIDTH, screen.width);
  EXPECT_GE(corner.y, 0);
  EXPECT_LE(corner.y + battlemap::GeneralHurtView::HEIGHT, screen.height);
}

TEST_F(HurtPanels, TheBattleSequencesReachThePanelsAndWaitForThem) {
  // The item use and the strategy strikes send the list form through
  // showHurtViewList; their sequence goes on only after the change.
  GeneralPtr p = put("澜川", 10, 5, 100, 20);
  bool done = false;
  // Both amounts are gains, so 100 HP becomes 120 and 20 MP becomes 25, each limited by the unit's
  // maximum. The callback must wait for the end of the run at 0.4 s.
  battle::showHurtViewList({HurtEntry{p, -20, -5}}, p, [&] { done = true; });
  EXPECT_TRUE(playerPanel()->isVisible());
  EXPECT_FALSE(done);
  advance(0.45);
  EXPECT_TRUE(done);
  EXPECT_EQ(p->getCurrentHp(), std::min(120, p->getMaxHp()));
  EXPECT_EQ(p->getCurrentMp(), std::min(25, p->getMaxMp()));
}

}  // namespace
}  // namespace panels_test
