// The strategy cast from start to end: target order, the rolls and dodges,
// the effect of each kind, terrain and weather, the after-effects, the
// accounting (MP with the cost rate, drains, experience, the 500 cap, the
// gauges), combos, bursts and the one action end of a chain.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/GeneralUtils.h"
#include "battle/MagicAttack.h"
#include "magic_support.h"

namespace {

namespace EC = core::EventConst;
using battle::GeneralList;
using battle::GeneralPtr;
using battle::MagicAttack;
using magic_test::MagicTest;
using Lines = std::vector<std::string>;

// Each case scripts the random source, starts a strategy through cast(), checks what is decided at
// once, then lets settle() play the chain out and compares units, game data and logged events.
// Expected figures are mostly read from the units before the cast, because the cast changes the
// HP, MP and statuses they come from. The helpers supply a caster with MP, the loss the formula
// predicts and a running experience total. Tables of cases rebuild the map for each entry, so that
// the same unit ids can be placed again.
class CastTest : public MagicTest {
 protected:
  void SetUp() override {
    MagicTest::SetUp();
    // The cases count these events: one GENERAL_ACTION_DONE stands for one action end, and no
    // ADD_NONTOUCH_LAYER shows that a cast was refused before input was blocked.
    log.watch({EC::ADD_NONTOUCH_LAYER, EC::REMOVE_NONTOUCH_LAYER, EC::GENERAL_ACTION_DONE, EC::GENERAL_DIE,
               EC::SHOW_WEATHER, EC::MOVE_TO_NODE});
  }

  // A caster with MP to spare.
  GeneralPtr caster(const std::string& uid = "策士1", int row = 1, int col = 1, const std::string& side = "player",
                    core::Value entry = core::Value::newTable()) {
    GeneralPtr g = addUnit(uid, side, row, col, std::move(entry));
    g->battleModel->addMp(g->getMaxMp());
    return g;
  }

  // The HP loss a strategy's formula gives for the pair right now (the
  // fixture's random source answers the formula's own draws the same way
  // every time).
  static double formulaLoss(const GeneralPtr& magicer, const GeneralPtr& target, const std::string& name) {
    // The figure comes out negative for a heal, so the healing case negates it. It has to be read
    // before the cast, while the pair still has the state the cast will meet.
    return battle::GeneralUtils::calcMagicDamge(*magicer, *target, row(name)).normalDamgeLimit;
  }

