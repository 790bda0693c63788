/*
 * Rebuilds the process-wide state that general records depend on before each test and clears it
 * afterwards, so that no test sees the records, events or rule changes of another. A test steers
 * the outcome through zhujiao() and random_, then creates or refreshes records with reg(). The
 * events those records raise reach two handlers, which append them to levelUps and armyUps for the
 * test to read.
 */
#pragma once
// The set-up of the general record tests: the fixture tables of
// tests/data/general, a protagonist "霁川" (infantry, talent "攻击") at level
// 10 in a plain world, an empty registry and event bus, and a scripted random
// source.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "core/Random.h"
#include "core/Value.h"
#include "engine/Platform.h"
#include "rules/DataFile.h"
#include "rules/InfoTables.h"
#include "rules/RuleData.h"
#include "world/GeneralDataMgr.h"
#include "world/GeneralWorld.h"

namespace general_test {

inline std::string dataDir() { return std::string(QUELT_TEST_DATA_DIR) + "/general"; }

// A spawn record with the three item ids.
inline core::Value spawn(const std::string& wuqi = "默认装备", const std::string& fangju = "默认装备",
                         const std::string& shipin = "默认装备") {
  return core::Value::record({{"wuqiId", wuqi}, {"fangjuId", fangju}, {"shipinId", shipin}});
}

// One raised event: its arguments as the handler saw them.
struct Raised {
  // The general the event is about, taken from argument 0.
  std::string uid;
  std::vector<std::string> magics;
};

class GeneralTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Order matters: old tables go first, the directory is set before the load that reads it, and
    // the check needs the loaded tables.
    rules::resetRuleData();
    rules::setDataDir(dataDir());
    rules::loadInfoTables();
    rules::checkInfoTables();
    core::EventMgr::reset();
    world::GeneralDataMgr::reset();
    // The test keeps a pointer to the same object it hands to setGeneralWorld, so a later change
    // through zhujiao() is seen by the records at once.
    world_ = std::make_shared<world::BasicGeneralWorld>();
    world::ProtagonistRecord& z = world_->protagonist;
    z.name = "霁川";
    z.bingzhong = "步兵";
    z.tianfu = "攻击";
    z.level = 10;
    // These drive the protagonist's own growth. With an attack rate of 5, gongji 6 gives floor((5
    // + 2 x 6) / 2) + 2 = 10 attack a level.
    z.gongji = 6;
    z.fangyu = 4;
    z.zhili = 2;
    z.minjie = 3;
    z.liliang = 3;
    world::setGeneralWorld(world_);
    random_ = std::make_shared<core::ScriptedRandom>();
    core::setRandomSource(random_);
    engine::setPlatformName("linux");
    // The strategies are argument 2 here but argument 1 in the promotion event below. A missing
    // argument reads as an empty value.
    levelUps_.add(core::EventConst::GENERAL_LEVELUP, [this](const core::EventArgs& a) {
      levelUps.push_back({core::eventArgOr<std::string>(a, 0, ""),
                          core::eventArgOr<std::vector<std::string>>(a, 2, {})});
    });
    levelUps_.add(core::EventConst::GENERAL_ARMYUP, [this](const core::EventArgs& a) {
      armyUps.push_back({core::eventArgOr<std::string>(a, 0, ""),
                         core::eventArgOr<std::vector<std::string>>(a, 1, {})});
    });
    levelUps_.registerAll();
  }

  void TearDown() override {
    // The handlers hold a pointer to this fixture, so they are removed before it is destroyed.
    levelUps_.clear();
    world::GeneralDataMgr::reset();
    world::setGeneralWorld(nullptr);
    core::setRandomSource(nullptr);
    core::EventMgr::reset();
    rules::resetRuleData();
    rules::setDataDir("");
    engine::setPlatformName("linux");
  }

  world::ProtagonistRecord& zhujiao() { return world_->protagonist; }

  world::GeneralDataMgr::GeneralDataPtr reg(const std::string& uid, const std::string& side = "player",
                                            const core::Value& data = spawn()) {
    return world::GeneralDataMgr::regGeneralData(uid, side, data);
  }

  // Gives the test army "试兵" a class ladder of the given professions.
  static void setTestArmyProfessions(const std::vector<std::string>& professions) {
    rules::Json row = {{"armyCategory", "wu"}, {"attackRate", 4}, {"defenseRate", 4}, {"explodeRate", 4},
                       {"mentalityRate", 4}, {"moraleRate", 4}, {"baseHp", 100}, {"baseMp", 30},
                       {"hpAddRate", 5}, {"mpAddRate", 2}, {"defaultWuqiIds", {"短剑", "大剑", "钢剑"}},
                       {"defaultFangjuIds", {"皮铠", "铜铠", "铁铠"}}, {"profession", professions}};
    // Writes into the loaded tables, so call it before registering "试兵"; the reset in TearDown
    // drops the row.
    rules::putRow("army.json", "试兵", row);
  }

  std::shared_ptr<world::BasicGeneralWorld> world_;
  std::shared_ptr<core::ScriptedRandom> random_;
  std::vector<Raised> levelUps;
  std::vector<Raised> armyUps;

 private:
  core::EventTable levelUps_;
};

}  // namespace general_test
