// General records: the three slots, default gear by level, and the property
// bonuses items bring in and take out again.
#include <gtest/gtest.h>

#include "world/general_fixture.h"

using general_test::GeneralTest;
using general_test::spawn;
using world::GeneralExp;
namespace C = world::GeneralDataConst;

namespace {
struct Bonuses {
  double attack, defense, mentality, hp;
  bool operator==(const Bonuses&) const = default;
};
Bonuses bonusesOf(const world::GeneralData& g) {
  return {g.getPropNumber("attack"), g.getPropNumber("defense"), g.getPropNumber("mentality"), g.getPropNumber("hp")};
}
}  // namespace

TEST_F(GeneralTest, DefaultGearFollowsTheGeneralsLevel) {
  struct Case {
    const char* uid;
    int level;
    const char* wuqi;
    int wuqiLevel;
    const char* fangju;
  } cases[] = {
      {"步兵1", 1, "短剑", 1, "皮铠"},  {"步兵1", 11, "短剑", 3, "皮铠"}, {"步兵1", 12, "大剑", 1, "铜铠"},
      {"步兵1", 23, "大剑", 3, "铜铠"}, {"步兵1", 24, "钢剑", 1, "铁铠"}, {"步兵1", 40, "钢剑", 3, "铁铠"},
      {"墨云衡", 40, "竹扇", 3, "布衣"},
  };
  for (const auto& c : cases) {
    world::GeneralDataMgr::reset();
    zhujiao().level = c.level;
    auto g = reg(c.uid);
    const auto& wuqi = g->getEquip(C::EQUIP_WUQI);
    EXPECT_EQ(wuqi->getId(), c.wuqi) << c.uid << " at " << c.level;
    EXPECT_EQ(wuqi->getLevel(), c.wuqiLevel) << c.uid << " at " << c.level;
    EXPECT_EQ(g->getEquip(C::EQUIP_FANGJU)->getId(), c.fangju) << c.uid << " at " << c.level;
    // The accessory slot has no default gear.
    EXPECT_EQ(g->getEquip(C::EQUIP_SHIPIN)->getId(), "默认装备");
    EXPECT_FALSE(g->getEquip(C::EQUIP_SHIPIN)->isExisted());
  }
}

TEST_F(GeneralTest, APieceKeepsTheLevelItComesWithOnlyNewGearTakesTheBand) {
  zhujiao().level = 40;  // band level 10
  core::Value data = spawn("青龙刀");
  data["wuqiLevel"] = 2;
  data["wuqiExp"] = 30;
  auto g = reg("步兵1", "player", data);
  const auto& wuqi = g->getEquip(C::EQUIP_WUQI);
  EXPECT_EQ(wuqi->getLevel(), 2);
  EXPECT_EQ(wuqi->getExp(), GeneralExp(30));
  EXPECT_EQ(g->getPropEquip("attack"), 20 + 1 * 10);

  // "默认装备" keeps the real weapon with its level and experience ...
  g->initEquip(C::EQUIP_WUQI, "默认装备");
  EXPECT_EQ(g->getEquip(C::EQUIP_WUQI)->getId(), "青龙刀");
  EXPECT_EQ(g->getEquip(C::EQUIP_WUQI)->getLevel(), 2);
  EXPECT_EQ(g->getEquip(C::EQUIP_WUQI)->getExp(), GeneralExp(30));
  EXPECT_EQ(g->getPropEquip("attack"), 30);
  // ... a piece given without a level is new: the band's level, read at the
  // row's top level ...
  g->initEquip(C::EQUIP_WUQI, "青龙刀");
  EXPECT_EQ(g->getEquip(C::EQUIP_WUQI)->getLevel(), 9);
  EXPECT_EQ(g->getPropEquip("attack"), 20 + 8 * 10);
  // ... "默认装备2" puts the default weapon of the band in its place, even
  // with a level given, for the placeholder names no piece yet.
  g->initEquip(C::EQUIP_WUQI, "默认装备2", 1);
  EXPECT_EQ(g->getEquip(C::EQUIP_WUQI)->getId(), "钢剑");
  EXPECT_EQ(g->getPropEquip("attack"), 15 + 2 * 5);
  // And a default id of the slot without a level is "the default of the band";
  // with one it is that very piece.
  g->initEquip(C::EQUIP_WUQI, "短剑");
  EXPECT_EQ(g->getEquip(C::EQUIP_WUQI)->getId(), "钢剑");
  g->initEquip(C::EQUIP_WUQI, "短剑", 2);
  EXPECT_EQ(g->getEquip(C::EQUIP_WUQI)->getId(), "短剑");
  EXPECT_EQ(g->getEquip(C::EQUIP_WUQI)->getLevel(), 2);
}