  // Puts level and experience on one scale, so a level gained in the cast does not spoil a
  // difference: level 2 with 95 is 295, and 10 more gives level 3 with 5, which is 305.
  static int totalExp(const GeneralPtr& g) { return g->getLevel() * 100 + g->getCurrentExp().value(); }
};

TEST_F(CastTest, CountedCastHitsChargesAndEndsTheActionOnce) {
  GeneralPtr magicer = caster();
  GeneralPtr enemy = addUnit("步兵1", "enemy", 1, 3);
  const int hp = enemy->getCurrentHp();
  const int mp = magicer->getCurrentMp();
  // The formula gives a fraction and the unit loses whole points, so the expected loss is floored
  // here.
  const int loss = static_cast<int>(std::floor(formulaLoss(magicer, enemy, "落石")));
  ASSERT_GT(loss, 0);
  // The first roll decides the hit, the second the status. A cast on one target takes both, even
  // where the status roll is to fail.
  random->rolls({true, false});

  auto attack = cast(magicer, "落石", enemy);
  // cast() returns while the chain is still running. The caster is held as lastMagicer until the
  // chain ends, and the check after settle() finds it cleared.
  EXPECT_TRUE(world::gameData().lastMagicer.lock() == magicer);
  EXPECT_FALSE(world::gameData().war.fashulianji);
  settle();

  EXPECT_EQ(done, 1);
  EXPECT_EQ(enemy->getCurrentHp(), hp - loss);
  EXPECT_EQ(magicer->getCurrentMp(), mp - row("落石").getMpCost());
  EXPECT_TRUE(magicer->isActionDone());
  EXPECT_EQ(log.count(EC::GENERAL_ACTION_DONE), 1u);
  // The blocker goes up once under the start label and comes down under the end label; the last
  // entry is a removal without a label.
  EXPECT_EQ(blockerLines(), (Lines{"+MagicAttack流程Start", "-MagicAttack流程End", "-"}));
  EXPECT_EQ(world::gameData().lastMagicer.lock(), nullptr);
  ASSERT_EQ(attack->getTargetsInfo().size(), 1u);
  EXPECT_TRUE(attack->getTargetsInfo()[0].isHited);
  EXPECT_EQ(attack->getTargetsInfo()[0].hpDamge, loss);
  // The camera goes to the main target before the changes are applied.
  EXPECT_GE(log.count(EC::MOVE_TO_NODE), 1u);
}

TEST_F(CastTest, TargetsResolveInRowMajorOrderAndAnEmptyListMeansTheMainTarget) {
  GeneralPtr magicer = caster("策士1", 4, 4);
  GeneralPtr low = addUnit("步兵1", "enemy", 5, 1);
  GeneralPtr right = addUnit("步兵2", "enemy", 2, 6);
  GeneralPtr left = addUnit("步兵3", "enemy", 2, 2);
  // The list is given out of order on purpose. Sorted by row and then column, it becomes (2,2),
  // (2,6), (5,1), whichever unit was passed as the main target.
  GeneralList given{low, right, left};
  auto attack = cast(magicer, "谎报", left, given);
  EXPECT_EQ(attack->getTargets(), (GeneralList{left, right, low}));
  settle();
  ASSERT_EQ(attack->getTargetsInfo().size(), 3u);
  EXPECT_EQ(attack->getTargetsInfo()[0].general, left);
  EXPECT_EQ(attack->getTargetsInfo()[2].general, low);

  GeneralPtr other = caster("策士2", 6, 6);
  auto alone = cast(other, "谎报", right, {});
  EXPECT_EQ(alone->getTargets(), (GeneralList{right}));
  settle();
  // One count for each of the two casts, since done is not reset between them.
  EXPECT_EQ(done, 2);
}

TEST_F(CastTest, AttackStrategiesOnTerrainsAndWeathers) {
  struct Case {
    const char* magic;
    char tile;
    const char* weather;
    bool hit;
    double factor;  // the terrain's share on top of the formula
  };
  const std::vector<Case> cases = {
      {"落石", 'm', "晴", true, 1.3},   // mountain on hills
      {"落石", '.', "晴", true, 1.0},   // and on the plain
      {"浊流", 'w', "雨", true, 1.25},  // water on a river, in rain
      {"火计", 'w', "晴", true, 0.8},   // fire on a river
      {"火计", 'f', "雨", true, 1.15},  // fire in a wood, in rain
      {"旋风", '.', "风", true, 1.2},   // wind on the plain, in wind
      {"火计", 'f', "晴", false, 0},    // a miss takes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.magic) + " " + c.tile + " " + c.weather);
    std::vector<std::string> rows(8, "..........");
    // Strings count from 0 and unit positions from 1, so [2][4] is the tile at row 3, column 5,
    // where the enemy stands. The caster stays on plain ground.
    rows[2][4] = c.tile;
    freshMap(rows);
    setWeather(c.weather);
    GeneralPtr magicer = caster("策士1", 3, 2);
    GeneralPtr enemy = addUnit("步兵1", "enemy", 3, 5);
    const int hp = enemy->getCurrentHp();
    // The formula's figure leaves terrain and weather out; the factor is applied on top of it
    // below. Reading it after setWeather() keeps it in line with what the cast will see.
    const double base = formulaLoss(magicer, enemy, c.magic);
    random->rolls({c.hit, false});
    auto attack = cast(magicer, c.magic, enemy);
    settle();
    // The factor is applied before the floor, not after: a base of 100.9 on hills gives 131.17 and
    // so 131, while flooring first would give 130.
    const int expected = c.hit ? static_cast<int>(std::floor(base * c.factor)) : 0;
    ASSERT_EQ(attack->getTargetsInfo().size(), 1u);
    EXPECT_EQ(attack->getTargetsInfo()[0].isHited, c.hit);
    EXPECT_EQ(attack->getTargetsInfo()[0].hpDamge, expected);
    EXPECT_EQ(enemy->getCurrentHp(), hp - expected);
    EXPECT_TRUE(magicer->isActionDone());
  }
}

// The table separates the two ways a status is decided. For "定身" the outcome equals the second
// roll whatever the hit was; for "谎报" it equals the hit and the second roll has no say.
TEST_F(CastTest, StatusesLandByTheSecondRollOrWithTheHit) {
  struct Case {
    const char* magic;
    const char* status;
    bool hit, statusRoll, lands;
  };
  const std::vector<Case> cases = {
      {"定身", "麻痹", false, true, true},   // a damaging row lays its status on a miss
      {"定身", "麻痹", true, false, false},  // the status has its own roll
      {"定身", "麻痹", true, true, true},
      {"谎报", "混乱", false, true, false},  // a status row lands with its hit only
      {"谎报", "混乱", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.magic) + (c.hit ? " hit" : " miss") + (c.statusRoll ? " roll" : ""));
    freshMap({"..........", "..........", "..........", ".........."});
    GeneralPtr magicer = caster();
    GeneralPtr enemy = addUnit("步兵1", "enemy", 1, 3);
    random->rolls({c.hit, c.statusRoll});
    cast(magicer, c.magic, enemy);
    settle();
    EXPECT_EQ(enemy->hasStatus(c.status), c.lands);
  }
}

