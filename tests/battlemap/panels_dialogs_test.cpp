// The item and strategy detail dialogs: their texts for consumables,
// equipment and strategies, the army types an item is for, the range
// pictures, stacking and closing, and the unit information view's rows that
// open them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlemap/DetailDialog.h"
#include "battlemap/GeneralInfoView.h"
#include "panels_support.h"
#include "rules/InfoTables.h"

namespace panels_test {
namespace {

using battlemap::ItemInfoView;
using battlemap::MagicInfoView;

// The extra rule rows give the dialogs one item without a price or an effect, one piece of
// equipment with both, and an army limit written as a group name.
class Dialogs : public PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    // Neither cost nor effectDesc is given, so the dialog has to fall back to the price text 无价
    // and leave out the effect label.
    rules::putInfoRow(rules::ITEM_FILE, "力量果",
                      rules::Json{{"type", "消耗品"}, {"icon", "7"}, {"desc", "吃下后力量增加。"}});
    // A group name that stands for two armies. 羽扇 lists only the group in its armyLimits, yet its
    // dialog must show 策士 and 守护者 in this order.
    rules::putInfoRow(rules::ARMY_MAPPING_FILE, "所有文官", rules::Json{"策士", "守护者"});
    rules::putInfoRow(rules::EQUIP_FILE, "羽扇",
                      rules::Json{{"type", "武器"},
                                  {"icon", "214"},
                                  {"cost", 500},
                                  {"effectDesc", "策略强化"},
                                  {"maxLevel", 9},
                                  {"maxExp", 100},
                                  {"addAbility", {{"abilityName", "mentality"}, {"baseValue", 5}, {"addtionValue", 3}}},
                                  {"armyLimits", {"所有文官"}}});
    start();
  }

  // Keeps the order of the labels, so a comparison with a list also checks the order on the
  // dialog. No labels give an empty list.
  std::vector<std::string> texts(const std::vector<engine::LabelPtr>& labels) {
    std::vector<std::string> out;
    for (const auto& l : labels) out.push_back(l->getString());
    return out;
  }
  // Counts direct children of the scene only; each comparison adds 1 or 0. A node nested deeper is
  // not found.
  int onScene(const std::string& name) {
    int n = 0;
    for (const auto& child : scene().getChildren()) n += child->getName() == name;
    return n;
  }
};

TEST_F(Dialogs, AnItemDialogShowsTypePriceEffectAndTheArmiesItIsFor) {
  struct Case {
    std::string item;
    std::string type, cost, armyTitle;
    std::vector<std::string> armies;
    bool hasEffect;
  };
  // Consumables and equipment differ in the army title. An empty army list means that no army
  // label may be made at all, and hasEffect is false where the effect label must be null.
  const std::vector<Case> table = {
      {"恢复用豆", "属性: 消耗品", "价格: 100", "可使用的部队", {}, true},
      {"力量果", "属性: 消耗品", "价格: 无价", "可使用的部队", {}, false},
      {"羽扇", "属性: 武器", "价格: 500", "可装备的部队", {"策士", "守护者"}, true},
      {"铁铠", "属性: 防具", "价格: 无价", "可装备的部队", {}, false},
  };
  for (const Case& c : table) {
    const rules::ItemRow* row = rules::InfoUtil::getItemConfig(c.item);
    // Ends the test before the row is dereferenced when the item is not in the tables.
    ASSERT_TRUE(row) << c.item;
    auto dialog = ItemInfoView::create(*row);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->nameLabel->getString(), c.item);
    EXPECT_EQ(dialog->typeLabel->getString(), c.type);
    EXPECT_EQ(dialog->costLabel->getString(), c.cost);
    EXPECT_EQ(dialog->armyTitle, c.armyTitle);
    EXPECT_EQ(texts(dialog->armyLabels), c.armies) << c.item;
    EXPECT_EQ(dialog->effectLabel != nullptr, c.hasEffect) << c.item;
    // The description is optional: 羽扇 was entered without one, so its label must exist and be
    // empty.
    EXPECT_EQ(dialog->descLabel->getString(), row->desc.value_or("")) << c.item;
    // Closed within the loop so that the next item's dialog does not open on top of this one.
    dialog->close();
  }
}

