// A whole round with the units' own turn begins and the battle AI: after
// End-turn the enemy walks towards the player through the map view's AI
// move, and the next player phase waits for the player, unblocked.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ai/AiMgr.h"
#include "battlemap/NewTurnView.h"
#include "map_support.h"

namespace map_test {
namespace {

namespace EC = core::EventConst;
using core::Value;

class RealAiPhase : public MapViewTest {
 protected:
  void SetUp() override {
    MapViewTest::SetUp();
    ai::AiMgr::reset();
    ai::AiMgr::init();
    battlemap::resetPhaseServices();
  }
  void TearDown() override {
    ai::AiMgr::reset();
    MapViewTest::TearDown();
  }
};

TEST_F(RealAiPhase, TheEnemyApproachesAndThePlayerPhaseComesBack) {
  auto view = startBattle(Value::list({unit("主角")}), Value::list({unit("步兵6")}));
  endOpening();
  auto hero = unitById("主角");
  auto foe = unitById("步兵6");
  const int before = std::abs(foe->getRow() - hero->getRow()) + std::abs(foe->getCol() - hero->getCol());
  log.watch({EC::GENERAL_AI_MOVE, EC::REFRESH_GENERALS});

  view->turnView->onEndTurn();
  advance(6);

  EXPECT_EQ(log.count(EC::GENERAL_AI_MOVE), 1u);
  const int after = std::abs(foe->getRow() - hero->getRow()) + std::abs(foe->getCol() - hero->getCol());
  EXPECT_LT(after, before);
  EXPECT_EQ(foe->getPosition(), battle::MapUtils::getPosByRowAndCol(foe->getRow(), foe->getCol()));
  EXPECT_EQ(gd().getCurRound(), 2);
  EXPECT_EQ(gd().getCurSide(), world::PHASE_PLAYER);
  EXPECT_FALSE(view->isPhaseCycleRunning());
  EXPECT_FALSE(view->hasNonTouchLayer());
  EXPECT_FALSE(hero->isActionDone());
  EXPECT_TRUE(view->turnView->canAct());
}

}  // namespace
}  // namespace map_test
