// A phase carried out through the battle's own attack and strategy
// sequences: every unit's last callback starts the next and the phase ends
// once, with the input blocker down.
#include "ai_support.h"

namespace {

using namespace ai_test;
using battle::GeneralPtr;

class RealSequenceTest : public AiTest {
 protected:
  void SetUp() override {
    AiTest::SetUp();
    ai::AiMgr::resetSequences();
    blocker_.add(core::EventConst::ADD_NONTOUCH_LAYER, [this](const core::EventArgs&) { blocked = true; });
    blocker_.add(core::EventConst::REMOVE_NONTOUCH_LAYER, [this](const core::EventArgs&) { blocked = false; });
    // The result panel of the strategy sequence's strikes: applied at once.
    blocker_.add(core::EventConst::SHOW_HURT_VIEW, [](const core::EventArgs& a) {
      for (std::size_t i = 0; i < a.size(); ++i)
        if (auto next = core::eventCallback(a, i)) next();
    });
    blocker_.registerAll();
    core::EventMgr::triggerEvent(core::EventConst::BATTLE_START);
  }
  void TearDown() override {
    blocker_.clear();
    AiTest::TearDown();
  }
  bool blocked = false;

 private:
  core::EventTable blocker_;
};

TEST_F(RealSequenceTest, APhaseOfBlowsAndStrategiesEndsOnce) {
  GeneralPtr target = addUnit("步兵9", "player", 5, 6);
  addUnit("步兵8", "player", 2, 9);
  GeneralPtr fighter = addUnit("步兵1", "enemy", 5, 5, core::Value::record({{"scriptIndex", 1}}));
  GeneralPtr strategist = addUnit("策士1", "enemy", 3, 9, core::Value::record({{"scriptIndex", 2}}));
  GeneralPtr marcher = addUnit("骑兵1", "enemy", 12, 12, core::Value::record({{"scriptIndex", 3}}));
  int done = 0;
  ai::AiMgr::run({fighter, strategist, marcher}, "enemy", [&done] { ++done; });
  for (int i = 0; i < 120 && done == 0; ++i) advance(0.25);
  EXPECT_EQ(done, 1);
  advance(2);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(blocked);
  EXPECT_TRUE(fighter->isActionDone());
  EXPECT_TRUE(strategist->isActionDone());
  EXPECT_TRUE(marcher->isActionDone());
  EXPECT_GE(count("move_to_node:骑兵1"), 1u);
  EXPECT_EQ(count("remove_nontouch_layer:Ai Run End"), 1u);
  EXPECT_TRUE(reportedErrors().empty()) << reportedErrors().front();
}

}  // namespace