TEST_F(CastTest, DefenceStatusesTurnAwayOnlyHarmfulRows) {
  struct Case {
    const char* magic;
    std::vector<const char*> statuses;
    int firstDodge, secondDodge;  // the draws of 1..2 and 1..3 (0: none queued)
    bool hits;
    std::size_t secondDraws;
  };
  const std::vector<Case> cases = {
      {"落石", {"绝对防御"}, 1, 0, false, 0},
      {"落石", {"绝对防御", "初级防御"}, 2, 1, false, 1},  // the second is tried when the first fails
      {"落石", {"初级防御"}, 0, 2, true, 1},
      {"小补给", {"绝对防御", "初级防御"}, 1, 1, true, 0},  // a heal is never dodged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.magic) + " " + std::to_string(c.statuses.size()));
    freshMap({"..........", "..........", "..........", ".........."});
    // count() works on the recorded draws, so those of the previous entry must go or the expected
    // 0 or 1 would be too high.
    random->draws.clear();
    GeneralPtr magicer = caster();
    const bool heal = std::string(c.magic) == "小补给";
    GeneralPtr target = addUnit("步兵1", heal ? "player" : "enemy", 1, 3);
    // The ally is hurt first so that the heal has something to restore.
    if (heal) target->battleModel->subHp(40);
    for (const char* s : c.statuses) target->getStatusMgr().addStatus(s);
    // A draw of 1 dodges and a 2 does not, for both defences. In the second entry the 2 out of
    // 1..2 fails, the 1 out of 1..3 succeeds, and the cast misses after one draw of each.
    if (c.firstDodge) random->push(1, 2, {c.firstDodge});
    if (c.secondDodge) random->push(1, 3, {c.secondDodge});
    // The hit roll itself succeeds, so a miss in this case can only come from a dodge.
    random->rolls({true, false});
    auto attack = cast(magicer, c.magic, target);
    settle();
    ASSERT_EQ(attack->getTargetsInfo().size(), 1u);
    EXPECT_EQ(attack->getTargetsInfo()[0].isHited, c.hits);
    if (!heal) {
      EXPECT_EQ(random->count(1, 3), c.secondDraws);
    } else {
      // Both queued draws are 1 and would have dodged. Finding neither range drawn shows that the
      // defences were skipped, not tried and failed.
      EXPECT_EQ(random->count(1, 2) + random->count(1, 3), 0u);
    }
  }
}

