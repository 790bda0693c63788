#pragma once
// Shared set-up of the battle unit tests: a headless engine on the virtual
// clock, the fixture tables of tests/data/battle/unit, a protagonist "凌霄"
// (infantry, level 10) in a plain world, a fresh world state and registry, a
// scripted random source, a map drawn as text under a map picture node, and
// a recorder of the events the units raise.
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleServices.h"
#include "battle/General.h"
#include "battle/MapUtils.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "core/ResMgr.h"
#include "core/Value.h"
#include "engine/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/tmx/TmxMap.h"
#include "rules/BattleTables.h"
#include "rules/DataFile.h"
#include "rules/InfoTables.h"
#include "rules/RuleData.h"
#include "support/HeadlessTest.h"
#include "ui/UIKit.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"
#include "world/GeneralWorld.h"

namespace unit_test {

inline std::string dataDir() { return std::string(QUELT_TEST_DATA_DIR) + "/battle/unit"; }

// A map drawn as text, one string per row from the top: '.' plain (no
// layer), '#' 城门 (impassable), 'f' 树林, 'm' 山地, 'w' 大河, 'v' 村庄, 'c' 城池.
inline engine::tmx::TmxMap textMap(const std::vector<std::string>& rows) {
  static const std::map<char, std::string> legend = {
      {'#', "城门"}, {'f', "树林"}, {'m', "山地"}, {'w', "大河"}, {'v', "村庄"}, {'c', "城池"}};
  engine::tmx::TmxMap map;
  map.height = static_cast<int>(rows.size());
  map.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  map.tileWidth = map.tileHeight = 48;
  for (const auto& [mark, name] : legend) {
    engine::tmx::TmxLayer layer;
    layer.name = name;
    layer.width = map.width;
    layer.height = map.height;
    layer.gids.assign(static_cast<std::size_t>(map.width) * map.height, 0);
    for (int y = 0; y < map.height; ++y)
      for (int x = 0; x < map.width; ++x)
        if (rows[y][x] == mark) layer.gids[y * map.width + x] = 1;
    map.layers.push_back(std::move(layer));
  }
  return map;
}

// The events a test watches, with their arguments as the handlers got them.
struct Raised {
  std::string event;
  core::EventArgs args;
};

// The uid of the unit in slot i ("" when the slot holds none).
inline std::string unitArg(const core::EventArgs& args, std::size_t i) {
  if (const auto* g = core::eventArg<battle::GeneralPtr>(args, i)) return *g ? (*g)->getId() : "";
  return "";
}

class EventLog {
 public:
  void watch(std::initializer_list<std::string_view> events) {
    for (std::string_view e : events) {
      std::string name(e);
      table_.add(e, [this, name](const core::EventArgs& a) { raised.push_back({name, a}); });
    }
    table_.registerAll();
  }
  // "<event>" or "<event>:<first argument>" for the unit or text in slot 0.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const Raised& r : raised) {
      std::string line = r.event;
      if (auto u = unitArg(r.args, 0); !u.empty()) line += ":" + u;
      if (const auto* s = core::eventArg<std::string>(r.args, 0)) line += ":" + *s;
      out.push_back(line);
    }
    return out;
  }
  std::size_t count(std::string_view event) const {
    std::size_t n = 0;
    for (const Raised& r : raised) n += r.event == event;
    return n;
  }
  void clear() { raised.clear(); }
  void stop() { table_.clear(); }

  std::vector<Raised> raised;

 private:
  core::EventTable table_;
};

class UnitTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    core::EventMgr::reset();
    ui::resetUIKit();
    ui::installUIKitHandlers();
    core::ResMgr::reset();
    rules::resetRuleData();
    rules::setDataDir(dataDir());
    rules::loadInfoTables();
    rules::loadBattleTables();
    rules::checkInfoTables();
    rules::checkBattleTables();
    world::GeneralDataMgr::reset();
    world::gameData().clearFields();
    world_ = std::make_shared<world::BasicGeneralWorld>();
    world::ProtagonistRecord& z = world_->protagonist;
    z.name = "凌霄";
    z.bingzhong = "步兵";
    z.tianfu = "攻击";
    z.level = 10;
    z.gongji = z.fangyu = z.zhili = z.minjie = z.liliang = 4;
    world::setGeneralWorld(world_);
    random_ = std::make_shared<core::ScriptedRandom>();
    core::setRandomSource(random_);
    battle::installBattleServices();
    loadMap({"..........", "..........", "..........", "..........", "..........", "..........",
             "..........", ".........."});
  }

  void TearDown() override {
    for (auto& u : units_) u->removeFromParent();
    units_.clear();
    if (bg_) bg_->removeFromParent();
    bg_.reset();
    log.stop();
    battle::uninstallBattleServices();
    battle::MapUtils::reset();
    world::gameData().clearFields();
    world::GeneralDataMgr::reset();
    world::setGeneralWorld(nullptr);
    core::setRandomSource(nullptr);
    core::ResMgr::reset();
    ui::resetUIKit();
    core::EventMgr::reset();
    rules::resetRuleData();
    rules::setDataDir("");
    HeadlessTest::TearDown();
  }

  // A new battle map (units and selection are forgotten); the map picture
  // node stands at the scene's origin and is the world state's map view.
  void loadMap(const std::vector<std::string>& rows) {
    for (auto& u : units_) u->removeFromParent();
    units_.clear();
    battle::MapUtils::initLevel(textMap(rows), "unit.tmx");
    if (!bg_) {
      bg_ = engine::Node::create();
      scene().addChild(bg_);
    }
    world::gameData().bg = bg_;
    world::gameData().mapView = bg_;
  }

  // Registers the general's battle record (with a cell, and any other saved
  // keys of `entry`), makes its unit, puts it on the map picture and adds it
  // to the grid's registry, as the map view does.
  battle::GeneralPtr addUnit(const std::string& uid, const std::string& side, int row, int col,
                             core::Value entry = core::Value::newTable()) {
    if (row > 0) {
      entry.set("row", row);
      entry.set("col", col);
    }
    auto data = world::GeneralDataMgr::regGeneralBattleData(uid, side, entry);
    battle::GeneralPtr g = battle::General::create(uid, side, data);
    bg_->addChild(g);
    battle::MapUtils::addGeneral(g);
    units_.push_back(g);
    return g;
  }

  // Answers the win/loss check: the continuation runs (the battle goes on)
  // or is kept back (the battle ends).
  void answerChecks(bool battleGoesOn) {
    checks_.clear();
    for (std::string_view e : {core::EventConst::PLOT_CHECK_CONDTION, core::EventConst::PLOT_CHECK_CONDTION2}) {
      checks_.add(e, [this, battleGoesOn](const core::EventArgs& a) {
        ++checksAsked;
        if (battleGoesOn) {
          if (auto next = core::eventCallback(a, 0)) next();
        }
      });
    }
    checks_.registerAll();
  }

  world::ProtagonistRecord& zhujiao() { return world_->protagonist; }
  static double now() { return engine::Director::instance().getTotalTime(); }
  // The recording audio back end of the test.
  static engine::NullAudioEngine& audio() { return dynamic_cast<engine::NullAudioEngine&>(engine::audio()); }

  std::shared_ptr<world::BasicGeneralWorld> world_;
  std::shared_ptr<core::ScriptedRandom> random_;
  engine::NodePtr bg_;
  std::vector<battle::GeneralPtr> units_;
  EventLog log;
  int checksAsked = 0;

 private:
  core::EventTable checks_;
};

}  // namespace unit_test