TEST_F(GeneralTest, ChangingAndRemovingGearReturnsTheRecordExactlyToItsStart) {
  zhujiao().level = 20;
  auto g = reg("步兵1");
  const Bonuses start = bonusesOf(*g);
  const auto startEquips = g->getPropEquips();
  EXPECT_EQ(start, (Bonuses{230 + 18, 210 + 18, 130, 280}));

  auto [oldWuqi, wasDefault] = g->changeEquip(C::EQUIP_WUQI, "青龙刀");
  EXPECT_EQ(oldWuqi->getId(), "大剑");
  EXPECT_TRUE(wasDefault);
  EXPECT_EQ(g->getPropNumber("attack"), 230 + 70);
  // The percent bonus is taken from the properties as they stand, the weapon
  // in, this armour's own ability not yet.
  g->changeEquip(C::EQUIP_FANGJU, "小经验铠");
  EXPECT_EQ(bonusesOf(*g), (Bonuses{300 + 30, 210 + 21 + 16, 130, 280}));
  auto [oldShipin, shipinDefault] = g->changeEquip(C::EQUIP_SHIPIN, "力量护符");
  EXPECT_FALSE(oldShipin->isExisted());
  EXPECT_FALSE(shipinDefault);
  EXPECT_EQ(bonusesOf(*g), (Bonuses{380, 247, 130, 330}));

  // The bonuses follow what the items are now, as a reload would build them:
  // the weapon rises three levels (+30), and the armour's percent share of
  // the attack grows with it (10 % of 330).
  g->getEquip(C::EQUIP_WUQI)->addExp(300);
  EXPECT_EQ(g->getEquip(C::EQUIP_WUQI)->getLevel(), 9);
  EXPECT_EQ(g->getPropNumber("attack"), 230 + 100 + 33 + 50);
  auto taken = g->removeEquip(C::EQUIP_WUQI);
  EXPECT_EQ(taken->getId(), "青龙刀");
  EXPECT_EQ(taken->getLevel(), 9);
  EXPECT_EQ(g->getEquip(C::EQUIP_WUQI)->getId(), "默认装备");
  EXPECT_EQ(g->getPropNumber("attack"), 230 + 23 + 50);
  // Removing from an empty slot changes nothing and hands out an empty item.
  auto none = g->removeEquip(C::EQUIP_WUQI);
  EXPECT_FALSE(none->isExisted());
  EXPECT_EQ(g->getPropNumber("attack"), 303);

  g->changeEquip(C::EQUIP_WUQI, "默认装备");
  g->changeEquip(C::EQUIP_FANGJU, "默认装备");
  g->removeEquip(C::EQUIP_SHIPIN);
  EXPECT_EQ(g->getEquip(C::EQUIP_WUQI)->getId(), "大剑");
  EXPECT_EQ(bonusesOf(*g), start);
  EXPECT_EQ(g->getPropEquips(), startEquips);
}

TEST_F(GeneralTest, PuttingTheSameItemInAgainCountsItOnce) {
  zhujiao().level = 20;
  auto g = reg("步兵1", "player", spawn("青龙刀", "默认装备", "力量护符"));
  const Bonuses once = bonusesOf(*g);
  g->initEquip(C::EQUIP_WUQI, "青龙刀");
  g->initEquip(C::EQUIP_SHIPIN, "力量护符");
  EXPECT_EQ(bonusesOf(*g), once);
}

TEST_F(GeneralTest, NamedWeaponsAndTheDefaultsOfASwap) {
  zhujiao().level = 40;  // item level 10, read as 9: 30 + 8 x 20 = 190
  auto guan = reg("澜川", "player", spawn("混天镗"));
  EXPECT_EQ(guan->getPropEquip("attack"), 247);  // floor(190 x 1.3), the talent of the same name
  auto other = reg("步兵1", "player", spawn("混天镗"));
  EXPECT_EQ(other->getPropEquip("attack"), 190);

  world_->COUNT = 25;
  auto xiu = reg("步兵2", "player", spawn("修罗之剑"));
  EXPECT_EQ(xiu->getPropEquip("attack"), 190 + 300);  // 25 x 15 = 375, at most 300
  world_->COUNT = 2;
  xiu->initEquip(C::EQUIP_WUQI, "修罗之剑");
  EXPECT_EQ(xiu->getPropEquip("attack"), 190 + 30);

  EXPECT_TRUE(other->changeEquip(C::EQUIP_SHIPIN, "默认饰品").second);
  EXPECT_TRUE(other->changeEquip(C::EQUIP_FANGJU, "默认装备2").second);
  auto [old, isDefault] = other->changeEquip(C::EQUIP_WUQI, "青龙刀");
  EXPECT_EQ(old->getId(), "混天镗");
  EXPECT_FALSE(isDefault);
  EXPECT_EQ(other->hasEquip("青龙刀"), 1);
  EXPECT_EQ(other->hasEquip("铁铠"), 2);
  EXPECT_FALSE(other->hasEquip("混天镗"));
}
