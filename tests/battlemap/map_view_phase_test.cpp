// The phase cycle: banners, the win/loss check, the turn begins and the AI
// phases over two rounds, with and without friend units, a check that ends
// the battle, the skip-player-turn command, the banner's look and a banner
// that outlives its battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battlemap/NewTurnView.h"
#include "ui/UIConst.h"
#include "map_support.h"

namespace map_test {
namespace {

namespace EC = core::EventConst;
using battlemap::TurnLayer;
using core::Value;

class PhaseCycle : public MapViewTest {
 protected:
  // The banner on the scene, or null.
  std::shared_ptr<TurnLayer> banner() {
    for (const auto& c : scene().getChildren())
      if (auto t = std::dynamic_pointer_cast<TurnLayer>(c)) return t;
    return nullptr;
  }
  std::string bannerText() {
    auto b = banner();
    if (!b) return "";
    std::string text = b->getTitleLabel()->getString();
    if (b->getRoundLabel()) text += " / " + b->getRoundLabel()->getString();
    return text;
  }
  void pressEndTurn(const battlemap::MapView& view) { view.turnView->onEndTurn(); }
};

TEST_F(PhaseCycle, TwoRoundsOfPlayerFriendAndEnemyPhases) {
  auto view = startBattle(Value::list({unit("主角"), unit("步兵1")}), Value::list({unit("步兵6"), unit("步兵7")}),
                          Value::list({unit("步兵3")}), true);
  endOpening();
  log.watch({EC::REFRESH_GENERALS});
  ASSERT_EQ(gd().getCurRound(), 1);

  // The End-turn button, touched on screen.
  tap(20 + 28, 20 + 24);
  EXPECT_EQ(bannerText(), "友军阶段 晴");
  EXPECT_TRUE(view->hasNonTouchLayer());
  EXPECT_TRUE(view->isPhaseCycleRunning());
  // Both player units ended their actions; their checks come 0.2 s later,
  // before the friend phase begins at 0.3 s.
  EXPECT_TRUE(unitById("主角")->isActionDone());
  EXPECT_TRUE(unitById("步兵1")->isActionDone());
  advance(0.31);
  EXPECT_EQ(bannerText(), "");
  EXPECT_EQ(gd().getCurSide(), world::PHASE_FRIEND);
  EXPECT_EQ(steps, (std::vector<std::string>{"check:我军阶段", "check:我军阶段", "check:友军阶段", "turnBegin:步兵3",
                                             "ai:friend:1"}));
  advance(0.1);
  EXPECT_EQ(bannerText(), "敌军阶段 晴");
  advance(0.3);
  EXPECT_EQ(gd().getCurSide(), world::PHASE_ENEMY);
  advance(0.1);
  // The player banner announces round 2 with round 2's weather; the count
  // rises when it closes.
  EXPECT_EQ(bannerText(), "我军阶段 雨 / 第2回合");
  EXPECT_EQ(gd().getCurRound(), 1);
  advance(0.3);
  EXPECT_EQ(gd().getCurRound(), 2);
  EXPECT_EQ(steps, (std::vector<std::string>{"check:我军阶段", "check:我军阶段", "check:友军阶段", "turnBegin:步兵3",
                                             "ai:friend:1", "check:敌军阶段", "turnBegin:步兵6", "turnBegin:步兵7",
                                             "ai:enemy:2", "check:我军阶段", "turnBegin:主角", "turnBegin:步兵1"}));
  // The player phase waits: unblocked, its units ready again.
  EXPECT_FALSE(view->hasNonTouchLayer());
  EXPECT_FALSE(view->isPhaseCycleRunning());
  EXPECT_FALSE(unitById("主角")->isActionDone());
  ASSERT_EQ(log.count(EC::REFRESH_GENERALS), 3u);  // friend AI, enemy AI, player phase
  EXPECT_EQ(battlemap::eventUnits(log.raised.back().args, 0).size(), 2u);
  advance(5);
  EXPECT_EQ(steps.size(), 12u);
  EXPECT_EQ(gd().getCurSide(), world::PHASE_PLAYER);

  // Round 2 goes the same way, into round 3.
  steps.clear();
  pressEndTurn(*view);
  EXPECT_EQ(bannerText(), "友军阶段 雨");
  advance(1.2);
  EXPECT_EQ(gd().getCurRound(), 3);
  EXPECT_EQ(steps, (std::vector<std::string>{"check:我军阶段", "check:我军阶段", "check:友军阶段", "turnBegin:步兵3",
                                             "ai:friend:1", "check:敌军阶段", "turnBegin:步兵6", "turnBegin:步兵7",
                                             "ai:enemy:2", "check:我军阶段", "turnBegin:主角", "turnBegin:步兵1"}));
}

TEST_F(PhaseCycle, WithoutFriendsTheEnemyPhaseFollowsThePlayers) {
  auto view = startBattle(Value::list({unit("主角")}), Value::list({unit("步兵6")}));
  endOpening();
  pressEndTurn(*view);
  EXPECT_EQ(bannerText(), "敌军阶段 晴");
  advance(0.31);
  EXPECT_EQ(steps, (std::vector<std::string>{"check:我军阶段", "check:敌军阶段", "turnBegin:步兵6", "ai:enemy:1"}));
  advance(0.1);
  EXPECT_EQ(bannerText(), "我军阶段 雨 / 第2回合");
}

TEST_F(PhaseCycle, ACheckThatEndsTheBattleStopsTheCycle) {
  auto view = startBattle(Value::list({unit("主角")}), Value::list({unit("步兵6")}), Value::list({unit("步兵3")}),
                          true);
  endOpening();
  answerChecks(false);
  pressEndTurn(*view);
  advance(3);
  EXPECT_EQ(steps, (std::vector<std::string>{"check:我军阶段", "check:友军阶段"}));
  EXPECT_FALSE(banner());
  EXPECT_EQ(gd().getCurSide(), world::PHASE_FRIEND);
}

TEST_F(PhaseCycle, UnitsThatLeftTheFieldHaveNoTurnBegin) {
  auto view = startBattle(Value::list({unit("主角")}), Value::list({unit("步兵6"), unit("步兵7")}));
  endOpening();
  unitById("步兵7")->setHide(true);
  pressEndTurn(*view);
  advance(0.31);
  EXPECT_EQ(steps, (std::vector<std::string>{"check:我军阶段", "check:敌军阶段", "turnBegin:步兵6", "ai:enemy:1"}));
}

TEST_F(PhaseCycle, SkippingAPlayerlessPlayerPhaseRunsOnByItself) {
  // A story battle that opens without player units.
  auto view = startBattle(Value::newTable(), Value::list({unit("步兵6")}), Value::newTable(), true);
  endOpening();
  core::EventMgr::triggerEvent(EC::PLOT_SKIP_PLAYER_TURN, gd().getCurRound());
  EXPECT_EQ(bannerText(), "敌军阶段 晴");
  advance(0.41);
  EXPECT_EQ(bannerText(), "我军阶段 雨 / 第2回合");
  advance(0.3);
  // Round 2 began, its check ran, and the friend phase came at once, friends
  // or not, with banners that match the count.
  EXPECT_EQ(gd().getCurRound(), 2);
  EXPECT_EQ(bannerText(), "友军阶段 雨");
  EXPECT_EQ(steps, (std::vector<std::string>{"check:敌军阶段", "turnBegin:步兵6", "ai:enemy:1", "check:我军阶段"}));
  advance(0.31);
  EXPECT_EQ(steps.back(), "ai:friend:0");
  // End-turn has nothing to do while the phases run by themselves.
  EXPECT_FALSE(view->turnView->canAct());
}

TEST_F(PhaseCycle, EndTurnAndRetreatActOnlyInAnIdlePlayerPhase) {
  auto view = startBattle(Value::list({unit("主角")}), Value::list({unit("步兵6")}));
  auto& buttons = *view->turnView;
  // Blocked by the opening.
  EXPECT_FALSE(buttons.canAct());
  buttons.onRetreat();
  EXPECT_FALSE(buttons.getRetreatDialog());
  endOpening();
  EXPECT_TRUE(buttons.canAct());

  pressEndTurn(*view);
  // During the banner, during the enemy's AI run and during its next banner.
  for (double wait : {0.1, 0.25, 0.1, 0.3}) {
    pressEndTurn(*view);
    buttons.onRetreat();
    EXPECT_FALSE(buttons.getRetreatDialog());
    advance(wait);
  }
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "ai:enemy:1"), 1);
  advance(0.3);
  EXPECT_EQ(gd().getCurRound(), 2);
  EXPECT_EQ(gd().getCurSide(), world::PHASE_PLAYER);
  EXPECT_TRUE(buttons.canAct());

