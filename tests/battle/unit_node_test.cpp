// The battle unit's node: construction from a saved record, the HP bar and
// its event, taps, double taps and long presses per side and state, and the
// display animations with their timings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/CharViewConst.h"
#include "battle/General.h"
#include "battle/GeneralUtils.h"
#include "core/EventConst.h"
#include "ui/TipUtils.h"
#include "unit_support.h"

namespace {

namespace EC = core::EventConst;
using battle::GeneralPtr;
using unit_test::UnitTest;

// Slack for measured animation times: a callback may land up to one frame away from its nominal
// moment, and the added 1e-6 absorbs floating-point rounding.
constexpr double kFrame = 1.0 / 60;

class NodeTest : public UnitTest {
 protected:
  // The screen point at the middle of a cell (the map picture stands at the origin).
  engine::Vec2 cellCentre(int row, int col) const {
    // The looked-up position is the cell's corner, so half of the 48-unit cell is added on both
    // axes; for column 9, x is 8 * 48 + 24 = 408.
    return battle::MapUtils::getPosByRowAndCol(row, col) + engine::Vec2(24, 24);
  }
  // Aims at the unit's row and column, not at its node's position, so the cell has to be set
  // before the tap.
  void tapUnit(const GeneralPtr& g) {
    engine::Vec2 p = cellCentre(g->getRow(), g->getCol());
    tap(p.x, p.y);
    advance(0.3);  // the double-tap window closes
  }
  // The second tap comes 0.1 s after the first, inside the 0.3 s that a single tap waits; the last
  // pause lets the gesture's result arrive before anything is checked.
  void doubleTapUnit(const GeneralPtr& g) {
    engine::Vec2 p = cellCentre(g->getRow(), g->getCol());
    tap(p.x, p.y);
    advance(0.1);
    tap(p.x, p.y);
    advance(0.3);
  }
  // The touch is held for 0.6 s before release. The pause afterwards gives a tap wrongly produced
  // by the release time to reach the log.
  void longPressUnit(const GeneralPtr& g) {
    engine::Vec2 p = cellCentre(g->getRow(), g->getCol());
    touchDown(p.x, p.y);
    advance(0.6);
    touchUp(p.x, p.y);
    advance(0.3);
  }
  // Gives an empty string when there is no tip box, so a missing tip fails the comparison instead
  // of dereferencing null.
  std::string lastTip() const {
    auto box = ui::TipUtils::lastTipBox();
    return box ? box->getLabel()->getString() : "";
  }
  // An empty log in the tests that call this means that none of these six events was raised; other
  // events go unseen.
  void watchGestures() {
    log.watch({EC::GENERAL_ACTION_CANCEL_NO_ANIMATION, EC::GENERAL_SHOW_MOVE_RANGE, EC::MOVE_TO_NODE,
               EC::GENERAL_SHOW_MENU, EC::HIDE_ALL_VIEW, EC::GENERAL_SHOW_TILE_VIEW});
  }
};

TEST_F(NodeTest, ASavedRecordComesBackActedHiddenAndInPlace) {
  // Watching starts before the unit is added, because the event is raised while the unit is being
  // set up from its record.
  log.watch({EC::GENERAL_SMALLMAP_DONE});
  core::Value entry = core::Value::record({{"isActionDone", true}, {"isHide", true}, {"dir", "left"}});
  entry["statuses"][1] = core::Value::record({{"id", "中毒"}, {"aliveRounds", 1}});
  GeneralPtr g = addUnit("澜川", "enemy", 3, 4, entry);

  EXPECT_EQ(log.lines(), std::vector<std::string>{"general_smallmap_done:澜川"});
  EXPECT_EQ(g->animation->getColor(), engine::Color3B(155, 155, 155));
  // Cells count from 1 and rows run from the top while y grows upwards: column 4 starts at 3 * 48
  // = 144, and row 3 lies five cells up, at 240.
  EXPECT_EQ(g->getPosition(), engine::Vec2(3 * 48, 5 * 48));
  EXPECT_EQ(g->animation->getCurAction(), "stand_left");
  EXPECT_FALSE(g->isVisible());
  // A hidden unit stays in the full list, but the lookup by cell does not find it, so code that
  // needs hidden units cannot go by cell.
  EXPECT_EQ(battle::MapUtils::getAllGenerals2().size(), 1u);
  EXPECT_EQ(battle::MapUtils::getGeneralByRowAndCol(3, 4), nullptr);

  // The held status shows its icon at the cell's top-left corner for 0.4 s.
  auto icons = [&] {
    // Icons are recognised among the node's children by their z-order alone, so another child on
    // that layer would be counted too.
    int n = 0;
    for (const auto& c : g->getChildren()) n += c->getLocalZOrder() == battle::CharViewConst::ZORDER_GENERAL_STATUS;
    return n;
  };
  EXPECT_EQ(icons(), 1);
  EXPECT_EQ(g->statusIdNow, "中毒");
  advance(0.45);
  EXPECT_EQ(icons(), 0);

  // A fresh record: full colour, no cell yet, shown.
  GeneralPtr fresh = addUnit("骑兵1", "enemy", 0, 0);
  EXPECT_EQ(fresh->animation->getColor(), engine::Color3B(255, 255, 255));
  EXPECT_TRUE(fresh->isVisible());
  // Still one: the fresh unit has not acted and raised no event of its own.
  EXPECT_EQ(log.count("general_smallmap_done"), 1u);
}

TEST_F(NodeTest, TheHpBarFollowsEveryHpChangeWhileTheUnitIsOnTheScene) {
  GeneralPtr player = addUnit("步兵1", "player", 2, 2);
  GeneralPtr friendly = addUnit("步兵2", "friend", 2, 4);
  GeneralPtr enemy = addUnit("骑兵1", "enemy", 2, 6);
  // Yields an empty path when the frame or its texture is missing, so the checks below fail with a
  // printed value instead of crashing.
  auto image = [](const GeneralPtr& g) {
    const auto& frame = g->bloodBar->getPicture()->getFrame();
    return frame && frame->getTexture() ? frame->getTexture()->getPath() : std::string();
  };
  EXPECT_TRUE(image(player).ends_with("quelt/general/tile_view/hurt_fg.png")) << image(player);
  EXPECT_TRUE(image(friendly).ends_with("quelt/general/tile_view/heal_fg.png")) << image(friendly);
  EXPECT_TRUE(image(enemy).ends_with("quelt/general/tile_view/enemy_blood_bar.png")) << image(enemy);
  EXPECT_TRUE(player->bloodBar->isScale9Enabled());
  EXPECT_EQ(player->bloodBar->getPosition(), engine::Vec2(2, 43));
  EXPECT_EQ(player->bloodBar->getContentSize(), engine::Size(44, 5));
  EXPECT_EQ(player->bloodBar->getLocalZOrder(), 1000);
  EXPECT_FLOAT_EQ(player->bloodBar->getPercent(), 100);

  // A direct change leaves the bar until some unit's HP change is raised.
  const int max = enemy->getMaxHp();
  enemy->battleModel->setHp(max / 3);
  EXPECT_FLOAT_EQ(enemy->bloodBar->getPercent(), 100);
  // Taking 0 HP from the player changes no HP but still raises the change event, which makes the
  // enemy's bar read its model again.
  player->subHp(0);
  // The division by 3 is an integer one, as in the setHp call: a maximum of 100 would give 33 HP
  // and 33 percent.
  EXPECT_FLOAT_EQ(enemy->bloodBar->getPercent(), static_cast<float>(static_cast<double>(max / 3) / max * 100));

  // Off the scene the unit no longer listens.
  enemy->removeFromParent();
  enemy->battleModel->setHp(max);
  player->subHp(0);
  // HP is back at the maximum, yet the bar still shows about a third, which proves that the second
  // event did not reach the removed unit.
  EXPECT_LT(enemy->bloodBar->getPercent(), 100);
}

TEST_F(NodeTest, TapsSelectAndCancelAndTheSelectedUnitsTapDependsOnItsSide) {
  watchGestures();
  GeneralPtr player = addUnit("步兵1", "player", 2, 2);
  GeneralPtr ally = addUnit("步兵2", "friend", 2, 4);
  GeneralPtr enemy = addUnit("骑兵1", "enemy", 4, 6);

  tapUnit(enemy);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"general_show_move_range:骑兵1", "move_to_node:骑兵1"}));
  EXPECT_EQ(battle::MapUtils::getCurrentGeneral(), enemy);
  log.clear();
  // The second tap on a selected enemy opens no menu: it shows the tip, drops the selection and
  // hides the views.
  tapUnit(enemy);
  EXPECT_EQ(lastTip(), "这是敌军部分。");
  EXPECT_EQ(battle::MapUtils::getCurrentGeneral(), nullptr);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"hide_all_view"});

  log.clear();
  tapUnit(ally);
  tapUnit(ally);
  EXPECT_EQ(lastTip(), "这是友军部分。");

  log.clear();
  tapUnit(player);
  tapUnit(enemy);
  // The old selection is cancelled before the new unit's events come. No cancel precedes the
  // player's own selection, since the ally's second tap had already cleared it.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"general_show_move_range:步兵1", "move_to_node:步兵1",
                                                   "general_action_cancel_no_animation:步兵1",
                                                   "general_show_move_range:骑兵1", "move_to_node:骑兵1"}));
  log.clear();
  tapUnit(player);
  tapUnit(player);  // the selected player unit opens its menu, moved or not
  // Only the last line is compared, because the enemy was still selected and its cancel comes
  // earlier in this log.
  EXPECT_EQ(log.lines().back(), "general_show_menu:步兵1");
}

