// The battle unit's ranges and targets: attack ranges changed by items and
// statuses, splash shapes and the draws behind them, the units a blow or a
// strategy hits, the units around, the AI's target maps and the strategy lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/AttackRangeUtils.h"
#include "battle/CharViewConst.h"
#include "battle/General.h"
#include "engine/Platform.h"
#include "unit_support.h"

namespace {

using battle::Cell;
using battle::GeneralList;
using battle::GeneralPtr;
using unit_test::UnitTest;
using Cells = std::vector<Cell>;
using Ids = std::vector<std::string>;
namespace ARU = battle::AttackRangeUtils;

// Flattens a unit list into uids in list order, so that the comparisons below check order as well
// as membership; an empty slot becomes "<null>" and shows up as a mismatch instead of being
// dereferenced.
Ids ids(const GeneralList& list) {
  Ids out;
  for (const auto& g : list) out.push_back(g ? g->getId() : "<null>");
  return out;
}

class TargetsTest : public UnitTest {
 protected:
  // The strategy search test switches the platform name to "android". The name is set back here
  // rather than in that test, so that a test cut short by a failed ASSERT does not hand it on to
  // the next one.
  void TearDown() override {
    engine::setPlatformName("linux");
    UnitTest::TearDown();
  }
  // The unit at the protagonist's level `level`.
  GeneralPtr unitAtLevel(int level, const std::string& uid, const std::string& side, int row, int col,
                         core::Value entry = core::Value::newTable()) {
    // The level is written to the shared protagonist record before the unit is made and is not put
    // back, so it also holds for units a test adds afterwards.
    zhujiao().level = level;
    return addUnit(uid, side, row, col, entry);
  }
};

TEST_F(TargetsTest, AttackRangesComeFromTheClassAnItemOrAStatus) {
  GeneralPtr plain = addUnit("步兵1", "player", 4, 4);
  GeneralPtr lance = addUnit("步兵2", "player", 6, 6, core::Value::record({{"wuqiId", "长枪"}}));
  // The expected cells come from the range id with the unit's cell given twice, as target and as
  // origin. A call with a cell, (2, 7) below, asks for the range as if the unit stood there,
  // without moving it.
  EXPECT_EQ(plain->getAttackRange(), ARU::getAttackRange("RANGE_RECT_8", 4, 4, 4, 4));
  EXPECT_EQ(plain->getAttackRange(2, 7), ARU::getAttackRange("RANGE_RECT_8", 2, 7, 2, 7));
  EXPECT_EQ(lance->getAttackRange(), ARU::getAttackRange("RANGE_LINE_8", 6, 6, 6, 6));
  EXPECT_EQ(plain->getAttackRangeIcon(), std::optional<std::string>("quelt/general/attack_type/range_rect_8.png"));
  plain->getStatusMgr().addStatus("飞戟");
  EXPECT_EQ(plain->getAttackRange(), ARU::getAttackRange("RANGE_CIRCLE_24", 4, 4, 4, 4));
  // The first status is still held here, so this checks precedence: with both, the 40-cell range
  // replaces the 24-cell one. On the lance unit further down, a status likewise overrides the
  // range that the weapon gave.
  plain->getStatusMgr().addStatus("撒手锏");
  EXPECT_EQ(plain->getAttackRange(), ARU::getAttackRange("RANGE_CIRCLE_40", 4, 4, 4, 4));
  lance->getStatusMgr().addStatus("飞戟");
  EXPECT_EQ(lance->getAttackRange(), ARU::getAttackRange("RANGE_CIRCLE_24", 6, 6, 6, 6));

  // The special attack's own range, none without one.
  GeneralPtr named = addUnit("澜川", "player", 2, 2);
  EXPECT_EQ(named->getBigAttackRange(), std::optional<Cells>(ARU::getAttackRange("RANGE_LINE_4", 2, 2, 2, 2)));
  EXPECT_EQ(plain->getBigAttackRange(), std::nullopt);
}

// The order comes from the range's cells and not from registration: 骑兵2 at (3, 3) is listed before
// 骑兵1 at (5, 5), although it was added later. The friend at (3, 4) and the hidden enemy at (4, 5)
// are within reach too, and both must be left out.
TEST_F(TargetsTest, AttackTargetsAreTheShownLivingOpponentsInRangeOrder) {
  GeneralPtr g = addUnit("步兵1", "player", 4, 4);
  GeneralPtr below = addUnit("骑兵1", "enemy", 5, 5);
  GeneralPtr above = addUnit("骑兵2", "enemy", 3, 3);
  addUnit("步兵2", "friend", 3, 4);
  GeneralPtr hidden = addUnit("骑兵3", "enemy", 4, 5);
  hidden->setHide(true);
  GeneralPtr far = addUnit("骑兵4", "enemy", 7, 7);
  EXPECT_EQ(ids(g->getAttackTargets()), (Ids{"骑兵2", "骑兵1"}));
  EXPECT_TRUE(g->hasAttackTarget());
  // The result is the 1-based place of the target's cell in the range, not a distance. Around (4,
  // 4) the eight cells run row by row, so (5, 5) is the 8th.
  EXPECT_EQ(g->isInAttackRange(*below), std::optional<int>(8));
  EXPECT_EQ(g->isInAttackRange(*far), std::nullopt);
  // The extra cell stands in for the target's own: 骑兵4 is at (7, 7), out of range, but at (4, 3)
  // it would be on the 4th cell, after (3, 3), (3, 4) and (3, 5).
  EXPECT_EQ(g->isInAttackRange(*far, 4, 3), std::optional<int>(4));

  // There is one entry for each possible main target, with the cell aimed at and the units that
  // blow would hit. This class has no splash, so an entry's target list holds just its main
  // target.
  auto entries = g->getAttackAllHitTargets();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].mainTarget, above);
  EXPECT_EQ(ids(entries[0].targets), Ids{"骑兵2"});
  EXPECT_EQ((Cell{entries[1].row, entries[1].col}), (Cell{5, 5}));
}

