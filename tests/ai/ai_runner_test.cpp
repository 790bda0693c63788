// The AI phase runner: acting order, strategy instances, carrying out the
// command records, and whole phases on the virtual clock.
#include "ai_support.h"

namespace {

using namespace ai_test;
using ai::ActionCmd;
using ai::ActionCmds;
using battle::GeneralList;
using battle::GeneralPtr;
namespace AiMgr = ai::AiMgr;
namespace AiUtils = ai::AiUtils;

// Runs command records through the runner and compares the lines the test support writes down for
// each event and sequence. The draws of the random source are queued and counted too, so a test
// can check that a draw was made or left out.
class RunnerTest : public AiTest {
 protected:
  static world::WarScratch& war() { return world::gameData().war; }

  // Carries out the records and lets the action end run; the number of
  // times the final callback ran.
  int carryOut(const GeneralPtr& g, const ActionCmds& cmds) {
    // A counter instead of a flag: a callback that ran twice would give 2 and fail the test.
    int done = 0;
    AiMgr::doCmds(g, 1, cmds, [&done] { ++done; });
    // The end of an attack comes 0.2 seconds after the strike, so half a second on the virtual
    // clock covers it.
    advance(0.5);
    return done;
  }

  // Builds the record from a hand-made cost and so skips the scoring. Without a target list the
  // main target is the only one struck.
  ActionCmd attackCmd(const GeneralPtr& a, const GeneralPtr& t, GeneralList targets = {}) {
    ai::AttackCost cost;
    cost.targetInfo.mainTarget = t;
    cost.targetInfo.targets = targets.empty() ? GeneralList{t} : targets;
    return AiUtils::genAttackCmd(a, cost);
  }

  // The whole-number draws with these bounds.
  int drawsOf(int lo, int hi) const {
    // Both bounds must match. The idle command and the special attack each draw from 1 to 3, so a
    // test that counts these must know which of the two can occur.
    int n = 0;
    for (const auto& d : random_->draws()) n += !d.isFraction && d.lo == lo && d.hi == hi;
    return n;
  }

