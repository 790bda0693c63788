// The lookup layer over the fixture tables: paths, equipment before
// consumables, the protagonist's substitutions, uids with digits, class tiers
// and unit sprites.
#include <gtest/gtest.h>

#include "rules/InfoUtil.h"
#include "unit_tables_fixture.h"

using namespace rules;
using unit_tables_test::BasicInfoTables;

// No fixture sets up tables here, so these paths have to come from the id and the kind alone.
TEST(InfoUtilPaths, TemplatesAroundNames) {
  using InfoUtil::getPath;
  // A missing id gives no path whatever the kind is, known or not. An unknown kind with an id, as
  // further down, hands the id back unchanged.
  EXPECT_EQ(getPath(std::nullopt, "head"), std::nullopt);
  EXPECT_EQ(getPath(std::nullopt, "noSuchKind"), std::nullopt);
  EXPECT_EQ(getPath("36", "equip"), "quelt/item/36.png");
  EXPECT_EQ(getPath(316, "head"), "quelt/head/316.png");
  EXPECT_EQ(getPath("351", "generalIcon"), "351_stand_down_0.png");
  EXPECT_EQ(getPath("Meff_21", "magicAnimation"), "quelt/magic/animation/Meff_21");
  EXPECT_EQ(getPath("anything/at all", "noSuchKind"), "anything/at all");
  // "none" is an ordinary id here: it goes through the template and does not mean "no picture".
  EXPECT_EQ(getPath("none", "equip"), "quelt/item/none.png");

  using InfoUtil::getItemPath;
  // Only the consumable type switches to the consume folder. An unknown type or no type at all
  // ends in the equipment folder, so a misspelt type yields a plausible path and no error.
  EXPECT_EQ(getItemPath("2", std::string("消耗品")), "quelt/item/consume/2.png");
  EXPECT_EQ(getItemPath("36", std::string("武器")), "quelt/item/36.png");
  EXPECT_EQ(getItemPath("36", std::string("随便")), "quelt/item/36.png");
  EXPECT_EQ(getItemPath("36", std::nullopt), "quelt/item/36.png");
  EXPECT_EQ(getItemPath(std::nullopt, std::string("消耗品")), std::nullopt);
}

TEST_F(BasicInfoTables, EquipmentIsLookedUpBeforeConsumables) {
  // This name has a row in both tables; the description checked below tells which of the two was
  // returned.
  const ItemRow* both = InfoUtil::getItemConfig("双名");
  ASSERT_NE(both, nullptr);
  EXPECT_TRUE(both->isEquipment());
  EXPECT_EQ(both->effectDesc, "装备的双名");
  EXPECT_NE(InfoUtil::isEquipItem("双名"), nullptr);

  const ItemRow* bean = InfoUtil::getItemConfig("恢复用豆");
  ASSERT_NE(bean, nullptr);
  // asConsumable and asEquip double as kind tests: the one that does not fit the row gives null,
  // so test the pointer before reading through it.
  ASSERT_NE(bean->asConsumable(), nullptr);
  EXPECT_EQ(bean->asEquip(), nullptr);
  EXPECT_EQ(bean->asConsumable()->hpAdd, 100);
  EXPECT_EQ(InfoUtil::isEquipItem("恢复用豆"), nullptr);
  EXPECT_EQ(*InfoUtil::getItemPath(bean->icon, bean->type), "quelt/item/consume/2.png");

  // Default gear ids are recognised by isDefaultGearId but have no item row. Code that looks up
  // worn gear must expect null for them.
  for (const char* id : {DEFAULT_EQUIP, DEFAULT_EQUIP2, DEFAULT_SHIPIN}) {
    EXPECT_TRUE(isDefaultGearId(id));
    EXPECT_EQ(InfoUtil::getItemConfig(id), nullptr) << id;
  }
  EXPECT_FALSE(isDefaultGearId("短剑"));
}

TEST_F(BasicInfoTables, ItemWithAListOfEffectKindsHasEach) {
  const EquipRow* e = InfoUtil::isEquipItem("小经验铠");
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->hasEffectType(EquipEffectInfo::EFFECT_ADD_PROP));
  EXPECT_TRUE(e->hasEffectType(EquipEffectInfo::EFFECT_ADD_EXP));
  EXPECT_FALSE(e->hasEffectType(EquipEffectInfo::EFFECT_MUST_CRITATTACK));
  EXPECT_FALSE(InfoUtil::isEquipItem("短剑")->hasEffectType(EquipEffectInfo::EFFECT_ADD_PROP));
}

