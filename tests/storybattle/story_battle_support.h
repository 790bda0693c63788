#pragma once
// Story battles on the battle map tests' fixture: the headless engine on the
// virtual clock, the battle unit rule fixture, the fixture field (copied as
// tests/data/story/quelt/tmx/90.tmx), the real battle map view, and the
// fixture scripts of tests/data/story/plots/. The battle map tests' own
// stand-in answer of the win/loss check is taken away, so the runner is the
// only one that answers it.
//
// Start points of the field (row, col): player 0 (12, 3), 1 (12, 5),
// 2 (13, 4); friend 0 (10, 8), 1 (11, 9); enemy 0 (3, 15), 1 (4, 17), 2 (2, 12).
#include "battlemap/map_support.h"
#include "core/AudioMgr.h"
#include "rules/BattleTables.h"
#include "rules/InfoTables.h"
#include "rules/RuleData.h"
#include "story_support.h"
#include "storybattle/BattleScript.h"
#include "storybattle/SPlotRunner.h"
#include "world/GeneralDataMgr.h"

namespace story_test {

inline std::string storyData() { return std::string(QUELT_TEST_DATA_DIR) + "/story/"; }

class StoryBattleTest : public map_test::MapViewTest {
 protected:
  void SetUp() override {
    map_test::MapViewTest::SetUp();
    core::EventMgr::clearEvent(core::EventConst::PLOT_CHECK_CONDTION2);
    engine::FileUtils::instance().addSearchPath(storyData(), true);
    storybattle::setScriptDir(storyData() + "plots");
    gd().money = 1000;
  }
  void TearDown() override {
    // A test that sets up again after tearing down starts with an empty trace.
    trace.stop();
    trace.clear();
    if (runner) runner->removeFromParent();
    runner.reset();
    storybattle::setScriptDir("");
    map_test::MapViewTest::TearDown();
  }

  // Makes the runner of a fixture script, puts it on the scene and runs it.
  void start(const std::string& index, const core::Value& players = {}) {
    runner = storybattle::SPlotRunner::create(index, players);
    scene().addChild(runner);
    runner->run();
  }

  // Raises the win/loss check as a unit or the phase cycle does; the result
  // counts how often its continuation ran.
  std::shared_ptr<int> raiseCheck() {
    auto calls = std::make_shared<int>(0);
    core::EventMgr::triggerEvent(core::EventConst::PLOT_CHECK_CONDTION2, std::function<void()>([calls] { ++*calls; }));
    return calls;
  }

  // Lets speech boxes, tips and banners close by themselves (a speech box
  // closes after 0.7 s with "QuickDialog" on, a tip after 0.4 s).
  void settle() { advance(3); }
  // Raises the check and lets it run to its end; how often its continuation ran.
  int checkSettled() {
    auto calls = raiseCheck();
    settle();
    return *calls;
  }

  // A unit's HP brought to 0, as a blow that fells it does before its death check.
  void fell(const std::string& uid) {
    auto g = unitById(uid);
    ASSERT_TRUE(g) << uid;
    g->battleModel->setHp(0);
  }

  storybattle::SPlotRunnerPtr runner;
  EventTrace trace;
};

// The same on the game's own data: the shipped scripts and rule tables, and a
// protagonist (level 12) holding the city 临川.
class ShippedStoryBattleTest : public StoryBattleTest {
 protected:
  void SetUp() override {
    StoryBattleTest::SetUp();
    storybattle::setScriptDir("");
    rules::resetRuleData();
    rules::setDataDir("");
    rules::loadInfoTables();
    rules::loadBattleTables();
    rules::checkInfoTables();
    rules::checkBattleTables();
    world::GeneralDataMgr::reset();
    world::GameData::init();
    world::ZhujiaoRecord& z = gd().zhujiao;
    z.name = "凌霄";
    z.bingzhong = "步兵";
    z.tianfu = "攻击";
    z.level = 12;
    z.gongji = z.fangyu = z.zhili = z.minjie = z.liliang = 4;
    gd().nandu = "普通";
    gd().shili_chengchi["主角"] = {"临川"};
    gd().chengchi_wujiang["临川"] = {"主角"};
  }
};

}  // namespace story_test