TEST_F(NodeTest, RefusedTapsOnlyTellWhyWhileALongPressStillOpensTheInformationView) {
  watchGestures();
  std::vector<std::string> opened;
  // Replaces the hook that opens the view with one that records ids. It refers to the local
  // vector, so it may fire only while this test runs.
  battle::generalHooks().openInfoView = [&](const GeneralPtr& g) { opened.push_back(g->getId()); };
  GeneralPtr acted = addUnit("步兵1", "player", 2, 2, core::Value::record({{"isActionDone", true}}));
  GeneralPtr confused = addUnit("步兵2", "enemy", 2, 4);
  confused->getStatusMgr().addStatus("混乱");

  tapUnit(acted);
  EXPECT_EQ(lastTip(), "步兵1回合结束，已经无法再行动。");
  tapUnit(confused);
  EXPECT_EQ(lastTip(), "步兵2处于混乱状态，已经无法再行动。");
  // A refused tap stops before selection: no watched event is raised and the current unit stays
  // unset.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(battle::MapUtils::getCurrentGeneral(), nullptr);

  // A long press works on every unit; a selected other unit is put back first.
  tapUnit(addUnit("骑兵1", "player", 5, 5));
  log.clear();
  longPressUnit(acted);
  longPressUnit(confused);
  EXPECT_EQ(opened, (std::vector<std::string>{"步兵1", "步兵2"}));
  // The same unit is put back twice, once for each long press, so the first press did not end its
  // selection.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"general_action_cancel_no_animation:骑兵1",
                                                   "general_action_cancel_no_animation:骑兵1"}));
}

