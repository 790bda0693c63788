// Battle set-up: levels and script indexes of the unit entries, the
// definition left as it was, phases, rounds and weather, the battle map view,
// the scratch reset of every set-up and the clearing at the end of a plot.
#include "core/AppHooks.h"
#include "engine/Log.h"
#include "gamedata_fixture.h"

namespace gamedata_test {
namespace {

using core::Value;

// Each test here starts in a running campaign with a level 1 protagonist. A test that needs
// another level must set it before the battle is set up, because the levels are worked out there.
class BattleTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    startCampaign();
  }

  // Takes the enemies before the friends because most tests have no friends, while initBattleInfo
  // wants the friends first. Both are plain Values, so swapping them would still compile and would
  // put the units on the wrong sides.
  world::BattleLists setUp(const Value& players, const Value& enemies, int levelAdd = 0,
                           const Value& friends = Value::newTable()) {
    return gd().initBattleInfo("31.tmx", 30, "试战", levelAdd, {"晴", "雨"}, {"风"}, players, friends, enemies);
  }
};

// A computer unit's level is the protagonist's level plus one offset, with 1 as the floor. The
// entry's own levelAdd replaces the battle's offset instead of adding to it, and an explicit level
// overrides both. At level 2 an offset of -3 gives -1, which is raised to 1; at level 10 the
// battle's 4 gives 14.
TEST_F(BattleTest, ComputerSideLevels) {
  struct Case {
    const char* name;
    int protagonistLevel;
    int battleLevelAdd;
    Value entry;
    int level;
  };
  // The third case holds a levelAdd of 0, which must count as given. Treating zero like an absent
  // offset would yield 14 instead of 10.
  const std::vector<Case> cases{
      {"entry offset below the floor", 2, 0, unit("步兵5", {{"levelAdd", -3}}), 1},
      {"battle offset", 10, 4, unit("步兵5"), 14},
      {"entry offset wins", 10, 4, unit("步兵5", {{"levelAdd", 0}}), 10},
      {"explicit level", 10, 4, unit("步兵5", {{"level", 33}}), 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gd().zhujiao.level = c.protagonistLevel;
    auto lists = setUp(Value::list({unit("主角")}), Value::list({c.entry}), c.battleLevelAdd,
                       Value::list({unit("策士6", {{"levelAdd", 1}})}));
    // The lists count from 1, so get(1) is the first unit. The friend's own offset of 1 wins over
    // the battle's 4 in the same way, giving 11 for a protagonist of level 10.
    EXPECT_EQ(lists.enemyList.get(1).getInt("level"), c.level);
    // Friends take the same base.
    EXPECT_EQ(lists.friendList.get(1).getInt("level"), c.protagonistLevel + 1);
    // Players are not levelled.
    EXPECT_FALSE(lists.playerList.get(1).has("level"));
  }
}

// A unit without a script index gets its place in its own side's list, counted from 0. The third
// player would get 2, but his entry names 0 and that stays. The enemies count afresh, so their
// second unit has 1.
TEST_F(BattleTest, ScriptIndexesGearAndTheDefinitionLeftAlone) {
  const Value players = Value::list({unit("主角"), unit("步兵1"), unit("骑兵2", {{"scriptIndex", 0}})});
  const Value enemies = Value::list({unit("步兵5", {{"wuqiId", "铁剑"}}), unit("步兵6")});
  // Deep copies, so that a change made inside a nested unit entry during set-up would show up in
  // the comparison at the end.
  const Value playersBefore = players.deepCopy();
  const Value enemiesBefore = enemies.deepCopy();
  auto lists = setUp(players, enemies);

  EXPECT_EQ(world::GeneralDataMgr::getGeneralBattleData("主角")->getScriptIndex(), 0);
  EXPECT_EQ(world::GeneralDataMgr::getGeneralBattleData("步兵1")->getScriptIndex(), 1);
  EXPECT_EQ(world::GeneralDataMgr::getGeneralBattleData("骑兵2")->getScriptIndex(), 0);
  EXPECT_EQ(world::GeneralDataMgr::getGeneralBattleData("步兵6")->getScriptIndex(), 1);
  EXPECT_EQ(lists.enemyList.get(1).getString("wuqiId"), "铁剑");
  // Gear the entry does not name is filled in with the default marker in the returned list, while
  // the weapon it does name is kept.
  EXPECT_EQ(lists.enemyList.get(1).getString("fangjuId"), "默认装备");
  EXPECT_EQ(lists.playerList.get(3).getInt("scriptIndex"), 0);
  // A built-in definition can set up the same battle again.
  EXPECT_EQ(players, playersBefore);
  EXPECT_EQ(enemies, enemiesBefore);
}

// Battle units are found by uid across all sides, so one uid can stand for only one unit. Of the
// two enemies "步兵5" the first stays, which its aiType proves.
TEST_F(BattleTest, UnitsRegisterBySideAndAUidOnce) {
  setUp(Value::list({unit("主角")}),
        Value::list({unit("步兵5", {{"aiType", "被动出击"}}), unit("步兵5", {{"aiType", "坚守原地"}}), unit("骑兵6")}),
        0, Value::list({unit("策士7")}));
  auto uids = [](const char* side) {
    std::vector<std::string> out;
    for (const auto& e : world::GeneralDataMgr::getGeneralBattleDatas(side)) out.push_back(e.uid);
    return out;
  };
  EXPECT_EQ(uids("player"), std::vector<std::string>{"主角"});
  EXPECT_EQ(uids("enemy"), (std::vector<std::string>{"步兵5", "骑兵6"}));
  EXPECT_EQ(uids("friend"), std::vector<std::string>{"策士7"});
  EXPECT_EQ(world::GeneralDataMgr::getGeneralBattleData("步兵5")->getAiType(), "被动出击");

  // A general met again keeps his first unit: a hidden stand-in on another
  // side stands down quietly; an entry meant for the field is an error.
  std::vector<std::string> errors;
  // The sink holds a reference to the local errors list, so the previous sink must be put back
  // before this test ends. That happens ahead of the ASSERT below, which may return early.
  auto previous = engine::setLogSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) errors.emplace_back(line);
  });
  setUp(Value::list({unit("主角"), unit("步兵1")}), Value::list({unit("骑兵6")}), 0,
        Value::list({unit("策士7"), unit("步兵1", {{"isHide", true}})}));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(uids("friend"), std::vector<std::string>{"策士7"});
  // The same clash as before, but the second entry is not hidden: it is still dropped, and this
  // time exactly one error is logged.
  setUp(Value::list({unit("主角"), unit("步兵1")}), Value::list({unit("步兵1"), unit("骑兵6")}));
  engine::setLogSink(std::move(previous));
  EXPECT_EQ(uids("enemy"), std::vector<std::string>{"骑兵6"});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("步兵1 is already in this battle"), std::string::npos);

  // The next battle starts from its own units only.
  setUp(Value::list({unit("主角")}), Value::list({unit("骑兵9")}));
  // Both lookups are checked because they are separate: one finds units of the current battle, the
  // other the generals known to the world. A soldier who was only an enemy leaves both, while the
  // protagonist stays known.
  EXPECT_FALSE(world::GeneralDataMgr::getGeneralBattleData("步兵5"));
  EXPECT_FALSE(world::GeneralDataMgr::isExisted("步兵5"));
  EXPECT_TRUE(world::GeneralDataMgr::isExisted("主角"));
}

