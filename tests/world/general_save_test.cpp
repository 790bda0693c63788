// Save forms of the general records, written as save text and read back.
#include <gtest/gtest.h>

#include <set>

#include "core/SaveText.h"
#include "world/general_fixture.h"

using general_test::GeneralTest;
using general_test::spawn;
using world::GeneralExp;
namespace C = world::GeneralDataConst;
namespace Mgr = world::GeneralDataMgr;

namespace {

// The value as it comes back from a slot file.
core::Value throughSaveText(const core::Value& v) {
  auto text = core::table::getSaveText(v);
  EXPECT_TRUE(text.has_value());
  core::SaveTextError error;
  auto back = core::parseSaveText(*text, &error);
  EXPECT_TRUE(back.has_value()) << error.describe();
  return back ? *back : core::Value();
}

std::set<std::string> keysOf(const core::Value& v) {
  std::set<std::string> keys;
  v.table().forEach([&](const core::TableKey& k, const core::Value&) { keys.insert(k.asString()); });
  return keys;
}

}  // namespace

TEST_F(GeneralTest, GeneralSaveFormHasExactlyItsKeysAndRestoresTheRecord) {
  zhujiao().level = 20;
  auto g = reg("澜川", "player", spawn("青龙刀", "小经验铠", "力量护符"));
  g->addProp("wuli", 4);
  g->addExp(40);
  g->getEquip(C::EQUIP_WUQI)->addExp(30);
  const core::Value form = g->getSaveData();
  EXPECT_EQ(keysOf(form),
            (std::set<std::string>{"wuliAdd", "zhiliAdd", "minjieAdd", "yunqiAdd", "tongshuaiAdd", "attack", "explode",
                                   "mentality", "defense", "morale", "movement", "hp", "mp", "level", "exp", "armyType",
                                   "uid", "professionLevel", "wuqiId", "wuqiLevel", "wuqiExp", "fangjuId",
                                   "fangjuLevel", "fangjuExp", "shipinId"}));
  EXPECT_EQ(form.getInt("wuliAdd"), 4);
  EXPECT_EQ(form.getString("armyType"), "骑兵");
  EXPECT_EQ(form.getInt("wuqiLevel"), 6);
  EXPECT_EQ(form.getInt("wuqiExp"), 30);
  EXPECT_EQ(form.getInt("fangjuLevel"), 5);

  const core::Value back = throughSaveText(form);
  EXPECT_EQ(back, form);
  Mgr::unregAllGeneralDatas();
  auto restored = reg("澜川", "player", back);
  EXPECT_EQ(restored->getSaveData(), form);
  for (const char* key : {"attack", "defense", "hp", "mp", "wuli", "exp"})
    EXPECT_EQ(restored->getPropNumber(key), g->getPropNumber(key)) << key;
}

TEST_F(GeneralTest, SaveFormOfMaxExperienceEmptySlotsAndTheProtagonist) {
  zhujiao().level = 50;
  auto g = reg("步兵1", "player", core::Value::newTable());  // no item ids at all
  g->addExp(150);
  const core::Value form = g->getSaveData();
  EXPECT_EQ(form.getString("exp"), "Max");
  EXPECT_FALSE(form.has("wuqiId"));
  EXPECT_FALSE(form.has("fangjuExp"));
  EXPECT_FALSE(form.has("shipinId"));
  Mgr::unregAllGeneralDatas();
  auto restored = reg("步兵1", "player", throughSaveText(form));
  EXPECT_TRUE(restored->getCurrentExp().isMax());
  EXPECT_FALSE(restored->getEquip(C::EQUIP_WUQI)->isExisted());

  // The protagonist keeps his own bonus fields, under either uid; the display
  // name writes the chosen army type.
  zhujiao().gongji = 9;
  auto hero = reg("主角");
  hero->addProp("wuli", 2);
  EXPECT_EQ(hero->getSaveData().getInt("wuliAdd"), 2);
  EXPECT_EQ(hero->getSaveData().getString("armyType"), "主角兵种");
  auto byName = reg("霁川");
  EXPECT_EQ(byName->getSaveData().getInt("wuliAdd"), 0);
  EXPECT_EQ(byName->getSaveData().getString("armyType"), "步兵");
}