  // The caller notes the size of lines before an action and passes it here to see what that action
  // added.
  std::vector<std::string> linesFrom(std::size_t first) const { return {lines.begin() + first, lines.end()}; }
};

// --- order and strategies --------------------------------------------------------------

TEST_F(RunnerTest, ActingOrderRecoveryCellsThenInjuredThenByScriptIndex) {
  loadMap({"v...........", "............", "............", "............"});
  GeneralPtr a = addUnit("步兵1", "enemy", 1, 1, core::Value::record({{"scriptIndex", 5}}));  // injured, village
  // Injured and with the lowest script index, yet it follows 步兵1, whose index is 5: standing on
  // the village counts for more.
  GeneralPtr b = addUnit("步兵2", "enemy", 2, 5, core::Value::record({{"scriptIndex", 0}}));  // injured
  GeneralPtr c = addUnit("步兵3", "enemy", 3, 3, core::Value::record({{"scriptIndex", 1}}));
  GeneralPtr d = addUnit("步兵4", "enemy", 3, 5, core::Value::record({{"scriptIndex", 1}}));
  GeneralPtr e = addUnit("步兵5", "enemy", 4, 4);  // no script index
  a->battleModel->setHp(1);
  b->battleModel->setHp(1);
  // 步兵3 and 步兵4 share index 1, and their order in the two lists passed here is opposite, which is
  // how the test sees that sorting keeps it.
  EXPECT_EQ(uids(AiMgr::_sortMoveQueue({e, c, b, d, a})), "步兵1,步兵2,步兵3,步兵4,步兵5");
  EXPECT_EQ(uids(AiMgr::_sortMoveQueue({d, e, c, a, b})), "步兵1,步兵2,步兵4,步兵3,步兵5") << "ties keep list order";
}

TEST_F(RunnerTest, OneStrategyInstancePerAiType) {
  ASSERT_EQ(AiMgr::AI_CLASSES().size(), 7u);
  GeneralPtr u = addUnit("步兵1", "enemy", 5, 5);
  // An instance is made at the first run of its type, so there is none yet.
  EXPECT_EQ(AiMgr::getCachedStrategy("被动出击"), nullptr);
  AiMgr::runAi(u, "被动出击");
  ai::AiStrategy* first = AiMgr::getCachedStrategy("被动出击");
  ASSERT_NE(first, nullptr);
  EXPECT_NE(dynamic_cast<ai::AiBeiDongChuji*>(first), nullptr);
  AiMgr::runAi(u, "被动出击");
  // The same pointer shows reuse. Anything a strategy stored in itself would carry over to the
  // next unit of that type.
  EXPECT_EQ(AiMgr::getCachedStrategy("被动出击"), first);

  // A unit that cannot act is not planned, but the instance is made.
  u->getStatusMgr().addStatus("混乱");
  EXPECT_EQ(describe(AiMgr::runAi(u, "坚守原地")), "none");
  EXPECT_NE(AiMgr::getCachedStrategy("坚守原地"), nullptr);

  // No type, or an unknown one: the default strategy.
  EXPECT_EQ(AiMgr::getCachedStrategy("主动出击"), nullptr);
  AiMgr::runAi(u, std::nullopt);
  EXPECT_NE(dynamic_cast<ai::AiZhuDongChuji*>(AiMgr::getCachedStrategy("主动出击")), nullptr);
  AiMgr::runAi(u, "乱走");
  // The unknown type ran with the default strategy and left no entry under its own name.
  EXPECT_EQ(AiMgr::getCachedStrategy("乱走"), nullptr);
}

// --- the idle command ------------------------------------------------------------------

TEST_F(RunnerTest, IdleCommandDrawsForAStatusThenEndsTheAction) {
  struct Case {
    const char* name;
    // The first draw, from 1 to 3, must be 1 to go on; the second, from 1 to 2, then chooses
    // gathering (1) or guarding (2).
    std::vector<int> draws;
    int mp;              // MP before; -1: full
    const char* before;  // a status held before
    const char* status;  // the status held after ("" none)
    // Gathering adds 10 MP but does not pass the maximum; guarding costs 1, so from 5 it leaves 4.
    int mpChange;
  };
  const Case cases[] = {
      {"no status", {2}, 5, "", "", 0},
      {"gathering strength", {1, 1}, 5, "", "蓄力状态", 10},
      {"gathering at full MP", {1, 1}, -1, "", "蓄力状态", 0},
      {"already gathering", {1, 1}, 5, "蓄力状态", "蓄力状态", 10},
      {"guarding", {1, 2}, 5, "", "防御状态", -1},
      {"no MP to guard with", {1, 2}, 0, "", "", 0},
  };
  int n = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each case a uid and a column of its own, since the units of earlier cases stay on the
    // map.
    const int col = n++;
    GeneralPtr u = addUnit("步兵" + std::to_string(col), "enemy", 5, col);
    if (c.mp >= 0) setMp(u, c.mp);
    if (*c.before) u->getStatusMgr().addStatus(c.before);
    const int mpBefore = u->getCurrentMp();
    // Drops what the earlier cases drew or left queued, so the counts below belong to this case.
    random_->clearDraws();
    for (int v : c.draws) random_->pushInt(v);
    EXPECT_EQ(carryOut(u, {AiUtils::genNoneCmd()}), 1);
    EXPECT_EQ(drawsOf(1, 3), 1);
    // The second draw is made just when the first came out as 1.
    EXPECT_EQ(drawsOf(1, 2), c.draws.size() > 1 ? 1 : 0);
    EXPECT_EQ(u->hasStatus("蓄力状态"), std::string(c.status) == "蓄力状态");
    EXPECT_EQ(u->hasStatus("防御状态"), std::string(c.status) == "防御状态");
    EXPECT_EQ(u->getCurrentMp() - mpBefore, c.mpChange);
    EXPECT_TRUE(u->isActionDone());
  }
  // An empty plan and a missing record after a move are carried out alike.
  GeneralPtr w = addUnit("步兵9", "enemy", 9, 9);
  random_->pushInts({1, 1});
  // The plan ends after the move, so the runner goes on with the idle command, which uses the two
  // queued draws and gathers strength.
  EXPECT_EQ(carryOut(w, {AiUtils::genMoveCmd(w, 9, 10)}), 1);
  EXPECT_EQ(lines.back(), "general_action_done:步兵9");
  EXPECT_EQ(w->getRow(), 9);
  EXPECT_EQ(w->getCol(), 10);
  EXPECT_TRUE(w->hasStatus("蓄力状态"));
}

