// General records: where getProp finds each key, group by group.
#include <gtest/gtest.h>

#include "world/general_fixture.h"

using general_test::GeneralTest;
using general_test::spawn;
namespace C = world::GeneralDataConst;

namespace {
core::Value list(std::initializer_list<core::Value> items) { return core::Value::list(items); }
}  // namespace

TEST_F(GeneralTest, GetPropAnswersEveryGroupFromItsRow) {
  auto guan = reg("澜川");  // cavalry, one class "骑兵", level 10
  guan->addProp("tongshuai", 2);
  auto bu = reg("步兵1", "enemy");
  auto zhu = reg("墨云衡");
  const double attack = guan->getAbility("attack") + guan->getPropEquip("attack");

  struct Case {
    const world::GeneralData* g;
    const char* key;
    core::Value expected;
  } cases[] = {
      // Bonus stats: the general row's value plus the record's bonus.
      {guan.get(), "tongshuai", 10},
      {guan.get(), "wuli", 9},
      {guan.get(), "hpAddRate", 8},
      // Ability rates.
      {guan.get(), "attackRate", 12},
      {guan.get(), "defenseRate", 10},
      // Army columns; "name" is the army type's name.
      {guan.get(), "armyCategory", "wu"},
      {guan.get(), "walkSound", "Se24.wav"},
      {guan.get(), "profession", list({"骑兵"})},
      {guan.get(), "magicFactor", 1.2},
      {guan.get(), "name", "骑兵"},
      {guan.get(), "tileAddition", core::Value()},
      {bu.get(), "tileAddition", core::Value::record({{"树林", 110}, {"山地", 90}})},
      {bu.get(), "movementCost", core::Value::record({{"树林", 2}})},
      {bu.get(), "outStatus", "中毒"},
      {bu.get(), "outStatusRate", 0.3},
      {zhu.get(), "magicDamgeFactor", list({core::Value::record({{"magicName", "落石"}, {"damgeFactor", 1.4}})})},
      {zhu.get(), "trunBegin", core::Value::record({{"magic", "小补给"}, {"name", "鼓励"}, {"isContainSelf", true}})},
      // General columns.
      {guan.get(), "retreatWords", "大意失荆州……"},
      {guan.get(), "critWords", "看刀！"},
      {guan.get(), "head", "17"},
      {guan.get(), "funDesc", "美髯公。"},
      {guan.get(), "desc", "武圣。"},
      {guan.get(), "armyType", "骑兵"},
      {guan.get(), "bigAttack", "青龙斩"},
      {bu.get(), "retreatWords", core::Value()},
      // Profession columns; the damage factors come from the army row.
      {guan.get(), "attackRangeType", "RANGE_RECT_8"},
      {guan.get(), "hitRangeType", false},
      {guan.get(), "movement", 7},
      {guan.get(), "armyDamgeFactor", core::Value::record({{"步兵", 1.1}})},
      {guan.get(), "magics", core::Value()},
      {bu.get(), "desc2", "轻装的步兵。"},
      {bu.get(), "magics", list({core::Value::record({{"level", 1}, {"magic", "落石"}}),
                                 core::Value::record({{"level", 8}, {"magic", "咒骂"}}),
                                 core::Value::record({{"level", 15}, {"magic", "山崩"}})})},
      // Own values plus the equipment bonus.
      {guan.get(), "attack", attack},
      {guan.get(), "level", 10},
      {guan.get(), "exp", 0},
      {guan.get(), "hp", 120 + 15 * 10},
      {guan.get(), "res", "501"},
      {bu.get(), "res", "103"},
      // Keys that name nothing read 0.
      {guan.get(), "wuliAdd", 0},
      {guan.get(), "WuqiExp", 0},
      {guan.get(), "没有这个属性", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.g->getProp(c.key), c.expected) << c.key;

  EXPECT_EQ(guan->getArmyProp("hpAddRate"), core::Value(7));
  EXPECT_EQ(guan->getArmyProp("head"), core::Value());
  EXPECT_EQ(guan->getPropNumber("name"), 0);
}

TEST_F(GeneralTest, HitRangeAnswersWhetherTheWeaponChangesTheHitArea) {
  auto g = reg("步兵1", "player", spawn("方天戟"));
  EXPECT_EQ(g->getProp("hitRangeType"), core::Value(true));
  g->changeEquip(C::EQUIP_WUQI, "青龙刀");
  EXPECT_EQ(g->getProp("hitRangeType"), core::Value(false));
}

TEST_F(GeneralTest, TalentTextHasALinePerTalentSlot) {
  EXPECT_EQ(reg("澜川")->getTF(), "使用混天镗时攻击力加30%\n\n初始生命加30%\n\n\n");
  EXPECT_EQ(reg("步兵1")->getTF(), "\n\n\n\n\n");
  EXPECT_TRUE(reg("澜川")->hasTF("初始生命A"));
  EXPECT_FALSE(reg("澜川")->hasTF("MP防御A"));
  EXPECT_EQ(reg("澜川")->isFamous(), 1);
  EXPECT_EQ(reg("试兵1")->isFamous(), std::nullopt);
}
