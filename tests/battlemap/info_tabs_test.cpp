// The five tabs of the unit information view for fixture units: the numbers
// from the records, the protagonist's own values and talent text, the army
// lines and pictures, abilities against their base, the equipment slots with
// the gauges, and the strategies with their MP; and the detail dialogs the
// equipment and strategy rows open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sheets/SpriteFrameCache.h"
#include "info_support.h"

namespace info_test {
namespace {

using battle::GeneralPtr;
using core::Value;
using engine::Vec2;
using map_test::unit;

class InfoTabs : public InfoViewTest {
 protected:
  void start() {
    startBattle(Value::list({unit("主角"), unit("澜川"), unit("步兵1"), unit("弓兵2", {{"row", 11}, {"col", 4}})}),
                Value::list({unit("策士5"), unit("骑兵6")}), Value::newTable(), true);
    endOpening();
  }
  GeneralInfoViewPtr open(const std::string& uid, int tab) {
    GeneralInfoViewPtr info = GeneralInfoView::create(unitById(uid));
    tapButton(info->tabButtons[tab - 1]);
    EXPECT_EQ(info->showButtonViewIndex, tab);
    return info;
  }
  // The labels of the strategy list's rows, row by row.
  static std::vector<std::vector<std::string>> rowTexts(const GeneralInfoView& info) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& item : info.node5View->listview->getItems()) {
      std::vector<std::string> texts;
      for (const auto& child : item->getChildren())
        if (auto label = std::dynamic_pointer_cast<engine::Label>(child)) texts.push_back(label->getString());
      rows.push_back(texts);
    }
    return rows;
  }
};

// ---- tab 1 ------------------------------------------------------------------------------

TEST_F(InfoTabs, ProfileOfAGeneralComesFromItsRowAndItsTalents) {
  start();
  auto info = open("澜川", 1);
  const auto& t = *info->node1View;
  EXPECT_EQ(t.wuliLabel->getString(), "攻击 9");
  EXPECT_EQ(t.minjieLabel->getString(), "敏捷 7");
  EXPECT_EQ(t.zhiliLabel->getString(), "智力 6");
  EXPECT_EQ(t.yunqiLabel->getString(), "力量 6");
  EXPECT_EQ(t.tongshuaiLabel->getString(), "防御 8");
  EXPECT_EQ(t.addhpLabel->getString(), "HP 8");
  EXPECT_EQ(t.addmpLabel->getString(), "MP 2");
  // Six talent lines, the empty slots as empty lines.
  EXPECT_EQ(t.generalDescLabel->getString(), "物理攻击可穿透目标\n\n\n\n\n");

  // Points added to the general since count.
  unitById("澜川")->addBasicProp2("wuli", 2);
  info->showButton1View();
  EXPECT_EQ(t.wuliLabel->getString(), "攻击 11");

  // Stepping to the next unit rewrites all seven values and the talents.
  tapButton(info->nextButton);
  ASSERT_EQ(info->general->getId(), "步兵1");
  EXPECT_EQ(t.wuliLabel->getString(), "攻击 6");
  EXPECT_EQ(t.minjieLabel->getString(), "敏捷 3");
  EXPECT_EQ(t.zhiliLabel->getString(), "智力 2");
  EXPECT_EQ(t.yunqiLabel->getString(), "力量 3");
  EXPECT_EQ(t.tongshuaiLabel->getString(), "防御 4");
  EXPECT_EQ(t.addhpLabel->getString(), "HP 3");
  EXPECT_EQ(t.addmpLabel->getString(), "MP 1");
  EXPECT_EQ(t.generalDescLabel->getString(), "\n\n\n\n\n");
}

