// The general registry: registration order, re-registration, questions by
// uid, the player's name lists, battle records and their removal.
#include <gtest/gtest.h>

#include "core/Assert.h"
#include "world/general_fixture.h"

using general_test::GeneralTest;
using general_test::spawn;
namespace C = world::GeneralDataConst;
namespace Mgr = world::GeneralDataMgr;

namespace {
// Keeps the order of its input, which is what the order checks below compare. The second overload
// does the same for battle entries, whose uid is a field beside the record.
std::vector<std::string> uidsOf(const std::vector<Mgr::GeneralDataPtr>& records) {
  std::vector<std::string> out;
  for (const auto& r : records) out.push_back(r->getId());
  return out;
}
std::vector<std::string> uidsOf(const std::vector<Mgr::BattleEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.uid);
  return out;
}
}  // namespace

// The uid alone decides identity: a second registration returns the same pointer and its spawn
// entry, here with another weapon, does not touch the gear.
TEST_F(GeneralTest, ReRegistrationKeepsTheFirstRecordAndItsGear) {
  auto first = reg("步兵3", "enemy", spawn("青龙刀"));
  auto again = reg("步兵3", "enemy", spawn("混天镗"));
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->getEquip(C::EQUIP_WUQI)->getId(), "青龙刀");

  // The side of a later registration chooses the sprite; the record keeps its side.
  reg("步兵3", "player");
  // Side and sprite can therefore disagree on one record: after the last call it is still an enemy
  // but shows the sprite chosen for the player side.
  EXPECT_EQ(first->getSide(), "enemy");
  EXPECT_EQ(first->getRes(), "101");
}

TEST_F(GeneralTest, RegistryKeepsFirstStoredOrderAndAReplacedRecordItsPlace) {
  reg("墨云衡");
  reg("步兵1", "enemy");
  reg("澜川");
  // A repeated uid adds no second entry and does not move the first one to the end.
  reg("步兵1", "enemy");
  EXPECT_EQ(uidsOf(Mgr::getAllGeneralDatas()), (std::vector<std::string>{"墨云衡", "步兵1", "澜川"}));

  // Built directly, not through the registry, so that storing it has to replace the record already
  // held under this uid. It takes over the middle place instead of being appended.
  auto hire = std::make_shared<world::GeneralData>("步兵1", "player", spawn());
  Mgr::setGeneralData("步兵1", hire);
  EXPECT_EQ(Mgr::isExisted("步兵1"), hire);
  EXPECT_EQ(uidsOf(Mgr::getAllGeneralDatas()), (std::vector<std::string>{"墨云衡", "步兵1", "澜川"}));

  // The uid is registered at this point, yet removing a single record asserts, both for general
  // and for battle data. The bulk call below is what empties the registry.
  EXPECT_THROW(Mgr::unregGeneralData("澜川", "player"), core::AssertionError);
  EXPECT_THROW(Mgr::unregGeneralBattleData("澜川", "player"), core::AssertionError);
  Mgr::unregAllGeneralDatas();
  EXPECT_TRUE(Mgr::getAllGeneralDatas().empty());
}

TEST_F(GeneralTest, QuestionsByUidRegisterADefaultPlayerGeneral) {
  // isExisted only looks up, so the null here shows that the record seen two steps later was made
  // by the property question.
  EXPECT_EQ(Mgr::isExisted("步兵9"), nullptr);
  EXPECT_EQ(Mgr::getPropNumber("步兵9", "attack"), 130 + 11);  // level 10 and the default sword of level 3
  auto g = Mgr::isExisted("步兵9");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->getSide(), "player");
  // Asking for gear registers an unknown uid just as asking for a number does.
  EXPECT_EQ(Mgr::getEquip("骑兵7", C::EQUIP_FANGJU)->getId(), "皮铠");
  EXPECT_NE(Mgr::isExisted("骑兵7"), nullptr);
  // The result pairs the item taken off with whether it was the slot's default, which is true here
  // because nothing else had been put on.
  auto [old, isDefault] = Mgr::changeEquip("骑兵8", C::EQUIP_WUQI, "青龙刀");
  EXPECT_EQ(old->getId(), "短剑");
  EXPECT_TRUE(isDefault);
  EXPECT_EQ(Mgr::getProp("骑兵8", "name"), core::Value("骑兵"));
}

TEST_F(GeneralTest, DefaultGearQuestionFallsBackToTheProtagonistWithoutRegistering) {
  // With neither this general nor the protagonist registered there is nothing to compare with, so
  // the answer is no value instead of false.
  EXPECT_EQ(Mgr::isDefaultEquip("铖野", C::EQUIP_WUQI, "短剑"), std::nullopt);
  reg("主角");
  // Once the protagonist exists his defaults stand in for the unregistered general: the weapon
  // that counts is 大剑, and the uid asked about still gets no record.
  EXPECT_EQ(Mgr::isDefaultEquip("铖野", C::EQUIP_WUQI, "大剑"), true);
  EXPECT_EQ(Mgr::isDefaultEquip("铖野", C::EQUIP_FANGJU, "青龙刀"), false);
  EXPECT_EQ(Mgr::isExisted("铖野"), nullptr);
  reg("墨云衡");
  EXPECT_EQ(Mgr::isDefaultEquip("墨云衡", C::EQUIP_WUQI, "竹扇"), true);
  // A registered general is judged by his own defaults: 竹扇 counts for him and 短剑 does not.
  EXPECT_EQ(Mgr::isDefaultEquip("墨云衡", C::EQUIP_WUQI, "短剑"), false);
  // The placeholder id is not itself a default item for the accessory slot.
  EXPECT_EQ(Mgr::isDefaultEquip("墨云衡", C::EQUIP_SHIPIN, "默认装备"), false);
  EXPECT_EQ(Mgr::getKestrinLevel(), 10);
  EXPECT_EQ(Mgr::getNewGeneralLevel(), 10);
}

