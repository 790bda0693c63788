// The AI's scores: physical attacks and strategies, as tables of worked cases
// with the formulas' estimates pinned.
#include <cmath>

#include "ai_support.h"

namespace {

using namespace ai_test;
using ai::AiUtils::getAttackCost;
using battle::GeneralPtr;

// Checks the AI's scoring of attacks and strategies against fixed numbers. The tests pin what the
// damage and hit-rate formulas return for a target's uid, then call the scorers, so an expected
// value reflects the scorers' own tiers and bonuses. Physical attacks come first, then the score
// tables for attacking, healing and supporting strategies, and last the choice among them in
// getMagicCost, whose expected costs build on those tables. Units, pins, statuses and the campaign
// count stay in force within a test, so later checks often depend on earlier lines.
class ScoreTest : public AiTest {
 protected:
  // Rows and columns count from 1: the hill is cell (5, 2), the forest (5, 4) and the villages (6,
  // 1) to (6, 4). The tests below use these coordinates directly, so changing the map changes
  // their expected scores.
  void SetUp() override {
    AiTest::SetUp();
    // Row 5: the attacker's cells on plain, hill and forest; row 6: villages.
    loadMap({"..........", "..........", "..........", "..........", ".m.f......", "vvvv......", "..........",
             ".........."});
  }
};

// --- physical attacks --------------------------------------------------------------

TEST_F(ScoreTest, AttackBaseScoreFollowsTheEstimate) {
  GeneralPtr a = addUnit("步兵1", "enemy", 3, 5);
  GeneralPtr t = addUnit("步兵2", "player", 3, 6);
  // Rounding up makes at41 the smallest whole HP that reaches the share. With a max of 150, 61.5
  // becomes 62 (41.3 %), and at41 - 1 is 61 (40.7 %), so the two 9 % cases sit on either side of
  // the limit.
  const int max = t->getMaxHp();
  // The first HP share at or above 41 % of max HP, and the one below it.
  const int at41 = static_cast<int>(std::ceil(max * 0.41));
  struct Case {
    const char* name;
    int hp;
    std::optional<battle::damgeInfo> estimate;
    int expected;
  };
  // A kill gives 78 whatever the surplus. Short of a kill, 14 needs either a 10 % estimate or a
  // target below 41 % of its HP; otherwise the score is 8. Damage taken on MP scores 0 even though
  // 50 exceeds the target's 10 HP.
  const Case cases[] = {
      {"kills exactly", max, estimate(max, 100), 78},
      {"kills with more", 30, estimate(31, 100), 78},
      {"one short with 10 %", 30, estimate(29, 10), 14},
      {"one short with 9 %, target at 41 %", at41, estimate(at41 - 1, 9), 8},
      {"9 %, target below 41 %", at41 - 1, estimate(1, 9), 14},
      {"taken on MP", 10, estimate(50, 100, "mp"), 0},
      {"no estimate", max, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t->battleModel->setHp(c.hp);
    if (c.estimate)
      pinAttack("步兵2", *c.estimate);
    else
      ai::AiUtils::formulas().attackDamge = [](const battle::General&, const battle::General&) {
        return std::optional<battle::damgeInfo>{};
      };
    // Adjacent: the target strikes back at the cell, so no bonus is added.
    EXPECT_EQ(getAttackCost(*a, *t), c.expected);
  }
}

// The expected sums are written term by term: 8 is the base, 1 a target that cannot strike back at
// the cell, 8 confusion, 4 a named target and 7 a village at a terrain bonus of 105. The last two
// arguments are the cell to attack from, which need not be where the attacker stands.
TEST_F(ScoreTest, AttackBonusesForTheTargetAndTheCell) {
  world_->COUNT = 5;
  world::gameData().nandu = "修罗";
  GeneralPtr enemy = addUnit("步兵1", "enemy", 5, 2);       // on 山地: 80 + 5 x 5 = 105
  GeneralPtr onForest = addUnit("步兵3", "enemy", 5, 4);    // on 树林: 120 + 25
  GeneralPtr friendUnit = addUnit("步兵4", "friend", 5, 1);
  GeneralPtr plain = addUnit("步兵2", "player", 7, 2);
  GeneralPtr famous = addUnit("澜川", "enemy", 7, 1, core::Value::record({{"scriptIndex", 1}}));
  for (const char* uid : {"步兵2", "澜川"}) pinAttack(uid, estimate(1, 0));  // base 8 on full HP

  // Cells the targets cannot strike back at: two rows away.
  EXPECT_EQ(getAttackCost(*enemy, *plain, {}, std::nullopt, 5, 2), 8 + 1) << "far from the target";
  EXPECT_EQ(getAttackCost(*enemy, *plain, {}, std::nullopt, 6, 2), 8 + 7) << "next to it, on a village, bonus 105";
  // The status stays on this unit, so the village check further down counts the 8 again.
  plain->getStatusMgr().addStatus("混乱");
  EXPECT_EQ(getAttackCost(*enemy, *plain, {}, std::nullopt, 5, 2), 8 + 8 + 1) << "confused";

  // Named generals count only when their row says 1; the friend side's
  // first-index target counts more.
  GeneralPtr unnamed = addUnit("步兵5", "enemy", 8, 8, core::Value::record({{"scriptIndex", 1}}));
  pinAttack("步兵5", estimate(1, 0));
  EXPECT_EQ(getAttackCost(*friendUnit, *unnamed, {}, std::nullopt, 5, 1), 8 + 1) << "isFamous 0";
  EXPECT_EQ(getAttackCost(*friendUnit, *famous, {}, std::nullopt, 5, 1), 8 + 4 + 8 + 1) << "famous, index 1";
  GeneralPtr famousPlayer = addUnit("Brondar", "player", 8, 1, core::Value::record({{"scriptIndex", 1}}));
  pinAttack("Brondar", estimate(1, 0));
  // The target is named and has index 1, yet the extra 8 is absent because the attacker is on the
  // enemy side.
  EXPECT_EQ(getAttackCost(*enemy, *famousPlayer, {}, std::nullopt, 5, 2), 8 + 4 + 1) << "enemy attacker";

  // Recovery cells by the terrain bonus of the attacker's present cell.
  EXPECT_EQ(getAttackCost(*enemy, *plain, {}, std::nullopt, 6, 3), 8 + 8 + 7)
      << "confused, a village with bonus 105, next to the target";
  // The attacker stands on forest with 120 + 25 = 145, so the village at (6, 4) adds nothing and
  // only the 1 for being out of the target's reach remains.
  EXPECT_EQ(getAttackCost(*onForest, *unnamed, {}, std::nullopt, 6, 4), 8 + 1) << "above 120: nothing";

  // The whole worked case: confused named target that cannot strike back,
  // attacked from a village by an injured unit with a bonus of 105.
  enemy->battleModel->setHp(1);
  // No scriptIndex is given here, since an enemy attacker gets no index bonus anyway. The final
  // sum is 78, the same as the score of a kill.
  GeneralPtr famousFar = addUnit("Morvane", "player", 8, 5);
  famousFar->getStatusMgr().addStatus("混乱");
  pinAttack("Morvane", estimate(1, 0));
  EXPECT_EQ(getAttackCost(*enemy, *famousFar, {}, std::nullopt, 6, 1), 8 + 8 + 4 + 1 + 7 + 50);
}

// The village's value falls as the attacker's present terrain bonus rises: 8 at 80 and 100, 7 at
// 110, 6 at exactly 120 and 0 at 121. The last case gets there with a count of 1 and a factor of
// 1: 120 + 1 x 1.
TEST_F(ScoreTest, RecoveryCellBonusByTerrainBonus) {
  GeneralPtr t = addUnit("步兵2", "player", 8, 9);
  pinAttack("步兵2", estimate(1, 0));
  struct Case {
    const char* name;
    int count;
    const char* nandu;
    int row, col;  // the attacker's cell
    int bonus;
  };
  // An enemy on 山地 (80) or 树林 (120) gains the campaign count times the
  // difficulty's factor.
  const Case cases[] = {
      {"plain, 100", 0, "普通", 5, 6, 8},        {"hill, 80", 0, "普通", 5, 2, 8},
      {"hill, 80 + 6 x 5 = 110", 6, "修罗", 5, 2, 7}, {"hill, 80 + 8 x 5 = 120", 8, "修罗", 5, 2, 6},
      {"forest, 120", 0, "普通", 5, 4, 6},       {"forest, 121", 1, "休闲", 5, 4, 0},
  };
  int n = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world_->COUNT = c.count;
    world::gameData().nandu = c.nandu;
    // Each case gets a new unit with its own uid, from 步兵11 on, because the previous one was left
    // at 1 HP and would add the 50 for injury to the first check.
    GeneralPtr a = addUnit("步兵" + std::to_string(10 + n++), "enemy", c.row, c.col);
    EXPECT_EQ(getAttackCost(*a, *t, {}, std::nullopt, 6, 1), 8 + 1 + c.bonus);
    a->battleModel->setHp(1);
    EXPECT_EQ(getAttackCost(*a, *t, {}, std::nullopt, 6, 1), 8 + 1 + c.bonus + 50) << "injured";
    // The attacker is still at 1 HP here, so this also shows that the 50 for injury is tied to the
    // recovery cell and is not given elsewhere.
    EXPECT_EQ(getAttackCost(*a, *t, {}, std::nullopt, 7, 6), 8 + 1) << "not a recovery cell";
    // Hiding the unit takes it off the field before the next case, which may place its attacker on
    // the same hill or forest cell.
    a->setHide(true);
  }
}

// --- strategy score tables -----------------------------------------------------------

TEST_F(ScoreTest, AttackStrategyScoreByTier) {
  GeneralPtr m = addUnit("策士1", "enemy", 3, 3);
  GeneralPtr t = addUnit("步兵2", "player", 3, 5);
  // This is integer division: a target with 150 max HP gets 2. The scorer adds this share to the
  // estimate, so the loop subtracts it when pinning and the tiers see exactly p.
  const int extra = 400 / t->getMaxHp();  // the small-target share
  struct Case {
    const char* magic;
    double p;           // estimatedDamgePercent + extra
    const char* state;  // "", "定身", "中毒"
    int casterHp;       // 0: full
    int expected;
  };
  // 落石 shows the plain tiers: 1 below 10, 10 from 10, 30 from 30 and 78 at 100. 定身 adds 10 and 毒烟
  // 8, but both give 0 on a target that already has their status. 诱惑 adds 15 for a caster at 1 HP
  // and 5 for one a single HP short, as in 10 + 5 = 15; a kill stays at 78, and a caster at full
  // HP gets 0.
  const Case cases[] = {
      {"落石", 9.5, "", 0, 1},     {"落石", 10, "", 0, 10},    {"落石", 29, "", 0, 10},
      {"落石", 30, "", 0, 30},     {"落石", 99, "", 0, 30},    {"落石", 100, "", 0, 78},
      {"定身", 5, "", 0, 11},      {"定身", 10, "", 0, 20},    {"定身", 30, "", 0, 40},
      {"定身", 100, "定身", 0, 0}, {"毒烟", 5, "", 0, 9},      {"毒烟", 30, "", 0, 38},
      {"毒烟", 10, "中毒", 0, 0},  {"诱惑", 5, "", 1, 16},     {"诱惑", 30, "", 1, 45},
      {"诱惑", 10, "", -1, 15},    {"诱惑", 100, "", -1, 78},  {"诱惑", 30, "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.magic) + " p=" + std::to_string(c.p) + " " + c.state);
    // The target is shared by the cases, so a status left over from one would turn a later score
    // into 0.
    t->getStatusMgr().removeStatus("定身");
    t->getStatusMgr().removeStatus("中毒");
    if (*c.state) t->getStatusMgr().addStatus(c.state);
    // 1: injured; -1: one HP short of full; 0: full.
    m->battleModel->setHp(c.casterHp == 1 ? 1 : c.casterHp == -1 ? m->getMaxHp() - 1 : m->getMaxHp());
    pinMagic(c.magic, "步兵2", c.p - extra);
    EXPECT_EQ(ai::AiUtils::getAttackMagicCost(*m, c.magic, *t), c.expected);
  }
  pinMagic("落石", "步兵2", 50, "mp");
  EXPECT_EQ(ai::AiUtils::getAttackMagicCost(*m, "落石", *t), 0) << "an estimate that is not on HP";
}

TEST_F(ScoreTest, HealScores) {
  GeneralPtr m = addUnit("策士1", "enemy", 3, 3);
  GeneralPtr wen = addUnit("策士2", "enemy", 3, 4);
  GeneralPtr wu = addUnit("步兵2", "enemy", 3, 5);
  struct Case {
    const char* magic;
    bool injured;
    std::size_t n;
    int expected;
  };
  // The area strategies depend on the number of targets: 援军 gives 50 - 4 = 46 for one and 50 + 5 x
  // 3 = 65 for three. A healthy target gives 0, and so does 献策 even on an injured one.
  const Case cases[] = {
      {"小补给", true, 1, 50}, {"小补给", false, 1, 0}, {"大补给", true, 1, 55}, {"输送", true, 1, 60},
      {"援军", true, 1, 46},   {"援军", true, 3, 65},   {"援队", true, 2, 60},   {"援军", false, 1, 0},
      {"献策", true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.magic) + (c.injured ? " injured" : " healthy") + " n=" + std::to_string(c.n));
    wu->battleModel->setHp(c.injured ? 1 : wu->getMaxHp());
    EXPECT_EQ(ai::AiUtils::getHealMagicCost(*m, c.magic, *wu, c.n), c.expected);
  }
  // 建言 gives MP back to strategists short of it.
  setMp(wen, static_cast<int>(wen->getMaxMp() * 0.2));
  EXPECT_EQ(ai::AiUtils::getHealMagicCost(*m, "建言", *wen, 1), 12);
  setMp(wen, static_cast<int>(wen->getMaxMp() * 0.2) + 1);
  EXPECT_EQ(ai::AiUtils::getHealMagicCost(*m, "建言", *wen, 1), 0);
}

TEST_F(ScoreTest, SupportScores) {
  GeneralPtr m = addUnit("策士1", "enemy", 3, 3);
  GeneralPtr wen = addUnit("策士2", "player", 3, 4);
  GeneralPtr wu = addUnit("步兵2", "player", 3, 5);
  GeneralPtr ally = addUnit("步兵3", "enemy", 3, 6);
  auto fuzhu = [&](const char* magic, const GeneralPtr& t, std::size_t n = 1) {
    return ai::AiUtils::getFuZhuMagicCost(*m, magic, *t, n);
  };

  pinHitrate("策士2", 60);
  EXPECT_EQ(fuzhu("封咒", wen), 22);
  pinHitrate("策士2", 59);
  EXPECT_EQ(fuzhu("封咒", wen), 0) << "hit rate below 60";
  // A certain hit rules out the rate as the reason for the 0.
  pinHitrate("步兵2", 100);
  EXPECT_EQ(fuzhu("封咒", wu), 0) << "not a strategist";

  pinHitrate("步兵2", 35);
  EXPECT_EQ(fuzhu("谎报", wu), 30);
  // For one target the area version scores 30 - 4 = 26, and for two 30 + 3 x 2 = 36.
  EXPECT_EQ(fuzhu("谎言", wu, 1), 26);
  EXPECT_EQ(fuzhu("谎言", wu, 2), 36);
  pinHitrate("步兵2", 34);
  EXPECT_EQ(fuzhu("谎报", wu), 0);
  // The rate goes back above the limit of 35 first, so the 0 that follows can only come from the
  // confusion.
  pinHitrate("步兵2", 90);
  wu->getStatusMgr().addStatus("混乱");
  EXPECT_EQ(fuzhu("谎报", wu), 0) << "already confused";

  // The caster is brought down to a fifth of its MP for 谍报. The target is still confused at this
  // point, which does not stop this strategy from scoring.
  setMp(m, static_cast<int>(m->getMaxMp() * 0.2));
  EXPECT_EQ(fuzhu("谍报", wu), 20);
  setMp(wu, 0);
  EXPECT_EQ(fuzhu("谍报", wu), 0) << "nothing to learn from a target without MP";
  EXPECT_EQ(fuzhu("回归", wu), 0);

  // The wake-up strategies on an ally by its worst trouble.
  struct Wake {
    const char* status;
    const char* aiType;
    const char* magic;
    std::size_t n;
    int expected;
  };
  // Being held by 定身 weighs 30 for a unit set to 主动出击 but 5 for the two other types tried. 大觉醒
  // adds the count on top: -4 for one target, 3 x 3 = 9 for three healthy ones, and 5 + 3 x 2 = 11
  // for two with a held unit.
  const Wake wakes[] = {
      {"", "", "觉醒", 1, 0},          {"", "", "大觉醒", 1, -4},        {"", "", "大觉醒", 3, 9},
      {"混乱", "", "觉醒", 1, 40},     {"中毒", "", "觉醒", 1, 5},       {"定身", "主动出击", "觉醒", 1, 30},
      {"定身", "被动出击", "觉醒", 1, 5}, {"定身", "坚守原地", "大觉醒", 2, 11}, {"封咒", "", "觉醒", 1, 5},
  };
  for (const Wake& w : wakes) {
    SCOPED_TRACE(std::string(w.magic) + " " + w.status + " " + w.aiType + " n=" + std::to_string(w.n));
    for (const char* s : {"混乱", "中毒", "定身", "封咒"}) ally->getStatusMgr().removeStatus(s);
    if (*w.status) ally->getStatusMgr().addStatus(w.status);
    ally->setAiType(*w.aiType ? std::optional<std::string>(w.aiType) : std::nullopt);
    EXPECT_EQ(fuzhu(w.magic, ally, w.n), w.expected);
  }
  // The same status on the infantry ally above gave 5, so the target's kind decides the weight.
  GeneralPtr sealedWen = addUnit("策士3", "enemy", 4, 4);
  sealedWen->getStatusMgr().addStatus("封咒");
  EXPECT_EQ(fuzhu("觉醒", sealedWen), 35) << "a sealed strategist";
}

// --- the best strategy ------------------------------------------------------------------

class MagicChoiceTest : public ScoreTest {
 protected:
  // Only these strategies are the AI's.
  static void onlyAiMagics(std::vector<std::string> ids) {
    // A copy is edited and then set as a whole, so the other lists in the mapping keep their
    // contents.
    rules::MagicMapping lists = rules::MagicMappingInfo();
    lists.AllAiMagics = std::move(ids);
    rules::setMagicMappingInfo(lists);
  }
};

TEST_F(MagicChoiceTest, MultiTargetStrategiesCountTheirTargets) {
  // 策士 level 1 knows 火阵 (a cross-shaped hit area) and nothing else.
  GeneralPtr m = addUnit("策士1", "enemy", 3, 3, core::Value::newTable(), 1);
  GeneralPtr t = addUnit("步兵2", "player", 3, 5);
  const int extra = 400 / t->getMaxHp();
  pinMagic("火阵", "步兵2", 10 - extra);  // p = 10
  auto best = ai::AiUtils::getMagicCost(*m);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->magicId, "火阵");
  EXPECT_EQ(best->cost, 10 - 4) << "one target of a multi-target strategy";
  // The index tells which kind of strategy won: 1 here for an attacking one, 3 for the wake-up
  // strategy in the next test.
  EXPECT_EQ(best->index, 1);
  EXPECT_EQ(ai::AiUtils::getMagicCost(*m, false, true)->cost, 10 - 4 - 1) << "an attack is possible too";
  EXPECT_EQ(ai::AiUtils::getMagicCost(*m, true, false)->cost, 10 - 4 - 1) << "it would move first";

