// The plans of the AI types other than the default one, in their typical
// situations.
#include "ai_support.h"

namespace {

using namespace ai_test;
using battle::GeneralPtr;

class PlanTest : public AiTest {
 protected:
  // Builds an enemy unit whose strategy and arguments come from its creation record. The arguments
  // used below are "target", a uid, or "fixRow" and "fixCol", a cell.
  GeneralPtr unitOf(const char* aiType, int row, int col, core::Value args = core::Value::newTable(),
                    const std::string& uid = "步兵1", int level = 10) {
    return addUnit(uid, "enemy", row, col, core::Value::record({{"aiType", aiType}, {"aiArgs", args}}), level);
  }
  // Copies the whole mapping and replaces one list, so the other lists keep their contents while
  // the AI has just the given strategies to weigh.
  static void onlyAiMagics(std::vector<std::string> ids) {
    rules::MagicMapping lists = rules::MagicMappingInfo();
    lists.AllAiMagics = std::move(ids);
    rules::setMagicMappingInfo(lists);
  }
  // A diagonal neighbour counts as distance 1: from 4,7 to 5,8 both differences are 1, and the
  // larger is taken.
  static int chebyshev(const ai::ActionCmd& move, int row, int col) {
    return std::max(std::abs(move.moveRow - row), std::abs(move.moveCol - col));
  }
};

// --- 被动出击 ------------------------------------------------------------------

TEST_F(PlanTest, PassiveUnitsStrikeWhatTheyReachOrWait) {
  GeneralPtr u = unitOf("被动出击", 5, 5);
  GeneralPtr far = addUnit("步兵2", "player", 11, 11);
  EXPECT_EQ(planOf(u), "none") << "nothing within reach";

  far->setRowAndCol(5, 8);
  // The opponent moved after the first plan, so the cached range is dropped before the unit plans
  // again.
  u->resetMoveRangeCache();
  ai::ActionCmds cmds = plan(u);
  ASSERT_EQ(cmds.size(), 2u) << describe(cmds);
  EXPECT_LE(chebyshev(cmds[0], 5, 8), 1);
  EXPECT_EQ(describe({cmds[1]}), "attack 步兵2 [步兵2]");

  // Injured without a recovery cell in reach: the same plan.
  u->battleModel->setHp(1);
  u->resetMoveRangeCache();
  // With 1 HP the unit would rather heal, but this map offers no place for it, so the plan must
  // not change.
  EXPECT_EQ(describe(plan(u)), describe(cmds));
}

TEST_F(PlanTest, InjuredPassiveUnitsHeal) {
  loadMap({"............", "............", "............", "............", ".......v....", "............"});
  GeneralPtr u = unitOf("被动出击", 5, 5);
  addUnit("步兵2", "player", 4, 4);
  u->battleModel->setHp(1);
  // The village is the cell 5,8, three steps away. Healing wins over striking the opponent at 4,4,
  // which is a diagonal neighbour.
  EXPECT_EQ(planOf(u), "move 5,8");
}

// --- 坚守原地 ------------------------------------------------------------------

TEST_F(PlanTest, HoldingUnitsNeverMove) {
  GeneralPtr u = unitOf("坚守原地", 5, 5);
  GeneralPtr t = addUnit("步兵2", "player", 5, 7);
  // The opponent is two columns away. One step would be enough to strike it, and this type does
  // not take that step.
  EXPECT_EQ(planOf(u), "none") << "reachable, but not from its cell";
  t->setRowAndCol(5, 6);
  pinAttack("步兵2", estimate(10, 100, "mp"));  // worth 0
  // The best-attack search drops entries that score 0; a holding unit has no other choice to make
  // and strikes all the same.
  EXPECT_EQ(planOf(u), "attack 步兵2 [步兵2]") << "an attack is taken whatever its score";
}

TEST_F(PlanTest, HoldingStrategistsCastWhenTheStrategyScoresAsMuch) {
  // Leaves one strategy to weigh, so the scores below depend on nothing but the pinned figures.
  onlyAiMagics({"落石"});
  GeneralPtr u = unitOf("坚守原地", 5, 5, core::Value::newTable(), "策士1", 3);
  GeneralPtr t = addUnit("步兵2", "player", 5, 7);
  pinAttack("步兵2", estimate(1, 0));  // 8, +1 out of the target's reach: 9
  // Taken off the pinned figure so that the score comes out the same for any maximum HP: with 100,
  // extra is 4 and the pin 6, which together make 10.
  const int extra = 400 / t->getMaxHp();
  pinMagic("落石", "步兵2", 10 - extra);  // 10, -1 with an attack possible: 9
  // Both sides stand at 9, and the tie goes to the strategy.
  EXPECT_EQ(planOf(u), "magic 落石 步兵2 [步兵2]") << "equal scores";
  pinMagic("落石", "步兵2", 0);  // 1 - 1 = 0: not worth casting
  EXPECT_EQ(planOf(u), "attack 步兵2 [步兵2]");
  t->getStatusMgr().addStatus("混乱");  // the attack gains 8
  pinMagic("落石", "步兵2", 30 - extra);  // 29
  // Confusion lifts the attack from 9 to 17, which 29 still beats.
  EXPECT_EQ(planOf(u), "magic 落石 步兵2 [步兵2]");

  // Sealed: only attacks.
  u->getStatusMgr().addStatus("封咒");
  // The pins are unchanged, so the strategy would win again; the seal alone turns the plan into an
  // attack.
  EXPECT_EQ(planOf(u), "attack 步兵2 [步兵2]");
  t->setRowAndCol(11, 11);
  EXPECT_EQ(planOf(u), "none");
}

// --- 攻击武将 ------------------------------------------------------------------

TEST_F(PlanTest, HuntersGoForTheirFixedGeneral) {
  GeneralPtr u = unitOf("攻击武将", 5, 5, core::Value::record({{"target", "步兵9"}}));
  addUnit("步兵2", "player", 4, 4);  // next to it, and a sure kill
  pinAttack("步兵2", estimate(9999, 100));
  GeneralPtr fix = addUnit("步兵9", "player", 5, 9);
  ai::ActionCmds cmds = plan(u);
  ASSERT_EQ(cmds.size(), 2u) << describe(cmds);
  EXPECT_TRUE(cmds[0].is(ai::AiConst::CMD_MOVE));
  EXPECT_LE(chebyshev(cmds[0], 5, 9), 1);
  // The sure kill next to the unit is passed over: a fixed general within reach comes before any
  // score.
  EXPECT_EQ(describe({cmds[1]}), "attack 步兵9 [步兵9]");

  // Out of reach: the best other attack.
  fix->setRowAndCol(5, 12);
  u->resetMoveRangeCache();
  EXPECT_EQ(planOf(u), "attack 步兵2 [步兵2]");
}

TEST_F(PlanTest, HuntersApproachAFixedGeneralOutOfReach) {
  GeneralPtr u = unitOf("攻击武将", 5, 1, core::Value::record({{"target", "步兵9"}}));
  GeneralPtr fix = addUnit("步兵9", "player", 5, 12);
  // Four steps along the row, from column 1 to column 5.
  EXPECT_EQ(planOf(u), "move 5,5") << "the reach's cell farthest towards it";
  // There is no other opponent on the map, so once the fixed general has fallen nothing is left to
  // plan for.
  fix->battleModel->setHp(0);
  u->resetMoveRangeCache();
  EXPECT_EQ(planOf(u), "none") << "a fallen fixed general is not followed";
}

// --- 跟随武将 ------------------------------------------------------------------

TEST_F(PlanTest, FollowersStayCloseToTheirFixedGeneral) {
  GeneralPtr u = unitOf("跟随武将", 5, 1, core::Value::record({{"target", "步兵9"}}));
  // The fixed general is on the unit's own side this time; following does not lead to an attack.
  GeneralPtr fix = addUnit("步兵9", "enemy", 5, 10);
  addUnit("步兵2", "player", 4, 1);  // next to it, never attacked
  EXPECT_EQ(planOf(u), "move 5,5") << "far: the reach's cell farthest towards it";
  fix->setRowAndCol(5, 4);
  u->resetMoveRangeCache();
  // The general is three columns away at 5,4. The unit ends beside it, since the general's own
  // cell is taken.
  EXPECT_EQ(planOf(u), "move 4,4") << "near: a free cell next to it";

  GeneralPtr alone = unitOf("跟随武将", 9, 9, core::Value::newTable(), "步兵3");
  EXPECT_EQ(planOf(alone), "none") << "no fixed general";
}

// --- 到指定点 and 逃至指定点 ---------------------------------------------------------

TEST_F(PlanTest, GoersWalkOntoTheirCellAndTurnPassive) {
  GeneralPtr u = unitOf("到指定点", 5, 5, core::Value::record({{"fixRow", 5}, {"fixCol", 7}}));
  addUnit("步兵2", "player", 6, 4);  // could be struck from where it stands
  // Planning changes the unit as well: the same call that yields the move switches the type and
  // empties the list of cells, as the next two checks show. Planning twice would therefore give a
  // different second plan.
  EXPECT_EQ(planOf(u), "move 5,7");
  EXPECT_EQ(u->getAiType(), std::optional<std::string>("被动出击"));
  EXPECT_TRUE(u->getFixTiles().empty());
}

TEST_F(PlanTest, GoersShortOfTheirCellFightOnTheWay) {
  GeneralPtr u = unitOf("到指定点", 5, 5, core::Value::record({{"fixRow", 5}, {"fixCol", 12}}));
  GeneralPtr t = addUnit("步兵2", "player", 6, 4);
  EXPECT_EQ(planOf(u), "attack 步兵2 [步兵2]");
  // The cell is seven columns away and was not reached, so the unit keeps its type and goes on
  // next time.
  EXPECT_EQ(u->getAiType(), std::optional<std::string>("到指定点"));
  t->setRowAndCol(11, 1);
  u->resetMoveRangeCache();
  EXPECT_EQ(planOf(u), "move 5,9") << "nothing to fight: on towards the cell";
}

TEST_F(PlanTest, GoersTryTheirCellsInOrder) {
  GeneralPtr u = unitOf("到指定点", 5, 5);
  u->setFixTiles({{5, 7}, {3, 5}});
  addUnit("步兵3", "enemy", 5, 7);  // holds the first cell
  addUnit("步兵2", "player", 11, 11);
  // The first cell is held by an ally, so the unit takes the second, two rows up, and counts as
  // arrived there.
  EXPECT_EQ(planOf(u), "move 3,5");
  EXPECT_EQ(u->getAiType(), std::optional<std::string>("被动出击"));

  // Every cell fails: the passive plan.
  GeneralPtr v = unitOf("到指定点", 9, 2, core::Value::newTable(), "步兵4");
  v->setFixTiles({{5, 7}});
  // The one cell is held and the opponent at 11,11 is too far from 9,2, so the passive plan has
  // nothing to strike.
  EXPECT_EQ(planOf(v), "none");
}

TEST_F(PlanTest, FleersNeverFight) {
  GeneralPtr u = unitOf("逃至指定点", 5, 2, core::Value::record({{"fixRow", 5}, {"fixCol", 12}}));
  addUnit("步兵2", "player", 4, 1);
  // Four steps towards column 12, although an opponent stands diagonally next to the unit.
  EXPECT_EQ(planOf(u), "move 5,6");
  EXPECT_EQ(u->getAiType(), std::optional<std::string>("逃至指定点"));
  // The goal is now the opponent's own cell: the unit can neither enter it nor, being one that
  // flees, attack its holder.
  u->setFixTiles({{4, 1}});  // held
  u->resetMoveRangeCache();
  EXPECT_EQ(planOf(u), "none");
}

}  // namespace
