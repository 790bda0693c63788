// The new-game world built from the shipped data: every general it stations
// or offers has a general row and can be registered.
#include "gamedata_fixture.h"
#include "rules/GeneralInfo.h"

namespace gamedata_test {
namespace {

class ShippedWorldTest : public GameDataTest {
 protected:
  // The base set-up runs first, because the steps after it replace the rule data. The old tables
  // are dropped and the directory is set before the load, which reads from the directory in force
  // at that moment.
  void SetUp() override {
    GameDataTest::SetUp();
    rules::resetRuleData();
    rules::setDataDir("");
    rules::loadRuleData();
    world::setNewGameSource({});
  }
};

TEST_F(ShippedWorldTest, EveryRosterAndTavernUidIsAGeneral) {
  startCampaign(2);
  std::vector<std::string> uids;
  std::size_t held = 0;
  for (const auto& [city, size] : rosterSizes()) {
    // A missing city ends the test here, before at() would throw on it.
    ASSERT_TRUE(gd().chengchi_wujiang.contains(city)) << city;
    const world::UidList& roster = gd().chengchi_wujiang.at(city);
    EXPECT_EQ(roster.size(), static_cast<std::size_t>(size)) << city;
    uids.insert(uids.end(), roster.begin(), roster.end());
    ++held;
  }
  EXPECT_EQ(held, 21u);
  // The total is taken before the tavern uids join the list, so it counts roster entries alone.
  // With the five tavern uids the loop below checks 136.
  EXPECT_EQ(uids.size(), 131u);
  EXPECT_EQ(gd().jiuguanWJ.size(), 5u);
  uids.insert(uids.end(), gd().jiuguanWJ.begin(), gd().jiuguanWJ.end());
  for (const std::string& uid : uids) {
    EXPECT_TRUE(rules::InfoUtil::getGeneralConfigForUid(uid)) << uid;
    EXPECT_NO_THROW(world::GeneralDataMgr::regGeneralData(uid, "enemy", core::Value::newTable())) << uid;
  }
  for (const auto& [city, items] : startShops()) EXPECT_EQ(gd().shop.at(city), items) << city;
}

TEST_F(ShippedWorldTest, TheStoryLeadWearsHisOwnFaceAndTheCampaignsHeroTheProtagonistRows) {
  gd().newStory();
  ASSERT_EQ(gd().zhujiao.name, "Kestrin");
  world::GeneralDataMgr::regGeneralData("主角", "player", core::Value::newTable());
  EXPECT_EQ(world::GeneralDataMgr::getProp("主角", "head").string(), rules::GeneralInfo().find("Kestrin")->head);
  // A portrait the story gives a person holds for him alone.
  gd().portraits["Pastrel"] = "224";
  world::GeneralDataMgr::regGeneralData("Pastrel", "player", core::Value::newTable());
  EXPECT_EQ(world::GeneralDataMgr::getProp("Pastrel", "head").string(), "224");

  // Registering a uid that is already held hands back the existing record, so the story's "主角" has
  // to go before the campaign's can be built and its portrait read.
  world::GeneralDataMgr::reset();
  startCampaign(2);
  EXPECT_TRUE(gd().portraits.empty());
  world::GeneralDataMgr::regGeneralData("主角", "player", core::Value::newTable());
  EXPECT_EQ(world::GeneralDataMgr::getProp("主角", "head").string(), "302");
}

}  // namespace
}  // namespace gamedata_test