TEST_F(CastTest, HealRestoresAndLowersTheGaugesWithinRange) {
  GeneralPtr magicer = caster();
  GeneralPtr ally = addUnit("步兵1", "player", 1, 3);
  ally->battleModel->subHp(60);
  ally->battleModel->nuqi = 50;
  magicer->battleModel->ruiqi = 3;
  const int hp = ally->getCurrentHp();
  const double gain = -formulaLoss(magicer, ally, "小补给");
  ASSERT_GT(gain, 0);
  random->rolls({true, false});
  cast(magicer, "小补给", ally);
  settle();
  const int h = static_cast<int>(gain);
  EXPECT_EQ(ally->getCurrentHp(), std::min(hp + h, ally->getMaxHp()));
  // The share counts the whole heal, even where the maximum HP cuts it short, and is negative so
  // that the gauges fall. A heal of 25 on 200 HP is -0.125: times 300 and floored it takes 38 from
  // the ally's 50 and leaves 12, and the healer's 3 less 13 stops at 0.
  const double share = -static_cast<double>(h) / ally->getMaxHp();
  EXPECT_EQ(ally->battleModel->nuqi, std::max(0, 50 + static_cast<int>(std::floor(share * 300))));
  // The healer's spirit cannot go below nothing.
  EXPECT_EQ(magicer->battleModel->ruiqi, std::max(0, 3 + static_cast<int>(std::floor(share * 100))));
}

TEST_F(CastTest, CuresReachEveryUnitOfTheArea) {
  GeneralPtr magicer = caster();
  GeneralPtr centre = addUnit("步兵1", "player", 3, 3);
  GeneralPtr side = addUnit("步兵2", "player", 3, 4);
  centre->getStatusMgr().addStatus("中毒");
  centre->getStatusMgr().addStatus("混乱");
  side->getStatusMgr().addStatus("麻痹");
  // This one is a good status, there to show that the cure picks what it removes and does not wipe
  // the unit.
  side->getStatusMgr().addStatus("攻击力上升");
  // The area is passed as the list, since an empty list would leave the centre as the only target.
  cast(magicer, "大觉醒", centre, {centre, side});
  settle();
  EXPECT_FALSE(centre->hasStatus("中毒"));
  EXPECT_FALSE(centre->hasStatus("混乱"));
  EXPECT_FALSE(side->hasStatus("麻痹"));
  EXPECT_TRUE(side->hasStatus("攻击力上升"));  // good statuses stay
  EXPECT_EQ(done, 1);
}

TEST_F(CastTest, RandomStrikesStopWhenEveryTargetIsDown) {
  GeneralPtr magicer = caster();
  GeneralPtr first = addUnit("步兵1", "enemy", 1, 4);
  GeneralPtr second = addUnit("步兵2", "enemy", 2, 4);
  // Both units are left with 1 HP, so one hit is enough to kill and the strikes run out of targets
  // early.
  first->battleModel->subHp(first->getCurrentHp() - 1);
  second->battleModel->subHp(second->getCurrentHp() - 1);
  const int mp = magicer->getCurrentMp();
  random->push(1, 2, {1});  // the first strike on the first unit; the second has one unit left
  // One hit roll for each of the two strikes that take place.
  random->rolls({true, true});
  auto attack = cast(magicer, "青龙", first, {first, second});
  settle();

  ASSERT_EQ(hurtViews.size(), 2u);
  EXPECT_EQ(hurtViews[0].hurters.at(0).general, first);
  EXPECT_EQ(hurtViews[1].hurters.at(0).general, second);
  EXPECT_TRUE(hurtViews[0].isHurt);
  EXPECT_EQ(attack->getTargetsInfo().size(), 2u);  // of the five strikes
  EXPECT_TRUE(first->isDie());
  EXPECT_TRUE(second->isDie());
  EXPECT_EQ(log.count(EC::GENERAL_DIE), 2u);
  EXPECT_EQ(magicer->getCurrentMp(), std::max(0, mp - 40));  // the full cost
  EXPECT_EQ(first->getAttacker(), magicer);
  EXPECT_EQ(done, 1);
}