TEST_F(Dialogs, AStrategyDialogShowsEffectPriceTargetsAndBothRanges) {
  struct Case {
    std::string magic;
    std::string effect, cost, target, range, hit;
  };
  const std::string icons = "quelt/general/attack_type/";
  const std::vector<Case> table = {
      // A fire trap is no friendly strategy; without a hit area it hits one cell.
      {"放火", "效果\t\t:设置陷阱", "消耗MP\t\t:2", "使用对象\t:敌军", "range_rect_8", "range_dot"},
      {"小补给", "效果\t\t:回复", "消耗MP\t\t:8", "使用对象\t:我军或友军", "range_circle_12", "range_line_4"},
  };
  // Icons are compared by path, so the first row expects
  // quelt/general/attack_type/range_rect_8.png for the range and range_dot.png in the same folder
  // for the hit area.
  for (const Case& c : table) {
    auto dialog = MagicInfoView::create(*rules::InfoUtil::getMagicConfig(c.magic));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->nameLabel->getString(), c.magic);
    EXPECT_EQ(dialog->effectLabel->getString(), c.effect);
    EXPECT_EQ(dialog->costLabel->getString(), c.cost);
    EXPECT_EQ(dialog->targetLabel->getString(), c.target);
    EXPECT_EQ(dialog->rangeIconPath, icons + c.range + ".png") << c.magic;
    EXPECT_EQ(dialog->hitRangeIconPath, icons + c.hit + ".png") << c.magic;
    dialog->close();
  }
}

TEST_F(Dialogs, DialogsStackAndEachCloseRemovesOnlyItsOwn) {
  auto item = ItemInfoView::create(*rules::InfoUtil::getItemConfig("恢复用豆"));
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  // The dialog node itself covers the whole screen, while its smaller background is centred in it:
  // the space left over by WIDTH and HEIGHT is split evenly between the two sides.
  EXPECT_EQ(item->getContentSize(), screen);
  const engine::Vec2 corner = item->bgNode->convertToWorldSpace(engine::Vec2(0, 0));
  EXPECT_FLOAT_EQ(corner.x, (screen.width - ItemInfoView::WIDTH) / 2);
  EXPECT_FLOAT_EQ(corner.y, (screen.height - ItemInfoView::HEIGHT) / 2);

  // Two strategy dialogs on top of it, their buttons on the same spot: a tap
  // there closes the top one only.
  auto first = MagicInfoView::create(*rules::InfoUtil::getMagicConfig("放火"));
  auto second = MagicInfoView::create(*rules::InfoUtil::getMagicConfig("火计"));
  ASSERT_EQ(second->getParent(), &scene());
  // The tap goes to a screen position that both strategy dialogs' buttons share, so only the order
  // of the dialogs decides which one gets it. Closing takes the dialog off the scene, which leaves
  // its parent null.
  tapButton(second->closeButton);
  EXPECT_EQ(second->getParent(), nullptr);
  EXPECT_EQ(first->getParent(), &scene());
  EXPECT_EQ(item->getParent(), &scene());
  tapButton(first->closeButton);
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(item->getParent(), &scene());
  tapButton(item->closeButton);
  EXPECT_EQ(item->getParent(), nullptr);
}

TEST_F(Dialogs, WhileADialogIsOpenTheFieldBeneathDoesNotReact) {
  GeneralPtr g = put("澜川", 10, 5, 80, 10);
  // The returned pointer can be dropped because create has already put the dialog on the scene,
  // which keeps it alive.
  MagicInfoView::create(*rules::InfoUtil::getMagicConfig("放火"));
  // Either event, or a current unit afterwards, would show that the tap went through the dialog to
  // the unit on cell (10, 5).
  log.watch({core::EventConst::GENERAL_SHOW_MOVE_RANGE, core::EventConst::GENERAL_SHOW_MENU});
  tapCell(*view, 10, 5);
  EXPECT_TRUE(log.raised.empty());
  EXPECT_EQ(battle::MapUtils::getCurrentGeneral(), nullptr);
}

TEST_F(Dialogs, TheUnitInformationViewsRowsOpenTheDialogs) {
  // The test calls the two openers directly instead of tapping a row. Both must be set beforehand,
  // as calling an empty one would fail, hence the ASSERT.
  battlemap::InfoViewDialogs& dialogs = battlemap::infoViewDialogs();
  ASSERT_TRUE(dialogs.openItemInfo && dialogs.openMagicInfo);
  dialogs.openItemInfo(*rules::InfoUtil::getItemConfig("羽扇"));
  dialogs.openMagicInfo(*rules::InfoUtil::getMagicConfig("落石"));
  // Exactly one of each is expected, so opening the second dialog must leave the first one in
  // place.
  EXPECT_EQ(onScene("itemInfoView"), 1);
  EXPECT_EQ(onScene("magicInfoView"), 1);
}

}  // namespace
}  // namespace panels_test
