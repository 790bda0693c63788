#pragma once
// The set-up of the title-screen and save-menu tests: the headless engine with
// its temporary writable folder (where the slot files go), the shipped rule
// and campaign data, a fresh world state with its event handlers, fresh tips
// and a seeded random source.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/AppHooks.h"
#include "core/AudioMgr.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "core/ResMgr.h"
#include "engine/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "list_support.h"
#include "rules/DataFile.h"
#include "rules/RuleData.h"
#include "ui/ChatDialog.h"
#include "ui/TipUtils.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"

namespace title_test {

class WorldTest : public list_test::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    core::resetAppHooks();
    core::EventMgr::reset();
    core::AudioMgr::reset();
    core::ResMgr::reset();
    ui::TipUtils::reset();
    rules::resetRuleData();
    rules::setDataDir("");
    rules::loadRuleData();
    world::setNewGameSource({});
    world::GeneralDataMgr::reset();
    random_ = std::make_shared<core::ScriptedRandom>(7);
    core::setRandomSource(random_);
    world::GameData::init();
  }

  void TearDown() override {
    world::GameData::shutdown();
    world::GeneralDataMgr::reset();
    ui::TipUtils::reset();
    core::AudioMgr::reset();
    core::ResMgr::reset();
    core::EventMgr::reset();
    core::resetAppHooks();
    core::setRandomSource(nullptr);
    rules::resetRuleData();
    rules::setDataDir("");
    MenuTest::TearDown();
  }

  world::GameData& gd() { return world::gameData(); }

  // A campaign as a finished new-game chain leaves it.
  void startCampaign() {
    gd().newGame();
    gd().zhujiao.level = 1;
    gd().zhujiao.bingzhong = "步兵";
    gd().zhujiao.tianfu = "攻击";
    gd().zhujiao.name = "苍衡";
    gd().nandu = "普通";
  }

  bool slotExists(int slot) const {
    return engine::FileUtils::instance().isFileExist(world::GameData::slotPath(slot));
  }
  void writeSlot(int slot, const std::string& text) const {
    ASSERT_TRUE(engine::FileUtils::instance().writeStringToFile(text, world::GameData::slotPath(slot)));
  }

  // The text of the tip shown last ("" when none).
  std::string lastTip() const {
    auto box = ui::TipUtils::lastTipBox();
    return box ? box->getLabel()->getString() : std::string();
  }

  engine::NullAudioEngine* audio() const { return dynamic_cast<engine::NullAudioEngine*>(&engine::audio()); }

  std::shared_ptr<core::ScriptedRandom> random_;
};

}  // namespace title_test