TEST_F(CastTest, NoUnitLosesMoreThanFiveHundredAtOnce) {
  GeneralPtr magicer = caster();
  magicer->getStatusMgr().addStatus("神算");
  GeneralPtr enemy = addUnit("步兵1", "enemy", 1, 3);
  // Guards the case: with a formula loss of 500 or less the cap would not come into play and the
  // check below would prove nothing.
  ASSERT_GT(formulaLoss(magicer, enemy, "落石"), 500);
  random->rolls({true, false});
  auto attack = cast(magicer, "落石", enemy);
  settle();
  EXPECT_EQ(attack->getTargetsInfo()[0].hpDamge, MagicAttack::MAX_DAMAGE);
  EXPECT_EQ(enemy->battleModel->nuqi, 100);
  // The gauge follows the capped loss, not the formula's figure: 500 against 800 maximum HP is
  // 62.5 percent and adds 62, and a unit with 500 or less fills it to 100.
  EXPECT_EQ(magicer->battleModel->ruiqi,
            std::min(100, static_cast<int>(std::floor(500.0 / enemy->getMaxHp() * 100))));

  // Random strikes are held to the same cap.
  GeneralPtr big = addUnit("步兵2", "enemy", 3, 3);
  random->rolls({true});
  auto strikes = cast(magicer, "青龙", big, {big});
  settle();
  ASSERT_FALSE(hurtViews.empty());
  EXPECT_EQ(hurtViews[0].hurters.at(0).hpDamge, MagicAttack::MAX_DAMAGE);
}

TEST_F(CastTest, WeatherCastChangesOnlyThisRound) {
  // Both rounds start as rain, so a cast that overwrote more than the current round would show up
  // in the forecast for round 2.
  world::gameData().weatherMgr = std::make_shared<world::WeatherMgr>(std::vector<std::string>{"雨", "雨"});
  GeneralPtr magicer = caster();
  cast(magicer, "晴朗", magicer);
  settle();
  EXPECT_EQ(world::gameData().getWeather(), "晴");
  EXPECT_EQ(log.count(EC::SHOW_WEATHER), 1u);
  EXPECT_EQ(world::gameData().weatherMgr->getWeather(2), "雨");
  EXPECT_TRUE(magicer->isActionDone());
}

TEST_F(CastTest, ACostRateScalesThePriceAndTheDrain) {
  struct Case {
    const char* magic;
    const char* shipin;  // "" for none
  };
  for (const Case& c : std::vector<Case>{{"落石", ""}, {"落石", "省策符"}, {"谍报", "省策符"}, {"谍报", ""}}) {
    SCOPED_TRACE(std::string(c.magic) + " " + c.shipin);
    freshMap({"..........", "..........", "..........", ".........."});
    core::Value gear = core::Value::newTable();
    // An entry without an item leaves the key out of the table, and the caster then pays at the
    // full rate of 1.
    if (*c.shipin) gear.set("shipinId", c.shipin);
    GeneralPtr magicer = caster("策士1", 1, 1, "player", gear);
    // Makes room below the maximum, so that drained MP can show up as a gain.
    magicer->battleModel->subMp(5);
    GeneralPtr enemy = addUnit("策士2", "enemy", 1, 3);
    const double rate = *c.shipin ? 0.5 : 1.0;
    EXPECT_DOUBLE_EQ(magicer->getMagicCostRate(), rate);
    const int mp = magicer->getCurrentMp();
    const int enemyMp = enemy->getCurrentMp();
    random->rolls({true, false});
    auto attack = cast(magicer, c.magic, enemy);
    settle();
    const int drained = enemyMp - enemy->getCurrentMp();
    const int cost = row(c.magic).getMpCost();
    EXPECT_EQ(MagicAttack::getMpCost(*magicer, row(c.magic)), static_cast<int>(std::floor(cost * rate)));
    // The drain is set against the price first, then the rate applies to the difference. With a
    // price of 10, 5 drained and a rate of 0.5 the caster pays floor(2.5), which is 2; scaling the
    // price alone would make it 0. A drain above the price turns the payment into a gain, held at
    // the maximum.
    EXPECT_EQ(magicer->getCurrentMp(),
              std::min(magicer->getMaxMp(), mp - static_cast<int>(std::floor((cost - drained) * rate))));
    if (std::string(c.magic) == "谍报") {
      EXPECT_GT(drained, 0);
      EXPECT_EQ(attack->getTargetsInfo()[0].mpDamge, drained);
    }
  }
}

