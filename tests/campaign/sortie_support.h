#pragma once
// Set-up of the sortie tests: a headless engine on the virtual clock, the
// shipped campaign tables, the small rule tables of tests/data/world (or the
// shipped ones for pictures), the UI kit's tip handlers, a fresh world state
// whose protagonist "凌霄" is at level 12, and a log of the events the road to
// a battle raises.
//
// Sprite ids of the fixture rows: "步兵" 101 (drawn from its sheet), "骑兵"
// 201 (drawn from its strip); uids such as "步兵7" use the row without the
// digits.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "core/ResMgr.h"
#include "core/Value.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/audio/AudioEngine.h"
#include "rules/CampaignTables.h"
#include "rules/InfoTables.h"
#include "rules/RuleData.h"
#include "support/HeadlessTest.h"
#include "ui/UIKit.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"

namespace sortie_test {

inline std::string ruleDir() { return std::string(QUELT_TEST_DATA_DIR) + "/world"; }

// The screen point at the middle of a node.
inline engine::Vec2 centreOf(const engine::Node& node) {
  const engine::Size s = node.getContentSize();
  return node.convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

// The events of the road to a battle, in the order raised.
class RoadLog {
 public:
  struct Raised {
    std::string event;
    core::EventArgs args;
  };
  void watch() {
    for (std::string_view e : {core::EventConst::START_WAR, core::EventConst::DISABLE_BUTTON_NEIZHENG,
                               core::EventConst::OPEN_ATTACK_CITY_UI, core::EventConst::OPEN_XUAN_REN_UI,
                               core::EventConst::GENERAL_BUTTON_PRESSED, core::EventConst::GENERAL_INFO_REFRESHED}) {
      std::string name(e);
      table_.add(e, [this, name](const core::EventArgs& a) { raised.push_back({name, a}); });
    }
    table_.registerAll();
  }
  std::vector<Raised> of(std::string_view event) const {
    std::vector<Raised> out;
    for (const Raised& r : raised)
      if (r.event == event) out.push_back(r);
    return out;
  }
  void clear() { raised.clear(); }
  void stop() { table_.clear(); }

  std::vector<Raised> raised;

 private:
  core::EventTable table_;
};

// The uids of a sortie list, in order.
inline std::vector<std::string> uidsOf(const core::Value& list) {
  std::vector<std::string> out;
  for (std::size_t i = 1; i <= list.length(); ++i)
    out.push_back(list.get(static_cast<std::int64_t>(i)).stringOr("uid", "?"));
  return out;
}

class SortieTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    core::EventMgr::reset();
    core::AudioMgr::reset();
    core::ResMgr::reset();
    ui::resetUIKit();
    ui::installUIKitHandlers();
    rules::resetRuleData();
    rules::setDataDir("");
    if (shippedRules()) {
      rules::loadRuleData();
    } else {
      rules::loadCampaignTables();
      rules::setDataDir(ruleDir());
      rules::loadInfoTables();
      rules::checkInfoTables();
    }
    world::GeneralDataMgr::reset();
    core::setRandomSource(std::make_shared<core::ScriptedRandom>());
    world::GameData::init();
    world::ZhujiaoRecord& z = gd().zhujiao;
    z.name = "凌霄";
    z.bingzhong = "步兵";
    z.tianfu = "攻击";
    z.level = 12;
    z.gongji = z.fangyu = z.zhili = z.minjie = z.liliang = 4;
    gd().nandu = "普通";
    gd().shili_chengchi["主角"] = {"襄阳", "下邳"};
    log.watch();
  }

  void TearDown() override {
    log.stop();
    scene().removeAllChildren();
    world::GameData::shutdown();
    world::GeneralDataMgr::reset();
    core::setRandomSource(nullptr);
    ui::resetUIKit();
    core::ResMgr::reset();
    core::AudioMgr::reset();
    core::EventMgr::reset();
    rules::resetRuleData();
    rules::setDataDir("");
    engine::setPlatformName("linux");
    HeadlessTest::TearDown();
  }

  virtual bool shippedRules() const { return false; }

  world::GameData& gd() { return world::gameData(); }

  // The sound effects played so far, by file name ("Se15.wav").
  std::vector<std::string> sounds() const {
    std::vector<std::string> out;
    auto* audio = dynamic_cast<engine::NullAudioEngine*>(&engine::audio());
    if (!audio) return out;
    for (const auto& c : audio->calls())
      if (c.op == "playEffect") out.push_back(c.path.substr(c.path.rfind('/') + 1));
    return out;
  }

  void tapNode(const engine::Node& node) {
    const engine::Vec2 p = centreOf(node);
    tap(p.x, p.y);
  }

  RoadLog log;
};

}  // namespace sortie_test