// One row of the splash table. The draws are the random numbers the rule is expected to consume;
// an empty list also asserts that nothing is drawn.
struct SplashCase {
  const char* name;
  std::string uid;
  int level;
  std::vector<std::string> statuses;
  std::vector<int> draws;
  std::optional<std::string> rangeId;  // none: no splash cells
  core::Value entry = core::Value::newTable();
};

TEST_F(TargetsTest, SplashShapesFollowTheirRulesInOrderDrawingOnlyWhereARuleApplies) {
  // Several rows sit on a threshold. A draw of 7 pierces and 8 does not; the sweeping slash gives
  // 24 cells at level 49 and 40 at level 50. Changing a level or a draw here can move a row into
  // its neighbour's rule.
  const std::vector<SplashCase> cases = {
      {"plain class", "步兵1", 10, {}, {}, std::nullopt},
      {"class with its own splash", "步兵2", 30, {}, {}, "RANGE_LINE_4"},
      {"weapon splash", "步兵3", 10, {}, {}, "RANGE_LINE_4", core::Value::record({{"wuqiId", "方天戟"}})},
      {"chariot", "弩车1", 10, {}, {}, "RANGE_SINGLE_LINE_3"},
      {"chariot with the elephant status", "弩车2", 10, {"龙象般若功"}, {}, "RANGE_LINE_4"},
      {"piercing talent on a hit", "铁弩", 10, {"龙象般若功"}, {7}, "RANGE_SINGLE_LINE_2"},
      {"piercing talent on a miss", "澜川", 10, {}, {8}, std::nullopt},
      {"piercing blow below 15", "步兵4", 14, {"劲透一击"}, {}, "RANGE_SINGLE_LINE_2"},
      {"piercing blow at 30", "步兵5", 30, {"劲透一击"}, {}, "RANGE_SINGLE_LINE_4"},
      {"piercing blow at 40", "步兵6", 40, {"劲透一击"}, {}, "RANGE_SINGLE_LINE_5"},
      {"sweeping slash at 49", "步兵7", 49, {"无敌斩"}, {}, "RANGE_CIRCLE_24"},
      {"sweeping slash at 50", "步兵8", 50, {"无敌斩"}, {}, "RANGE_CIRCLE_40"},
      {"sweeping slash below 15", "步兵9", 10, {"无敌斩"}, {}, "RANGE_RECT_8"},
  };
  // Units are lined up along row 1 and wrap after column 10, so the last three of the thirteen
  // cases share cells with earlier units. That is harmless because getHitRange is given its cells
  // explicitly.
  int col = 1;
  for (const SplashCase& c : cases) {
    GeneralPtr g = unitAtLevel(c.level, c.uid, "player", 1, col++, c.entry);
    for (const auto& s : c.statuses) ASSERT_TRUE(g->getStatusMgr().addStatus(s)) << s;
    for (int d : c.draws) random_->pushInt(d);
    // Forgets draws made while the unit was being set up, so the count checked below belongs to
    // getHitRange alone.
    random_->clearDraws();
    // The blow lands on (5, 5) and comes from (4, 5). The origin matters for the single-line
    // shapes, which need a direction.
    std::optional<Cells> range = g->getHitRange(5, 5, 4, 5);
    if (c.rangeId) {
      EXPECT_EQ(range, std::optional<Cells>(ARU::getAttackRange(*c.rangeId, 5, 5, 4, 5))) << c.name;
    } else {
      EXPECT_EQ(range, std::nullopt) << c.name;
    }
    // Together the two checks pin the use of randomness: an extra draw raises the count, and a
    // skipped one leaves a scripted number pending.
    EXPECT_EQ(random_->draws().size(), c.draws.size()) << c.name;
    EXPECT_EQ(random_->pending(), 0u) << c.name;
    if (col > 10) col = 1;
  }
}

