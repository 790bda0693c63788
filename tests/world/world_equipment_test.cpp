// The equipment item: level, experience and levelling, ability, effects and
// save form, over the fixture item tables.
#include <gtest/gtest.h>

#include "rules/InfoUtil.h"
#include "rules/unit_tables_fixture.h"
#include "world/Equipment.h"

using unit_tables_test::BasicInfoTables;
using world::Equipment;
using world::ItemExp;

namespace {
// Exercises Equipment through its public calls, with a fake owner whose fixed name appears in the
// level-up tips. The fixture installs a tip hook that collects the texts in a vector, so a test
// can both count level-ups and read their wording. Tests build an item from an id, a level and an
// experience value, feed it experience, then read back level, ability, effects and save form. The
// last test needs no tables and checks only the conversions of the saved values.
struct Owner : world::EquipmentOwner {
  std::string getName() const override { return "澜川"; }
};

class EquipmentTest : public BasicInfoTables {
 protected:
  void SetUp() override {
    BasicInfoTables::SetUp();
    Equipment::setTipHook([this](const std::string& t) { tips.push_back(t); });
  }
  void TearDown() override {
    // The hook captures this fixture object, and gtest makes a new one for each test, so a hook
    // left installed would write into a destroyed vector.
    Equipment::setTipHook({});
    BasicInfoTables::TearDown();
  }
  Owner owner;
  std::vector<std::string> tips;
};
}  // namespace

// Experience carries over: each time the threshold is reached it is subtracted and the level
// rises. From level 8 with 50, a gain of 200 makes 250; 100 of it buys level 9, and the 150 left
// fills the top level, giving Max. Only one tip shows, because turning Max is not a level-up.
TEST_F(EquipmentTest, LevellingByTheRowsMaxExp) {
  struct Case {
    const char* id;
    int level;
    int exp;
    int gain;
    int levelAfter;
    ItemExp expAfter;
    int tipsShown;
  };
  const Case cases[] = {
      {"短剑", 1, 0, 30, 1, ItemExp(30), 0},
      {"短剑", 1, 90, 10, 2, ItemExp(0), 1},
      // A large gain gives several levels at once.
      {"短剑", 1, 0, 250, 3, ItemExp(50), 2},
      // At the top level a full item becomes "Max".
      {"短剑", 9, 90, 20, 9, ItemExp::max(), 0},
      {"短剑", 8, 50, 200, 9, ItemExp::max(), 1},
      {"短剑", 8, 50, 60, 9, ItemExp(10), 1},
      // The threshold is the row's maxExp (50 here), the top its maxLevel (5).
      {"小经验铠", 1, 0, 120, 3, ItemExp(20), 2},
      {"小经验铠", 4, 40, 70, 5, ItemExp::max(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " L" + std::to_string(c.level) + " +" + std::to_string(c.gain));
    // The vector lives for the whole test, so without this the tips of earlier cases would be
    // counted again.
    tips.clear();
    Equipment e(&owner, c.id, c.level, ItemExp(c.exp));
    EXPECT_EQ(e.addExp(c.gain), c.expAfter);
    EXPECT_EQ(e.getLevel(), c.levelAfter);
    EXPECT_EQ(e.getExp(), c.expAfter);
    EXPECT_EQ(static_cast<int>(tips.size()), c.tipsShown);
  }
}

TEST_F(EquipmentTest, MaxNeverChangesAgainAndLevelUpShowsTheTip) {
  Equipment e(&owner, "短剑", 9, ItemExp(90));
  e.addExp(20);
  ASSERT_TRUE(e.getExp().isMax());
  // Max holds no number, so the percentage has to be fixed at 100 for it.
  EXPECT_EQ(e.getExpPercent(), 100.0);
  e.addExp(500);
  EXPECT_TRUE(e.getExp().isMax());
  EXPECT_EQ(e.getLevel(), 9);

  // 95 + 5 meets the threshold exactly, which is enough to level up and leaves 0.
  Equipment f(&owner, "大剑", 3, ItemExp(95));
  f.addExp(5);
  // Also proves that the first item showed no tip on turning Max, since the vector was not cleared
  // in between. It must stay an ASSERT: the next check indexes the vector.
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0], "澜川的大剑升到了4级");
  EXPECT_EQ(f.getExpPercent(), 0.0);
  f.addExp(40);
  EXPECT_EQ(f.getExpPercent(), 40.0);
}