TEST_F(BasicInfoTables, ProtagonistSubstitutions) {
  // Before a campaign exists the pseudo army type names nothing.
  EXPECT_EQ(InfoUtil::getArmyConfig(PROTAGONIST_ARMY), nullptr);
  EXPECT_EQ(InfoUtil::getGeneralConfig("X"), nullptr);

  // The chosen name and army type are shared state that later lookups read, so the null checks
  // above have to run before this call.
  setProtagonist("X", "策士");
  const GeneralRow* byName = InfoUtil::getGeneralConfig("X");
  ASSERT_NE(byName, nullptr);
  // The pointers are compared, not the contents: both names lead to the same table row. That row
  // keeps its own name, so the chosen name must be taken from elsewhere.
  EXPECT_EQ(byName, InfoUtil::getGeneralConfig("主角"));
  EXPECT_EQ(byName->name, "主角");
  EXPECT_EQ(InfoUtil::getArmyConfig("主角兵种"), InfoUtil::getArmyConfig("策士"));
  // 军师 is the second class in the ladder of 策士, so the pseudo army type yields tier 2.
  EXPECT_EQ(InfoUtil::getProfessionLevel("主角兵种", "军师"), 2);

  // A general whose uid equals the chosen name is looked up as the protagonist.
  setProtagonist("澜川", "步兵");
  EXPECT_EQ(InfoUtil::getGeneralConfig("澜川")->name, "主角");
  EXPECT_EQ(InfoUtil::getArmyConfig(PROTAGONIST_ARMY)->name, "步兵");
}

TEST_F(BasicInfoTables, UidWithDigitsUsesTheRowWithoutThem) {
  EXPECT_EQ(removeDigits("步兵12"), "步兵");
  // Digits are dropped wherever they stand, not just at the end.
  EXPECT_EQ(removeDigits("1步2兵3"), "步兵");
  EXPECT_EQ(InfoUtil::getGeneralConfigId("步兵1"), "步兵");
  EXPECT_EQ(InfoUtil::getGeneralConfigForUid("步兵1"), GeneralInfo().find("步兵"));
  EXPECT_EQ(InfoUtil::getGeneralConfigId("澜川"), "澜川");
  // A uid that has a row of its own keeps it.
  putRow("general.json", "步兵7",
         R"({"armyType": "骑兵", "wuli": 1, "tongshuai": 1, "zhili": 1, "minjie": 1, "yunqi": 1,
             "hpAddRate": 1, "mpAddRate": 1, "head": "0"})");
  // The exact uid is tried before the digits are stripped. With the order reversed, 步兵7 would
  // resolve to 步兵 and its own row would never be reached.
  EXPECT_EQ(InfoUtil::getGeneralConfigId("步兵7"), "步兵7");
  EXPECT_EQ(InfoUtil::getGeneralConfigForUid("步兵7")->armyType, "骑兵");
  // Stripping leaves 弓兵, which has no general row either, so the result is null.
  EXPECT_EQ(InfoUtil::getGeneralConfigForUid("弓兵3"), nullptr);
  // The ordinary lookup makes no such fallback.
  EXPECT_EQ(InfoUtil::getGeneralConfig("步兵1"), nullptr);
}

TEST_F(BasicInfoTables, ProfessionTierIsThePositionInTheLadder) {
  // Tiers count from 1: the class at index 0 of the ladder is tier 1, the one at index 2 is tier
  // 3.
  EXPECT_EQ(InfoUtil::getProfessionLevel("步兵", "轻步兵"), 1);
  EXPECT_EQ(InfoUtil::getProfessionLevel("步兵", "豪杰"), 3);
  // No tier comes back both for a class outside the ladder and for an unknown army type; the
  // caller cannot tell the two apart.
  EXPECT_EQ(InfoUtil::getProfessionLevel("步兵", "骑兵"), std::nullopt);
  EXPECT_EQ(InfoUtil::getProfessionLevel("没有的兵种", "骑兵"), std::nullopt);
}

TEST_F(BasicInfoTables, UnitSprites) {
  struct Case {
    const char* general;
    const char* profession;
    const char* side;
    std::optional<std::string> res;
  };
  // The last three cases each break one input: the general, the class, then the side. 豪杰 gives 122
  // for friend and 121 for player, so the fallback sprite still depends on the side.
  const Case cases[] = {
      // Without a sprite list: the class's sprite for the side.
      {"步兵", "轻步兵", "player", "101"},
      {"步兵", "重步兵", "enemy", "113"},
      {"步兵", "豪杰", "friend", "122"},
      // With a sprite list: the entry of the class's tier.
      {"澜川", "骑兵", "enemy", "501"},
      // A class that is not in the army's ladder falls back to its own sprite.
      {"澜川", "豪杰", "player", "121"},
      {"没有的人", "骑兵", "player", std::nullopt},
      {"步兵", "没有的兵种", "player", std::nullopt},
      {"步兵", "轻步兵", "spectator", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.general) + "/" + c.profession + "/" + c.side);
    auto anim = InfoUtil::getGeneralAnimation(c.general, c.profession, c.side);
    // Presence must match before the value is read; past the next line both optionals are known to
    // be filled.
    ASSERT_EQ(anim.has_value(), c.res.has_value());
    if (!anim) continue;
    EXPECT_EQ(anim->res, *c.res);
    EXPECT_EQ(anim->prefix, "quelt/char/");
    // The actions are a pointer to the shared table, not a copy made for each unit.
    EXPECT_EQ(anim->actions, &GeneralActionInfo());
  }
  // The protagonist's row goes through his chosen army type.
  setProtagonist("X", "策士");
  EXPECT_EQ(InfoUtil::getGeneralAnimation("X", "军师", "player")->res, "311");
}