TEST_F(TargetsTest, TheProtagonistsGaleSkillSplashesOnALowDraw) {
  zhujiao().skill["烈风"] = 3;
  GeneralPtr hero = addUnit("主角", "player", 4, 4);
  // With the skill at 3, a draw of 3 still splashes and a draw of 4 does not, so the limit itself
  // counts as a success.
  random_->pushInts({3, 4});
  EXPECT_EQ(hero->getHitRange(4, 5, 4, 4), std::optional<Cells>(ARU::getAttackRange("RANGE_RECT_8", 4, 5, 4, 4)));
  EXPECT_EQ(hero->getHitRange(4, 5, 4, 4), std::nullopt);
  // The skill makes every blow a splashing one, so a miss hits only an opponent on the cell.
  GeneralPtr ally = addUnit("步兵1", "player", 4, 5);
  random_->pushInt(9);
  EXPECT_TRUE(hero->getHitTargets(4, 5).empty());
  (void)ally;
}

TEST_F(TargetsTest, APlainBlowHitsWhoeverStandsThereASplashOnlyOpponents) {
  GeneralPtr plain = addUnit("步兵1", "enemy", 4, 4);
  GeneralPtr ally = addUnit("步兵2", "enemy", 4, 5);
  // Both units are on the enemy side: a blow without splash takes whoever is on the cell, and an
  // empty cell gives an empty list.
  EXPECT_EQ(ids(plain->getHitTargets(4, 5)), Ids{"步兵2"});
  EXPECT_TRUE(plain->getHitTargets(6, 6).empty());

  GeneralPtr splasher = addUnit("步兵3", "player", 2, 2, core::Value::record({{"wuqiId", "方天戟"}}));
  addUnit("步兵4", "player", 3, 4);  // an ally of the splasher in the cross
  GeneralPtr below = addUnit("骑兵1", "enemy", 5, 4);
  // The cross around (4, 4): its column from the top, its row from the left, the centre last.
  EXPECT_EQ(ids(splasher->getHitTargets(4, 4, 3, 4)), (Ids{"骑兵1", "步兵2", "步兵1"}));
  (void)ally;
  (void)below;
}