  GeneralPtr second = addUnit("步兵3", "player", 3, 6);
  // The second target adds nothing by its own estimate but raises the count to two. The cost is
  // taken from the main target's 10, plus 4 for each unit hit: 18.
  pinMagic("火阵", "步兵3", 0);
  best = ai::AiUtils::getMagicCost(*m);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->targetInfo.mainTarget, t);
  EXPECT_EQ(uids(best->targetInfo.targets), "步兵3,步兵2") << "the hit area walks the centre last";
  EXPECT_EQ(best->cost, 10 + 4 * 2);
}

TEST_F(MagicChoiceTest, NothingWorthCastingGivesNothing) {
  GeneralPtr m = addUnit("策士1", "enemy", 3, 3, core::Value::newTable(), 5);
  GeneralPtr ally = addUnit("步兵3", "enemy", 3, 5);
  addUnit("步兵2", "player", 8, 9);  // out of reach
  onlyAiMagics({"大觉醒"});
  // The healthy ally and the caster, each alone in its hit area: -4 each.
  EXPECT_EQ(ai::AiUtils::getSingleMagicCost(*m, "大觉醒", {ally, {ally}, 3, 5, 3, 3}).cost, 0)
      << "the unused scorer leaves a start of 0 alone";
  EXPECT_FALSE(ai::AiUtils::getMagicCost(*m)) << "a best score below 0 is not cast";
  // For a healthy ally this single-target strategy scores 0 rather than -4, which tests the limit
  // itself: a cast needs a score above 0.
  onlyAiMagics({"觉醒"});
  EXPECT_FALSE(ai::AiUtils::getMagicCost(*m)) << "a best score of 0 is not cast";
  ally->getStatusMgr().addStatus("混乱");
  onlyAiMagics({"大觉醒"});
  auto best = ai::AiUtils::getMagicCost(*m);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->cost, 40 - 4);
  EXPECT_EQ(best->index, 3);
}

