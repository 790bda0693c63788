// Authored battle scripts played through the runner on the real battle map
// view with the shipped rules and maps: reinforcements come out before a
// battle can be won, the goal unit's fall or the last enemy's ends it, and
// the leading unit's fall or the round limit loses it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/UnitRegistry.h"
#include "rules/BattleTables.h"
#include "rules/InfoTables.h"
#include "rules/RuleData.h"
#include "story_battle_support.h"
#include "storybattle/BattleConditionLayer.h"
#include "world/GeneralDataMgr.h"

namespace story_test {
namespace {

namespace EC = core::EventConst;

class AuthoredBattleTest : public ShippedStoryBattleTest {
 protected:
  void SetUp() override {
    ShippedStoryBattleTest::SetUp();
    trace.watch({EC::BATTLE_OVER, EC::BATTLE_START_PLOT_DONE});
  }

  // Starts a script and lets its opening (speech, banners) play to its end.
  void open(const std::string& index) {
    start(index);
    for (int i = 0; i < 200 && trace.count(EC::BATTLE_START_PLOT_DONE) == 0; ++i) advance(0.5);
    ASSERT_EQ(trace.count(EC::BATTLE_START_PLOT_DONE), 1u) << "the opening of " << index << " never ends";
    settle();
  }

  // Every shown living enemy brought to 0 HP; how many there were.
  int fellVisibleEnemies() {
    const auto enemies = battle::MapUtils::getAllEnemiesGeneral();
    for (const auto& e : enemies) fell(e->getId());
    return static_cast<int>(enemies.size());
  }

  bool over() { return trace.count(EC::BATTLE_OVER) > 0; }

