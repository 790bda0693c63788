// Per-battle general records: battle maxima, HP and MP changes, flags and
// statuses from the unit entry.
#include <gtest/gtest.h>

#include "world/general_fixture.h"

using general_test::GeneralTest;
using general_test::spawn;
namespace C = world::GeneralDataConst;
namespace Mgr = world::GeneralDataMgr;

namespace {
// A saved general record with a stored maximum HP and MP.
core::Value savedWith(int hp, int mp, const std::string& fangju = "默认装备", const std::string& shipin = "默认装备") {
  core::Value v = spawn("默认装备", fangju, shipin);
  v["hp"] = hp;
  v["mp"] = mp;
  v["level"] = 10;
  return v;
}
}  // namespace

TEST_F(GeneralTest, BattleMaximaApplySkillTalentAndItemFactorsInOrder) {
  zhujiao().skill["HP"] = 3;
  zhujiao().skill["MP"] = 2;
  struct Case {
    const char* uid;
    core::Value saved;
    int maxHp, maxMp;
  } cases[] = {
      {"主角", savedWith(500, 100), 635, 122},                           // floor(500 x 1.27), floor(100 x 1.22)
      {"霁川", savedWith(500, 100, "默认装备", "铁盔"), 735, 122},       // the display name is the protagonist too
      {"澜川", savedWith(301, 100, "默认装备", "玉玺"), 586, 100},       // floor(floor(301 x 1.3) x 1.5)
      {"步兵1", savedWith(200, 81, "漆黑道服"), 200, 121},               // floor(81 x 1.5)
      {"步兵2", savedWith(200, 81, "默认装备", "力量护符"), 250, 81},    // the item's HP bonus counts
  };
  for (const auto& c : cases) {
    Mgr::regGeneralData(c.uid, "player", c.saved);
    auto b = Mgr::regGeneralBattleData(c.uid, "player");
    EXPECT_EQ(b->getMaxHp(), c.maxHp) << c.uid;
    EXPECT_EQ(b->getMaxMp(), c.maxMp) << c.uid;
    // An entry without hpCur / mpCur starts full.
    EXPECT_EQ(b->getCurrentHp(), c.maxHp) << c.uid;
    EXPECT_EQ(b->getCurrentMp(), c.maxMp) << c.uid;
  }
  // Computed on every call: a new accessory shows at once.
  auto b = Mgr::getGeneralBattleData("步兵1");
  Mgr::changeEquip("步兵1", C::EQUIP_SHIPIN, "铁盔");
  EXPECT_EQ(b->getMaxHp(), 300);
}

TEST_F(GeneralTest, HpAndMpChangesStayInTheirBounds) {
  Mgr::regGeneralData("步兵1", "enemy", savedWith(100, 40));
  auto entry = spawn();
  entry["hpCur"] = 50;
  entry["mpCur"] = 10;
  auto b = Mgr::regGeneralBattleData("步兵1", "enemy", entry);
  EXPECT_EQ(b->getCurrentHp(), 50);

  b->subHp(-80);  // a negative loss heals, up to the maximum
  EXPECT_EQ(b->getCurrentHp(), 100);
  b->addHp(5);
  EXPECT_EQ(b->getCurrentHp(), 100);
  b->subHp(71);
  EXPECT_TRUE(b->isInjury());  // 29 of 100
  b->addHp(1);
  EXPECT_FALSE(b->isInjury());  // 30 of 100
  b->subHp(30);
  EXPECT_EQ(b->getCurrentHp(), 0);
  EXPECT_TRUE(b->isDie());
  b->setHp(40);
  EXPECT_TRUE(b->isDie());  // the dead flag stays
  b->setDie(false);
  EXPECT_FALSE(b->isDie());
  b->setHp(0);
  EXPECT_TRUE(b->isDie());  // no flag, but no HP

  b->subMp(25);
  EXPECT_EQ(b->getCurrentMp(), 0);
  b->addMp(100);
  EXPECT_EQ(b->getCurrentMp(), 40);
  b->subMp(-10);
  EXPECT_EQ(b->getCurrentMp(), 40);
}

TEST_F(GeneralTest, BattleRecordTakesItsEntryAndStaysOnceMade) {
  auto entry = spawn();
  entry["isShowRetreatWords"] = false;
  entry["isHide"] = true;
  entry["scriptIndex"] = "3";
  entry["dir"] = "up";
  entry["statuses"] = core::Value::list({core::Value::record({{"id", "中毒"}, {"aliveRounds", 1}}),
                                         core::Value::record({{"id", "中毒"}, {"aliveRounds", 0}}),
                                         core::Value::record({{"id", "混乱"}, {"aliveRounds", 0}})});
  auto b = Mgr::regGeneralBattleData("步兵1", "enemy", entry);
  EXPECT_FALSE(b->isShowRetreatWords());
  EXPECT_TRUE(b->isHide());
  EXPECT_EQ(b->getScriptIndex(), 3);
  EXPECT_EQ(b->getRow(), std::nullopt);
  b->setDir(std::nullopt);
  EXPECT_EQ(b->getDir(), "up");
  EXPECT_TRUE(b->isEnemy());
  // The duplicate entry is skipped; the first keeps its age.
  ASSERT_EQ(b->getStatusMgr().getAllStatuses().size(), 2u);
  EXPECT_EQ(b->getStatusMgr().getStatus("中毒")->getAliveRounds(), 1);
  EXPECT_TRUE(b->hasStatus("混乱"));

  auto plain = Mgr::regGeneralBattleData("骑兵1", "friend");
  EXPECT_TRUE(plain->isShowRetreatWords());
  EXPECT_FALSE(plain->isHide());
  EXPECT_EQ(plain->getAiType(), std::nullopt);
  EXPECT_TRUE(plain->getFixTiles().empty());

  // Asking again gives the same record, whatever the entry says.
  auto other = spawn();
  other["hpCur"] = 1;
  EXPECT_EQ(Mgr::regGeneralBattleData("步兵1", "enemy", other), b);
  EXPECT_NE(b->getCurrentHp(), 1);
}

TEST_F(GeneralTest, StatusOwnerAnswersFromTheGeneralRecord) {
  auto b = Mgr::regGeneralBattleData("墨云衡", "player");
  EXPECT_EQ(b->getArmyCategory(), "wen");
  EXPECT_EQ(b->getBaseProp("defense"), Mgr::getPropNumber("墨云衡", "defense"));
  world_->PLD["墨云衡"] = 12;
  EXPECT_EQ(b->getFatigue(), 12);
  b->getStatusMgr().addStatus("防御上升");
  EXPECT_DOUBLE_EQ(b->getStatusMgr().getProp("defense"), b->getBaseProp("defense") * 0.3);
}