TEST_F(MagicChoiceTest, EqualScoresPreferAttackStrategies) {
  GeneralPtr m = addUnit("策士1", "enemy", 3, 3, core::Value::newTable(), 4);
  GeneralPtr t = addUnit("步兵2", "player", 3, 5);
  // 谎报 is listed first, so the win of 落石 on equal scores does not come from its place in this
  // list.
  onlyAiMagics({"谎报", "落石"});
  pinHitrate("步兵2", 80);                              // 谎报: 30
  pinMagic("落石", "步兵2", 40 - 400 / t->getMaxHp());  // 落石: 30
  auto best = ai::AiUtils::getMagicCost(*m);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->magicId, "落石");
  EXPECT_EQ(best->cost, 30);
  // With the estimate at 0 only the small-target share is left, so 落石 drops below 30 and the
  // supporting strategy wins.
  pinMagic("落石", "步兵2", 0);
  EXPECT_EQ(ai::AiUtils::getMagicCost(*m)->magicId, "谎报");
}

TEST_F(MagicChoiceTest, OnlyStrategiesTheUnitCanPayForCount) {
  GeneralPtr m = addUnit("策士1", "enemy", 3, 3, core::Value::newTable(), 3);
  addUnit("步兵2", "player", 3, 5);
  onlyAiMagics({"落石"});
  // An estimate of 100 gives the top score, so the refusal after the MP change cannot be due to a
  // low score.
  pinMagic("落石", "步兵2", 100);
  ASSERT_TRUE(ai::AiUtils::getMagicCost(*m));
  setMp(m, 4);  // 落石 costs 5
  EXPECT_FALSE(ai::AiUtils::getMagicCost(*m));
}

}  // namespace