TEST_F(EquipmentTest, LevelAboveTheTopIsLoweredAndCountsForTheAbility) {
  // The constructor lowers the level to the row's top, 9, before anything is computed from it.
  Equipment e(&owner, "短剑", 12);
  EXPECT_EQ(e.getLevel(), 9);
  auto ability = e.getAbility();
  ASSERT_TRUE(ability);
  EXPECT_EQ(ability->first, "attack");
  // Level 1 gives the base of 5 and each of the 8 levels above it adds 3, so 29. An unlowered
  // level 12 would give 11 * 3 + 5 = 38.
  EXPECT_EQ(ability->second, 8 * 3 + 5);
  EXPECT_EQ(e.getAbilityDesc(), "攻击力+29");
  EXPECT_EQ(e.getSaveData()->level, 9);

  Equipment low(&owner, "短剑", 1);
  EXPECT_EQ(low.getAbility()->second, 5);
  // The ability name is matched in lower case.
  Equipment fan(&owner, "竹扇", 2);
  EXPECT_EQ(fan.getAbility()->first, "mentality");
  EXPECT_EQ(fan.getAbilityDesc(), "精神力+8");
  // A weapon made without a level is at level 1.
  Equipment none(&owner, "大剑");
  EXPECT_EQ(none.getLevel(), 1);
  EXPECT_EQ(none.getAbility()->second, 10);
}

// Placeholder ids keep their id and the experience they were given, but otherwise behave as no
// item: no save form, level, name, ability or effect.
TEST_F(EquipmentTest, DefaultGearCountsAsMissing) {
  for (const char* id : {"默认装备", "默认装备2", "默认饰品"}) {
    SCOPED_TRACE(id);
    Equipment e(&owner, id, 3, ItemExp(10));
    EXPECT_FALSE(e.isExisted());
    EXPECT_EQ(e.getId(), id);
    EXPECT_EQ(e.getTypeName(), "迷");
    EXPECT_FALSE(e.getSaveData());
    // The gain is ignored and the old value returned, so callers can use the result without
    // checking isExisted first.
    EXPECT_EQ(e.addExp(500), ItemExp(10));
    EXPECT_EQ(e.getExp(), ItemExp(10));
    EXPECT_FALSE(e.getLevel());
    EXPECT_FALSE(e.getName());
    EXPECT_FALSE(e.getAbility());
    EXPECT_FALSE(e.hasEffect());
    EXPECT_FALSE(e.hasEffectType(rules::EquipEffectInfo::EFFECT_ADD_PROP));
    EXPECT_FALSE(e.isWuqi() || e.isFangju() || e.isShipin());
    // A direct call must do nothing here either; a tip would have no item name or level to show.
    e.levelUp();
    EXPECT_TRUE(tips.empty());
  }
}

TEST_F(EquipmentTest, AccessoryHasNoLevelAndNoAbility) {
  // The level 4 passed in is dropped, because accessories have none.
  Equipment e(&owner, "三略", 4, ItemExp(0));
  EXPECT_TRUE(e.isExisted());
  EXPECT_TRUE(e.isShipin());
  EXPECT_FALSE(e.getLevel());
  EXPECT_FALSE(e.getAbility());
  EXPECT_FALSE(e.getAbilityDesc());
  EXPECT_FALSE(e.getTypeName());
  EXPECT_EQ(e.addExp(300), ItemExp(0));
  EXPECT_EQ(e.getEffectDesc(), "每回合MP+10%");
  auto save = e.getSaveData();
  ASSERT_TRUE(save);
  EXPECT_EQ(save->id, "三略");
  // The level is an empty optional, not 0, which lets the save form leave the key out.
  EXPECT_FALSE(save->level);
}

