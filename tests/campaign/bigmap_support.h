#pragma once
// The fixture of the campaign map and home-base bar tests: the shipped rule
// and campaign tables, a fresh world state and event bus, a scripted random
// source, the generated art, and helpers to tap a node and find the labels
// and icons the map draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "campaign/BigMapRunner.h"
#include "campaign/HomeScreensHook.h"
#include "campaign/NeiZhengUI.h"
#include "core/AppHooks.h"
#include "core/AudioMgr.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "core/ResMgr.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "rules/DataFile.h"
#include "rules/RuleData.h"
#include "support/HeadlessTest.h"
#include "ui/TipUtils.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"

namespace bigmap_test {

class BigMapTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    rules::resetRuleData();
    rules::setDataDir("");
    rules::loadRuleData();
    core::EventMgr::reset();
    core::AudioMgr::reset();
    core::ResMgr::reset();
    world::GeneralDataMgr::reset();
    random_ = std::make_shared<core::ScriptedRandom>();
    core::setRandomSource(random_);
    world::GameData::init();
    ui::TipUtils::reset();
    // Tests install the hooks and makers they need.
    campaign::neiZhengMenuMakers().clear();
    campaign::sortieScreenOpener() = nullptr;
    campaign::homeScreensHook() = campaign::HomeScreensHook{};
    campaign::bigMapBattleHooks() = campaign::BigMapBattleHooks{};
  }
  void TearDown() override {
    ui::TipUtils::reset();
    campaign::neiZhengMenuMakers().clear();
    campaign::sortieScreenOpener() = nullptr;
    campaign::homeScreensHook() = campaign::HomeScreensHook{};
    campaign::bigMapBattleHooks() = campaign::BigMapBattleHooks{};
    engine::Director::instance().reset();
    core::resetAppHooks();
    world::GameData::shutdown();
    world::GeneralDataMgr::reset();
    core::EventMgr::reset();
    core::setRandomSource(nullptr);
    rules::resetRuleData();
    HeadlessTest::TearDown();
  }

  world::GameData& gd() { return world::gameData(); }

  campaign::BigMapRunnerPtr makeRunner() {
    auto runner = campaign::BigMapRunner::create();
    scene().addChild(runner);
    return runner;
  }

  // The labels and icons drawn on the map picture, by city name / icon path.
  static std::vector<engine::LabelPtr> labelsOf(const engine::NodePtr& bg) {
    std::vector<engine::LabelPtr> out;
    for (const auto& c : bg->getChildren())
      if (auto l = std::dynamic_pointer_cast<engine::Label>(c)) out.push_back(l);
    return out;
  }
  static std::vector<engine::SpritePtr> iconsOf(const engine::NodePtr& bg) {
    std::vector<engine::SpritePtr> out;
    for (const auto& c : bg->getChildren())
      if (auto s = std::dynamic_pointer_cast<engine::Sprite>(c)) out.push_back(s);
    return out;
  }

  // A tap on the middle of a node, in screen coordinates.
  void tapNode(const engine::Node& node) {
    const engine::Size s = node.getContentSize();
    const engine::Vec2 p = node.convertToWorldSpace({s.width / 2, s.height / 2});
    tap(p.x, p.y);
  }

  std::shared_ptr<core::ScriptedRandom> random_;
};

}  // namespace bigmap_test