TEST_F(TargetsTest, UnitsAroundByRadius) {
  GeneralPtr g = addUnit("步兵1", "player", 4, 4);
  addUnit("步兵2", "friend", 3, 3);
  addUnit("骑兵1", "enemy", 4, 5);
  addUnit("骑兵2", "enemy", 6, 4);
  addUnit("步兵3", "player", 2, 4);
  // By default both sides are listed and the unit itself comes last. The first flag restricts the
  // list to allies, the second says whether the unit itself is included.
  EXPECT_EQ(ids(g->getAroundTargets()), (Ids{"步兵2", "骑兵1", "步兵1"}));
  EXPECT_EQ(ids(g->getAroundTargets(true, false)), Ids{"步兵2"});
  EXPECT_EQ(ids(g->getAroundTargets(false, false)), (Ids{"步兵2", "骑兵1"}));
  // Radius 0 gives the same result as radius 1 here. Diagonals count as one cell: the friend at
  // (3, 3) is found with radius 1 below.
  EXPECT_EQ(ids(g->getAroundEnemy(0)), Ids{"骑兵1"});
  EXPECT_EQ(ids(g->getAroundEnemy(1)), Ids{"骑兵1"});
  EXPECT_EQ(ids(g->getAroundEnemy(2)), (Ids{"骑兵1", "骑兵2"}));
  EXPECT_EQ(ids(g->getAroundFriend(1)), Ids{"步兵2"});
  EXPECT_EQ(ids(g->getAroundFriend(2)), (Ids{"步兵3", "步兵2"}));
  EXPECT_EQ(g->getAroundEnemyCount(2), 2);
  // Alone among its own side: a friend unit beside it does not count.
  EXPECT_TRUE(g->isYiFuDangGuan());
  addUnit("步兵4", "player", 5, 3);
  EXPECT_FALSE(g->isYiFuDangGuan());
}

TEST_F(TargetsTest, StrategiesAimAtOpponentsOrAlliesByTheirKind) {
  // The text is indexed from 0 and the cells from 1, so the 'w' at index 4 of the fourth row is
  // the cell (4, 5), where 骑兵1 will stand.
  loadMap({"..........", "..........", "..........", "....w.....", "..........", "..........", "..........",
           ".........."});
  GeneralPtr caster = addUnit("策士1", "player", 4, 3);
  GeneralPtr ally = addUnit("步兵1", "player", 3, 3);
  GeneralPtr onRiver = addUnit("骑兵1", "enemy", 4, 5);
  GeneralPtr foe = addUnit("骑兵2", "enemy", 5, 4);
  const rules::MagicInfoRow& fire = *rules::InfoUtil::getMagicConfig("火计");
  const rules::MagicInfoRow& blaze = *rules::InfoUtil::getMagicConfig("火阵");
  const rules::MagicInfoRow& heal = *rules::InfoUtil::getMagicConfig("小补给");
  // The question is put to the possible target, with the caster as argument. A healing strategy
  // accepts the caster itself.
  EXPECT_TRUE(foe->isMatchMagicTarget(*caster, fire));
  EXPECT_FALSE(ally->isMatchMagicTarget(*caster, fire));
  EXPECT_TRUE(caster->isMatchMagicTarget(*caster, heal));
  EXPECT_FALSE(foe->isMatchMagicTarget(*caster, heal));

  EXPECT_EQ(caster->getMagicHitRange(fire, 5, 4), std::nullopt);
  // 火计 has no area, so this list is empty although an enemy stands on (5, 4). Its single target
  // appears in the entries of getMagicAllHitTargets below.
  EXPECT_TRUE(caster->getMagicHitTargets(fire, 5, 4).empty());
  // An area strategy may be aimed at an empty cell. The rider on the river is caught by the area
  // here, while the target search for 火计 below leaves it out.
  EXPECT_EQ(ids(caster->getMagicHitTargets(blaze, 4, 4)), (Ids{"骑兵1", "骑兵2"}));
  EXPECT_EQ(ids(caster->getMagicHitTargets(heal, 3, 3)), (Ids{"策士1", "步兵1"}));

  // Fire needs a terrain that burns: the rider on the river is out of reach.
  auto entries = caster->getMagicAllHitTargets("火计");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].mainTarget, foe);
  EXPECT_EQ(ids(entries[0].targets), Ids{"骑兵2"});
  auto heals = caster->getMagicAllHitTargets("小补给");
  ASSERT_EQ(heals.size(), 2u);
  EXPECT_EQ(heals[0].mainTarget, ally);
  EXPECT_EQ(ids(heals[0].targets), (Ids{"策士1", "步兵1"}));
}