TEST_F(NodeTest, AUnitAtZeroHpIsOnlyLaidToRestByATapOrALongPress) {
  watchGestures();
  int opened = 0;
  battle::generalHooks().openInfoView = [&](const GeneralPtr&) { ++opened; };
  for (bool longPress : {false, true}) {
    // Each pass uses its own id and cell, so the unit laid to rest in the first pass cannot take
    // the touch meant for the second.
    GeneralPtr g = addUnit(longPress ? "步兵2" : "步兵1", "player", 3, longPress ? 5 : 3);
    g->battleModel->setHp(0);
    ASSERT_FALSE(g->battleModel->isDie() && g->battleModel->getCurrentHp() > 0);
    if (longPress) {
      longPressUnit(g);
    } else {
      tapUnit(g);
    }
    EXPECT_TRUE(g->battleModel->isDie());
    EXPECT_EQ(g->getCurrentHp(), 0);
    EXPECT_TRUE(*g->isHide());
    EXPECT_FALSE(g->isVisible());
  }
  // Checked after both passes: neither gesture went on to select the unit or open its view.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(opened, 0);
}

TEST_F(NodeTest, ADoubleTapAsksForTheTerrainPanelWithoutSelecting) {
  watchGestures();
  GeneralPtr selected = addUnit("步兵1", "player", 2, 2);
  GeneralPtr g = addUnit("骑兵1", "enemy", 7, 9);
  tapUnit(selected);
  log.clear();
  doubleTapUnit(g);
  ASSERT_EQ(log.lines(),
            (std::vector<std::string>{"general_action_cancel_no_animation:步兵1", "general_show_tile_view:骑兵1"}));
  const core::EventArgs& a = log.raised.back().args;
  // Each fallback differs from the expected value (0 against 7 and 9, true against false, false
  // against true), so a missing argument fails the check.
  EXPECT_EQ(core::eventArgOr<int>(a, 1, 0), 7);
  EXPECT_EQ(core::eventArgOr<int>(a, 2, 0), 9);
  // The cell's middle is (408, 48): right of the screen's middle, below it.
  EXPECT_FALSE(core::eventArgOr<bool>(a, 3, true));
  EXPECT_TRUE(core::eventArgOr<bool>(a, 4, false));
  // The cancel event was raised for the selected unit, but it remains the current one.
  EXPECT_EQ(battle::MapUtils::getCurrentGeneral(), selected);
}

