// The battle unit's walks (events, blocker reasons, stored cells, the walk
// sound), standing, putting back, defence with its follow-up, withdrawal,
// revival, the death step against a win/loss check that goes on or ends the
// battle, floating texts and numbers, and level and class changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/CharViewConst.h"
#include "battle/General.h"
#include "core/EventConst.h"
#include "engine/Label.h"
#include "ui/TipUtils2.h"
#include "unit_support.h"

namespace {

namespace EC = core::EventConst;
using battle::Cell;
using battle::GeneralPtr;
using unit_test::UnitTest;
using Lines = std::vector<std::string>;

// Adds two label searches, because floating numbers hang on the unit's own sprite while floating
// words hang on the map view. A label counts as gone once it has left its parent, which is how the
// tests measure display time.
class MoveTest : public UnitTest {
 protected:
  // The number labels on the unit sprite.
  std::vector<engine::LabelPtr> numbers(const GeneralPtr& g) {
    std::vector<engine::LabelPtr> out;
    for (const auto& c : g->animation->getChildren())
      if (auto l = std::dynamic_pointer_cast<engine::Label>(c)) out.push_back(l);
    return out;
  }
  // Looks only at direct children of the map view, so numbers attached to a unit's sprite are not
  // mixed in.
  std::vector<engine::LabelPtr> mapLabels() {
    std::vector<engine::LabelPtr> out;
    for (const auto& c : bg_->getChildren())
      if (auto l = std::dynamic_pointer_cast<engine::Label>(c)) out.push_back(l);
    return out;
  }
};

TEST_F(MoveTest, AWalkBlocksInputStepsCellByCellAndStoresEachCellWhenItsStepEnds) {
  log.watch({EC::ADD_NONTOUCH_LAYER, EC::REMOVE_NONTOUCH_LAYER, EC::MOVE_TO_NODE});
  GeneralPtr g = addUnit("步兵1", "player", 2, 2);
  g->origRow = 2;
  g->origCol = 2;
  bool done = false;
  // The first cell is the one it stands on: passed at once.
  g->move({{2, 2}, {2, 3}, {3, 3}}, [&] { done = true; });
  // Two node events are already out when the call returns: one for the cell passed at once and one
  // for the step towards (2, 3). The step to (3, 3) adds a third, and a last one follows after
  // input is released, making four in total.
  EXPECT_EQ(log.lines(), (Lines{"add_nontouch_layer:步兵1 move流程Start", "move_to_node:步兵1",
                                "move_to_node:步兵1"}));
  EXPECT_EQ(g->getDir(), "right");
  EXPECT_EQ(g->animation->getCurAction(), "move_right");
  advance(0.05);
  EXPECT_EQ((Cell{g->getRow(), g->getCol()}), (Cell{2, 2}));  // one step behind the picture
  // The second pair of getters already names the cell being walked to, while the stored pair keeps
  // (2, 2) until the step ends. Code that reads a position during a walk has to choose the right
  // pair.
  EXPECT_EQ(g->getRow2(), 2);
  EXPECT_EQ(g->getCol2(), 3);
  // 0.12 seconds have now passed: the first step has ended and stored (2, 3), and the unit has
  // turned down for the second.
  advance(0.07);
  EXPECT_EQ((Cell{g->getRow(), g->getCol()}), (Cell{2, 3}));
  EXPECT_EQ(g->getDir(), "down");
  EXPECT_FALSE(done);
  advance(0.12);
  EXPECT_TRUE(done);
  EXPECT_EQ((Cell{g->getRow(), g->getCol()}), (Cell{3, 3}));
  EXPECT_EQ(g->getPosition(), battle::MapUtils::getPosByRowAndCol(3, 3));
  EXPECT_EQ(log.lines(), (Lines{"add_nontouch_layer:步兵1 move流程Start", "move_to_node:步兵1",
                                "move_to_node:步兵1", "move_to_node:步兵1",
                                "remove_nontouch_layer:步兵1 move流程End", "move_to_node:步兵1"}));
  // The walking frames go on until something else plays.
  EXPECT_EQ(g->animation->getCurAction(), "move_down");

  // The army's walk sound looped for the walk, stopped at its end.
  const auto& calls = audio().calls();
  // Two steps still make a single sound call. The effect loops, so it has to be stopped through
  // the handle that playing it returned, or it would go on after the walk.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].op, "playEffect");
  EXPECT_EQ(calls[0].path, "quelt/sound/Se23.wav");
  EXPECT_TRUE(calls[0].loop);
  EXPECT_EQ(calls[1].op, "stopEffect");
  EXPECT_EQ(calls[1].handle, calls[0].handle);
}

TEST_F(MoveTest, TheStoredCellsTerrainPicksTheSoundAndAnEmptyPathEndsAtOnce) {
  // Rows and columns count from 1, so the second character of the second string is cell (2, 2),
  // where the unit is placed on the river.
  loadMap({"..........", ".ww.......", "..........", "..........", "..........", "..........", "..........",
           ".........."});
  GeneralPtr g = addUnit("骑兵1", "player", 2, 2);
  log.watch({EC::ADD_NONTOUCH_LAYER, EC::REMOVE_NONTOUCH_LAYER});
  bool done = false;
  g->move({}, [&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(log.lines(), (Lines{"add_nontouch_layer:骑兵1 move流程Start", "remove_nontouch_layer:骑兵1 move流程End"}));
  // Even an empty path goes through the whole frame of a walk: input is blocked and released, and
  // the sound is started and stopped, before the call returns.
  ASSERT_EQ(audio().ops(), (Lines{"playEffect", "stopEffect"}));
  EXPECT_EQ(audio().calls()[0].path, "quelt/sound/Se29.wav");
  // On the river the unit carries the terrain's mark.
  ASSERT_TRUE(g->tileMarkImg);
  EXPECT_EQ(g->tileMark, "boat");
  EXPECT_EQ(g->tileMarkImg->getLocalZOrder(), 100);
  // Setting the cell directly also refreshes the terrain mark, so a unit put on plain ground does
  // not keep the boat.
  g->setRowAndCol(4, 4);
  EXPECT_FALSE(g->tileMarkImg);
  EXPECT_EQ(g->tileMark, "");
}

TEST_F(MoveTest, PuttingBackNeedsTheCellTheMoveBeganOn) {
  GeneralPtr g = addUnit("步兵1", "player", 5, 5, core::Value::record({{"dir", "up"}}));
  // No starting cell has been recorded yet, so putting back leaves the unit where it is.
  g->moveCancel();
  EXPECT_EQ((Cell{g->getRow(), g->getCol()}), (Cell{5, 5}));
  // The starting cell is recorded here before the walk, as the step back reads these two fields.
  g->origRow = 5;
  g->origCol = 5;
  g->move({{5, 6}, {5, 7}});
  advance(0.3);
  g->moveCancel();
  EXPECT_EQ((Cell{g->getRow(), g->getCol()}), (Cell{5, 5}));
  EXPECT_EQ(g->getPosition(), battle::MapUtils::getPosByRowAndCol(5, 5));
  // The facing is not restored: the unit began facing up, walked right, and stands on its old cell
  // still facing right.
  EXPECT_EQ(g->animation->getCurAction(), "stand_right");
  EXPECT_EQ(g->origRow, 5);  // still remembered
}

TEST_F(MoveTest, AnInjuredUnitLiesInsteadOfStanding) {
  GeneralPtr g = addUnit("步兵1", "player", 5, 5);
  const int max = g->getMaxHp();
  struct Case {
    int hp;
    const char* action;
  };
  // The two values lie on either side of 30 % of the maximum. The first rounds down and the second
  // up, so integer division cannot push either across the limit: a maximum of 105 gives 30 and 32
  // around 31.5.
  for (const Case& c : {Case{max * 29 / 100, "dead"}, Case{(max * 30 + 99) / 100, "stand_down"}}) {
    g->battleModel->setHp(c.hp);
    bool called = false;
    g->stand("", [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(g->animation->getCurAction(), c.action) << c.hp << " of " << max;
  }
}

TEST_F(MoveTest, TheDeathStepRunsCheckWordsEventAnimationAndHidingInThatOrder) {
  log.watch({EC::PLOT_CHECK_CONDTION, EC::PLOT_CHECK_CONDTION2, EC::CHAT_DIALOG, EC::GENERAL_DIE});
  answerChecks(true);
  // The farewell words hand over the rest of the death step as a callback. This listener calls it
  // at once; if nobody did, the step would stop at the dialog.
  core::EventTable chat;
  chat.add(EC::CHAT_DIALOG, [](const core::EventArgs& a) {
    if (auto next = core::eventCallback(a, 2)) next();
  });
  chat.registerAll();
  GeneralPtr g = addUnit("澜川", "enemy", 3, 3);
  g->battleModel->subHp(100000);
  bool done = false;
  g->checkDie([&] { done = true; });
  // The check, the words and the event all happen within the call. Only the falling animation
  // takes time, so the callback and the hiding come later.
  ASSERT_EQ(log.lines(), (Lines{"plot_check_condtion", "chat_dialog:澜川", "general_die:澜川"}));
  const core::EventArgs& check = log.raised[0].args;
  EXPECT_EQ(core::eventArgOr<std::string>(check, 1, ""), "GeneralPropTest");
  EXPECT_EQ(unit_test::unitArg(check, 2), "澜川");
  EXPECT_EQ(core::eventArgOr<std::string>(log.raised[1].args, 1, ""), "此战暂且退下……");
  EXPECT_EQ(g->animation->getCurAction(), "dead");
  EXPECT_FALSE(done);
  advance(0.45);
  EXPECT_TRUE(done);
  EXPECT_FALSE(g->isVisible());
}

TEST_F(MoveTest, AnEndingCheckKeepsTheRestOfTheDeathStepBack) {
  log.watch({EC::PLOT_CHECK_CONDTION, EC::PLOT_CHECK_CONDTION2, EC::CHAT_DIALOG, EC::GENERAL_DIE});
  answerChecks(false);
  GeneralPtr g = addUnit("澜川", "enemy", 3, 3);
  // Sets the death flag directly, without touching HP, since the death step is what is being
  // examined.
  g->battleModel->setDie(true);
  bool done = false;
  g->checkDie([&] { done = true; });
  advance(1);
  // The check is the gate for everything after it: without its go-ahead there are no words, no
  // death event and no hiding, and the caller's callback never runs, even after a full second.
  EXPECT_EQ(log.lines(), Lines{"plot_check_condtion"});
  EXPECT_FALSE(done);
  EXPECT_TRUE(g->isVisible());
}

TEST_F(MoveTest, WhichCheckADeathAsksAndWhatItSkips) {
  log.watch({EC::PLOT_CHECK_CONDTION, EC::PLOT_CHECK_CONDTION2, EC::CHAT_DIALOG, EC::GENERAL_DIE});
  answerChecks(true);
  GeneralPtr living = addUnit("步兵1", "enemy", 2, 2);
  bool done = false;
  // For a living unit the step is a plain pass-through: the callback runs at once and no check is
  // asked, so callers need not test for death first.
  living->checkDie([&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_TRUE(log.lines().empty());

  // A story battle, and the versus mode, ask the script's check.
  world::gameData().war.story = true;
  GeneralPtr quiet = addUnit("澜川", "enemy", 2, 4);
  // Turning the farewell words off also means that no dialog listener is needed here, unlike in
  // the full death step.
  quiet->setShowRetreatWords(false);
  quiet->battleModel->setDie(true);
  quiet->checkDie();
  EXPECT_EQ(log.lines(), (Lines{"plot_check_condtion2", "general_die:澜川"}));
  world::gameData().war.story = false;
  world::gameData().temp = true;
  log.clear();
  // A hidden dead unit gets its event but no animation.
  GeneralPtr hidden = addUnit("步兵2", "enemy", 2, 6);
  hidden->battleModel->setDie(true);
  hidden->setHide(true);
  done = false;
  hidden->checkDie([&] { done = true; });
  // No time is advanced before this line: with no animation to wait for, the callback runs within
  // the call.
  EXPECT_TRUE(done);
  EXPECT_EQ(log.lines(), (Lines{"plot_check_condtion2", "general_die:步兵2"}));
}

TEST_F(MoveTest, WithdrawalAndRevival) {
  log.watch({EC::MOVE_TO_NODE, EC::GENERAL_DIE});
  GeneralPtr g = addUnit("步兵1", "player", 4, 4);
  bool done = false;
  // The unit counts as dead as soon as the call returns, but the death event, the hiding and the
  // callback wait for the animation. In between it is dead and still on view.
  g->retreat([&] { done = true; });
  EXPECT_TRUE(g->isDie());
  EXPECT_EQ(g->animation->getCurAction(), "defense_down");
  EXPECT_EQ(log.lines(), Lines{"move_to_node:步兵1"});
  advance(0.45);
  EXPECT_TRUE(done);
  EXPECT_FALSE(g->isVisible());
  EXPECT_TRUE(*g->isHide());
  EXPECT_EQ(g->getOpacity(), 0);
  EXPECT_EQ(log.lines(), (Lines{"move_to_node:步兵1", "general_die:步兵1"}));

  const int max = g->getMaxHp();
  g->battleModel->setHp(0);
  done = false;
  g->reborn("left", [&] { done = true; });
  EXPECT_TRUE(done);
  // Revival adds three tenths of the maximum to the current HP, rounded down: from 0 with a
  // maximum of 105 the unit comes back with 31.
  EXPECT_EQ(g->getCurrentHp(), max * 3 / 10);
  EXPECT_FALSE(g->isDie());
  EXPECT_TRUE(g->isVisible());
  EXPECT_FALSE(*g->isHide());
  EXPECT_EQ(g->getOpacity(), 255);
  EXPECT_EQ(g->animation->getCurAction(), "stand_left");
  // The unit and its sprite have separate opacities. The unit's is full at once, while the
  // sprite's is checked after the time given here.
  advance(0.25);
  EXPECT_EQ(g->animation->getOpacity(), 255);

  // Never above the maximum.
  g->battleModel->setHp(max - 1);
  g->reborn("down");
  EXPECT_EQ(g->getCurrentHp(), max);
}

TEST_F(MoveTest, NumbersShowHpFirstThenMpAndStayForSixTenths) {
  GeneralPtr g = addUnit("步兵1", "player", 4, 4);
  const int max = g->getMaxHp();
  struct Case {
    int hp, mp;
    std::string text;
    float size;
    bool cyan;
  };
  // The size depends on the loss as a share of the maximum: with 110 HP, 12 is above a tenth and
  // gets size 19, while 11 gets 17. MP appears, in cyan, only when the HP value is 0, so the first
  // case never shows its 5, and two zeros make no label.
  const std::vector<Case> cases = {
      {max / 10 + 1, 5, std::to_string(max / 10 + 1), 19, false},
      {max / 10, 0, std::to_string(max / 10), 17, false},
      {0, 12, "12", 16, true},
      {0, 0, "", 0, false},
  };
  for (const Case& c : cases) {
    g->showHurtValue(c.hp, c.mp);
    auto labels = numbers(g);
    if (c.text.empty()) {
      EXPECT_TRUE(labels.empty());
      continue;
    }
    ASSERT_EQ(labels.size(), 1u) << c.text;
    EXPECT_EQ(labels[0]->getString(), c.text);
    EXPECT_FLOAT_EQ(labels[0]->getFontSize(), c.size) << c.text;
    EXPECT_EQ(labels[0]->getTextColor() == engine::Color4B(0, 255, 255, 255), c.cyan) << c.text;
    EXPECT_EQ(labels[0]->getLocalZOrder(), battle::CharViewConst::ZORDER_GENERAL_HURT);
    EXPECT_EQ(labels[0]->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_EQ(labels[0]->getPosition(), engine::Vec2(0, 48));
    // The label is still there after 0.55 seconds and gone after 0.65. This also leaves the sprite
    // clear for the next case, which expects exactly one label.
    advance(0.55);
    EXPECT_EQ(numbers(g).size(), 1u);
    advance(0.1);
    EXPECT_TRUE(numbers(g).empty());
  }
}

TEST_F(MoveTest, AHitShowsAtMostFiveHundredAndLeavesHpToTheCaller) {
  GeneralPtr g = addUnit("步兵1", "player", 4, 4);
  const int hp = g->getCurrentHp();
  bool done = false;
  // The 500 limits the number on display. The HP checked below does not change, so whoever calls
  // this has to subtract the damage itself.
  g->hurt(800, 0, [&] { done = true; });
  auto labels = numbers(g);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->getString(), "500");
  EXPECT_FLOAT_EQ(labels[0]->getFontSize(), 18);
  EXPECT_EQ(g->animation->getCurAction(), "hurt");
  advance(0.15);
  EXPECT_TRUE(done);
  EXPECT_EQ(g->animation->getCurAction(), "stand_down");
  EXPECT_EQ(g->getCurrentHp(), hp);

  done = false;
  g->excitation(0, 0, [&] { done = true; });
  // This wait also outlasts the earlier "500", so the empty list shows both that the old number
  // has expired and that two zeros added no new one.
  advance(0.65);
  EXPECT_TRUE(done);
  EXPECT_TRUE(numbers(g).empty());
}

TEST_F(MoveTest, WordsFloatAboveOrBelowTheCellOnTheMapView) {
  GeneralPtr g = addUnit("步兵1", "player", 4, 4);
  const engine::Vec2 cell = battle::MapUtils::getPosByRowAndCol(4, 4);
  g->showString("闪避");
  // This variant places its text 9.6 below the cell's position, where the other goes 57.6 above
  // it, so both can be shown together without overlapping.
  g->showString2("连击！", 16);
  auto labels = mapLabels();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0]->getString(), "闪避");
  EXPECT_FLOAT_EQ(labels[0]->getFontSize(), 20);
  EXPECT_NEAR(labels[0]->getPositionX(), cell.x + 24, 1e-3);
  EXPECT_NEAR(labels[0]->getPositionY(), cell.y + 57.6, 1e-3);
  EXPECT_NEAR(labels[1]->getPositionY(), cell.y - 9.6, 1e-3);
  EXPECT_FLOAT_EQ(labels[1]->getFontSize(), 16);
  EXPECT_EQ(labels[0]->getLocalZOrder(), 100);
  advance(0.45);
  EXPECT_TRUE(mapLabels().empty());
}

TEST_F(MoveTest, ADefenceStandsAndClearsTheRecordedAttackerWhoDoesNotFollowUp) {
  // The follow-up itself, for attackers of the professions that have one, is
  // the physical attack's (its tests cover it).
  GeneralPtr brave = addUnit("勇将", "enemy", 3, 5);
  GeneralPtr defender = addUnit("步兵1", "player", 4, 4);
  world::WarScratch& war = world::gameData().war;
  // These three fields are what a physical attack records when it starts. Filling them by hand
  // lets the defence run as if an attack were under way.
  war.attacker = brave;
  war.mainTarget = defender;
  war.targets = {defender};

  int done = 0;
  // The queued 6 lies just above the limit of 5, so the attacker is eligible but does not follow
  // up.
  random_->pushInt(6);  // a brave attacker follows up on 5 or less out of 10
  defender->defense("up", [&] { ++done; });
  EXPECT_EQ(defender->animation->getCurAction(), "defense_up");
  advance(0.15);
  EXPECT_EQ(done, 1);
  // The record is a weak reference, and the test still holds the attacker. It can therefore only
  // be empty because the defence cleared it, not because the unit was destroyed.
  EXPECT_TRUE(war.attacker.expired());

  // Without an attacker the defence only stands.
  defender->defense("left", [&] { ++done; });
  advance(0.15);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(defender->animation->getCurAction(), "stand_left");
  // The one queued roll was used up by the first defence, which shows that the chance of a
  // follow-up was really drawn.
  EXPECT_EQ(random_->pending(), 0u);
}

TEST_F(MoveTest, LevelAndClassChangesCheerAndAnnounce) {
  GeneralPtr player = addUnit("步兵1", "player", 2, 2);
  GeneralPtr enemy = addUnit("骑兵1", "enemy", 2, 4);
  // The event names its unit, and both units are on the map. The player's unit cheers at its
  // level-up, while the enemy's keeps its current pose.
  core::EventMgr::triggerEvent(EC::GENERAL_LEVELUP, std::string("步兵1"), 1, std::vector<std::string>{});
  core::EventMgr::triggerEvent(EC::GENERAL_LEVELUP, std::string("骑兵1"), 1, std::vector<std::string>{});
  EXPECT_EQ(player->animation->getCurAction(), "excitation");
  EXPECT_NE(enemy->animation->getCurAction(), "excitation");

  core::EventMgr::triggerEvent(EC::GENERAL_ARMYUP, std::string("骑兵1"), std::vector<std::string>{"火计", "落石"});
  auto banner = ui::TipUtils2::tipBox();
  ASSERT_TRUE(banner);
  // A message may already be on a label or still be waiting in the tip list, so both are gathered,
  // labels first, to compare the whole announcement in order.
  Lines shown;
  for (const auto& l : banner->getLabelList()) shown.push_back(l->getString());
  for (const auto& t : banner->getTipList()) shown.push_back(t.text);
  EXPECT_EQ(shown, (Lines{"骑兵1兵种升级为骑兵", "骑兵1学会了[火计]计策", "骑兵1学会了[落石]计策"}));

  // A unit that may not change class still cheers and calls back.
  advance(1);
  bool done = false;
  ASSERT_FALSE(player->model->canArmyUp());
  player->armyUp([&] { done = true; });
  EXPECT_EQ(player->animation->getCurAction(), "excitation");
  advance(0.2);
  EXPECT_TRUE(done);

  done = false;
  const int level = player->getLevel();
  // The first argument is the number of levels gained, not the level to reach. The callback has
  // already run when the call returns, unlike the class change above, which waits for the cheer.
  player->levelUp(2, [&] { done = true; }, true);
  EXPECT_TRUE(done);
  EXPECT_EQ(player->getLevel(), level + 2);
  EXPECT_TRUE(player->isShowTip);
}

TEST_F(MoveTest, MovementCostByTerrain) {
  GeneralPtr walker = addUnit("步兵1", "player", 2, 2);
  // The accessory lowers the cost of woods from 2 to 1 but leaves the gate at 999, so its relief
  // does not extend to that terrain.
  GeneralPtr shod = addUnit("步兵2", "player", 2, 4, core::Value::record({{"shipinId", "草鞋"}}));
  EXPECT_EQ(walker->getTileMovementCost("树林"), 2);
  EXPECT_EQ(walker->getTileMovementCost("山地"), 1);
  EXPECT_EQ(walker->getTileMovementCost("城门"), 999);
  EXPECT_EQ(shod->getTileMovementCost("树林"), 1);
  EXPECT_EQ(shod->getTileMovementCost("城门"), 999);
}

}  // namespace