// --- attacks -----------------------------------------------------------------------------

TEST_F(RunnerTest, AttackRecordsItsGuidedTargetsAndTheAttackUnderWay) {
  // The weapon gives two guided strikes: the first two other opponents in range.
  GeneralPtr a = addUnit("步兵1", "enemy", 5, 5, core::Value::record({{"wuqiId", "方天画戟"}}));
  GeneralPtr t = addUnit("步兵2", "player", 5, 6);
  addUnit("步兵3", "player", 4, 4);
  addUnit("步兵4", "friend", 6, 6);
  addUnit("步兵5", "player", 6, 4);
  addUnit("步兵6", "enemy", 4, 5);  // an ally in range: never a guided target
  ASSERT_EQ(a->getYinDaoCiShu(), 2);
  std::vector<std::string> inRange;
  // The order of this list matters: the guided strikes take its first entries after the main
  // target is left out.
  for (const GeneralPtr& g : a->getAttackTargets())
    if (g != t) inRange.push_back(g->getId());
  // Three candidates for two strikes, so the test can tell that the third is dropped.
  ASSERT_EQ(inRange.size(), 3u);

  const std::size_t first = lines.size();
  EXPECT_EQ(carryOut(a, {attackCmd(a, t)}), 1);
  // Units that share a general id share this entry, since the uid 步兵1 is not the key.
  EXPECT_EQ(war().yindao["步兵"], 2) << "keyed by the general id";
  EXPECT_EQ(war().yindaoIndex, 1);
  std::vector<std::string> guided;
  // The targets are weak references, so each must be locked before use.
  for (const auto& w : war().yindaoTargets) guided.push_back(uidOf(battle::asGeneral(w.lock())));
  EXPECT_EQ(guided, (std::vector<std::string>{inRange[0], inRange[1]}));
  EXPECT_EQ(battle::asGeneral(war().attacker.lock()), a);
  EXPECT_EQ(battle::asGeneral(war().mainTarget.lock()), t);
  ASSERT_EQ(war().targets.size(), 1u);
  const std::vector<std::string> expected = {"add_nontouch_layer:NormalAttack流程Start", "normal 步兵1>步兵2 [步兵2]",
                                             "remove_nontouch_layer", "general_action_done:步兵1"};
  // The input blocker goes up before the strike and comes down before the action is reported as
  // done.
  EXPECT_EQ(linesFrom(first), expected);

  // No guided strikes: the lists stay as they were.
  GeneralPtr plain = addUnit("骑兵1", "enemy", 9, 9);
  GeneralPtr t2 = addUnit("步兵7", "player", 9, 10);
  carryOut(plain, {attackCmd(plain, t2)});
  EXPECT_EQ(war().yindao["骑兵"], 0);
  // The two entries are left from 步兵1's attack. The count of 0, not an empty list, shows that 骑兵1
  // has no guided strikes.
  EXPECT_EQ(war().yindaoTargets.size(), 2u);
}

TEST_F(RunnerTest, PerBattleAttackCounters) {
  war().morvane = war().brondar = war().selquin = 1;  // as a battle's set-up leaves them
  // Set close to its limit: two attacks from 5 would make 7, so a result of 6 shows the cap.
  war().selquin = 5;
  GeneralPtr morvane = addUnit("Morvane", "enemy", 3, 3);
  GeneralPtr brondar = addUnit("Brondar", "enemy", 5, 5);
  GeneralPtr keen = addUnit("赤焰", "enemy", 7, 7);
  GeneralPtr t = addUnit("步兵2", "player", 3, 4);
  for (int i = 0; i < 2; ++i) {
    for (const GeneralPtr& g : {morvane, brondar, keen}) {
      // The first round ends each unit's action, and it must be made ready again to strike a
      // second time.
      g->refreshAction();
      carryOut(g, {attackCmd(g, t)});
    }
  }
  // From 1, one added for each of the two attacks.
  EXPECT_EQ(war().morvane, 3);
  EXPECT_EQ(war().brondar, 3);
  EXPECT_EQ(war().selquin, 6) << "capped";
}