TEST_F(BasicInfoTables, ArmyRowDefaults) {
  const ArmyRow* foot = InfoUtil::getArmyConfig("步兵");
  // 步兵 has its own figures for 树林, 110 and 2, while 骑兵 below gets the neutral 100 and 1 for the
  // same terrain.
  EXPECT_EQ(foot->getTileAddition("树林"), 110);
  EXPECT_EQ(foot->getTileAddition("平原"), 100);
  EXPECT_EQ(foot->getMovementCost("树林"), 2);
  EXPECT_EQ(foot->getMovementCost("平原"), 1);
  EXPECT_EQ(foot->getMagicFactor(), 1.0);
  EXPECT_DOUBLE_EQ(foot->getOutStatusRate(), 0.3);
  const ArmyRow* horse = InfoUtil::getArmyConfig("骑兵");
  EXPECT_EQ(horse->getTileAddition("树林"), 100);
  EXPECT_EQ(horse->getMovementCost("树林"), 1);
  EXPECT_EQ(horse->getMagicFactor(), 1.2);
  EXPECT_EQ(horse->getOutStatusRate(), 1.0);
  const ArmyRow* wen = InfoUtil::getArmyConfig("策士");
  EXPECT_TRUE(wen->isWen());
  EXPECT_EQ(wen->trunBegin, (ArmyTurnBegin{"小补给", std::string("鼓励"), true}));
  EXPECT_EQ(wen->magicDamgeFactor, (std::vector<MagicDamgeFactor>{{"落石", 1.4}}));
}

TEST_F(BasicInfoTables, GeneralRowColumns) {
  const GeneralRow* g = InfoUtil::getGeneralConfig("澜川");
  EXPECT_EQ(g->head, "17");  // written as a number in the file
  EXPECT_EQ(g->funDesc, "长须飘飘的老将。");
  EXPECT_EQ(g->desc, "久经沙场的骑将。");
  // Talent slots count from 1 and keep their places: slot 2 is empty, yet slot 3 is still found at
  // 3.
  EXPECT_EQ(g->getTianfu(1), "加命中率A");
  EXPECT_FALSE(g->getTianfu(2));
  EXPECT_EQ(g->getTianfu(3), "引导攻击S");
  EXPECT_TRUE(g->hasTianfu("引导攻击S"));
  // The grade letter is part of the name, so holding 加命中率A does not count as holding 加命中率B.
  EXPECT_FALSE(g->hasTianfu("加命中率B"));
  EXPECT_EQ(g->critWords, "看刀！");
}

TEST_F(BasicInfoTables, RowReplacedInPlaceKeepsItsAddressAndPlace) {
  // Taken before the replacement, so the checks below can read the new values through the old
  // pointer, as code holding a row would.
  const ArmyRow* before = InfoUtil::getArmyConfig("骑兵");
  std::size_t place = 0;
  // If the key were not found, place would stay 0 and the keyAt check after the replacement would
  // fail unless 骑兵 stood first.
  for (std::size_t i = 0; i < ArmyInfo().size(); ++i)
    if (ArmyInfo().keyAt(i) == "骑兵") place = i;
  Json row = Json::parse(R"({"armyCategory": "wu", "attackRate": 9, "defenseRate": 5, "explodeRate": 5,
      "mentalityRate": 1, "moraleRate": 3, "baseHp": 120, "baseMp": 30, "hpAddRate": 7, "mpAddRate": 1,
      "defaultWuqiIds": ["短剑", "大剑", "钢剑"], "defaultFangjuIds": ["皮铠", "铜铠", "铁铠"], "profession": ["骑兵"]})");
  putRow("army.json", "骑兵", row);
  EXPECT_EQ(InfoUtil::getArmyConfig("骑兵"), before);
  EXPECT_EQ(before->attackRate, 9);
  EXPECT_EQ(before->baseHp, 120);
  EXPECT_EQ(ArmyInfo().keyAt(place), "骑兵");
  // The whole set is checked again, since the new row names equipment and classes that must still
  // resolve.
  EXPECT_NO_THROW(checkRuleData());
}