// The round advances only when the player's phase comes up again, so the friend and enemy phases
// leave it at 1. The change to round 2 also fires SHOW_WEATHER once and moves on to the second
// entry of the weather list.
TEST_F(BattleTest, PhasesRoundsAndWeather) {
  int shown = 0;
  core::EventTable watch;
  watch.add(core::EventConst::SHOW_WEATHER, [&](const core::EventArgs&) { ++shown; });
  watch.registerAll();
  setUp(Value::list({unit("主角")}), Value::list({unit("步兵5")}));
  EXPECT_EQ(gd().getCurRound(), 1);
  EXPECT_EQ(gd().getCurSide(), "我军阶段");
  EXPECT_EQ(gd().getMaxRounds(), 30);
  EXPECT_EQ(gd().getWeather(), "晴");

  gd().setCurSide(world::PHASE_FRIEND);
  gd().setCurSide(world::PHASE_ENEMY);
  EXPECT_EQ(gd().getCurRound(), 1);
  EXPECT_EQ(shown, 0);
  gd().setCurSide(world::PHASE_PLAYER);
  EXPECT_EQ(gd().getCurRound(), 2);
  EXPECT_EQ(gd().getCurSide(), "我军阶段");
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(gd().getWeather(), "雨");

  // A strategy changes the weather of the round it is cast in.
  gd().setWeather("风");
  EXPECT_EQ(gd().getWeather(), "风");
  // Round 1 keeps its own weather, which shows that the override touched round 2 alone.
  EXPECT_EQ(gd().weatherMgr->getWeather(1), "晴");
  gd().setMaxRounds(12);
  EXPECT_EQ(gd().getMaxRounds(), 12);

  // A battle without a weather type has none prevailing.
  gd().initBattleInfo("1.tmx", 10, "", 0, {}, {}, Value::list({unit("主角")}), Value::newTable(),
                      Value::list({unit("步兵5")}));
  EXPECT_EQ(gd().weatherMgr->weatherType(), "普通");
}