TEST_F(RunnerTest, SpecialAttackTest) {
  // 澜川 has a special attack costing 30 % of max MP.
  struct Case {
    const char* name;
    bool allowed;  // war.bigA2
    // With a maximum of 55 the cost of 16.5 is cut to 16: a value of 0 gives 16 MP, and 1 gives
    // 17, which is enough for the draw.
    int mpAbove;   // MP minus floor(30 % of max MP)
    int draw;      // 0: no draw expected
    bool fires;
  };
  const Case cases[] = {
      {"not allowed", false, 10, 0, false},       {"MP at the cost", true, 0, 0, false},
      {"one MP above, draw 2", true, 1, 2, false}, {"one MP above, draw 1", true, 1, 1, true},
  };
  int n = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case adds 澜川 anew, so the registry has to be emptied first.
    world::GeneralDataMgr::reset();
    loadMap(plainMap(12, 12));
    GeneralPtr a = addUnit("澜川", "enemy", 5, 5);
    GeneralPtr t = addUnit("步兵" + std::to_string(n++), "player", 5, 6);
    setMp(a, static_cast<int>(a->getMaxMp() * 0.3) + c.mpAbove);
    war().bigA2 = c.allowed;
    random_->clearDraws();
    if (c.draw) random_->pushInt(c.draw);
    const std::size_t first = lines.size();
    carryOut(a, {attackCmd(a, t)});
    // The draw comes last, after the permission and the MP, so a case that fails either of them
    // uses up no random number.
    EXPECT_EQ(drawsOf(1, 3), c.draw ? 1 : 0);
    const std::string expected = c.fires ? "big 澜川 5,6" : "normal 澜川>" + t->getId() + " [" + t->getId() + "]";
    // Entry 0 is the line that raises the input blocker; the strike follows it.
    EXPECT_EQ(linesFrom(first).at(1), expected);
    // Firing uses up the permission, while a draw that fails leaves it in place.
    EXPECT_EQ(war().bigA2, c.allowed && !c.fires);
  }

  // A strategy record takes the same test; a heal never does.
  GeneralPtr a = units_.front();
  GeneralPtr t = units_.back();
  const rules::MagicInfoRow* row = rules::InfoUtil::getMagicConfig("落石");
  ActionCmd magic = AiUtils::genMagicCmd(a, {"落石", 9, 1, {t, {t}, 5, 6, 5, 5}});
  // The record points at the table's own row, not at a copy.
  ASSERT_EQ(magic.magicConfig, row);
  a->refreshAction();
  setMp(a, a->getMaxMp());
  war().bigA2 = true;
  random_->pushInt(1);
  std::size_t first = lines.size();
  carryOut(a, {magic});
  // The first line this time: a strategy record raises no blocker ahead of the special attack,
  // unlike an attack record.
  EXPECT_EQ(linesFrom(first).front(), "big 澜川 5,6");
  a->refreshAction();
  war().bigA2 = true;
  random_->clearDraws();
  first = lines.size();
  carryOut(a, {AiUtils::genHealCmd(a, "小补给", a)});
  EXPECT_EQ(linesFrom(first).front(), "magic 小补给 澜川>澜川 [澜川]");
  // The permission was given again just before, so it is the heal itself that rules out the draw.
  EXPECT_EQ(drawsOf(1, 3), 0);
}

TEST_F(RunnerTest, StrategistsAttackWithTheirArmysStrategy) {
  // A level-10 策士 strikes with 火阵, on the opponents of its area.
  GeneralPtr a = addUnit("策士1", "enemy", 5, 5);
  GeneralPtr t = addUnit("步兵2", "player", 5, 7);
  addUnit("步兵3", "player", 5, 8);
  addUnit("步兵4", "enemy", 4, 7);
  const std::size_t first = lines.size();
  carryOut(a, {attackCmd(a, t, {t})});
  // The record named 步兵2 alone. The targets are worked out again from the strategy's area, which
  // adds 步兵3 and leaves out 步兵4, a unit of the caster's own side.
  const std::vector<std::string> expected = {"add_nontouch_layer:NormalAttack流程Start",
                                             "magic 火阵 策士1>步兵2 [步兵3,步兵2]", "remove_nontouch_layer",
                                             "general_action_done:策士1"};
  EXPECT_EQ(linesFrom(first), expected);
}