  // A walk or an attack in the player phase blocks them too.
  core::EventMgr::triggerEvent(EC::ADD_NONTOUCH_LAYER, "攻击开始");
  pressEndTurn(*view);
  EXPECT_FALSE(banner());
  EXPECT_EQ(gd().getCurSide(), world::PHASE_PLAYER);
}

TEST_F(PhaseCycle, TheBannerColoursItsTextOnDesktopsAndOutlinesItElsewhere) {
  startBattle(Value::list({unit("主角")}), Value::list({unit("步兵6")}));
  struct Case {
    const char* platform;
    int turn;
    engine::Color3B color;
  };
  const std::vector<Case> cases = {
      {"linux", TurnLayer::PlayerTurn, ui::FontRedColor},     {"windows", TurnLayer::FriendTurn, ui::FontOrangeColor},
      {"mac", TurnLayer::EnemyTurn, ui::FontBlueColor},       {"android", TurnLayer::PlayerTurn, ui::FontRedColor},
      {"ios", TurnLayer::EnemyTurn, ui::FontBlueColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.platform) + " " + std::to_string(c.turn));
    engine::setPlatformName(c.platform);
    auto layer = engine::make<TurnLayer>(1, c.turn, std::weak_ptr<battlemap::MapView>());
    const auto& title = layer->getTitleLabel();
    EXPECT_EQ(title->getFontSize(), 72);
    EXPECT_EQ(layer->getColor4B(), ui::LayerLightBlackColor);
    if (std::string(c.platform) == "android" || std::string(c.platform) == "ios") {
      EXPECT_EQ(title->getTextColor(), engine::Color4B(ui::FontWhiteColor));
      EXPECT_EQ(title->getOutlineSize(), 2);
      EXPECT_EQ(title->getOutlineColor(), engine::Color4B(c.color));
    } else {
      EXPECT_EQ(title->getTextColor(), engine::Color4B(c.color));
      EXPECT_EQ(title->getOutlineSize(), 0);
    }
    if (c.turn == TurnLayer::PlayerTurn) {
      ASSERT_TRUE(layer->getRoundLabel());
      EXPECT_EQ(layer->getRoundLabel()->getFontSize(), 36);
      EXPECT_EQ(layer->getRoundLabel()->getPosition().y, title->getPosition().y - 72);
    }
  }
}

