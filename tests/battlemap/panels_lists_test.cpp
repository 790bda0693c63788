// The strategy and item lists: their rows and empty rows, the MP a cast
// actually charges (shown, compared and paid), greyed rows that take no
// touches, choosing, "确定" and "取消", the choice forgotten at every filling,
// the stock checked on "确定", the detail dialogs of a long press, and the
// panel in the middle of the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlemap/DetailDialog.h"
#include "battlemap/ItemListView.h"
#include "battlemap/MagicListView.h"
#include "panels_support.h"
#include "rules/InfoTables.h"
#include "ui/TipUtils.h"
#include "ui/UIConst.h"

namespace panels_test {
namespace {

namespace EC = core::EventConst;
using battlemap::BattleListMenu;
using battlemap::ItemMenu;
using battlemap::MagicMenu;

// The tests open a list by raising its event, work it with taps and long presses, and read rows,
// labels and the choice back from the same menu object that the view keeps.
class Lists : public PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    // An accessory that halves the MP of every strategy, and a strategy the
    // caster casts on itself.
    rules::putInfoRow(rules::EQUIP_FILE, "节策扇",
                      rules::Json{{"type", "辅助"}, {"icon", "89"}, {"effect", {{"type", 17}, {"value", 0.5}}}});
    rules::MagicInfoRow meditation;
    meditation.name = "静心";
    meditation.effectDesc = "凝神";
    meditation.icon = "5";
    // An odd price makes the rounding visible: half of 5 is 2.5, which is listed and charged as 2.
    meditation.mpCost = 5;
    meditation.type = "good";
    meditation.target = "self";
    meditation.rangeType = "RANGE_SELF";
    rules::putMagicRow(meditation);
    // 策士4 lists one strategy more than this row gives, 放火. That makes five entries, as many as the
    // rows seen in the shorter lists, so no empty row appears, and some tests pick an entry by its
    // index.
    rules::putInfoRow(rules::PROFESSION_FILE, "策士",
                      rules::Json{{"type", "策士"},
                                  {"movement", 4},
                                  {"attackRangeType", "RANGE_CIRCLE_12"},
                                  {"magics",
                                   {{{"level", 1}, {"magic", "火计"}},
                                    {{"level", 5}, {"magic", "火阵"}},
                                    {{"level", 1}, {"magic", "神兵策"}},
                                    {{"level", 1}, {"magic", "静心"}}}},
                                  {"animation", {{"player", "108"}, {"friend", "108"}, {"enemy", "108"}}}});
    view = startBattle(Value::list({unit("策士4"), unit("步兵1"), unit("澜川")}), Value::list({unit("步兵6")}),
                       Value::newTable(), true);
    endOpening();
    view->setViewPosition(view->maxViewPosition());
    // Only these four events are logged. Where a test expects log.lines() to be a single
    // GENERAL_SHOW_MENU, it therefore also shows that no cast range, item range or hide-all
    // request was raised.
    log.watch({EC::GENERAL_SHOW_MENU, EC::GENERAL_SHOW_MAGIC_RANGE, EC::GENERAL_SHOW_ITEM_RANGE, EC::HIDE_ALL_VIEW});
  }

  std::shared_ptr<MagicMenu> magicMenu() { return std::dynamic_pointer_cast<MagicMenu>(view->magicMenu); }
  std::shared_ptr<ItemMenu> itemMenu() { return std::dynamic_pointer_cast<ItemMenu>(view->itemMenu); }

  // The handler runs before triggerEvent returns, so the menu handed back is already filled.
  // Calling this again refills the list, which is how the tests pick up changed MP or equipment.
  std::shared_ptr<MagicMenu> openMagic(const GeneralPtr& g) {
    core::EventMgr::triggerEvent(EC::GENERAL_SHOW_MAGIC_MENU, g);
    return magicMenu();
  }
  std::shared_ptr<ItemMenu> openItems(const GeneralPtr& g) {
    core::EventMgr::triggerEvent(EC::GENERAL_SHOW_ITEM_MENU, g);
    return itemMenu();
  }

  // Keeps the list's order, so an index means the same row here and in lines(). Row has to match
  // the menu: a wrong type yields null entries, which the callers would dereference.
  template <typename Row>
  std::vector<std::shared_ptr<Row>> rows(const BattleListMenu& menu) {
    std::vector<std::shared_ptr<Row>> out;
    for (const auto& item : menu.listview->getItems()) out.push_back(std::dynamic_pointer_cast<Row>(item));
    return out;
  }
  // "name:figure" of every filled row, "-" for an empty one, "(grey)" marked.
  std::vector<std::string> lines(const BattleListMenu& menu) {
    std::vector<std::string> out;
    // The common Row type serves both menus. Empty rows are sorted out first, so they never get a
    // figure or a grey mark; 火计 at a price of 6 that is out of reach becomes "火计:6(grey)".
    for (const auto& row : rows<BattleListMenu::Row>(menu)) {
      if (row->isEmptyRow()) {
        out.push_back("-");
        continue;
      }
      out.push_back(row->nameLabel->getString() + ":" + row->figureLabel->getString() + (row->isGray() ? "(grey)" : ""));
    }
    return out;
  }

