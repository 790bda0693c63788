// Every general row of the shipped data, registered at levels 1, 25 and 50 on
// every side: each property, item, strategy list and battle maximum answers
// without a missing row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "core/Random.h"
#include "rules/InfoUtil.h"
#include "rules/RuleData.h"
#include "world/GeneralDataMgr.h"
#include "world/GeneralWorld.h"

namespace C = world::GeneralDataConst;
namespace Mgr = world::GeneralDataMgr;

namespace {

// The rule tables are loaded once for the suite because the tests only read them; the registry,
// events, random source and world are rebuilt for each test.
class ShippedGenerals : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    rules::setDataDir("");
    rules::loadRuleData();
  }
  static void TearDownTestSuite() { rules::resetRuleData(); }
  void SetUp() override {
    core::EventMgr::reset();
    // A fixed seed keeps a failure repeatable if anything draws while the records are built.
    core::seedRandom(7);
    world_ = std::make_shared<world::BasicGeneralWorld>();
    world_->protagonist.name = "霁川";
    world_->protagonist.tianfu = "攻击";
    // Must be in place before the first registration, which takes its level and the protagonist's
    // army type from this world.
    world::setGeneralWorld(world_);
  }
  void TearDown() override {
    // The records go first, while the world they were made under is still installed.
    Mgr::reset();
    world::setGeneralWorld(nullptr);
    core::setRandomSource(nullptr);
    core::EventMgr::reset();
  }

  // Shared with the installed world, so a test changes level and army type here and the next
  // registration sees it.
  std::shared_ptr<world::BasicGeneralWorld> world_;
};

// Gathers the keys from the same constant lists that name the property groups, so a key added to
// one of them is covered without a change here. A key found in two lists is merely read twice.
std::vector<std::string> allPropKeys() {
  std::vector<std::string> keys;
  for (const auto& [k, f] : C::ADD_PROP_MAPPING) keys.emplace_back(k);
  for (auto k : C::ABILITY_RATE_PROPS) keys.emplace_back(k);
  for (auto k : C::ARMY_PROPS) keys.emplace_back(k);
  for (auto k : C::GENERAL_PROPS) keys.emplace_back(k);
  for (auto k : C::PROFESSION_PROPS) keys.emplace_back(k);
  for (auto k : {C::PROP_ATTACK, C::PROP_EXPLODE, C::PROP_MENTALITY, C::PROP_DEFENSE, C::PROP_MORALE, C::PROP_HPMAX,
                 C::PROP_MPMAX, C::PROP_EXP, C::PROP_LEVEL, C::PROP_RES})
    keys.emplace_back(k);
  return keys;
}

// Everything a screen or the battle asks of a record.
void readEverything(const world::GeneralData& g, const std::string& where) {
  // Adds general, level and side to each failure below, which would otherwise name only the key.
  SCOPED_TRACE(where);
  for (const auto& key : allPropKeys()) EXPECT_NO_THROW(g.getProp(key)) << key;
  // Not throwing is too weak for these: an empty value or text would pass the loop above but break
  // arithmetic.
  for (auto key : {C::PROP_ATTACK, C::PROP_DEFENSE, C::PROP_MENTALITY, C::PROP_EXPLODE, C::PROP_MORALE, C::PROP_HPMAX,
                   C::PROP_MPMAX, C::PROP_LEVEL, C::PROP_MOVEMENT, C::PROP_ATTACKRATE})
    EXPECT_TRUE(g.getProp(key).isNumber()) << key;
  EXPECT_TRUE(g.getProp(C::PROP_ARMYCATEGORY).isString());
  EXPECT_FALSE(g.getRes().empty()) << "no sprite for " << g.getProfessionName();
  EXPECT_GT(g.getMaxHp(), 0);
  // Zero is allowed for strategy points, unlike hit points and movement.
  EXPECT_GE(g.getMaxMp(), 0);
  EXPECT_GT(g.getMovement(), 0);
  // The accessory slot is left out, so a general without one passes; weapon and armour must
  // resolve to a real item with a level.
  for (auto slot : {C::EQUIP_WUQI, C::EQUIP_FANGJU}) {
    const auto& item = g.getEquip(slot);
    // A fatal failure leaves only this helper, not the test that called it, so the caller goes on
    // with the next general.
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isExisted()) << slot << " default gear \"" << item->getId() << "\" has no row";
    EXPECT_TRUE(item->getLevel().has_value()) << slot;
  }
  EXPECT_FALSE(g.getAllMagics().empty());
  // The computer's list may be empty, so only the call itself is checked, while the full list
  // above must have an entry.
  EXPECT_NO_THROW(g.getAllMagics_AI());
  EXPECT_NO_THROW(g.getTF());
  EXPECT_NO_THROW(g.getSaveData());
}

}  // namespace