TEST_F(CastTest, OwnChangesFollowTheOneRecordRule) {
  // "诱惑" on one unit gives its caster the HP it took; "美人计" on two gives nothing.
  GeneralPtr magicer = caster();
  // Without this loss the maximum HP would hide what the caster gets back.
  magicer->battleModel->subHp(50);
  GeneralPtr one = addUnit("步兵1", "enemy", 1, 3);
  const int hp = magicer->getCurrentHp();
  random->rolls({true, false});
  auto drain = cast(magicer, "诱惑", one);
  settle();
  EXPECT_EQ(magicer->getCurrentHp(), std::min(magicer->getMaxHp(), hp + drain->getTargetsInfo()[0].hpDamge));

  GeneralPtr lover = caster("策士2", 5, 5);
  lover->battleModel->subHp(50);
  GeneralPtr a = addUnit("步兵2", "enemy", 5, 7);
  GeneralPtr b = addUnit("步兵3", "enemy", 6, 7);
  const int loverHp = lover->getCurrentHp();
  // Two targets take two pairs of rolls, in target order; both are hit, so the missing gain below
  // is not due to a miss.
  random->rolls({true, false, true, false});
  cast(lover, "美人计", a, {a, b});
  settle();
  EXPECT_EQ(lover->getCurrentHp(), loverHp);

  // "冥想": the MP gained costs twice as much HP.
  GeneralPtr thinker = caster("策士3", 7, 1);
  thinker->battleModel->subMp(10);
  const int thinkerHp = thinker->getCurrentHp();
  const int thinkerMp = thinker->getCurrentMp();
  auto meditation = cast(thinker, "冥想", thinker);
  settle();
  const int gained = thinker->getCurrentMp() - thinkerMp;
  EXPECT_GT(gained, 0);
  // A gain is recorded as negative damage. If 8 MP come back, the record holds -8 and the caster
  // pays 16 HP.
  EXPECT_EQ(meditation->getTargetsInfo()[0].mpDamge, -gained);
  EXPECT_EQ(thinker->getCurrentHp(), thinkerHp - 2 * gained);
}

TEST_F(CastTest, AKillByAStrategyCountsForExperience) {
  GeneralPtr magicer = caster();
  GeneralPtr enemy = addUnit("步兵1", "enemy", 1, 3);
  // The twin has the victim's level but stays alive. Its result is built the same way, so the
  // larger figure for the victim can only come from the kill.
  GeneralPtr twin = addUnit("步兵2", "enemy", 5, 5);
  ASSERT_EQ(enemy->getLevel(), twin->getLevel());
  enemy->battleModel->subHp(enemy->getCurrentHp() - 1);
  const int before = totalExp(magicer);
  random->rolls({true, false});
  cast(magicer, "落石", enemy);
  settle();
  ASSERT_TRUE(enemy->isDie());
  // Built after the cast, because the result names only the unit and the hit; that the unit fell
  // is read from the unit itself.
  const std::vector<battle::TargetResult> killed{{enemy.get(), true}};
  const std::vector<battle::TargetResult> struck{{twin.get(), true}};
  const int killExp = battle::GeneralUtils::calcExp(*magicer, killed);
  ASSERT_GT(killExp, battle::GeneralUtils::calcExp(*magicer, struck));
  EXPECT_EQ(totalExp(magicer) - before, killExp);
  EXPECT_EQ(log.count(EC::GENERAL_DIE), 1u);
  EXPECT_FALSE(enemy->isVisible());

  // Enemy casters earn nothing.
  GeneralPtr foe = caster("策士2", 6, 1, "enemy");
  GeneralPtr victim = addUnit("步兵3", "player", 6, 3);
  const int foeExp = totalExp(foe);
  random->rolls({true, false});
  cast(foe, "落石", victim);
  settle();
  EXPECT_EQ(totalExp(foe), foeExp);
}

