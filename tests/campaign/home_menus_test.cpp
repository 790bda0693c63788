// The protagonist's home-base menus on the shipped rule data: add-ons for
// skill points, the tavern for reputation, skill practice and the class
// change, with their refusals and what each writes into the world state.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bigmap_support.h"
#include "campaign/HomeMenus.h"
#include "core/AudioMgr.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "core/ResMgr.h"
#include "engine/DrawNode.h"
#include "rules/DataFile.h"
#include "rules/RuleData.h"
#include "support/HeadlessTest.h"
#include "ui/TipUtils.h"
#include "world/GameData.h"
#include "world/GeneralData.h"
#include "world/GeneralDataConst.h"
#include "world/GeneralDataMgr.h"

namespace {

namespace C = world::GeneralDataConst;
using world::UidList;

class HomeMenusTest : public bigmap_test::BigMapTest {
 protected:
  void SetUp() override {
    BigMapTest::SetUp();
    auto& gd = world::gameData();
    // One city only, which makes 襄阳 the first city, where the tavern places a hired general.
    gd.shili_chengchi["主角"] = {"襄阳"};
    gd.chengchi_wujiang["襄阳"] = {"步兵1"};
    auto& z = gd.zhujiao;
    z.name = "苍衡";
    z.bingzhong = "步兵";
    z.level = 20;
    // Equal stats of 5 let a test read a gain directly as the difference from 5.
    z.gongji = z.fangyu = z.zhili = z.minjie = z.liliang = 5;
    z.skill.clear();
    // One skill that raises a stat and one that does not; the practice test needs both kinds.
    z.skill["攻击"] = 0;
    z.skill["大喝"] = 0;
    z.bisha.clear();
  }
  world::ZhujiaoRecord& z() { return gd().zhujiao; }
  template <typename M>
  std::shared_ptr<M> open() {
    auto m = M::create();
    scene().addChild(m);
    // closed_ is shared by the menus a test opens, so its checks count closings over the whole
    // test.
    m->setCallback([this] { ++closed_; });
    m->initRows();
    return m;
  }
  std::size_t rowOf(const campaign::ListSelectMenu& m, const std::string& key) {
    for (std::size_t i = 0; i < m.rowCount(); ++i)
      if (m.rows()[i].key == key) return i;
    // The failure is recorded but does not stop the test, which goes on with row 0; later failures
    // may only follow from this one.
    ADD_FAILURE() << key;
    return 0;
  }
  std::string tip() {
    auto t = ui::TipUtils::lastTipBox();
    return t && t->getLabel() ? t->getLabel()->getString() : std::string();
  }
  int closed_ = 0;
};

TEST_F(HomeMenusTest, AddOnsCostTheirPointsOnceAndTheSelectionSurvivesCancel) {
  auto m = open<campaign::ItemMenuBisha>();
  EXPECT_EQ(m->headerText(1), "附带效果");
  // OK with nothing chosen gives a tip and leaves the menu open; the count of closings below
  // depends on that.
  m->pressButton(campaign::MENU_OK);
  EXPECT_EQ(tip(), "未选择");

  const std::size_t r = rowOf(*m, "降低攻击力");
  m->chooseRow(r);
  EXPECT_EQ(m->headerText(1), "降低攻击力");
  // The points change after the row was chosen, so the refusal shows that the price is checked at
  // OK.
  z().skillPoint = 0;
  m->pressButton(campaign::MENU_OK);
  EXPECT_EQ(tip(), "点数不够，剩余点数0");
  // Cancel keeps the choice: reopened, OK buys it with exactly the points.
  m->pressButton(campaign::MENU_CANCEL);
  z().skillPoint = 1;
  m->initRows();
  m->pressButton(campaign::MENU_OK);
  EXPECT_EQ(z().skillPoint, 0);
  EXPECT_EQ(z().bisha["降低攻击力"], 1);
  EXPECT_EQ(m->headerText(1), "");
  // Cancel and the purchase make two; the two refused OKs did not close the menu.
  EXPECT_EQ(closed_, 2);
  m->initRows();
  // The row number from before the purchase is used again, so the rebuilt list must keep its
  // order.
  EXPECT_EQ(m->rows()[r].labels[2], "Y");
  // Held already: refused, nothing paid.
  z().skillPoint = 5;
  m->chooseRow(r);
  m->pressButton(campaign::MENU_OK);
  EXPECT_EQ(tip(), "已拥有此效果");
  EXPECT_EQ(z().skillPoint, 5);
}

TEST_F(HomeMenusTest, TheTavernPricesByStrengthAndHiresIntoTheFirstCity) {
  // Ardunel: 45 and a special attack, so 50; Osgarn: 41 and a special attack, so 10.
  EXPECT_EQ(campaign::ItemMenuJiuguan::statSum("Ardunel"), 50);
  // The seven values in the description add up to 8 + 7 + 5 + 7 + 6 + 6 + 2 = 41, and the special
  // attack adds 5.
  EXPECT_EQ(campaign::ItemMenuJiuguan::statSum("Osgarn"), 46);
  EXPECT_EQ(campaign::ItemMenuJiuguan::describe("Osgarn"),
            "兵种：骑兵 必杀：强力冲击\n物理攻击 8 物理防御 7 法术 5 格挡+连击 7 暴击 6 HP 6 MP 2\n天赋：吸血攻击B 加暴击率C ");
  gd().jiuguanWJ = {"Ardunel", "Osgarn"};
  // 30 covers Osgarn's price of 10 but not Ardunel's 50, so one list shows both a refusal and a
  // hire.
  gd().shengwang = 30;
  auto m = open<campaign::ItemMenuJiuguan>();
  EXPECT_EQ(m->rows()[0].labels[2], "50");
  EXPECT_EQ(m->rows()[1].labels[2], "10");
  // The tavern refuses as soon as the row is chosen and keeps no result, whereas the add-on menu
  // waits for OK.
  m->chooseRow(0);
  EXPECT_EQ(tip(), "声望不够，当前声望30");
  EXPECT_EQ(m->result(), "");
  m->chooseRow(1);
  EXPECT_EQ(m->headerText(1), "招募Osgarn");
  // Chosen, then Cancel: reopened and OK hires nobody.
  m->pressButton(campaign::MENU_CANCEL);
  // Cancel drops the choice here, unlike in the add-on menu, so it has to be made again before
  // hiring.
  m->initRows();
  m->pressButton(campaign::MENU_OK);
  EXPECT_EQ(gd().jiuguanWJ.size(), 2u);

  m->initRows();
  m->chooseRow(1);
  m->pressButton(campaign::MENU_OK);
  EXPECT_EQ(gd().jiuguanWJ, UidList{"Ardunel"});
  EXPECT_EQ(gd().shengwang, 20);
  // The hired general goes to the front of the roster, before the one already there.
  EXPECT_EQ(gd().chengchi_wujiang["襄阳"], (UidList{"Osgarn", "步兵1"}));
  auto record = world::GeneralDataMgr::isExisted("Osgarn");
  ASSERT_TRUE(record);
  // Level 20 is the level SetUp gives the protagonist.
  EXPECT_EQ(record->getLevel(), 20);
  EXPECT_EQ(m->headerText(1), "剩余声望：20");
  // Cancel, the OK without a choice and the hire: in this menu an OK with nothing chosen closes it
  // too.
  EXPECT_EQ(closed_, 3);
}

TEST_F(HomeMenusTest, PracticeStepsStopAtThePointsAndAtLevelFive) {
  // The pending steps are the smallest of the steps tried, the points held and the levels left to
  // five. With 10 points at level 3, three tries give 2 pending, so the level ends at 5, the
  // points at 8 and gongji gains 4, two for each level.
  const struct {
    int points, level, steps, pending, levelAfter, pointsAfter, gongjiAdded;
  } cases[] = {{3, 0, 4, 3, 3, 0, 6}, {10, 3, 3, 2, 5, 8, 4}, {0, 0, 2, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    // The world state lasts through the loop, so what the previous case changed is set again
    // first.
    z().skillPoint = c.points;
    z().skill["攻击"] = c.level;
    z().gongji = 5;
    auto m = open<campaign::ItemMenuPractice>();
    for (int i = 0; i < c.steps; ++i) m->chooseRow(rowOf(*m, "攻击"));
    EXPECT_EQ(m->tempCount(), c.pending) << c.points;
    if (c.pending == 3) {
      // The text already deducts the pending steps: 3 points less 3 steps leaves 0, before OK has
      // been pressed.
      EXPECT_EQ(m->topLabelText(), "+攻击3 剩余点数：0");
      EXPECT_EQ(m->headerText(1), "技能");
    }
    m->pressButton(campaign::MENU_OK);
    EXPECT_EQ(z().skill["攻击"], c.levelAfter) << c.points;
    EXPECT_EQ(z().skillPoint, c.pointsAfter) << c.points;
    EXPECT_EQ(z().gongji, 5 + c.gongjiAdded) << c.points;
    // Taken off the scene so that the menus of the cases do not pile up.
    m->removeFromParent();
  }
  // Another skill starts its own count; a skill that is not a stat skill
  // changes only its level and the points.
  z().skillPoint = 4;
  z().skill["攻击"] = 0;
  auto m = open<campaign::ItemMenuPractice>();
  m->chooseRow(rowOf(*m, "攻击"));
  m->chooseRow(rowOf(*m, "攻击"));
  m->chooseRow(rowOf(*m, "大喝"));
  // Choosing 大喝 discards the two pending steps of 攻击, so OK charges one point, 4 to 3, and 攻击
  // stays at 0.
  EXPECT_EQ(m->tempCount(), 1);
  m->pressButton(campaign::MENU_OK);
  EXPECT_EQ(z().skill["大喝"], 1);
  EXPECT_EQ(z().skill["攻击"], 0);
  EXPECT_EQ(z().skillPoint, 3);
  // "无双" joins once a cycle is completed.
  EXPECT_EQ(m->rowCount(), 35u);
  gd().COUNT = 1;
  m->initRows();
  ASSERT_EQ(m->rowCount(), 36u);
  EXPECT_EQ(m->rows().back().labels[1], "+5%几率攻击杀主对手1/4血");
}

// The screen x of every vertical line drawn by the DrawNode children of `node`.
std::set<float> verticalLines(const engine::Node& node) {
  // A set merges lines drawn at the same x and sorts them from left to right, which the caller
  // relies on to find the outer borders.
  std::set<float> xs;
  for (const auto& child : node.getChildren()) {
    auto lines = std::dynamic_pointer_cast<engine::DrawNode>(child);
    if (!lines) continue;
    for (const auto& [a, b] : lines->lineSegments()) {
      // Segments are stored in the draw node's own space; only world positions can be compared
      // between the header and a row, which have different parents.
      const engine::Vec2 p = lines->convertToWorldSpace(a), q = lines->convertToWorldSpace(b);
      // A line counts as vertical within 0.01, and its x is rounded to a tenth so that float noise
      // does not split equal positions: 119.98 and 120.04 both become 120.
      if (std::abs(p.x - q.x) < 0.01f) xs.insert(std::round(p.x * 10) / 10);
    }
  }
  return xs;
}

TEST_F(HomeMenusTest, PracticeHeaderNamesItsColumnsAndItsDividersStandOverTheRowLines) {
  z().skillPoint = 2;
  auto m = open<campaign::ItemMenuPractice>();
  EXPECT_EQ(m->headerText(1), "技能");
  EXPECT_EQ(m->headerText(2), "说明");
  EXPECT_EQ(m->headerText(3), "等级");
  EXPECT_EQ(m->topLabelText(), "剩余点数：2");
  // The inner dividers of the header and of a row, on the screen.
  std::set<float> header = verticalLines(*m->panelNode());
  std::set<float> row = verticalLines(*m->rowNode(0));
  // Two outer borders and two inner dividers. The exact count is asserted because the erasures
  // below need elements to remove.
  ASSERT_EQ(header.size(), 4u);
  ASSERT_EQ(row.size(), 4u);
  // The first and last entries are the leftmost and rightmost lines, so what remains is the inner
  // dividers.
  header.erase(header.begin());
  header.erase(std::prev(header.end()));
  row.erase(row.begin());
  row.erase(std::prev(row.end()));
  EXPECT_EQ(header, row);
}

TEST_F(HomeMenusTest, AClassChangeRebuildsTheRecordKeepingLevelItemsAndWhatItGainedBesidesGrowth) {
  // Registered before the class change, so there is an earlier record with items, a bonus and
  // experience to carry over or drop. Holding the pointer also keeps the old object alive, so the
  // later comparison of old and new cannot match by a reused address.
  auto old = world::GeneralDataMgr::regGeneralData(
      "主角", "player",
      core::Value::record({{"wuqiId", core::Value("默认装备")}, {"fangjuId", core::Value("默认装备")},
                           {"shipinId", core::Value("默认装备")}}));
  old->addProp(C::PROP_WULI, 4);  // a stat fruit: wuliAdd 4, attack + 2
  old->addExp(50);
  const std::string weapon = old->getEquip(C::EQUIP_WUQI)->getId();
  const int fruitBonus = old->getBonus(C::PROP_WULI_ADD);

  auto m = open<campaign::ItemMenuZhuanzhi>();
  ASSERT_EQ(m->rowCount(), 4u);
  EXPECT_EQ(m->rows()[2].labels, (std::vector<std::string>{"Embrath", "格挡无效，闪避30%，穿透两格", "8,7,5,11,9"}));
  m->pressButton(campaign::MENU_OK);
  EXPECT_EQ(tip(), "未选择");
  m->chooseRow(0);
  // One below the price of 500; the next attempt has exactly 500 and ends at 0.
  gd().shengwang = 499;
  m->pressButton(campaign::MENU_OK);
  EXPECT_EQ(tip(), "声望不够，当前声望499");

  gd().shengwang = 500;
  m->pressButton(campaign::MENU_OK);
  EXPECT_EQ(tip(), "转职成功");
  EXPECT_EQ(gd().shengwang, 0);
  EXPECT_EQ(z().bingzhong, "众神之王");
  auto now = world::GeneralDataMgr::isExisted("主角");
  ASSERT_TRUE(now);
  EXPECT_NE(now, old);
  EXPECT_EQ(now->getLevel(), 20);
  // The 50 experience points added above are not carried over, although the level is.
  EXPECT_EQ(now->getCurrentExp().value(), 0);
  EXPECT_EQ(now->getEquip(C::EQUIP_WUQI)->getId(), weapon);
  EXPECT_EQ(now->getBonus(C::PROP_WULI_ADD), fruitBonus);
  // The fruit's attack is kept on top of the new army type's growth.
  auto fresh = std::make_shared<world::GeneralData>(
      "主角", "player",
      core::Value::record({{"wuqiId", core::Value(weapon)}, {"fangjuId", core::Value("默认装备")},
                           {"shipinId", core::Value("默认装备")}}));
  // The fresh record has the same items but never received the fruit, so the difference in attack
  // is the fruit's 2.
  EXPECT_EQ(now->getAbility(C::PROP_ATTACK), fresh->getAbility(C::PROP_ATTACK) + 2);
  EXPECT_EQ(m->headerText(1), "");

  // The army type he already has is refused.
  gd().shengwang = 800;
  m->chooseRow(0);
  m->pressButton(campaign::MENU_OK);
  EXPECT_EQ(tip(), "已是此兵种");
  EXPECT_EQ(gd().shengwang, 800);
}

}  // namespace