TEST_F(InfoTabs, TheProtagonistShowsHisOwnRatesAndTheTextOfHisTalent) {
  start();
  world::ZhujiaoRecord& z = gd().zhujiao;
  z.gongji = 11, z.minjie = 12, z.zhili = 13, z.liliang = 14, z.fangyu = 15;
  auto info = open("主角", 1);
  const auto& t = *info->node1View;
  EXPECT_EQ(t.wuliLabel->getString(), "攻击 11");
  EXPECT_EQ(t.minjieLabel->getString(), "敏捷 12");
  EXPECT_EQ(t.zhiliLabel->getString(), "智力 13");
  EXPECT_EQ(t.yunqiLabel->getString(), "力量 14");
  EXPECT_EQ(t.tongshuaiLabel->getString(), "防御 15");
  // The growth stays the general row's.
  EXPECT_EQ(t.addhpLabel->getString(), "HP 7");
  EXPECT_EQ(t.addmpLabel->getString(), "MP 5");
  // Talent "攻击" with an infantry army: the clone-slash text.
  EXPECT_EQ(t.generalDescLabel->getString(),
            "物理伤害固定加上自身HP最大值5%，军队胜利7次后20几率出分身斩直接杀血20%");

  struct Case {
    const char* tianfu;
    const char* army;
    const char* text;
  };
  const Case cases[] = {
      {"攻击", "骑兵", "物理伤害固定加上自身HP最大值5%，军队胜利7次后20几率出分身斩直接杀血20%"},
      {"攻击", "策士", "物理伤害固定加上自身HP最大值5%，军队胜利7次后33几率攻击范围格子内所有敌军"},
      {"防御", "步兵", "70%几率把最高伤害固定为自身HP最大值20%，军队胜利7次后33几率反击范围格子内所有敌军"},
      {"智力", "策士", "法术伤害固定加上自身MP最大值10%，军队胜利7次后33几率攻击范围格子内所有敌军"},
      {"敏捷", "骑兵", "15%几率闪避，军队胜利7次后达到25%"},
      {"力量", "步兵", "20%几率造成2倍伤害，军队胜利7次后达到40%"},
  };
  for (const Case& c : cases) {
    z.tianfu = c.tianfu;
    z.bingzhong = c.army;
    info->showButton1View();
    EXPECT_EQ(t.generalDescLabel->getString(), c.text) << c.tianfu << " " << c.army;
  }
}

// ---- tab 2 ------------------------------------------------------------------------------

TEST_F(InfoTabs, ArmyOfAUnitWithItsRatingsMovementRangeAndDescription) {
  start();
  auto info = open("步兵1", 2);
  const auto& t = *info->node2View;
  GeneralPtr g = unitById("步兵1");
  EXPECT_EQ(t.armyNameLabel->getString(), "轻步兵");
  // The growth of the army type, not of the general.
  EXPECT_EQ(t.armyWuqiLabel->getString(), "HP: 6");
  EXPECT_EQ(t.armyFangjuLabel->getString(), "MP: 1");
  EXPECT_EQ(t.attackRateLabel->getString(), "攻击力 5");
  EXPECT_EQ(t.mentalityRateLabel->getString(), "精神力 2");
  EXPECT_EQ(t.defenseRateLabel->getString(), "防御力 6");
  EXPECT_EQ(t.explodeRateLabel->getString(), "爆发力 4");
  EXPECT_EQ(t.moraleRateLabel->getString(), "士气  3");
  EXPECT_EQ(t.movementLabel->getString(), "移动力 4");
  ASSERT_TRUE(t.attackRangeIcon->getTexture());
  EXPECT_TRUE(t.attackRangeIcon->getTexture()->getPath().ends_with("quelt/general/attack_type/range_rect_8.png"));
  EXPECT_EQ(t.generalDescLabel->getString(), "轻装的步兵。");

  // Rewritten, the morale line has one blank like the others.
  tapButton(info->tabButtons[1]);
  EXPECT_EQ(t.moraleRateLabel->getString(), "士气 3");
  info->general = unitById("弓兵2");
  info->showRight();
  EXPECT_EQ(t.armyNameLabel->getString(), "弓箭手");
  EXPECT_EQ(t.armyWuqiLabel->getString(), "HP: 5");
  EXPECT_EQ(t.defenseRateLabel->getString(), "防御力 4");
  EXPECT_EQ(t.generalDescLabel->getString(), "");
}

TEST_F(InfoTabs, TheArmyPictureIsTheArchersInfantrysCavalrysOrTheOthers) {
  start();
  auto info = open("主角", 2);
  struct Case {
    const char* uid;
    const char* frame;
  };
  // "弓兵" counts as infantry too: the archer picture wins.
  const Case cases[] = {{"弓兵2", "19_stand_down_0.png"},
                        {"步兵1", "1_stand_down_0.png"},
                        {"骑兵6", "10_stand_down_0.png"},
                        {"策士5", "138_stand_down_0.png"}};
  for (const Case& c : cases) {
    info->general = unitById(c.uid);
    info->showRight();
    auto frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(c.frame);
    ASSERT_TRUE(frame) << c.frame;
    EXPECT_TRUE(info->node2View->generalIcon->isFrameDisplayed(frame)) << c.uid;
  }
}

