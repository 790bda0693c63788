#pragma once
// Shared set-up of the battle map view tests: a headless engine on the
// virtual clock, the rule fixture of the battle unit tests, the fixture map
// tests/data/battlemap/quelt/tmx/battlemap_fixture.tmx (20 x 14 cells, larger
// than the screen both ways), a fresh world state with a protagonist "凌霄",
// a scripted random source, the battle map's own maker, and recording
// stand-ins for the units' turn begin, the AI's run and the win/loss check.
//
// The fixture map, rows from the top: forest, hills, a river down column 14,
// villages, a gate across (9, 8..10). Start points (row, col):
//   player 0 (12, 3), 1 (12, 5), 2 (13, 4); friend 0 (10, 8), 1 (11, 9);
//   enemy 0 (3, 15), 1 (4, 17), 2 (2, 12).
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleServices.h"
#include "battle/General.h"
#include "battle/MapUtils.h"
#include "battle/UnitRegistry.h"
#include "battlemap/MapView.h"
#include "battlemap/TurnLayer.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "core/ResMgr.h"
#include "core/Value.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Platform.h"
#include "engine/widgets/Button.h"
#include "rules/BattleTables.h"
#include "rules/DataFile.h"
#include "rules/InfoTables.h"
#include "rules/RuleData.h"
#include "support/HeadlessTest.h"
#include "ui/UIKit.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"

namespace map_test {

inline std::string ruleDir() { return std::string(QUELT_TEST_DATA_DIR) + "/battle/unit"; }
inline std::string mapRoot() { return std::string(QUELT_TEST_DATA_DIR) + "/battlemap/"; }
inline constexpr const char* kMap = "battlemap_fixture.tmx";

// A unit entry of a battle definition.
inline core::Value unit(const std::string& uid, std::initializer_list<std::pair<std::string, core::Value>> more = {}) {
  core::Value v = core::Value::record({{"uid", uid}});
  for (const auto& [k, val] : more) v.set(k, val);
  return v;
}

// The events a test watches, in the order raised, with their arguments.
class EventLog {
 public:
  struct Raised {
    std::string event;
    core::EventArgs args;
  };
  void watch(std::initializer_list<std::string_view> events) {
    for (std::string_view e : events) {
      std::string name(e);
      table_.add(e, [this, name](const core::EventArgs& a) { raised.push_back({name, a}); });
    }
    table_.registerAll();
  }
  std::size_t count(std::string_view event) const {
    std::size_t n = 0;
    for (const Raised& r : raised) n += r.event == event;
    return n;
  }
  // "<event>" or "<event>:<text argument>" for every event watched, in order.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const Raised& r : raised) {
      std::string line = r.event;
      if (const auto* s = core::eventArg<std::string>(r.args, 0)) line += ":" + *s;
      if (const auto* b = core::eventArg<bool>(r.args, 0)) line += *b ? ":true" : ":false";
      out.push_back(line);
    }
    return out;
  }
  void clear() { raised.clear(); }
  void stop() { table_.clear(); }

  std::vector<Raised> raised;

 private:
  core::EventTable table_;
};

class MapViewTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    core::EventMgr::reset();
    ui::resetUIKit();
    ui::installUIKitHandlers();
    core::ResMgr::reset();
    rules::resetRuleData();
    rules::setDataDir(ruleDir());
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
    z.level = 10;
    z.gongji = z.fangyu = z.zhili = z.minjie = z.liliang = 4;
    gd().nandu = "普通";
    random_ = std::make_shared<core::ScriptedRandom>();
    core::setRandomSource(random_);
    battle::installBattleServices();
    engine::FileUtils::instance().addSearchPath(mapRoot(), true);
    battlemap::installMapViewMaker();
    installPhaseStandIns();
    answerChecks(true);
  }

  void TearDown() override {
    log.stop();
    checks_.clear();
    world::gameData().removeMapView();
    advance(0.5);
    battlemap::resetPhaseServices();
    battlemap::uninstallMapViewMaker();
    battle::uninstallBattleServices();
    battle::MapUtils::reset();
    world::GameData::shutdown();
    world::GeneralDataMgr::reset();
    core::setRandomSource(nullptr);
    core::ResMgr::reset();
    ui::resetUIKit();
    core::EventMgr::reset();
    rules::resetRuleData();
    rules::setDataDir("");
    engine::setPlatformName("linux");
    HeadlessTest::TearDown();
  }

  world::GameData& gd() { return world::gameData(); }

  // Sets up a battle from a definition on the fixture map (a story battle
  // places every side on its own start points; a campaign battle puts
  // friends on the player's) ...
  void setUpBattle(const core::Value& players, const core::Value& enemies,
                   const core::Value& friends = core::Value::newTable(), bool story = false) {
    world::BattleDefinition def;
    def.battleName = "试战";
    def.mapId = kMap;
    def.maxRounds = 30;
    def.weatherStart = {"晴", "雨", "风"};
    def.weatherType = {"晴"};
    def.playerGeneralList = players;
    def.friendGeneralList = friends;
    def.enemyGeneralList = enemies;
    gd().war.story = story;
    gd().initBattleInfo(def);
  }
  // ... and builds its view through the world state, as a battle's owner does.
  battlemap::MapViewPtr buildView() {
    gd().initMapView();
    return battlemap::MapView::current();
  }
  battlemap::MapViewPtr startBattle(const core::Value& players, const core::Value& enemies,
                                    const core::Value& friends = core::Value::newTable(), bool story = false) {
    setUpBattle(players, enemies, friends, story);
    return buildView();
  }

  // The end of the opening, as the battle's owner raises it.
  void endOpening() {
    core::EventMgr::triggerEvent(core::EventConst::BATTLE_START_PLOT_DONE);
    core::EventMgr::triggerEvent(core::EventConst::REMOVE_NONTOUCH_LAYER, "战前剧情结束，移除");
  }

  battle::GeneralPtr unitById(const std::string& uid) {
    return battle::asGeneral(battle::MapUtils::getGeneralById(uid, true));
  }

  // The screen point of the middle of a cell.
  engine::Vec2 cellCentre(const battlemap::MapView& view, int row, int col) {
    engine::Vec2 p = battle::MapUtils::getTouchPosByRowAndCol(row, col, *view.bg);
    return {p.x + 24, p.y + 24};
  }
  // A tap on a cell, then the double-tap window passes.
  void tapCell(const battlemap::MapView& view, int row, int col) {
    const engine::Vec2 p = cellCentre(view, row, col);
    tap(p.x, p.y);
    advance(0.3);
  }

  // A tap on the middle of a button.
  void tapButton(const engine::widgets::ButtonPtr& button) {
    const engine::Size size = button->getContentSize();
    const engine::Vec2 p = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    tap(p.x, p.y);
  }

  // The win/loss check: the continuation runs (the battle goes on) or is
  // kept back (the battle ends there).
  void answerChecks(bool battleGoesOn) {
    checks_.clear();
    for (std::string_view e : {core::EventConst::PLOT_CHECK_CONDTION, core::EventConst::PLOT_CHECK_CONDTION2}) {
      std::string name(e);
      checks_.add(e, [this, battleGoesOn, name](const core::EventArgs& a) {
        steps.push_back("check:" + gd().getCurSide());
        if (battleGoesOn) {
          if (auto next = core::eventCallback(a, 0)) next();
        }
      });
    }
    checks_.registerAll();
  }

  // Turn begins answer at once; the AI run records its side and answers after
  // a tenth of a second, as a phase of moves would.
  void installPhaseStandIns() {
    battlemap::PhaseServices& s = battlemap::phaseServices();
    s.turnBegin = [this](const battle::GeneralPtr& g, std::function<void()> cb) {
      steps.push_back("turnBegin:" + g->getId());
      cb();
    };
    s.aiRun = [this](const battle::GeneralList& units, const std::string& side, std::function<void()> cb) {
      steps.push_back("ai:" + side + ":" + std::to_string(units.size()));
      core::EventMgr::triggerEvent(core::EventConst::ADD_NONTOUCH_LAYER, "Ai Run Start");
      engine::Director::instance().getScheduler().schedule(
          [cb] {
            core::EventMgr::triggerEvent(core::EventConst::REMOVE_NONTOUCH_LAYER, "Ai Run End");
            core::EventMgr::triggerEvent(core::EventConst::REFRESH_GENERALS, battle::GeneralList{});
            cb();
          },
          0.1f);
    };
  }

  std::shared_ptr<core::ScriptedRandom> random_;
  EventLog log;
  // What the phase stand-ins and the check saw, in order.
  std::vector<std::string> steps;

 private:
  core::EventTable checks_;
};

}  // namespace map_test
