// The default strategy "主动出击": retreat to heal, healers, catapults,
// attacks in reach and the long approach.
#include "ai_support.h"

namespace {

using namespace ai_test;
using battle::GeneralPtr;

class DefaultTest : public AiTest {
 protected:
  // Writes a path as "row,col" texts with a blank between them, in stored order, so a whole walk
  // can be compared at once.
  static std::string path(const core::Path& p) {
    std::string out;
    for (const auto& c : p) out += (out.empty() ? "" : " ") + std::to_string(c.row) + "," + std::to_string(c.col);
    return out;
  }
  static world::GameData& gd() { return world::gameData(); }
};

TEST_F(DefaultTest, AttacksInPlaceAndAllowsTheSpecialAttack) {
  GeneralPtr u = addUnit("步兵1", "enemy", 5, 5);
  addUnit("步兵2", "player", 5, 6);
  EXPECT_EQ(planOf(u), "attack 步兵2 [步兵2]");
  // The plan itself sets this permission when the unit strikes without moving; the far march below
  // leaves it unset.
  EXPECT_TRUE(gd().war.bigA2);
  // Its range is published for the map view and the unit's own searches.
  EXPECT_EQ(gd().curWJ.lock(), u);
  EXPECT_EQ(gd().moveRange, u->getMoveRange(true).cells);
  EXPECT_FALSE(gd().moveRange.empty());
}

TEST_F(DefaultTest, MovesToStrikeWhatItCanReach) {
  GeneralPtr u = addUnit("步兵1", "enemy", 5, 5);
  addUnit("步兵2", "player", 5, 8);
  ai::ActionCmds cmds = plan(u);
  ASSERT_EQ(cmds.size(), 2u) << describe(cmds);
  EXPECT_TRUE(cmds[0].is(ai::AiConst::CMD_MOVE));
  // The larger of the row and column distances must be at most 1, so any of the eight neighbours
  // will do and the test does not fix which one.
  EXPECT_LE(std::max(std::abs(cmds[0].moveRow - 5), std::abs(cmds[0].moveCol - 8)), 1) << "a cell next to the target";
  EXPECT_EQ(describe({cmds[1]}), "attack 步兵2 [步兵2]");
}

TEST_F(DefaultTest, MarchesTowardsAFarOpponent) {
  GeneralPtr u = addUnit("步兵1", "enemy", 1, 5);  // movement 4
  addUnit("步兵2", "player", 8, 5);
  // The opponent is seven rows away. The march ends on row 4, one step less than the movement of 4
  // would allow.
  EXPECT_EQ(planOf(u), "move 4,5") << "three steps along the path";
  EXPECT_EQ(path(gd().movePath), "1,5 2,5 3,5 4,5") << "the walk, from the unit's cell";
  EXPECT_FALSE(gd().war.bigA2);
}

// Each case plans for one unit on its own map and checks both the command and the path left in the
// world state. The two can differ: a blocked unit gets no command, yet its path stays stored.
TEST_F(DefaultTest, LongApproachRules) {
  struct Case {
    const char* name;
    std::vector<std::string> map;
    int row, col;                        // the unit
    int tRow, tCol;                      // its opponent
    std::vector<std::pair<int, int>> allies;
    // Puts the status 定身 on the unit before it plans.
    bool immobile;
    const char* expected;
    // The path expected in the world state after planning, starting with the unit's own cell when
    // there is one.
    const char* movePath;
  };
  // Forest costs the infantry 2 a cell: from (5,2) it ends its range at
  // (5,4), two columns short of striking; the approach path is 3 cells.
  std::vector<std::string> forest(8, "..fff.......");
  // The first case repeats the march that would end at 4,5. With an ally on that cell the walk
  // stops one cell earlier, at 3,5; with allies on rows 2 to 4 no free cell is left and the plan
  // is none.
  const Case cases[] = {
      // A column behind its own front unit still closes in.
      {"destination held by an ally", plainMap(12, 12), 1, 5, 8, 5, {{4, 5}}, false, "move 3,5", "1,5 2,5 3,5"},
      {"every cell on the way held", plainMap(12, 12), 1, 5, 8, 5, {{2, 5}, {3, 5}, {4, 5}}, false, "none",
       "1,5 2,5 3,5 4,5"},
      {"a path shorter than the reach ends at its last free cell", forest, 5, 2, 5, 6, {}, false, "move 5,4",
       "5,2 5,3 5,4"},
      {"and walks back from a held end", forest, 5, 2, 5, 6, {{5, 4}}, false, "move 5,3", "5,2 5,3"},
      {"within two cells and nothing to strike", plainMap(12, 12), 5, 5, 5, 7, {}, true, "none", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadMap(c.map);
    GeneralPtr u = addUnit("步兵1", "enemy", c.row, c.col);
    addUnit("步兵2", "player", c.tRow, c.tCol);
    // 步兵1 and 步兵2 are taken by the unit and its opponent, so the allies are numbered from 3.
    int n = 3;
    for (auto [r, col] : c.allies) addUnit("步兵" + std::to_string(n++), "enemy", r, col);
    if (c.immobile) u->getStatusMgr().addStatus("定身");
    // Without this, the path of the case before could be mistaken for a result, above all in the
    // last case, which expects none.
    gd().movePath.clear();
    EXPECT_EQ(planOf(u), c.expected);
    EXPECT_EQ(path(gd().movePath), c.movePath);
    // Empties the registry, because the next case adds 步兵1 and 步兵2 again.
    world::GeneralDataMgr::reset();
  }
}

// Rows and columns count from 1, so the village is at 3,3 and the city at 5,5. The village is one
// step from the unit and the city three, which shows that the amount healed outweighs the
// distance.
TEST_F(DefaultTest, InjuredUnitsRetreatToTheBestRecoveryCell) {
  loadMap({"............", "............", "..v.........", "............", "....c.......", "............",
           "............", "............"});
  GeneralPtr u = addUnit("步兵1", "enemy", 4, 3);
  addUnit("步兵2", "player", 4, 2);
  u->battleModel->setHp(1);
  EXPECT_EQ(planOf(u), "move 5,5") << "the city heals more than the village";
  // The versus mode has no healing terrain.
  gd().healSelf = false;
  // The range worked out for the first plan must be dropped, or the second could still rest on it.
  u->resetMoveRangeCache();
  EXPECT_EQ(planOf(u), "attack 步兵2 [步兵2]");
}

TEST_F(DefaultTest, HealersHealTheWeakestShownAllyAtMost80Percent) {
  GeneralPtr healer = addUnit("医士1", "enemy", 2, 2);
  GeneralPtr ally = addUnit("步兵3", "enemy", 9, 9);
  GeneralPtr hidden = addUnit("步兵4", "enemy", 10, 10, core::Value::record({{"isHide", true}}));
  addUnit("步兵2", "player", 2, 3);  // next to the healer: never attacked
  hidden->setHide(true);
  // The hidden unit has the lowest HP of all, so a healer that did not skip it would choose it
  // over 步兵3.
  hidden->battleModel->setHp(1);
  const int max = ally->getMaxHp();
  // Whole-number division rounds down: a maximum of 101 gives 80, a share of 0.792, while 81 would
  // be 0.802 and too healthy.
  const int at80 = max * 4 / 5;  // the largest HP whose share is at most 0.8
  ally->battleModel->setHp(at80);
  EXPECT_EQ(planOf(healer), "heal 大补给 步兵3");
  ally->battleModel->setHp(at80 + 1);
  EXPECT_EQ(planOf(healer), "none") << "above 80 %";
  ally->battleModel->setHp(1);
  setMp(healer, 11);  // 大补给 costs 12
  EXPECT_EQ(planOf(healer), "none") << "not enough MP";

  GeneralPtr cart = addUnit("运粮车1", "enemy", 4, 4);
  // 步兵3 still has 1 HP here, and the cart helps it with a strategy of its own.
  EXPECT_EQ(planOf(cart), "heal 援军 步兵3");
}

TEST_F(DefaultTest, FriendHealersLookAfterThePlayersUnits) {
  GeneralPtr healer = addUnit("医士1", "friend", 2, 2);
  GeneralPtr player = addUnit("步兵2", "player", 6, 6);
  addUnit("步兵3", "friend", 7, 7);
  player->battleModel->setHp(1);
  // The player's units count as allies of the friend side. 步兵3 is at full health and is passed
  // over.
  EXPECT_EQ(planOf(healer), "heal 大补给 步兵2");
}

TEST_F(DefaultTest, CatapultsStrikeTheNearestOpponentAndTheOpponentsAroundIt) {
  GeneralPtr cat = addUnit("神投石车1", "enemy", 1, 6);
  addUnit("步兵2", "player", 6, 6);  // nearest
  addUnit("步兵3", "player", 7, 6);  // (+1, 0)
  addUnit("步兵4", "friend", 7, 7);  // (+1, +1)
  addUnit("步兵5", "enemy", 5, 6);   // (-1, 0): the catapult's own side
  addUnit("步兵6", "player", 6, 9);  // (0, +3): off the pattern
  addUnit("步兵7", "player", 8, 4);  // (+2, -2)
  // The offsets beside the units are measured from the target at 6,6, not from the catapult. The
  // plan holds no move although the target is five rows away.
  EXPECT_EQ(planOf(cat), "attack 步兵2 [步兵2,步兵3,步兵4,步兵7]") << "whatever the distance";

  // A friend-side catapult strikes enemies around its target, never allies.
  loadMap(plainMap(12, 12));
  // The second half uses the same uids on the other side, so the old units must go first.
  world::GeneralDataMgr::reset();
  GeneralPtr ours = addUnit("神投石车1", "friend", 1, 1);
  addUnit("步兵2", "enemy", 6, 6);
  addUnit("步兵3", "player", 7, 6);
  addUnit("步兵4", "enemy", 6, 7);
  // 步兵3 stands in the pattern at (+1, 0) but belongs to the player, which makes it an ally of the
  // friend side.
  EXPECT_EQ(planOf(ours), "attack 步兵2 [步兵2,步兵4]");
}

TEST_F(DefaultTest, NoOpponentNoPlan) {
  GeneralPtr u = addUnit("步兵1", "enemy", 5, 5);
  GeneralPtr gone = addUnit("步兵2", "player", 5, 6);
  // A unit with 0 HP still stands next to the planner; it must neither be attacked nor draw the
  // unit towards it.
  gone->battleModel->setHp(0);
  EXPECT_EQ(planOf(u), "none");
}

}  // namespace
