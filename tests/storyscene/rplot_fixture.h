#pragma once
// The story-scene tests' shared set-up: the shipped rule and role tables, a
// new world state, the quick-dialog setting on, the fixture scripts' folder,
// and helpers that record events and build a player on the running scene.
#include <any>
#include <optional>
#include <string>
#include <vector>

#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/PlotKind.h"
#include "core/ResMgr.h"
#include "engine/UserDefault.h"
#include "rules/DataFile.h"
#include "rules/RuleData.h"
#include "storyscene/RPlotRoleInfo.h"
#include "storyscene/RPlotRunner.h"
#include "storyscene/RPlotScript.h"
#include "support/HeadlessTest.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"

class RPlotTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    core::EventMgr::reset();
    core::ResMgr::reset();
    rules::resetRuleData();
    rules::setDataDir("");
    rules::loadRuleData();
    world::GeneralDataMgr::reset();
    world::GameData::init();
    storyscene::RPlotRoleInfo::load();
    engine::UserDefault::instance().setBoolForKey("QuickDialog", true);
    storyscene::setRPlotScriptDir(std::string(QUELT_TEST_DATA_DIR) + "/rplot");
  }
  void TearDown() override {
    if (runner_) runner_->removeFromParent();
    runner_.reset();
    storyscene::setRPlotScriptDir("");
    storyscene::RPlotRoleInfo::reset();
    world::GameData::shutdown();
    world::GeneralDataMgr::reset();
    core::ResMgr::reset();
    core::EventMgr::reset();
    rules::resetRuleData();
    HeadlessTest::TearDown();
  }

  // Records every raise of an event: its arguments' texts ("" for others).
  struct Recorder {
    std::vector<std::vector<std::any>> calls;
    core::EventTable table;
  };
  std::shared_ptr<Recorder> record(std::string_view event) {
    auto r = std::make_shared<Recorder>();
    std::weak_ptr<Recorder> weak = r;
    r->table.add(event, [weak](const core::EventArgs& a) {
      if (auto self = weak.lock()) self->calls.emplace_back(a.begin(), a.end());
    });
    r->table.registerAll();
    return r;
  }
  static std::string str(const std::any& a) {
    if (auto s = std::any_cast<std::string>(&a)) return *s;
    return {};
  }
  // The plot kind an argument carries (NEXT_PLOT's first).
  static std::optional<core::PlotKind> kind(const std::any& a) {
    if (auto k = std::any_cast<core::PlotKind>(&a)) return *k;
    return std::nullopt;
  }

  storyscene::RPlotRunner& player(const std::string& index = "90") {
    runner_ = storyscene::RPlotRunner::create(index);
    scene().addChild(runner_);
    return *runner_;
  }
  // Runs a script given as JSON text, from its first scene.
  storyscene::RPlotRunner& play(const std::string& json, int skip = 0) {
    auto& p = player();
    p.runScenes(storyscene::parseRPlotScript(json, "fixture.json"), skip);
    return p;
  }
  // A one-section, one-scene script from a list of items.
  static std::string oneList(const std::string& items) { return "[[[" + items + "]]]"; }

  storyscene::RPlotRunnerPtr runner_;
};