TEST_F(RunnerTest, MovesWalkFirstAndAStuckMoveAttacksFromWhereItStands) {
  GeneralPtr a = addUnit("步兵1", "enemy", 5, 5);
  GeneralPtr t = addUnit("步兵2", "player", 5, 8);
  war().bigA2 = true;
  std::size_t first = lines.size();
  // The attack waits for the walk to finish; both records together end in one callback.
  EXPECT_EQ(carryOut(a, {AiUtils::genMoveCmd(a, 5, 7), attackCmd(a, t)}), 1);
  EXPECT_FALSE(war().bigA2) << "a move takes the special attack away";
  std::vector<std::string> expected = {"walk 步兵1 5,7", "add_nontouch_layer:NormalAttack流程Start",
                                       "normal 步兵1>步兵2 [步兵2]", "remove_nontouch_layer",
                                       "general_action_done:步兵1"};
  EXPECT_EQ(linesFrom(first), expected);
  EXPECT_EQ(a->getCol(), 7);

  refuseMoves(true);
  GeneralPtr b = addUnit("步兵3", "enemy", 9, 5);
  first = lines.size();
  EXPECT_EQ(carryOut(b, {AiUtils::genMoveCmd(b, 9, 7), attackCmd(b, t)}), 1);
  // Entry 0 is the walk and entry 1 the blocker. The target at 5,8 is far from 9,5, so the runner
  // carries out the recorded attack without checking the distance again.
  EXPECT_EQ(linesFrom(first).at(2), "normal 步兵3>步兵2 [步兵2]");
  EXPECT_EQ(b->getCol(), 5);
}

TEST_F(RunnerTest, WithoutAMapViewAMoveGoesOnAtOnce) {
  // With no listener for the move event nobody would report the walk as finished, so the runner
  // must not wait for it.
  core::EventMgr::clearEvent(core::EventConst::GENERAL_AI_MOVE);
  GeneralPtr a = addUnit("步兵1", "enemy", 5, 5);
  // The idle command after the move draws this 2 and gives no status.
  random_->pushInt(2);
  EXPECT_EQ(carryOut(a, {AiUtils::genMoveCmd(a, 5, 7)}), 1);
  EXPECT_EQ(a->getCol(), 5);
}

// --- whole phases ------------------------------------------------------------------------

class PhaseTest : public RunnerTest {
 protected:
  // The input blocker as the map view keeps it: no counting, the first
  // removal lifts it.
  void SetUp() override {
    // The base class sets up first, so the listeners here are added to a prepared event system.
    RunnerTest::SetUp();
    blocker_.add(core::EventConst::ADD_NONTOUCH_LAYER, [this](const core::EventArgs&) { blocked = true; });
    blocker_.add(core::EventConst::REMOVE_NONTOUCH_LAYER, [this](const core::EventArgs&) { blocked = false; });
    blocker_.registerAll();
    // Clears the state that says the battle is over; without it a phase might start nothing after
    // a test that ended a battle.
    core::EventMgr::triggerEvent(core::EventConst::BATTLE_START);
  }
  void TearDown() override {
    // The listeners hold a pointer to this fixture, so they are removed before the rest is taken
    // down.
    blocker_.clear();
    RunnerTest::TearDown();
  }

  int phase(const GeneralList& units) {
    int done = 0;
    AiMgr::run(units, "enemy", [&done] { ++done; });
    // Twenty steps of a quarter second make 5 seconds. A phase that gets stuck returns 0 here and
    // does not hang the test.
    for (int i = 0; i < 20; ++i) advance(0.25);
    return done;
  }
  // Matches from the start of the line, so "normal" does not pick up the blocker line that has
  // NormalAttack further on.
  std::vector<std::string> only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }

  bool blocked = false;

 private:
  core::EventTable blocker_;
};