TEST_F(GeneralTest, PlayerNameListsAreReversedAndSortedByTheExchangeSort) {
  // The walk over cities and their members is x, y, z; the whole of it is reversed, not each city
  // by itself.
  world_->playerCities = {{"襄阳", {"x", "y"}}, {"北平", {"z"}}};
  EXPECT_EQ(Mgr::getAllGeneralNames(), (std::vector<std::string>{"z", "y", "x"}));

  // Four generals whose stat-fruit bonuses give wuli 50, 70, 60, 70 in the walk a, b, c, d.
  world_->playerCities = {{"襄阳", {"d", "c"}}, {"北平", {"b", "a"}}};
  // The loop subtracts 6 because the general's row already gives that much wuli: for a, a bonus of
  // 44 plus 6 reads 50.
  const std::pair<const char*, int> wuli[] = {{"a", 50}, {"b", 70}, {"c", 60}, {"d", 70}};
  for (const auto& [uid, value] : wuli) {
    auto g = std::make_shared<world::GeneralData>("步兵1", "player", spawn());
    g->addProp("wuli", value - 6);
    // The records are stored under a to d although each was built as 步兵1, so the sort has to find
    // them by registry uid.
    Mgr::setGeneralData(uid, g);
  }
  EXPECT_EQ(Mgr::getAllGeneralNames(), (std::vector<std::string>{"a", "b", "c", "d"}));
  // Highest first. The two generals at 70 keep their walk order, b before d, so the tie is part of
  // the expected result.
  EXPECT_EQ(Mgr::getAllGeneralNamesSort("wuli"), (std::vector<std::string>{"b", "d", "c", "a"}));
}

TEST_F(GeneralTest, SaveListOfThePlayersGeneralsRegistersThemAtTheProtagonistsLevel) {
  world_->playerCities = {{"襄阳", {"主角", "澜川"}}, {"北平", {"步兵4"}}};
  zhujiao().level = 8;
  // Registered while the protagonist is at level 8, so building the save list has to lift this
  // existing record to 12.
  auto guan = reg("澜川");
  zhujiao().level = 12;
  const core::Value list = Mgr::getAllGeneralSaveData();
  ASSERT_EQ(list.length(), 3u);
  EXPECT_EQ(list[1].getString("uid"), "主角");
  EXPECT_EQ(list[2].getString("uid"), "澜川");
  // This uid was never registered before; asking for the list creates its record. The list is
  // indexed from 1 and follows the city order without the reversal of the name lists.
  EXPECT_EQ(list[3].getString("uid"), "步兵4");
  EXPECT_EQ(guan->getLevel(), 12);
  EXPECT_EQ(list[2].getInt("level"), 12);
  EXPECT_EQ(Mgr::getGeneralSaveData("澜川"), guan->getSaveData());
  // Saving a single general does not register him: an unknown uid asserts.
  EXPECT_THROW(Mgr::getGeneralSaveData("铖野"), core::AssertionError);
}

TEST_F(GeneralTest, BattleRecordsBySideAndTheirRemoval) {
  // Registration writes into the same table the caller holds, so an entry that is used again
  // already carries the ids filled in the first time.
  auto entry = core::Value::newTable();
  entry["uid"] = "澜川";
  Mgr::regGeneralBattleData("澜川", "player", entry);
  // The caller's entry gets the default ids filled in.
  EXPECT_EQ(entry.getString("wuqiId"), "默认装备");
  EXPECT_EQ(entry.getString("fangjuId"), "默认装备");
  EXPECT_EQ(entry.getString("shipinId"), "默认装备");

  Mgr::regGeneralBattleData("步兵1", "enemy");
  Mgr::regGeneralBattleData("墨云衡", "player");
  Mgr::regGeneralBattleData("骑兵1", "friend");
  Mgr::regGeneralBattleData("步兵2", "enemy");
  EXPECT_EQ(uidsOf(Mgr::getGeneralBattleDatas("player")), (std::vector<std::string>{"澜川", "墨云衡"}));
  EXPECT_EQ(uidsOf(Mgr::getGeneralBattleDatas("enemy")), (std::vector<std::string>{"步兵1", "步兵2"}));
  // The entry in the side list and the lookup by uid lead to the same battle record, so a change
  // through one shows in the other.
  EXPECT_EQ(Mgr::getGeneralBattleDatas("friend")[0].data, Mgr::getGeneralBattleData("骑兵1"));

  // Raising this player unit to 14 raises the enemy level with it, but lowering it to 9 leaves the
  // answer at 10, so the level of one unit is not simply copied.
  Mgr::isExisted("澜川")->setLevel(14);
  EXPECT_EQ(Mgr::getEnemyLevel(), 14);
  Mgr::isExisted("澜川")->setLevel(9);
  EXPECT_EQ(Mgr::getEnemyLevel(), 10);

  // A general first made as a player general keeps its record when it fought elsewhere.
  reg("步兵5", "player");
  Mgr::regGeneralBattleData("步兵5", "enemy");
  Mgr::unregAllGeneralBattleDatas();
  EXPECT_TRUE(Mgr::getGeneralBattleDatas("player").empty());
  EXPECT_EQ(Mgr::getEnemyLevel(), 10);
  // The generals that came in as enemy or friend leave with their battle records, while the three
  // player records stay in their first stored order.
  EXPECT_EQ(uidsOf(Mgr::getAllGeneralDatas()), (std::vector<std::string>{"澜川", "墨云衡", "步兵5"}));
}