TEST_F(GeneralTest, BattleSaveFormRoundTrip) {
  auto spawnEntry = spawn();
  spawnEntry["aiType"] = "逃至指定点";
  spawnEntry["aiArgs"] = core::Value::record({{"fixRow", 14}, {"fixCol", 8}});
  spawnEntry["scriptIndex"] = 2;
  spawnEntry["isKeyGeneral"] = true;
  auto b = Mgr::regGeneralBattleData("步兵1", "enemy", spawnEntry);
  b->setRowAndCol(3, 4);
  b->setDir("left");
  b->subHp(20);
  b->subMp(5);
  b->getStatusMgr().addStatus("中毒");
  b->getStatusMgr().addStatus("混乱", 1);
  b->setIsActionDone(true);
  b->nuqi = 40;

  const core::Value form = b->getSaveData();
  EXPECT_EQ(keysOf(form), (std::set<std::string>{"uid", "statuses", "isActionDone", "hpCur", "mpCur", "scriptIndex",
                                                 "isDie", "row", "col", "dir", "isHide", "aiType", "aiArgs"}));
  EXPECT_EQ(form["aiArgs"], core::Value::record({{"fixRow", 14}, {"fixCol", 8}}));

  // An enemy's save entry carries its general's keys too.
  const core::Value list = throughSaveText(Mgr::getAllGeneralBattleSaveData("enemy"));
  ASSERT_EQ(list.length(), 1u);
  const core::Value entry = list[1];
  EXPECT_EQ(entry.getInt("hpCur"), b->getCurrentHp());
  EXPECT_EQ(entry.getInt("attack"), Mgr::isExisted("步兵1")->getAbility("attack"));
  EXPECT_EQ(entry.getString("wuqiId"), "短剑");

  Mgr::unregAllGeneralBattleDatas();
  EXPECT_EQ(Mgr::isExisted("步兵1"), nullptr);
  auto restored = Mgr::regGeneralBattleData("步兵1", "enemy", entry);
  EXPECT_EQ(restored->getSaveData(), form);
  EXPECT_EQ(restored->getStatusMgr().getStatus("混乱")->getAliveRounds(), 1);
  EXPECT_EQ(restored->getFixTiles(), (std::vector<world::FixTile>{{14, 8}}));
  // Not saved: they start as in a new record.
  EXPECT_FALSE(restored->isKeyGeneral());
  EXPECT_EQ(restored->nuqi, 0);
}

TEST_F(GeneralTest, FixedTargetsAreKeptAndSavedByUid) {
  auto entry = spawn();
  entry["aiType"] = "攻击武将";
  entry["aiArgs"] = core::Value::record({{"fixTarget", "澜川"}});
  auto b = Mgr::regGeneralBattleData("步兵1", "enemy", entry);
  EXPECT_EQ(b->getFixGeneral(), "澜川");
  EXPECT_EQ(b->getAiArgs(), core::Value::record({{"fixTarget", "澜川"}}));

  auto beside = spawn();
  beside["aiType"] = "跟随武将";
  beside["fixTarget"] = "墨云衡";
  EXPECT_EQ(Mgr::regGeneralBattleData("步兵2", "friend", beside)->getFixGeneral(), "墨云衡");

  // A story command passes the unit found (its uid) as target.
  world::GeneralAiArgs follow;
  follow.target = "铖野";
  b->setAiType("跟随武将", follow);
  EXPECT_EQ(b->getFixGeneral(), "铖野");
  b->setAiType("主动出击");
  EXPECT_EQ(b->getFixGeneral(), "铖野");
  world::GeneralAiArgs cell;
  cell.fixRow = 5;
  cell.fixCol = 6;
  b->setAiType("到指定点", cell);
  EXPECT_EQ(b->getAiArgs(), core::Value::record({{"fixTarget", "铖野"}, {"fixRow", 5}, {"fixCol", 6}}));
  b->setFixTiles({});
  EXPECT_EQ(b->getAiArgs(), core::Value::record({{"fixTarget", "铖野"}}));

  // A player unit saves no AI.
  auto p = Mgr::regGeneralBattleData("澜川", "player");
  EXPECT_FALSE(p->getSaveData().has("aiType"));
  EXPECT_FALSE(p->getSaveData().has("aiArgs"));
}

TEST_F(GeneralTest, GearKeepsWhatItEarnedAcrossPlayAndASaveAndLoad) {
  // Worn at level 12: the weapon starts at the band's level 4 (attack 20 + 3 x 10).
  struct Case {
    const char* what;
    int weaponExp;      // experience the weapon gains while worn
    int generalLevels;  // levels the general gains after putting it on
    int weaponLevel;    // the weapon's level after that, in play and reloaded
  };
  const Case cases[] = {
      {"the weapon rises a level by experience", 100, 0, 5},
      {"the general rises past the next band", 0, 4, 4},
      {"both", 150, 4, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mgr::reset();
    zhujiao().level = 12;
    auto g = reg("澜川", "player", spawn("青龙刀", "小经验铠", "力量护符"));
    const double attackBefore = g->getPropNumber("attack");
    g->getEquip(C::EQUIP_WUQI)->addExp(c.weaponExp);
    for (int i = 0; i < c.generalLevels; ++i) g->addExp(100);
    EXPECT_EQ(g->getEquip(C::EQUIP_WUQI)->getLevel(), c.weaponLevel);
    // In play a level the weapon gains raises the attack at once.
    if (c.generalLevels == 0) {
      EXPECT_EQ(g->getPropNumber("attack"), attackBefore + 10 + 1);  // and 10 % of it from the armour
    }

    const core::Value form = g->getSaveData();
    EXPECT_EQ(form.getInt("wuqiLevel"), c.weaponLevel);
    zhujiao().level = g->getLevel();  // the registry keeps the generals at the protagonist's level
    Mgr::unregAllGeneralDatas();
    auto restored = reg("澜川", "player", throughSaveText(form));
    EXPECT_EQ(restored->getEquip(C::EQUIP_WUQI)->getLevel(), c.weaponLevel);
    EXPECT_EQ(restored->getSaveData(), form);
    for (const char* key : {"attack", "defense", "mentality", "explode", "morale", "hp", "mp"})
      EXPECT_EQ(restored->getPropNumber(key), g->getPropNumber(key)) << key;
  }
}