TEST_F(PhaseTest, AWholePhaseRunsUnitByUnit) {
  GeneralPtr t = addUnit("步兵9", "player", 5, 6);
  GeneralPtr a = addUnit("步兵1", "enemy", 5, 5, core::Value::record({{"scriptIndex", 1}}));   // strikes
  GeneralPtr b = addUnit("步兵2", "enemy", 12, 6, core::Value::record({{"scriptIndex", 2}}));  // marches
  GeneralPtr c = addUnit("步兵3", "enemy", 1, 1, core::Value::record({{"scriptIndex", 3}}));   // confused
  c->getStatusMgr().addStatus("混乱");
  // 步兵1's attack draws nothing, because it has no special attack; otherwise it would take the
  // first of these.
  random_->pushInts({2, 2});  // the idle draws of 步兵2 and 步兵3
  lines.clear();
  // The units are passed in the opposite order of their script indexes, so the expected lines also
  // show the sorting.
  EXPECT_EQ(phase({c, b, a}), 1);
  const std::vector<std::string> expected = {
      "add_nontouch_layer:Ai Run Start",
      "move_to_node:步兵1",
      "add_nontouch_layer:NormalAttack流程Start",
      "normal 步兵1>步兵9 [步兵9]",
      // 0.2 s later the action ends; its callback starts the next unit.
      "move_to_node:步兵2",
      "walk 步兵2 9,6",
      "remove_nontouch_layer",
      "general_action_done:步兵1",
      "move_to_node:步兵3",
      "remove_nontouch_layer",
      "general_action_done:步兵2",
      "remove_nontouch_layer:Ai Run End",
      "refresh_generals:步兵1,步兵2,步兵3",
      "remove_nontouch_layer",
      "general_action_done:步兵3",
  };
  // 步兵1 is reported as done after 步兵2 has walked, because the next unit starts inside the callback
  // that comes before the report. For the same reason the phase end precedes 步兵3's report. Code
  // that listens for the report must not assume that the unit it names is still the current one.
  EXPECT_EQ(lines, expected);
  EXPECT_FALSE(blocked);
  EXPECT_EQ(battle::MapUtils::getCurrentGeneral(), nullptr);
  EXPECT_FALSE(world::gameData().war.bigA2) << "cleared after each unit";
  // One check for the end of the battle per unit, the confused one included.
  EXPECT_EQ(checksAsked, 3);
}

TEST_F(PhaseTest, AnEmptySideEndsAtOnce) {
  lines.clear();
  int done = 0;
  AiMgr::run({}, "friend", [&done] { ++done; });
  // The clock was not moved, so the callback ran inside the call itself.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(lines, (std::vector<std::string>{"add_nontouch_layer:Ai Run Start", "remove_nontouch_layer:Ai Run End",
                                             "refresh_generals:"}));
  EXPECT_FALSE(blocked);
}

TEST_F(PhaseTest, FallenAndHiddenUnitsDoNotAct) {
  GeneralPtr dead = addUnit("步兵1", "enemy", 2, 2, core::Value::record({{"scriptIndex", 1}}));
  GeneralPtr hidden = addUnit("步兵2", "enemy", 3, 3, core::Value::record({{"scriptIndex", 2}}));
  GeneralPtr alive = addUnit("步兵3", "enemy", 4, 4, core::Value::record({{"scriptIndex", 3}}));
  addUnit("步兵9", "player", 4, 5);
  dead->battleModel->setHp(0);
  hidden->setHide(true);
  EXPECT_EQ(phase({dead, hidden, alive}), 1);
  EXPECT_EQ(only("move_to_node"), (std::vector<std::string>{"move_to_node:步兵3"}));
  EXPECT_EQ(only("normal"), (std::vector<std::string>{"normal 步兵3>步兵9 [步兵9]"}));
  // The skipped units are not marked as done either; they are left out as if they were not in the
  // list.
  EXPECT_FALSE(dead->isActionDone());
  EXPECT_FALSE(hidden->isActionDone());
}

