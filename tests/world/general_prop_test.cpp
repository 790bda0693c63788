// General records: where getProp finds each key, group by group.
#include <gtest/gtest.h>

#include "world/general_fixture.h"

using general_test::GeneralTest;
using general_test::spawn;
namespace C = world::GeneralDataConst;

namespace {
// Wraps the braces so that a table row can spell a list value inline beside plain numbers and
// strings.
core::Value list(std::initializer_list<core::Value> items) { return core::Value::list(items); }
}  // namespace

// Three records are enough to reach the groups: a player general with filled columns, an enemy
// whose columns hold records and empty values, and one that supplies the list of magic factors and
// the turn-start record.
TEST_F(GeneralTest, GetPropAnswersEveryGroupFromItsRow) {
  auto rider = reg("澜川");  // cavalry, one class "骑兵", level 10
  // The bonus sets the record's sum apart from the bare row: 8 from the row plus 2 here gives the
  // 10 expected below, while wuli has no bonus and stays at 9.
  rider->addProp("tongshuai", 2);
  auto bu = reg("步兵1", "enemy");
  auto zhu = reg("墨云衡");
  // Taken from the two parts instead of a fixed number, so the attack row checks that getProp adds
  // ability and equipment, whatever the fixture's figures are.
  const double attack = rider->getAbility("attack") + rider->getPropEquip("attack");

  struct Case {
    // A borrowed pointer; the shared pointers above keep the records alive until the loop has run.
    const world::GeneralData* g;
    const char* key;
    core::Value expected;
  } cases[] = {
      // Bonus stats: the general row's value plus the record's bonus.
      {rider.get(), "tongshuai", 10},
      {rider.get(), "wuli", 9},
      {rider.get(), "hpAddRate", 8},
      // Ability rates.
      {rider.get(), "attackRate", 12},
      {rider.get(), "defenseRate", 10},
      // Army columns; "name" is the army type's name.
      {rider.get(), "armyCategory", "wu"},
      {rider.get(), "walkSound", "Se24.wav"},
      {rider.get(), "profession", list({"骑兵"})},
      {rider.get(), "magicFactor", 1.2},
      {rider.get(), "name", "骑兵"},
      {rider.get(), "tileAddition", core::Value()},
      {bu.get(), "tileAddition", core::Value::record({{"树林", 110}, {"山地", 90}})},
      {bu.get(), "movementCost", core::Value::record({{"树林", 2}})},
      {bu.get(), "outStatus", "中毒"},
      {bu.get(), "outStatusRate", 0.3},
      {zhu.get(), "magicDamgeFactor", list({core::Value::record({{"magicName", "落石"}, {"damgeFactor", 1.4}})})},
      {zhu.get(), "trunBegin", core::Value::record({{"magic", "小补给"}, {"name", "鼓励"}, {"isContainSelf", true}})},
      // General columns.
      {rider.get(), "retreatWords", "此战失策了……"},
      {rider.get(), "critWords", "看刀！"},
      {rider.get(), "head", "17"},
      {rider.get(), "funDesc", "长刀将。"},
      {rider.get(), "desc", "骑将。"},
      {rider.get(), "armyType", "骑兵"},
      {rider.get(), "bigAttack", "青龙斩"},
      {bu.get(), "retreatWords", core::Value()},
      // Profession columns; the damage factors come from the army row.
      {rider.get(), "attackRangeType", "RANGE_RECT_8"},
      {rider.get(), "hitRangeType", false},
      {rider.get(), "movement", 7},
      {rider.get(), "armyDamgeFactor", core::Value::record({{"步兵", 1.1}})},
      {rider.get(), "magics", core::Value()},
      {bu.get(), "desc2", "轻装的步兵。"},
      {bu.get(), "magics", list({core::Value::record({{"level", 1}, {"magic", "落石"}}),
                                 core::Value::record({{"level", 8}, {"magic", "咒骂"}}),
                                 core::Value::record({{"level", 15}, {"magic", "山崩"}})})},
      // Own values plus the equipment bonus.
      {rider.get(), "attack", attack},
      {rider.get(), "level", 10},
      {rider.get(), "exp", 0},
      {rider.get(), "hp", 120 + 15 * 10},
      {rider.get(), "res", "501"},
      {bu.get(), "res", "103"},
      // Keys that name nothing read 0.
      {rider.get(), "wuliAdd", 0},
      {rider.get(), "WuqiExp", 0},
      {rider.get(), "没有这个属性", 0},
  };
  // Printing the key tells which row failed, since one assertion serves the whole table.
  for (const auto& c : cases) EXPECT_EQ(c.g->getProp(c.key), c.expected) << c.key;

  // The key hpAddRate exists in two places: getProp answers the general's 8 above, getArmyProp the
  // army's 7.
  EXPECT_EQ(rider->getArmyProp("hpAddRate"), core::Value(7));
  // A general column asked of the army row reads as an empty value, not as the 0 that getProp
  // gives for unknown keys.
  EXPECT_EQ(rider->getArmyProp("head"), core::Value());
  // The property is text ("骑兵"), and the numeric getter turns that into 0.
  EXPECT_EQ(rider->getPropNumber("name"), 0);
}

// The answer is a boolean that follows the weapon worn now: changing the weapon on the same record
// flips it, with no new registration.
TEST_F(GeneralTest, HitRangeAnswersWhetherTheWeaponChangesTheHitArea) {
  auto g = reg("步兵1", "player", spawn("方天戟"));
  EXPECT_EQ(g->getProp("hitRangeType"), core::Value(true));
  g->changeEquip(C::EQUIP_WUQI, "青龙刀");
  EXPECT_EQ(g->getProp("hitRangeType"), core::Value(false));
}

TEST_F(GeneralTest, TalentTextHasALinePerTalentSlot) {
  // Five slots give five line ends. This general fills the first and third, so the empty second,
  // fourth and fifth still add a bare line end; a general without talents gives five of them.
  EXPECT_EQ(reg("澜川")->getTF(), "使用混天镗时攻击力加30%\n\n初始生命加30%\n\n\n");
  EXPECT_EQ(reg("步兵1")->getTF(), "\n\n\n\n\n");
  // hasTF takes the talent's name, not the sentence that getTF shows for it.
  EXPECT_TRUE(reg("澜川")->hasTF("初始生命A"));
  EXPECT_FALSE(reg("澜川")->hasTF("MP防御A"));
  EXPECT_EQ(reg("澜川")->isFamous(), 1);
  // A general who is not famous answers with no value rather than 0, so callers must tell the two
  // apart.
  EXPECT_EQ(reg("试兵1")->isFamous(), std::nullopt);
}