TEST_F(EquipmentTest, Effects) {
  Equipment fan(&owner, "五火神焰扇", 1);
  EXPECT_TRUE(fan.hasEffect());
  EXPECT_TRUE(fan.hasEffectType(rules::EquipEffectInfo::EFFECT_MAGIC_ATTACK_DAMGE));
  EXPECT_FALSE(fan.hasEffectType(rules::EquipEffectInfo::EFFECT_MAGIC_DEFENSE_DAMGE));
  // The value comes back as a pointer that is null for an item without an effect, so it is checked
  // before use.
  ASSERT_NE(fan.getEffectValue(), nullptr);
  EXPECT_EQ(fan.getEffectValue()->getNumber(), 1.3);
  EXPECT_FALSE(fan.getEffectProps());
  EXPECT_EQ(fan.getTypeName(), "扇");

  Equipment armour(&owner, "小经验铠", 1);
  // One item can carry several effect types, and the query has to find each of them.
  EXPECT_TRUE(armour.hasEffectType(rules::EquipEffectInfo::EFFECT_ADD_PROP));
  EXPECT_TRUE(armour.hasEffectType(rules::EquipEffectInfo::EFFECT_ADD_EXP));
  auto props = armour.getEffectProps();
  ASSERT_TRUE(props);
  EXPECT_EQ(props->props, (std::vector<std::string>{"attack", "defense"}));
  EXPECT_EQ(props->value, 0.1);
  EXPECT_EQ(props->valueType, "percent");

  Equipment plain(&owner, "短剑", 1);
  EXPECT_FALSE(plain.hasEffect());
  EXPECT_EQ(plain.getEffectValue(), nullptr);

  Equipment fang(&owner, "毒牙戟", 1);
  // An effect value is either a number or a text; this one is a text, the name of a status.
  ASSERT_NE(fang.getEffectValue()->getText(), nullptr);
  EXPECT_EQ(*fang.getEffectValue()->getText(), "中毒");
}

TEST_F(EquipmentTest, SaveFormAndRowsOfBothKinds) {
  Equipment e(&owner, "铜铠", 4, ItemExp(35));
  EXPECT_TRUE(e.isFangju());
  // The result is optional, and an empty one compares unequal to a plain struct, so no separate
  // check is needed.
  EXPECT_EQ(e.getSaveData(), (world::EquipmentSaveData{"铜铠", 4, ItemExp(35)}));
  e.addExp(1000);
  EXPECT_EQ(e.getSaveData(), (world::EquipmentSaveData{"铜铠", 9, ItemExp::max()}));
  EXPECT_EQ(e.getExp().toString(), "Max");
  EXPECT_EQ(ItemExp(35).toString(), "35");

  // The id that names both an equipment and a consumable row binds to the equipment.
  Equipment both(&owner, "双名");
  EXPECT_TRUE(both.isShipin());
  EXPECT_EQ(both.getEffectDesc(), "装备的双名");
}

TEST(ItemExpValue, SaveFormRoundTrip) {
  EXPECT_EQ(ItemExp(35).toValue(), core::Value(35));
  EXPECT_EQ(ItemExp::max().toValue(), core::Value("Max"));
  EXPECT_EQ(ItemExp::fromValue(core::Value(35)), ItemExp(35));
  EXPECT_EQ(ItemExp::fromValue(core::Value("Max")), ItemExp::max());
  // Negative, fractional, wrongly cased, nil and boolean values are all refused rather than
  // converted.
  for (const core::Value& bad : {core::Value(-1), core::Value(2.5), core::Value("max"), core::Value(), core::Value(true)})
    EXPECT_FALSE(ItemExp::fromValue(bad));

  core::Value weapon = world::EquipmentSaveData{"铜铠", 4, ItemExp(35)}.toValue();
  EXPECT_EQ(weapon, core::Value::record({{"id", "铜铠"}, {"level", 4}, {"exp", 35}}));
  // Without a level the key is absent from the record, while an experience of 0 is still written.
  core::Value accessory = world::EquipmentSaveData{"三略", std::nullopt, ItemExp()}.toValue();
  EXPECT_EQ(accessory, core::Value::record({{"id", "三略"}, {"exp", 0}}));
}