  engine::Vec2 middleOf(const engine::Node& node) {
    const engine::Size s = node.getContentSize();
    return node.convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
  }
  // The 0.3 s afterwards keeps this tap apart from the next one; on the map, two taps 0.1 s apart
  // count as a double tap.
  void tapRow(const engine::Node& row) {
    const engine::Vec2 p = middleOf(row);
    tap(p.x, p.y);
    advance(0.3);
  }
  void longPressRow(const engine::Node& row) {
    const engine::Vec2 p = middleOf(row);
    touchDown(p.x, p.y);
    advance(0.6);
    touchUp(p.x, p.y);
    advance(0.3);
  }
  // Looks at the direct children of the scene only, and counts duplicates: two dialogs of one name
  // give 2.
  int dialogsOnScene(const std::string& name) {
    int n = 0;
    for (const auto& child : scene().getChildren()) n += child->getName() == name;
    return n;
  }
};

// With exactly 5 MP the edge counts as affordable: 静心 at 5 stays open without the fan, and 火阵 at
// 10 / 2 = 5 opens with it. 神兵策 is grey even at a price of 1 or 0, because of the weapon and not
// the MP.
TEST_F(Lists, TheStrategyListShowsAndComparesTheMpTheCastCharges) {
  GeneralPtr g = put("策士4", 10, 5, 80, 5);
  struct Case {
    const char* accessory;
    std::vector<std::string> lines;
  };
  // Strategies by name. With 5 MP the full prices of 6 and 10 are out of
  // reach and half of them is not; "神兵策" needs a halberd that is not worn.
  const std::vector<Case> table = {
      {nullptr, {"放火:2", "火计:6(grey)", "火阵:10(grey)", "神兵策:1(grey)", "静心:5"}},
      {"节策扇", {"放火:1", "火计:3", "火阵:5", "神兵策:0(grey)", "静心:2"}},
  };
  // The bare case has to run first, as the accessory put on for the second is not taken off again.
  // Each pass reopens the list so that prices and greying are worked out anew.
  for (const Case& c : table) {
    if (c.accessory) g->model->changeEquip("shipin", std::string(c.accessory));
    auto menu = openMagic(g);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(lines(*menu), c.lines) << (c.accessory ? c.accessory : "none");
    EXPECT_EQ(menu->mpLabel->getString(), "5 / " + std::to_string(g->getMaxMp()));
    EXPECT_NEAR(menu->mpProgress->getPercent(), 500.0 / g->getMaxMp(), 1e-3);
  }
  // Wearing the halberd frees its strategy.
  g->model->changeEquip("wuqi", std::string("方天画戟"));
  // The fan is still worn, so the price stays at half of 1, rounded down to 0; only the grey mark
  // goes.
  EXPECT_EQ(lines(*openMagic(g))[3], "神兵策:0");
}

TEST_F(Lists, FewStrategiesAreFilledUpWithEmptyRowsAndTheChoiceIsForgottenOnReopening) {
  GeneralPtr g = put("步兵1", 10, 5, 80, 20);
  auto menu = openMagic(g);
  EXPECT_EQ(lines(*menu), (std::vector<std::string>{"放火:2", "落石:5", "-", "-", "-"}));
  auto items = rows<MagicMenu::MenuItem>(*menu);
  tapRow(*items[1]);
  // Compares pointers: the choice is the very row of the strategy table, not a copy with the same
  // name.
  EXPECT_EQ(menu->select, rules::InfoUtil::getMagicConfig("落石"));
  EXPECT_EQ(menu->nameLabel->getString(), "落石");
  // An empty row neither chooses nor clears.
  tapRow(*items[3]);
  EXPECT_EQ(menu->nameLabel->getString(), "落石");

  tapButton(menu->cancelButton);
  ASSERT_EQ(log.count(EC::GENERAL_SHOW_MENU), 1u);
  EXPECT_EQ(battlemap::eventUnit(log.raised.back().args, 0), g);
  menu = openMagic(g);
  EXPECT_EQ(menu->select, nullptr);
  EXPECT_EQ(menu->nameLabel->getString(), "");
  // Drops the event of the cancel press, so the single line expected next can only come from
  // pressing OK with nothing chosen.
  log.clear();
  tapButton(menu->okButton);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{std::string(EC::GENERAL_SHOW_MENU)}));
}