// ---- tab 3 ------------------------------------------------------------------------------

TEST_F(InfoTabs, AbilitiesShowTheValueAgainstItsBaseOnBarsOfTheCap) {
  start();
  GeneralPtr g = unitById("步兵1");
  auto info = open("步兵1", 3);
  auto& t = *info->node3View;
  // No status and no fatigue: one number per ability, both bars alike.
  for (const char* a : {"attack", "mentality", "defense", "explode", "morale"}) {
    const int value = g->getProp(a);
    EXPECT_EQ(t.childs[a].label->getString(), std::to_string(value)) << a;
    EXPECT_FLOAT_EQ(t.childs[a].progress1->getPercent(), value / 999.f * 100) << a;
    EXPECT_FLOAT_EQ(t.childs[a].progress2->getPercent(), value / 999.f * 100) << a;
  }
  EXPECT_EQ(t.movement->getString(), "4");

  // A raised attack: the value first, then the base; the back bar shows more.
  g->getStatusMgr().addStatus("攻击力上升");
  info->showButton3View();
  const int base = static_cast<int>(g->getBasicProp2("attack").asNumber());
  EXPECT_EQ(t.childs["attack"].label->getString(), std::to_string(base + 20) + "/" + std::to_string(base));
  EXPECT_GT(t.childs["attack"].progress1->getPercent(), t.childs["attack"].progress2->getPercent());

  // A tired player unit: the lower value first; its back bar lies hidden
  // under the front one.
  GeneralPtr tiredUnit = unitById("澜川");
  gd().PLD["澜川"] = 40;
  info->general = tiredUnit;
  info->showButton3View();
  const int defense = static_cast<int>(tiredUnit->getBasicProp2("defense").asNumber());
  const int tired = defense * 80 / 100;
  EXPECT_EQ(t.childs["defense"].label->getString(), std::to_string(tired) + "/" + std::to_string(defense));
  EXPECT_LT(t.childs["defense"].progress1->getPercent(), t.childs["defense"].progress2->getPercent());

  // An enemy's values carry no fatigue.
  gd().PLD["策士5"] = 40;
  info->general = unitById("策士5");
  info->showButton3View();
  const int enemyDefense = static_cast<int>(unitById("策士5")->getBasicProp2("defense").asNumber());
  EXPECT_EQ(t.childs["defense"].label->getString(), std::to_string(enemyDefense));
}

// ---- tab 4 ------------------------------------------------------------------------------

TEST_F(InfoTabs, EquipmentShowsTheThreeSlotsWithLevelGaugesAndAbilities) {
  start();
  GeneralPtr g = unitById("澜川");
  // Gear put on at level 4 comes at item level 2.
  g->model->setLevel(4);
  g->model->changeEquip("wuqi", std::string("方天画戟"));
  g->model->changeEquip("fangju", std::string("风神盾"));
  g->model->changeEquip("shipin", std::string("照夜玉狮子"));
  g->battleModel->ruiqi = 0;
  g->battleModel->nuqi = 100;
  auto info = open("澜川", 4);
  const auto& t = *info->node4View;

  EXPECT_EQ(t.wuqiNode.nameLabel->getString(), "方天画戟");
  ASSERT_TRUE(t.wuqiNode.lvLabel->isVisible());
  EXPECT_EQ(t.wuqiNode.lvLabel->getString(), "Lv 2");
  // (level - 1) x addtionValue + baseValue = 1 x 5 + 20.
  ASSERT_TRUE(t.wuqiNode.descLabel->isVisible());
  EXPECT_EQ(t.wuqiNode.descLabel->getString(), "攻击力+25");
  // The spirit gauge at 0: an empty bar.
  ASSERT_TRUE(t.wuqiNode.expProgress->isVisible());
  EXPECT_EQ(t.wuqiNode.expLabel->getString(), "锐气0/100");
  EXPECT_FLOAT_EQ(t.wuqiNode.expProgress->getPercent(), 0);

  EXPECT_EQ(t.fangjuNode.nameLabel->getString(), "风神盾");
  EXPECT_EQ(t.fangjuNode.lvLabel->getString(), "Lv 2");
  EXPECT_EQ(t.fangjuNode.descLabel->getString(), "防御力+13");
  // The rage gauge at 100: a full bar.
  EXPECT_EQ(t.fangjuNode.expLabel->getString(), "怒气100/100");
  EXPECT_FLOAT_EQ(t.fangjuNode.expProgress->getPercent(), 100);

  // The accessory never shows a level or a bar; this one has no effect text.
  EXPECT_EQ(t.shipinNode.nameLabel->getString(), "照夜玉狮子");
  EXPECT_TRUE(t.shipinNode.icon->getTexture()->getPath().ends_with("quelt/item/80.png"));
  EXPECT_FALSE(t.shipinNode.lvLabel->isVisible());
  EXPECT_FALSE(t.shipinNode.expProgress->isVisible());
  EXPECT_FALSE(t.shipinNode.descLabel->isVisible());

  // A touch on a slot opens that item's detail.
  tapNode(*t.fangjuNode.node);
  tapNode(*t.shipinNode.node);
  EXPECT_EQ(dialogs, (std::vector<std::string>{"item:风神盾", "item:照夜玉狮子"}));
}