TEST_F(ShippedGenerals, EveryRowRegistersAtLevelsOneTwentyFiveAndFifty) {
  // Without this check, empty tables would let the loops below run zero times and the test pass.
  ASSERT_FALSE(rules::GeneralInfo().empty());
  ASSERT_FALSE(rules::ArmyInfo().empty());
  for (const int level : {1, 25, 50}) {
    // The army type matters for the protagonist, so the rows are walked with two of them; if the
    // first row is 步兵, the walk simply repeats.
    for (const std::string& army : {std::string("步兵"), rules::ArmyInfo().keyAt(0)}) {
      if (!rules::ArmyInfo().contains(army)) continue;
      // Registration keeps an existing record, so without the reset the next pass would get back
      // generals built at the earlier level and army type.
      Mgr::reset();
      world_->protagonist.level = level;
      world_->protagonist.bingzhong = army;
      for (std::size_t i = 0; i < rules::GeneralInfo().size(); ++i) {
        const std::string& uid = rules::GeneralInfo().keyAt(i);
        for (const char* side : {"player", "enemy"}) {
          const std::string where = uid + " at " + std::to_string(level) + " as " + side;
          // Declared outside the macro because the assertion wraps its statement in a block of its
          // own. The fatal form also ends the test before an unset pointer could be dereferenced.
          Mgr::GeneralDataPtr g;
          ASSERT_NO_THROW(g = Mgr::regGeneralData(uid, side, core::Value::record({{"wuqiId", "默认装备"},
                                                                                   {"fangjuId", "默认装备"},
                                                                                   {"shipinId", "默认装备"}})))
              << where;
          EXPECT_EQ(g->getLevel(), level) << where;
          readEverything(*g, where);
        }
        auto b = Mgr::regGeneralBattleData(uid, "enemy");
        EXPECT_GT(b->getMaxHp(), 0) << uid;
        // A fresh battle record starts at full hit points, whatever the level.
        EXPECT_EQ(b->getCurrentHp(), b->getMaxHp()) << uid;
        EXPECT_NO_THROW(b->getSaveData()) << uid;
      }
    }
  }
}

// Walks the whole army table with one general, since the protagonist's army comes from the world's
// setting and not from a fixed choice in his row.
TEST_F(ShippedGenerals, TheProtagonistInEveryArmyType) {
  for (const int level : {1, 25, 50}) {
    for (std::size_t i = 0; i < rules::ArmyInfo().size(); ++i) {
      const std::string& army = rules::ArmyInfo().keyAt(i);
      // Needed before each army type: the protagonist keeps one uid throughout, and a record left
      // from the previous turn would be returned with its old army.
      Mgr::reset();
      world_->protagonist.level = level;
      world_->protagonist.bingzhong = army;
      Mgr::GeneralDataPtr g;
      ASSERT_NO_THROW(g = Mgr::regGeneralData("主角", "player",
                                              core::Value::record({{"wuqiId", "默认装备"},
                                                                   {"fangjuId", "默认装备"},
                                                                   {"shipinId", "默认装备"}})))
          << army << " at " << level;
      readEverything(*g, army + " at " + std::to_string(level));
    }
  }
}