TEST_F(CastTest, ACombosRepeatNeverChainsAndEndsTheActionOnce) {
  for (bool isCalc : {true, false}) {
    SCOPED_TRACE(isCalc ? "counted" : "free");
    freshMap({"..........", "..........", "..........", ".........."});
    // The log, the draws and the end count carry over between the two passes and are cleared so
    // that each pass is counted alone.
    log.clear();
    random->draws.clear();
    done = 0;
    GeneralPtr magicer = caster("谋士");
    ASSERT_TRUE(magicer->hasTF("法术连击A"));
    GeneralPtr enemy = addUnit("步兵1", "enemy", 1, 3);
    const int mp = magicer->getCurrentMp();
    const int hp = enemy->getCurrentHp();
    // Two successes are queued although one draw is expected: if the repetition rolled as well,
    // the second 1 would start a third cast and the counts below would give it away.
    random->push(1, 10, {1, 1});
    random->rolls({true, false, true, false});
    cast(magicer, "落石", enemy, {}, isCalc);
    settle();

    EXPECT_EQ(random->count(1, 10), 1u);  // the repetition rolls for no third cast
    EXPECT_EQ(random->count(1, 99), 4u);  // two casts of two rolls
    EXPECT_LT(enemy->getCurrentHp(), hp);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(world::gameData().lastMagicer.lock(), nullptr);
    if (isCalc) {
      EXPECT_EQ(magicer->getCurrentMp(), mp - 2 * row("落石").getMpCost());
      EXPECT_EQ(log.count(EC::GENERAL_ACTION_DONE), 1u);
      // The repetition starts inside the first cast, so its blocker goes up before the first one
      // comes down. The closing removal and the action end come once, after both.
      EXPECT_EQ(blockerLines(), (Lines{"+MagicAttack流程Start", "+MagicAttack流程Start", "-MagicAttack流程End",
                                       "-MagicAttack流程End", "-"}));
    } else {
      // A free cast's repetition is free too and leaves the action open.
      EXPECT_EQ(magicer->getCurrentMp(), mp);
      EXPECT_FALSE(magicer->isActionDone());
      EXPECT_EQ(log.count(EC::GENERAL_ACTION_DONE), 0u);
    }
  }
}

TEST_F(CastTest, BurstsAndTurnBeginCastsLeaveTheActionOpen) {
  GeneralPtr magicer = caster("谋士");
  // This draw would trigger the caster's combo if the burst asked for it, so a count of 0 below
  // means that it never asked.
  random->push(1, 10, {1});
  const int mp = magicer->getCurrentMp();
  cast(magicer, "怒气爆发", magicer, {magicer}, false);
  settle();
  EXPECT_TRUE(magicer->hasStatus("怒气爆发"));
  EXPECT_EQ(random->count(1, 10), 0u);  // a burst never repeats
  EXPECT_FALSE(magicer->isActionDone());
  EXPECT_EQ(magicer->getCurrentMp(), mp);

  // An army's turn-begin cast on its neighbours: free, no experience, no action end.
  GeneralPtr healer = caster("策士2", 4, 4);
  GeneralPtr ally = addUnit("步兵1", "player", 4, 5);
  ally->battleModel->subHp(30);
  const int exp = totalExp(healer);
  const int healerMp = healer->getCurrentMp();
  const int allyHp = ally->getCurrentHp();
  random->rolls({true, false});
  // The healer is passed as the main target, but the list holds only the neighbour, who is the one
  // healed.
  cast(healer, "小补给", healer, {ally}, false);
  settle();
  EXPECT_GT(ally->getCurrentHp(), allyHp);
  EXPECT_EQ(healer->getCurrentMp(), healerMp);
  EXPECT_EQ(totalExp(healer), exp);
  EXPECT_FALSE(healer->isActionDone());
  EXPECT_EQ(log.count(EC::GENERAL_ACTION_DONE), 0u);
  EXPECT_EQ(done, 2);
}