TEST_F(Lists, ARangeStrategyGoesOnToItsCastRange) {
  GeneralPtr g = put("步兵1", 10, 5, 80, 20);
  auto menu = openMagic(g);
  auto items = rows<MagicMenu::MenuItem>(*menu);
  ASSERT_EQ(items[0]->magicConfig->name, "放火");
  tapRow(*items[0]);
  log.clear();
  tapButton(menu->okButton);
  ASSERT_EQ(log.count(EC::GENERAL_SHOW_MAGIC_RANGE), 1u);
  const auto& args = log.raised.front().args;
  EXPECT_EQ(battlemap::eventUnit(args, 0), g);
  const auto* row = core::eventArg<const rules::MagicInfoRow*>(args, 1);
  ASSERT_TRUE(row);
  EXPECT_EQ((*row)->name, "放火");
  EXPECT_EQ(menu->select, nullptr);
}

TEST_F(Lists, ASelfStrategyIsCastAtOnceAndPaysTheChargedMp) {
  GeneralPtr g = put("策士4", 10, 5, 80, 30);
  g->model->changeEquip("shipin", std::string("节策扇"));
  auto menu = openMagic(g);
  std::shared_ptr<MagicMenu::MenuItem> self = rows<MagicMenu::MenuItem>(*menu)[4];
  ASSERT_EQ(self->magicConfig->name, "静心");
  tapRow(*self);
  log.clear();
  tapButton(menu->okButton);
  EXPECT_EQ(log.count(EC::HIDE_ALL_VIEW), 1u);
  EXPECT_EQ(log.count(EC::GENERAL_SHOW_MAGIC_RANGE), 0u);
  EXPECT_FALSE(menu->isVisible());
  advance(8);
  // 30 less the charged 2 (half of 5, rounded down) is 28; the full price would have left 25.
  EXPECT_EQ(g->getCurrentMp(), 28);
  EXPECT_TRUE(g->isActionDone());
}

TEST_F(Lists, AGreyedRowTakesNoTouchesAndALongPressOpensTheStrategyDialog) {
  GeneralPtr g = put("策士4", 10, 5, 80, 0);
  auto menu = openMagic(g);
  std::shared_ptr<MagicMenu::MenuItem> grey, open, empty;
  for (const auto& item : rows<MagicMenu::MenuItem>(*menu)) {
    if (item->isEmptyRow()) empty = item;
    else if (item->isGray() && !grey) grey = item;
  }
  ASSERT_TRUE(grey);
  EXPECT_TRUE(grey->icon->isGray());
  EXPECT_EQ(grey->nameLabel->getTextColor(), engine::Color4B(ui::FontRedColor));
  tapRow(*grey);
  EXPECT_EQ(menu->select, nullptr);
  longPressRow(*grey);
  EXPECT_EQ(dialogsOnScene("magicInfoView"), 0);

  // With MP every row opens its dialog on a long press, without choosing.
  g->addMp(100);
  // The list is opened again so that its rows are filled against the new MP; the items fetched
  // earlier belong to the old filling.
  menu = openMagic(g);
  open = rows<MagicMenu::MenuItem>(*menu).front();
  ASSERT_FALSE(open->isGray());
  longPressRow(*open);
  EXPECT_EQ(dialogsOnScene("magicInfoView"), 1);
  EXPECT_EQ(menu->select, nullptr);
}