TEST_F(NodeTest, DisplayAnimationsAndWhenTheirCallbacksCome) {
  log.watch({EC::MOVE_TO_NODE});
  GeneralPtr g = addUnit("步兵1", "player", 3, 3, core::Value::record({{"dir", "up"}}));
  double at = -1;
  auto mark = [&] { at = now(); };
  // Returns the delay until the callback, or exactly 0 if it came inside the call. The 2 s wait
  // outlasts the longest animation, so runs do not overlap; a callback that never comes leaves at
  // at -1 and gives a negative result.
  auto run = [&](const std::string& action, const std::string& dir) {
    at = -1;
    const double start = now();
    g->showAnimation(action, dir, mark);
    const bool atOnce = at >= 0;
    advance(2);
    return atOnce ? 0.0 : at - start;
  };

  EXPECT_EQ(run("weak", ""), 0.0);
  EXPECT_EQ(g->animation->getCurAction(), "dead");
  EXPECT_NEAR(run("hurt", ""), 0.12, kFrame + 1e-6);
  EXPECT_NEAR(run("attack", "left"), 0.48, kFrame + 1e-6);
  EXPECT_EQ(g->getDir(), "left");
  EXPECT_EQ(g->animation->getCurAction(), "attack_left");
  // An empty facing keeps the one held.
  EXPECT_NEAR(run("defense", ""), 0.12, kFrame + 1e-6);
  EXPECT_EQ(g->animation->getCurAction(), "defense_left");
  // Two strikes, the second after the first.
  EXPECT_NEAR(run("doubleAttack", "right"), 0.96, 2 * kFrame + 1e-6);
  EXPECT_NEAR(run("prepareAttack", ""), 0.48, kFrame + 1e-6);
  // Four walking turns of 0.2 s, then the stand frame in the facing held before.
  EXPECT_NEAR(run("circle", ""), 0.9, 5 * kFrame + 1e-6);
  EXPECT_EQ(g->animation->getCurAction(), "stand_right");
  EXPECT_EQ(g->getDir(), "right");
  EXPECT_NEAR(run("dizzy", "down"), 0.1, kFrame + 1e-6);
  EXPECT_EQ(g->animation->getCurAction(), "stand_down");
  // One for every request, the two strikes of the double attack included.
  EXPECT_EQ(log.count("move_to_node"), 10u);
}