TEST_F(PhaseCycle, ABannerThatOutlivesItsBattleBeginsNothing) {
  auto view = startBattle(Value::list({unit("主角")}), Value::list({unit("步兵6")}));
  endOpening();
  pressEndTurn(*view);
  advance(0.1);
  gd().removeMapView();
  view.reset();
  advance(1);
  EXPECT_FALSE(banner());
  EXPECT_EQ(gd().getCurSide(), world::PHASE_PLAYER);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "check:敌军阶段"), 0);
}

}  // namespace
}  // namespace map_test

namespace map_test {
namespace {

// A computer unit's action end lifts the blocker while the next unit is
// already acting; the field stays blocked until the player's phase begins.
TEST_F(PhaseCycle, ComputerPhasesKeepTheFieldBlockedUntilThePlayersTurn) {
  auto view = startBattle(Value::list({unit("主角")}), Value::list({unit("步兵6")}), Value::list({unit("步兵3")}), true);
  endOpening();
  bool blockedAfterActionEnd = false;
  battlemap::phaseServices().aiRun = [&](const battle::GeneralList&, const std::string&, std::function<void()> cb) {
    core::EventMgr::triggerEvent(EC::REMOVE_NONTOUCH_LAYER);
    blockedAfterActionEnd = view->hasNonTouchLayer();
    cb();
  };
  pressEndTurn(*view);
  advance(2);
  EXPECT_TRUE(blockedAfterActionEnd);
  EXPECT_EQ(gd().getCurSide(), world::PHASE_PLAYER);
  EXPECT_FALSE(view->isPhaseCycleRunning());
  EXPECT_FALSE(view->hasNonTouchLayer());
}

}  // namespace
}  // namespace map_test