TEST_F(Lists, TheItemListShowsTheStockAtFillingAndForgetsTheChoiceEachTime) {
  world::GameData& data = gd();
  rules::putInfoRow(rules::ITEM_FILE, "回气丹",
                    rules::Json{{"type", "消耗品"}, {"cost", 80}, {"icon", "3"}, {"effectDesc", "恢复MP"}, {"mpAdd", 30}});
  // The stock belongs to the game data and not to a unit, so 澜川 and 步兵1 are shown the same items.
  // 回气丹 is added second but listed first: rows do not follow the order of adding.
  data.addItem("恢复用豆", 3);
  data.addItem("回气丹", 1);
  GeneralPtr g = put("澜川", 10, 5, 80, 20);
  auto menu = openItems(g);
  ASSERT_TRUE(menu->isVisible());
  EXPECT_EQ(lines(*menu), (std::vector<std::string>{"回气丹:1", "恢复用豆:3", "-", "-", "-"}));
  auto items = rows<ItemMenu::MenuItem>(*menu);
  EXPECT_EQ(items[1]->effectLabel->getString(), "恢复HP");

  // A choice, "取消", and the list again: nothing is chosen any more.
  tapRow(*items[1]);
  EXPECT_EQ(menu->nameLabel->getString(), "恢复用豆");
  tapButton(menu->cancelButton);
  data.subItem("恢复用豆");
  // The stock is now 3 - 1 = 2, and the choice made for 澜川 must not carry over to 步兵1.
  menu = openItems(unitById("步兵1"));
  EXPECT_EQ(lines(*menu), (std::vector<std::string>{"回气丹:1", "恢复用豆:2", "-", "-", "-"}));
  EXPECT_FALSE(menu->select);
  log.clear();
  tapButton(menu->okButton);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{std::string(EC::GENERAL_SHOW_MENU)}));

  // A choice and "确定": the item's target area, the label keeping the name.
  menu = openItems(unitById("步兵1"));
  tapRow(*rows<ItemMenu::MenuItem>(*menu)[1]);
  log.clear();
  tapButton(menu->okButton);
  ASSERT_EQ(log.count(EC::GENERAL_SHOW_ITEM_RANGE), 1u);
  EXPECT_EQ(battlemap::eventUnit(log.raised.front().args, 0), unitById("步兵1"));
  EXPECT_EQ(battlemap::eventText(log.raised.front().args, 1), std::optional<std::string>("恢复用豆"));
  // OK leaves the label alone and the next filling clears it, so a name on show is no sign of a
  // pending choice.
  EXPECT_EQ(menu->nameLabel->getString(), "恢复用豆");
  // Back to the list: nothing chosen and nothing named.
  menu = openItems(unitById("步兵1"));
  EXPECT_EQ(menu->nameLabel->getString(), "");
  log.clear();
  tapButton(menu->okButton);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{std::string(EC::GENERAL_SHOW_MENU)}));
}

// The stock falls from 1 to 0 behind a row that is still on show, so both the row and the choice
// are stale. OK has to ask for the stock at the moment of the press, and then returns to the
// unit's menu instead of raising the item range.
TEST_F(Lists, AnItemUsedUpMeanwhileIsRefusedOnOk) {
  gd().addItem("恢复用豆", 1);
  GeneralPtr g = put("澜川", 10, 5, 80, 20);
  auto menu = openItems(g);
  tapRow(*rows<ItemMenu::MenuItem>(*menu)[0]);
  ASSERT_EQ(menu->select, std::optional<std::string>("恢复用豆"));
  // The last one goes while the list is open (an item used when hurt).
  gd().subItem("恢复用豆");
  log.clear();
  tapButton(menu->okButton);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{std::string(EC::GENERAL_SHOW_MENU)}));
  ASSERT_TRUE(ui::TipUtils::lastTipBox());
  EXPECT_EQ(ItemMenu::itemGoneTip("恢复用豆"), "恢复用豆已经用完了。");
  EXPECT_EQ(gd().getConsumeItemCountById("恢复用豆"), 0);
}

TEST_F(Lists, ALongPressOnAnItemOpensItsDialogAndOnAnEmptyRowNothing) {
  gd().addItem("恢复用豆", 2);
  auto menu = openItems(unitById("澜川"));
  auto items = rows<ItemMenu::MenuItem>(*menu);
  // With one kind of item in stock, index 4 is an empty row. It is pressed first, because a dialog
  // opened by the other press would be counted here too.
  longPressRow(*items[4]);
  EXPECT_EQ(dialogsOnScene("itemInfoView"), 0);
  longPressRow(*items[0]);
  EXPECT_EQ(dialogsOnScene("itemInfoView"), 1);
  EXPECT_FALSE(menu->select);
}

TEST_F(Lists, ThePanelStandsInTheMiddleOfTheScreenWhereverTheFieldIsScrolled) {
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  for (const engine::Vec2& at : {view->minViewPosition(), view->maxViewPosition()}) {
    view->setViewPosition(at);
    // Both lists are opened before the loop body runs, left to right as a braced list is
    // evaluated. The strategy panel is therefore measured when already hidden, and the item list
    // is the one left showing, which the two checks at the end rely on.
    for (const std::shared_ptr<BattleListMenu>& menu :
         {std::static_pointer_cast<BattleListMenu>(openMagic(unitById("步兵1"))),
          std::static_pointer_cast<BattleListMenu>(openItems(unitById("步兵1")))}) {
      const engine::Vec2 corner = menu->panel->convertToWorldSpace(engine::Vec2(0, 0));
      EXPECT_FLOAT_EQ(corner.x, (screen.width - BattleListMenu::PANEL_WIDTH) / 2);
      EXPECT_FLOAT_EQ(corner.y, (screen.height - BattleListMenu::PANEL_HEIGHT) / 2);
    }
  }
  // Opening one list hides the other.
  EXPECT_TRUE(itemMenu()->isVisible());
  EXPECT_FALSE(magicMenu()->isVisible());
}

}  // namespace
}  // namespace panels_test