TEST_F(NodeTest, DyingMarksAtOnceAndHidesAfterFourTenthsLeavingHpAlone) {
  for (const char* action : {"die", "dieForever"}) {
    GeneralPtr g = addUnit(std::string(action) == "die" ? "步兵1" : "步兵2", "enemy", 4, 4);
    const int hp = g->getCurrentHp();
    bool hiddenAtCallback = false;
    bool called = false;
    g->showAnimation(action, "", [&] {
      called = true;
      // Visibility is read inside the callback, which pins the order: the unit is hidden first and
      // the callback follows.
      hiddenAtCallback = !g->isVisible();
    });
    EXPECT_TRUE(g->isDie());
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->animation->getCurAction(), "dead");
    if (std::string(action) == "dieForever") {
      EXPECT_EQ(g->animation->getFilter(), engine::Sprite::Filter::Exposure);
    }
    // The two waits bracket the 0.4 s: nothing at 0.35 s, done by 0.45 s.
    advance(0.35);
    EXPECT_FALSE(called);
    advance(0.1);
    EXPECT_TRUE(called);
    EXPECT_TRUE(hiddenAtCallback);
    EXPECT_TRUE(*g->isHide());
    // A unit can be marked dead with HP left, so death must be read from isDie and not from the
    // HP.
    EXPECT_EQ(g->getCurrentHp(), hp);
  }
}

TEST_F(NodeTest, TheDashAndTheFlash) {
  GeneralPtr g = addUnit("步兵1", "player", 4, 4);
  const engine::Vec2 start = g->getPosition();
  bool called = false;
  g->fenShenZhan("right", [&] { called = true; });
  EXPECT_EQ(g->animation->getFilter(), engine::Sprite::Filter::Exposure);
  advance(0.45);
  EXPECT_FALSE(called);
  advance(0.1);
  EXPECT_TRUE(called);
  EXPECT_EQ(g->animation->getFilter(), engine::Sprite::Filter::None);
  // Two cells of 48 to the right make 96.
  EXPECT_EQ(g->getPosition(), start + engine::Vec2(96, 0));
  // The node moved two cells; the cell is the sequence's to set.
  EXPECT_EQ(g->getCol(), 4);
  g->moveAndAttack(48, "down");
  advance(0.6);
  // The second move starts from where the dash ended, so both offsets add up; down lowers y.
  EXPECT_EQ(g->getPosition(), start + engine::Vec2(96, -48));
}

TEST_F(NodeTest, DamagePreviewStripsOnlyForWhatWouldTakeHp) {
  GeneralPtr attacker = addUnit("骑兵1", "enemy", 3, 3);
  GeneralPtr target = addUnit("步兵1", "player", 3, 4);
  GeneralPtr ally = addUnit("步兵2", "player", 3, 5);
  EXPECT_EQ(target->addHurtBloodBar(*ally), nullptr);
  auto info = battle::GeneralUtils::calcAttackDamge(attacker.get(), target.get());
  ASSERT_TRUE(info);
  // A precondition for the strip: with another damage type the check below would say nothing about
  // HP previews.
  ASSERT_EQ(info->type, "hp");
  auto strip = target->addHurtBloodBar(*attacker);
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->getParent(), target.get());
  EXPECT_EQ(strip->getLocalZOrder(), battle::CharViewConst::ZORDER_GENERAL_HURT_STRIP);

  // A helpful strategy does not preview on an opponent.
  const rules::MagicInfoRow* heal = rules::InfoUtil::getMagicConfig("小补给");
  ASSERT_TRUE(heal);
  EXPECT_EQ(attacker->addMagicHurtBloodBar(*target, *heal), nullptr);
}

}  // namespace