TEST_F(BattleTest, EverySetUpResetsTheBattleScratch) {
  // This local pointer keeps the node alive to the end of the test. The expired() checks can
  // therefore pass only if set-up itself dropped the references, not because the node died.
  auto node = engine::Node::create();
  world::GameData& g = gd();
  // Every field gets a value that differs from its reset value, otherwise the checks below would
  // pass without any reset. A new scratch field needs a line both here and after the set-up.
  g.war.story = true;
  g.war.yindao["主角"] = 2;
  g.war.yindaoTargets = {node};
  g.war.yindaoIndex = 3;
  g.war.attacker = node;
  g.war.mainTarget = node;
  g.war.targets = {node};
  g.war.morvane = 5;
  g.war.brondar = 4;
  g.war.selquin = 6;
  g.war.ChongJi["主角"] = 3;
  g.war.reborn = true;
  g.war.fashulianji = true;
  g.war.minjie50 = true;
  g.war.bigA2 = true;
  g.war.fires = {{2, 3, node, ""}};
  g.damge = 120;
  g.ZJtarget = node;
  g.ZJtargetCount = 7;
  g.lastMagicer = node;
  g.xianshou = true;
  g.curWJ = node;
  g.moveRange = {{1, 1}};
  g.movePath = {{1, 1}, {1, 2}};

  setUp(Value::list({unit("主角")}), Value::list({unit("步兵5")}));
  EXPECT_TRUE(g.war.story);  // the battle's owner decides that one
  EXPECT_TRUE(g.war.yindao.empty());
  EXPECT_TRUE(g.war.yindaoTargets.empty());
  EXPECT_EQ(g.war.yindaoIndex, 0);
  EXPECT_TRUE(g.war.attacker.expired());
  EXPECT_TRUE(g.war.mainTarget.expired());
  EXPECT_TRUE(g.war.targets.empty());
  // These three rest at 1, unlike the other numbers here, which go back to 0.
  EXPECT_EQ(g.war.morvane, 1);
  EXPECT_EQ(g.war.brondar, 1);
  EXPECT_EQ(g.war.selquin, 1);
  EXPECT_TRUE(g.war.ChongJi.empty());
  EXPECT_FALSE(g.war.reborn);
  EXPECT_FALSE(g.war.fashulianji);
  EXPECT_FALSE(g.war.minjie50);
  EXPECT_FALSE(g.war.bigA2);
  EXPECT_TRUE(g.war.fires.empty());
  EXPECT_EQ(g.damge, 0);
  EXPECT_TRUE(g.ZJtarget.expired());
  EXPECT_EQ(g.ZJtargetCount, 0);
  EXPECT_TRUE(g.lastMagicer.expired());
  EXPECT_FALSE(g.xianshou);
  EXPECT_TRUE(g.curWJ.expired());
  EXPECT_TRUE(g.moveRange.empty());
  EXPECT_TRUE(g.movePath.empty());
}