TEST_F(CastTest, RandomSubRowsResolveOneByOneWithSureHits) {
  GeneralPtr magicer = caster();
  GeneralPtr first = addUnit("步兵1", "enemy", 3, 3);
  GeneralPtr second = addUnit("步兵2", "enemy", 3, 4);
  const int hp = second->getCurrentHp();
  const int mp = magicer->getCurrentMp();
  // One draw for each target, in target order, picks the row used on that target. The count of
  // 1..99 draws stays at 0, so neither the hit nor the status is rolled for.
  random->push(1, 3, {1, 2});  // "谎报" on the first, "定身" on the second
  cast(magicer, "八阵图", first, {first, second});
  settle();
  EXPECT_TRUE(first->hasStatus("混乱"));
  EXPECT_TRUE(second->hasStatus("麻痹"));
  EXPECT_LT(second->getCurrentHp(), hp);
  EXPECT_EQ(random->count(1, 99), 0u);
  EXPECT_EQ(magicer->getCurrentMp(), mp - 20);  // the price of the drawing row

  // A drawing row without rows to draw stops before anything happens.
  rules::MagicInfoRow broken = row("八阵图");
  broken.randomMagics = std::vector<std::string>{};
  log.clear();
  // Called directly, since a throw is expected. It must come before the blocker goes up, or input
  // would stay blocked with no chain left to lift it.
  EXPECT_THROW(MagicAttack::start(magicer, broken, first, {first}), std::exception);
  EXPECT_EQ(log.count(EC::ADD_NONTOUCH_LAYER), 0u);
}

TEST_F(CastTest, ASecondActionForAnAllyThatHasActed) {
  GeneralPtr magicer = caster();
  GeneralPtr ally = addUnit("步兵1", "player", 1, 2);
  // The ally has to start as acted, or the check below would hold without the cast doing anything.
  ally->updateActionDoneStatus(true);
  cast(magicer, "回归", ally);
  settle();
  EXPECT_FALSE(ally->isActionDone());
  EXPECT_TRUE(magicer->isActionDone());
}

TEST_F(CastTest, AVeteranStrategistsSweepTakesInHisAttackRange) {
  zhujiao().bingzhong = "策士";
  zhujiao().win = 7;
  GeneralPtr hero = caster("主角", 3, 3);
  ASSERT_TRUE(hero->isFaShi());
  GeneralPtr main = addUnit("步兵1", "enemy", 3, 5);
  GeneralPtr near = addUnit("步兵2", "enemy", 4, 4);
  addUnit("步兵3", "enemy", 8, 8);  // out of his reach
  // A 1 out of 3 brings the sweep. The targets are checked before settle(), so the list is already
  // widened when the cast starts, and it keeps row order: (3,5) before (4,4).
  random->push(1, 3, {1});
  auto attack = cast(hero, "落石", main, {main});
  EXPECT_EQ(attack->getTargets(), (GeneralList{main, near}));
  settle();

  // Without the roll, no sweep.
  random->push(1, 3, {2});
  // The first cast used up the hero's action, so it is given back before he casts again.
  hero->refreshAction();
  auto plain = cast(hero, "落石", main, {main});
  EXPECT_EQ(plain->getTargets(), (GeneralList{main}));
  settle();
}

TEST_F(CastTest, ThePeerlessSkillStrikesBeforeTheCast) {
  zhujiao().skill["无双"] = 1;
  world_->COUNT = 1;
  GeneralPtr hero = caster("主角");
  GeneralPtr enemy = addUnit("步兵1", "enemy", 1, 3);
  const int hp = enemy->getCurrentHp();
  random->push(1, 100, {5});
  // The cast itself misses, which leaves the skill's strike as the only source of damage.
  random->rolls({false, false});
  cast(hero, "落石", enemy);
  // Checked before settle(), since the strike lands as the cast starts. It takes a quarter of the
  // maximum HP, floored: 150 gives 37.
  EXPECT_EQ(enemy->getCurrentHp(), hp - static_cast<int>(std::floor(enemy->getMaxHp() * 0.25)));
  settle();
  EXPECT_EQ(done, 1);
}

}  // namespace