TEST_F(TargetsTest, TheAisAttackSearchFromItsCellOrTheFirstReachableOpponent) {
  GeneralPtr g = addUnit("骑兵1", "enemy", 2, 2);
  GeneralPtr a = addUnit("步兵1", "player", 2, 3);
  GeneralPtr b = addUnit("步兵2", "player", 3, 2);
  // Two opponents are already in range from (2, 2), so the search is answered without a move range
  // and the cell to move to is the unit's own.
  auto [near, count] = g->newGetAttackAllHitTargets();
  EXPECT_EQ(count, 2);
  ASSERT_EQ(near.size(), 2u);
  EXPECT_EQ(near.entries()[0].mainTarget, b);  // range order: the column first
  EXPECT_EQ((Cell{near.entries()[0].moveRow, near.entries()[0].moveCol}), (Cell{2, 2}));
  (void)a;

  GeneralPtr seeker = addUnit("步兵3", "enemy", 8, 10);
  GeneralPtr prey = addUnit("步兵4", "player", 6, 7);
  // The AI's hand-off range decides where the seeker may stand.
  world::gameData().curWJ = seeker;
  // Of these four cells just (7, 8) touches the prey at (6, 7); (7, 9) is two columns away. With
  // the seeker's own cell alone, as tested last, nothing is found.
  world::gameData().moveRange = {{8, 10}, {8, 9}, {7, 9}, {7, 8}};
  auto [far, one] = seeker->newGetAttackAllHitTargets();
  EXPECT_EQ(one, 1);
  ASSERT_EQ(far.size(), 1u);
  EXPECT_EQ(far.entries()[0].mainTarget, prey);
  EXPECT_EQ((Cell{far.entries()[0].moveRow, far.entries()[0].moveCol}), (Cell{7, 8}));

  world::gameData().moveRange = {{8, 10}};
  EXPECT_EQ(seeker->newGetAttackAllHitTargets().second, 0);
}

TEST_F(TargetsTest, TheAisStrategySearchKeysEachTargetByTheFirstCellThatReachesIt) {
  GeneralPtr caster = addUnit("策士1", "enemy", 1, 1);
  GeneralPtr a = addUnit("步兵1", "player", 1, 4);
  GeneralPtr b = addUnit("步兵2", "player", 4, 1);
  world::gameData().curWJ = caster;
  world::gameData().moveRange = {{1, 2}, {2, 1}};
  battle::TargetMap map = caster->newGetMagicAllHitTargets("火计");
  ASSERT_EQ(map.size(), 2u);
  // The map is keyed by the unit's raw pointer, and find gives a pointer to an entry or null,
  // hence the ASSERT before the entries are read.
  const battle::TargetMapEntry* ea = map.find(a.get());
  const battle::TargetMapEntry* eb = map.find(b.get());
  ASSERT_TRUE(ea && eb);
  EXPECT_EQ((Cell{ea->moveRow, ea->moveCol}), (Cell{1, 2}));
  EXPECT_EQ((Cell{eb->moveRow, eb->moveCol}), (Cell{2, 1}));
  EXPECT_EQ(ids(ea->targets), Ids{"步兵1"});

  engine::setPlatformName("android");
  // Under this platform name the same search gives one target instead of two.
  EXPECT_EQ(caster->newGetMagicAllHitTargets("火计").size(), 1u);
}