  // Raises the check and gives a long one (a wave coming out unit by unit,
  // speech) time to end; how often its continuation ran.
  int checkPlayed() {
    auto calls = raiseCheck();
    for (int i = 0; i < 120 && *calls == 0 && !over(); ++i) advance(0.5);
    settle();
    return *calls;
  }
};

// A battle with staged enemies is won only after its reinforcements have
// come out and fallen too; one whose every enemy starts hidden brings its
// first wave out at the first check.
struct Staged {
  const char* index;
  int fields;  // fields of enemies to clear before the battle is won
};
class StagedBattleTest : public AuthoredBattleTest, public ::testing::WithParamInterface<Staged> {};

TEST_P(StagedBattleTest, ReinforcementsComeOutBeforeTheBattleIsWon) {
  const Staged c = GetParam();
  open(c.index);
  EXPECT_FALSE(over());
  for (int field = 1; field <= c.fields; ++field) {
    SCOPED_TRACE("field " + std::to_string(field));
    ASSERT_GT(fellVisibleEnemies(), 0) << "no enemy to fight";
    const int calls = checkPlayed();
    if (field < c.fields) {
      EXPECT_EQ(calls, 1);
      EXPECT_FALSE(over());
    } else {
      EXPECT_EQ(calls, 0);
      EXPECT_TRUE(over());
      EXPECT_TRUE(gd().checkVars({"Var0", std::string("Var3") + c.index}, {}));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, StagedBattleTest, ::testing::Values(Staged{"29", 2}, Staged{"07", 2}, Staged{"06", 1}),
                         [](const auto& info) { return std::string("s_plot") + info.param.index; });

TEST_F(AuthoredBattleTest, TheGoalUnitsFallWinsAndTheLeadersFallLoses) {
  {
    SCOPED_TRACE("s_plot03: the key general is the goal");
    open("03");
    // The three on column 28 have gone in the opening.
    for (int row = 10; row <= 12; ++row) {
      const auto u = battle::MapUtils::getGeneralByRowAndCol(row, 28);
      EXPECT_TRUE(!u || !u->isVisible()) << "row " << row;
    }
    fell(storybattle::loadBattleScript("03").battlePrepare.enemyGeneralList.get(1).stringOr("uid", ""));
    EXPECT_EQ(checkPlayed(), 0);
    EXPECT_TRUE(over());
    EXPECT_TRUE(gd().checkVars({"Var0", "Var303", "Var503"}, {}));
  }
  TearDown();
  SetUp();
  {
    SCOPED_TRACE("s_plot12: the leading unit falls");
    open("12");
    fell("Kestrin");
    EXPECT_EQ(checkPlayed(), 0);
    EXPECT_TRUE(over());
    // The defeat list stops at BattleLose: no victory flag is set.
    EXPECT_TRUE(gd().checkVars({}, {"Var0", "Var312"}));
  }
}

TEST_F(AuthoredBattleTest, TheRoundLimitLoses) {
  open("05");
  for (int round : {20, 21}) {
    gd().battleInfo->curRound = round;
    const int calls = checkPlayed();
    EXPECT_EQ(over(), round == 21) << "round " << round;
    EXPECT_EQ(calls, round == 21 ? 0 : 1) << "round " << round;
  }
  EXPECT_TRUE(gd().checkVars({}, {"Var0", "Var305"}));
}

// The kept variables the chapters after these battles read: set only when
// the battle was won the way the story asks (early enough, or with the
// friends it names still standing).
struct KeptVariable {
  const char* index;
  int round;                        // the round the battle is won in
  std::vector<std::string> fallen;  // friends brought down before the win
  const char* var;
  bool set;
};
class KeptVariableTest : public AuthoredBattleTest, public ::testing::WithParamInterface<KeptVariable> {};

TEST_P(KeptVariableTest, FollowsHowTheBattleWasWon) {
  const KeptVariable c = GetParam();
  open(c.index);
  gd().battleInfo->curRound = c.round;
  for (const auto& uid : c.fallen) fell(uid);
  for (int wave = 0; wave < 4 && !over(); ++wave) {
    fellVisibleEnemies();
    checkPlayed();
  }
  ASSERT_TRUE(over());
  EXPECT_EQ(gd().checkVars({c.var}, {}), c.set);
}

INSTANTIATE_TEST_SUITE_P(Scripts, KeptVariableTest,
                         ::testing::Values(KeptVariable{"06", 9, {}, "Var706", true},
                                           KeptVariable{"06", 10, {}, "Var706", false},
                                           KeptVariable{"07", 11, {}, "Var707", true},
                                           KeptVariable{"07", 12, {}, "Var707", false},
                                           KeptVariable{"10", 5, {}, "Var710", true},
                                           KeptVariable{"10", 5, {"Kaldrove"}, "Var710", false},
                                           KeptVariable{"11", 5, {}, "Var311", true},
                                           KeptVariable{"11", 5, {"Rastrel"}, "Var311", false}),
                         [](const auto& info) {
                           const KeptVariable& k = info.param;
                           return std::string("s_plot") + k.index + "_round" + std::to_string(k.round) +
                                  (k.fallen.empty() ? "" : "_" + k.fallen[0] + "Fallen");
                         });

// Every opening states the battle's victory and defeat conditions before the
// first turn, in the script's own words: the battles that show them with
// ShowBattleWinCondition, the prologue battle that only states them, and the
// two tiger battles.
class ConditionsBannerTest : public AuthoredBattleTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ConditionsBannerTest, TheOpeningShowsTheConditionsOfTheScript) {
  const std::string index = GetParam();
  start(index);
  std::shared_ptr<storybattle::BattleConditionLayer> banner;
  for (int i = 0; i < 400 && trace.count(EC::BATTLE_START_PLOT_DONE) == 0; ++i) {
    for (const auto& child : scene().getChildren())
      if (auto b = std::dynamic_pointer_cast<storybattle::BattleConditionLayer>(child)) banner = b;
    advance(0.25);
  }
  ASSERT_EQ(trace.count(EC::BATTLE_START_PLOT_DONE), 1u) << "the opening never ends";
  ASSERT_TRUE(banner) << "no conditions were shown";
  std::string stated;
  for (const std::string& line : runner->winConditions) stated += line + "\n";
  ASSERT_FALSE(storybattle::BattleConditions::parse(runner->winConditions).defeat.empty())
      << "the script states no defeat";
  ASSERT_TRUE(banner->defeatLabel());
  EXPECT_NE(stated.find(banner->defeatLabel()->getString()), std::string::npos) << banner->defeatLabel()->getString();
  EXPECT_FALSE(banner->conditionLabel()->getString().empty());
}

INSTANTIATE_TEST_SUITE_P(Scripts, ConditionsBannerTest, ::testing::Values("00", "01", "02", "03"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string("s_plot") + info.param;
                         });

}  // namespace
}  // namespace story_test