TEST_F(PhaseTest, NoUnitActsOnceTheBattleIsOver) {
  GeneralList side;
  for (int i = 1; i <= 5; ++i)
    side.push_back(addUnit("步兵" + std::to_string(i), "enemy", 1, 2 * i, core::Value::record({{"scriptIndex", i}})));
  // One draw for each unit, as there is no opponent and all would idle; those of the last three
  // stay unused.
  for (int i = 0; i < 5; ++i) random_->pushInt(2);
  endBattleAtCheck(2);  // the second unit's action ends the battle
  lines.clear();
  // The final callback does not run, so whatever would follow the phase does not start in a
  // finished battle.
  EXPECT_EQ(phase(side), 0);
  EXPECT_EQ(only("move_to_node"), (std::vector<std::string>{"move_to_node:步兵1", "move_to_node:步兵2"}));
  EXPECT_TRUE(only("refresh_generals").empty());
  // The closing steps are left out as a whole: no refresh and no removal of the phase's blocker.
  EXPECT_EQ(count("remove_nontouch_layer:Ai Run End"), 0u);
  EXPECT_TRUE(AiMgr::isBattleDone());

  // A new battle runs its phases again.
  core::EventMgr::triggerEvent(core::EventConst::BATTLE_START);
  EXPECT_FALSE(AiMgr::isBattleDone());
}

TEST_F(PhaseTest, ACheckThatGoesOnAfterTheBattleEndedStartsNothing) {
  GeneralPtr a = addUnit("步兵1", "enemy", 5, 5, core::Value::record({{"scriptIndex", 1}}));
  GeneralPtr b = addUnit("步兵2", "enemy", 1, 1, core::Value::record({{"scriptIndex", 2}}));
  addUnit("步兵9", "player", 5, 6);
  // Replaces the attack sequence with one that ends the battle in the middle of the strike and
  // still calls its callback. The runner must then stop by its own record of the battle's end, not
  // by a callback that fails to come.
  ai::AiMgr::sequences().normalAttack = [](const GeneralPtr& g, const GeneralPtr&, const GeneralList&,
                                          std::function<void()> done) {
    core::EventMgr::triggerEvent(core::EventConst::BATTLE_OVER);
    g->makeActionDone(std::move(done));  // and the check goes on all the same
  };
  EXPECT_EQ(phase({a, b}), 0);
  // 步兵2 was next in line and must not be started.
  EXPECT_EQ(only("move_to_node"), (std::vector<std::string>{"move_to_node:步兵1"}));
  EXPECT_TRUE(only("refresh_generals").empty());

  // The same during the last unit's action.
  core::EventMgr::triggerEvent(core::EventConst::BATTLE_START);
  a->refreshAction();
  // With a single unit there is no next one to hold back, so this checks the other way out, the
  // end of the phase.
  EXPECT_EQ(phase({a}), 0);
  EXPECT_TRUE(only("refresh_generals").empty());
}

TEST_F(PhaseTest, TheSpecialAttackAllowedToOneUnitIsItsOnly) {
  // 步兵1 ("主动出击") may fire one but has none; 澜川 ("被动出击") has one
  // and full MP, but its own strategy allows none.
  GeneralPtr first = addUnit("步兵1", "enemy", 5, 5, core::Value::record({{"scriptIndex", 1}}));
  GeneralPtr second = addUnit("澜川", "enemy", 7, 5, core::Value::record({{"scriptIndex", 2}, {"aiType", "被动出击"}}));
  addUnit("步兵9", "player", 6, 5);
  random_->clearDraws();
  EXPECT_EQ(phase({first, second}), 1);
  // Both units strike 步兵9, which stands between them at 6,5.
  EXPECT_EQ(only("normal").size(), 2u);
  EXPECT_TRUE(only("big").empty());
  // The first unit has no special attack and the second no permission, so neither gets as far as
  // the draw. A permission left over from the first would show here as one draw.
  EXPECT_EQ(drawsOf(1, 3), 0) << "no special-attack draw for the second unit";

  // A battle starts with none allowed.
  world::gameData().war.bigA2 = true;
  core::EventMgr::triggerEvent(core::EventConst::BATTLE_START);
  EXPECT_FALSE(world::gameData().war.bigA2);
}

}  // namespace