TEST_F(TargetsTest, StrategyListsSortedLimitedAndLearnedFromNeighbours) {
  GeneralPtr caster = addUnit("策士1", "player", 4, 4);
  auto all = caster->getAllMagics();
  ASSERT_TRUE(all);
  Ids expected{"放火", "火计", "火阵", "神兵策"};
  // Sorted by the program rather than by hand, because the order compared is that of the UTF-8
  // bytes and not a reading order.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(*all, expected);
  EXPECT_TRUE(caster->canUseMagic());
  caster->getStatusMgr().addStatus("封咒");
  EXPECT_FALSE(caster->canUseMagic());

  // Limited by MP and by the item a strategy needs.
  caster->battleModel->subMp(caster->getMaxMp());
  caster->addMp(7);
  Ids usable = caster->getAllCanUseMagics();
  std::sort(usable.begin(), usable.end());
  EXPECT_EQ(usable, (Ids{"放火", "火计"}));
  for (const auto& d : caster->getAllMagicsDetail()) {
    EXPECT_EQ(d.isMpLimit, d.magicId == "火阵") << d.magicId;
    EXPECT_EQ(d.isItemLimit, d.magicId == "神兵策") << d.magicId;
    EXPECT_EQ(d.isLimit, d.isMpLimit || d.isItemLimit);
  }

  // With the learning charm, the strategies of every living unit around.
  GeneralPtr learner = addUnit("步兵1", "player", 6, 6, core::Value::record({{"shipinId", "学策符"}}));
  // Taken before the neighbour arrives, as the baseline for the growth. The caster at (4, 4) is
  // two cells away and adds nothing that the comparison relies on.
  Ids own = *learner->getAllMagics();
  addUnit("策士2", "enemy", 6, 7);
  Ids learnt = *learner->getAllMagics();
  EXPECT_GT(learnt.size(), own.size());
  EXPECT_TRUE(std::find(learnt.begin(), learnt.end(), "火阵") != learnt.end());
  // Joining several units' lists must keep the result sorted and free of repeats; adjacent_find
  // detects duplicates only because the list is sorted.
  EXPECT_TRUE(std::is_sorted(learnt.begin(), learnt.end()));
  EXPECT_EQ(std::adjacent_find(learnt.begin(), learnt.end()), learnt.end());
}

TEST_F(TargetsTest, TheCivilAttackStrategyByArmyAndLevel) {
  EXPECT_EQ(addUnit("策士1", "player", 1, 1)->getMagicId(), std::optional<std::string>("火阵"));
  EXPECT_EQ(addUnit("步兵1", "player", 1, 2)->getMagicId(), std::nullopt);
  GeneralPtr guard = unitAtLevel(35, "守护者1", "player", 1, 3);
  // At level 35 the guard's strategy is drawn anew on each call: 1 gives 火龙 and 2 gives 海啸.
  random_->pushInts({1, 2});
  EXPECT_EQ(guard->getMagicId(), std::optional<std::string>("火龙"));
  EXPECT_EQ(guard->getMagicId(), std::optional<std::string>("海啸"));
  // One level below the default 10 the same army gets 灼热 instead of 火阵.
  GeneralPtr young = unitAtLevel(9, "策士2", "player", 1, 4);
  EXPECT_EQ(young->getMagicId(), std::optional<std::string>("灼热"));
}

TEST_F(TargetsTest, BoxesLieUnderTheSprite) {
  GeneralPtr g = addUnit("步兵1", "player", 4, 4);
  auto box = g->addColorBox(engine::Color4F(1, 0, 0, 0.3f));
  auto picture = g->addSpriteBox("quelt/general/tile_view/hurt_fg.png");
  EXPECT_EQ(box->getLocalZOrder(), battle::CharViewConst::ZORDER_GENERAL_BOX);
  EXPECT_EQ(picture->getLocalZOrder(), battle::CharViewConst::ZORDER_GENERAL_BOX);
  EXPECT_EQ(picture->getAnchorPoint(), engine::Vec2(0, 0));
  // Checked against the sprite itself, so the boxes stay beneath it even if the constants change.
  EXPECT_LT(box->getLocalZOrder(), g->animation->getLocalZOrder());
  EXPECT_EQ(g->getArmyFangjuTypeName(), std::optional<std::string>("铠甲"));
}

}  // namespace