TEST_F(InfoTabs, ASlotWhoseItemHasNoRowShowsNoneButStillTheGaugeAndOpensNothing) {
  start();
  GeneralPtr g = unitById("步兵1");
  g->model->changeEquip("wuqi", std::string("无名铁器"));
  g->model->changeEquip("shipin", std::string(rules::DEFAULT_SHIPIN));
  g->battleModel->ruiqi = 35;
  auto info = open("步兵1", 4);
  const auto& t = *info->node4View;

  EXPECT_EQ(t.wuqiNode.nameLabel->getString(), "武器: 无");
  EXPECT_TRUE(t.wuqiNode.icon->getTexture()->getPath().ends_with("quelt/item/none.png"));
  EXPECT_FALSE(t.wuqiNode.lvLabel->isVisible());
  EXPECT_FALSE(t.wuqiNode.descLabel->isVisible());
  ASSERT_TRUE(t.wuqiNode.expProgress->isVisible());
  EXPECT_EQ(t.wuqiNode.expLabel->getString(), "锐气35/100");
  EXPECT_FLOAT_EQ(t.wuqiNode.expProgress->getPercent(), 35);
  EXPECT_EQ(t.shipinNode.nameLabel->getString(), "辅助: 无");
  EXPECT_FALSE(t.wuqiNode.itemConfig);

  tapNode(*t.wuqiNode.node);
  tapNode(*t.shipinNode.node);
  EXPECT_TRUE(dialogs.empty());

  // Stepping to a unit with gear rewrites the rows.
  info->general = unitById("澜川");
  info->showRight();
  EXPECT_NE(t.wuqiNode.nameLabel->getString(), "武器: 无");
  EXPECT_TRUE(t.wuqiNode.lvLabel->isVisible());
}

// ---- tab 5 ------------------------------------------------------------------------------

TEST_F(InfoTabs, StrategiesInIdOrderWithTheirMpFilledToFiveRows) {
  start();
  auto info = open("策士5", 5);
  // Own strategies by byte order of their ids; the rest of the five rows empty.
  const auto rows = rowTexts(*info);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"放火", "MP 2"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"火计", "MP 6"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"火阵", "MP 10"}));
  EXPECT_EQ(rows[3], (std::vector<std::string>{"神兵策", "MP 1"}));
  EXPECT_TRUE(rows[4].empty());
  // Five rows fill the list exactly.
  const auto& items = info->node5View->listview->getItems();
  EXPECT_FLOAT_EQ(items[0]->getContentSize().height * 5, info->node5View->listview->getContentSize().height);

  // A tap on a strategy opens its detail; a filler row opens nothing.
  tapNode(*items[1]);
  tapNode(*items[4]);
  EXPECT_EQ(dialogs, (std::vector<std::string>{"magic:火计"}));

  // A unit whose class teaches none has the one every unit has, and four
  // filler rows.
  info->general = unitById("骑兵6");
  info->showRight();
  std::vector<std::vector<std::string>> one(5);
  one[0] = {"放火", "MP 2"};
  EXPECT_EQ(rowTexts(*info), one);
}

}  // namespace
}  // namespace info_test