TEST_F(BattleTest, MapViewComesAndGoes) {
  // Nothing to take away yet.
  gd().removeMapView();
  EXPECT_TRUE(gd().mapView.expired());

  std::vector<std::string> order;
  core::EventTable watch;
  // Records whether the view was already in place when BATTLE_START fired. The single expected
  // entry also proves that setting up the battle does not fire the event; initMapView does, after
  // storing the view.
  watch.add(core::EventConst::BATTLE_START, [&](const core::EventArgs&) {
    order.push_back(gd().mapView.expired() ? "start without view" : "start with view");
  });
  watch.registerAll();
  setUp(Value::list({unit("主角")}), Value::list({unit("步兵5")}));
  gd().initMapView();
  EXPECT_EQ(order, std::vector<std::string>{"start with view"});
  ASSERT_EQ(views_->made, 1);
  EXPECT_EQ(views_->lastInfo, *gd().battleInfo);
  // With no saved map data the maker receives an empty table, not nil.
  EXPECT_EQ(views_->lastMapData, Value::newTable());
  // The strong pointer keeps the node alive past its removal. So the expired mapView below shows
  // that the reference was cleared, and the null parent that the node was taken out of the scene.
  auto view = gd().mapView.lock();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->getParent(), scenePtr().get());

  gd().removeMapView();
  EXPECT_TRUE(gd().mapView.expired());
  EXPECT_EQ(view->getParent(), nullptr);
  // The scenes take it away through their hook too, harmlessly twice.
  core::worldHooks().removeMapView();
}

// The keep flag lasts for one PLOT_OVER: the first event uses it up and leaves everything in
// place, the second clears the battle, the plot's names and indexes, and the plot's own variables.
TEST_F(BattleTest, PlotOverClearsTheBattleUnlessAskedToKeepItOnce) {
  setUp(Value::list({unit("主角")}), Value::list({unit("步兵5")}));
  gd().mapData = Value::record({{"viewPosition", Value::record({{"x", 0}, {"y", 0}})}});
  gd().setVar("Var5", true);
  gd().setVar("Var256", true);
  gd().sceneName = "城外";
  gd().plotTitle = "第一章";
  gd().sceneIndex = 2;
  gd().sectionIndex = 4;

  gd().setNoClearBattleInfo(true);
  core::EventMgr::triggerEvent(core::EventConst::PLOT_OVER);
  EXPECT_TRUE(gd().battleInfo);
  EXPECT_TRUE(gd().checkVars({"Var5"}));
  EXPECT_TRUE(world::GeneralDataMgr::getGeneralBattleData("步兵5"));
  EXPECT_FALSE(gd().noClearPlot);

  core::EventMgr::triggerEvent(core::EventConst::PLOT_OVER);
  EXPECT_FALSE(gd().battleInfo);
  EXPECT_FALSE(gd().weatherMgr);
  EXPECT_TRUE(gd().mapData.isNil());
  EXPECT_FALSE(gd().sceneName);
  EXPECT_FALSE(gd().plotTitle);
  EXPECT_FALSE(gd().sceneIndex);
  EXPECT_FALSE(gd().sectionIndex);
  EXPECT_FALSE(gd().checkVars({"Var5"}));
  // Var256 outlives the plot while Var5 does not, since variables up to number 255 are local to a
  // plot.
  EXPECT_TRUE(gd().checkVars({"Var256"}));
  EXPECT_FALSE(world::GeneralDataMgr::getGeneralBattleData("主角"));
  EXPECT_FALSE(world::GeneralDataMgr::isExisted("步兵5"));
  EXPECT_TRUE(world::GeneralDataMgr::isExisted("主角"));
  // With no battle the getters still answer, with round 0 and an empty weather, so callers need
  // not check for a battle first.
  EXPECT_EQ(gd().getCurRound(), 0);
  EXPECT_EQ(gd().getWeather(), "");
}

}  // namespace
}  // namespace gamedata_test
