// Sums that grow through play stay inside what a save holds and never wrap:
// levels from level items, experience, stat fruits, money, stocks, ambition
// and the HP and MP of a unit in battle.
#include <climits>

#include "../core/log_capture.h"
#include "gamedata_fixture.h"
#include "general_fixture.h"
#include "rules/Ranges.h"
#include "world/GeneralBattleData.h"
#include "world/GeneralDataConst.h"

namespace {

namespace C = world::GeneralDataConst;
namespace R = rules::range;

class GrowthLimits : public general_test::GeneralTest {};

TEST_F(GrowthLimits, LevelItemsStopAtTheHighestLevel) {
  auto g = reg("澜川");
  g->setLevel(R::Level.max() - 2);
  const int attack = g->getAbility(C::PROP_ATTACK);
  g->levelUp(10);
  EXPECT_EQ(g->getLevel(), R::Level.max());
  // Two growth steps, not ten.
  EXPECT_EQ(g->getAbility(C::PROP_ATTACK), attack + 2 * (g->getRealRate(C::PROP_ATTACK) + 2));
  g->levelUp(1);
  EXPECT_EQ(g->getLevel(), R::Level.max());
}

TEST_F(GrowthLimits, ExperienceNeverWraps) {
  auto g = reg("澜川");
  g->setLevel(3);
  random_->pushInts({2, 2, 2});  // no lift of the other generals
  for (int gain : {INT_MAX, INT_MAX, INT_MAX}) g->addExp(gain);
  // One level per gain; the rest stops at what a record holds.
  EXPECT_EQ(g->getLevel(), 6);
  ASSERT_FALSE(g->getCurrentExp().isMax());
  EXPECT_EQ(g->getCurrentExp().value(), R::Exp.max() - 100);

  // An item climbs its levels and fills up.
  world::Equipment weapon(nullptr, "短剑", 1, world::ItemExp(50));
  weapon.addExp(INT_MAX);
  EXPECT_TRUE(weapon.getExp().isMax());
  EXPECT_EQ(weapon.getLevel(), weapon.getMaxLevel());
}

TEST_F(GrowthLimits, StatFruitsStopAtTheBonusARecordHolds) {
  auto g = reg("澜川");
  const int attack = g->getAbility(C::PROP_ATTACK);
  for (int i = 0; i < 600; ++i) g->addProp(C::PROP_WULI, 2);
  EXPECT_EQ(g->getBonus(C::PROP_WULI_ADD), R::StatBonus.max());
  // Half of what was added, not half of every fruit eaten.
  EXPECT_EQ(g->getAbility(C::PROP_ATTACK), attack + static_cast<int>(R::StatBonus.max()) / 2);
  g->addProp(C::PROP_WULI, INT_MAX);
  EXPECT_EQ(g->getBonus(C::PROP_WULI_ADD), R::StatBonus.max());
}

TEST_F(GrowthLimits, HpAndMpChangesOfAnyAmountStayInRange) {
  reg("澜川");
  auto b = world::GeneralDataMgr::regGeneralBattleData("澜川", "player", general_test::spawn());
  const int max = b->getMaxHp();
  b->subHp(INT_MIN);  // a heal of any size stops at the maximum
  EXPECT_EQ(b->getCurrentHp(), max);
  b->addHp(INT_MAX);
  EXPECT_EQ(b->getCurrentHp(), max);
  b->subHp(INT_MAX);
  EXPECT_EQ(b->getCurrentHp(), 0);
  EXPECT_TRUE(b->isDie());
  b->subMp(INT_MIN);
  EXPECT_EQ(b->getCurrentMp(), b->getMaxMp());
  b->addMp(INT_MIN);
  EXPECT_EQ(b->getCurrentMp(), 0);
}

class WorldLimits : public gamedata_test::GameDataTest {};

TEST_F(WorldLimits, MoneyStocksAndAmbitionStayInsideWhatASaveHolds) {
  startCampaign(1);
  gd().addMoney(INT64_MAX);
  EXPECT_EQ(gd().getMoney(), R::Money.max());
  gd().addMoney(INT64_MIN);
  EXPECT_EQ(gd().getMoney(), R::Money.min());

  gd().addItem("恢复用豆", INT_MAX);
  gd().addItem("恢复用豆", INT_MAX);
  EXPECT_EQ(gd().getConsumeItemCountById("恢复用豆"), R::Stock.max());
  gd().addItem("恢复用米", INT_MAX);
  EXPECT_EQ(gd().getConsumeItemsCount(), 2 * R::Stock.max());
  gd().addItem("铁剑", 1, INT_MAX);
  EXPECT_EQ(gd().equipItems.back().level, R::ItemLevel.max());

  gd().addCareerism(INT_MAX);
  EXPECT_EQ(gd().getCareerism(), R::Ambition.max());
  gd().addCareerism(INT_MIN);
  EXPECT_EQ(gd().getCareerism(), 0);

  // A reward piece far above its level band, from a script's offset.
  gd().initBattleInfo("31.tmx", 30, "试战", 0, {"晴"}, {}, core::Value::list({gamedata_test::unit("主角")}),
                      core::Value::newTable(), core::Value::list({gamedata_test::unit("骑兵5", {{"levelAdd", 3e9}})}));
  gd().addBattleRewardItems(0, {{"铁剑", INT_MAX}});
  EXPECT_EQ(gd().equipItems.back().level, R::ItemLevel.max());
  gd().removeMapView();
  gd().plotOver();

  // The world the sums left behind saves and loads again.
  const auto money = gd().getMoney();
  ASSERT_TRUE(gd().save(false, 12));
  ASSERT_TRUE(gd().load(12));
  EXPECT_EQ(gd().getMoney(), money);
}

TEST_F(WorldLimits, UnitEntriesAndEventsWithNumbersBeyondIntAreReadWithoutAWrap) {
  startCampaign(1);
  gd().zhujiao.level = 7;
  const world::BattleLists lists = gd().initBattleInfo(
      "31.tmx", 30, "试战", 0, {"晴"}, {}, core::Value::list({gamedata_test::unit("主角")}), core::Value::newTable(),
      core::Value::list({gamedata_test::unit("骑兵5", {{"levelAdd", 500000}}),
                         gamedata_test::unit("骑兵6", {{"levelAdd", -500000}}),
                         gamedata_test::unit("骑兵7", {{"levelAdd", 3e9}})}));
  EXPECT_EQ(lists.enemyList.get(1).get("level").asNumber(), R::Level.max());
  EXPECT_EQ(lists.enemyList.get(2).get("level").asNumber(), R::Level.min());
  // An offset no int holds is no offset: the battle's own (0) applies.
  EXPECT_EQ(lists.enemyList.get(3).get("level").asNumber(), 7);

  // An event's slot number beyond int names no slot (it is not cast into one).
  coretest::LogCapture log;
  core::EventMgr::triggerEvent(core::EventConst::LOAD_DATA, 1e20);
  EXPECT_FALSE(gd().lastLoadOk);
  ASSERT_FALSE(log.errors().empty());
  EXPECT_EQ(log.errors().back(), "LOAD_DATA without a slot");
}

}  // namespace
