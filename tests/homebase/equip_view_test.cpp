// The equipment screen on the shipped rows: the generals list in its three
// sort orders, the inventory pieces the selected general may wear with their
// power, and putting pieces into and taking them out of the three slots with
// the inventory and the stats kept exact.
#include "homebase_support.h"
#include "world/GeneralWorld.h"

#include "core/EventConst.h"
#include "world/GeneralDataConst.h"

namespace homebase_test {
namespace {

namespace EC = core::EventConst;
namespace C = world::GeneralDataConst;
using homebase::EquipItem;
using homebase::EquipView;
using homebase::WjItem;

// Drives the equipment screen by events, button presses and taps, then checks three places that
// must agree: the inventory in gd(), the gear and stats held by GeneralDataMgr, and the screen's
// own lists and labels. The usual order is to fill the inventory, open() the screen, select a
// general, tap a row and press 确定. The helpers read game data afresh on each call, so a value to
// be compared later has to be saved before the step that changes it.
class EquipViewTest : public HomeBaseTest {
 protected:
  std::shared_ptr<EquipView> open() {
    closed = 0;
    auto view = place(EquipView::create([this] { ++closed; }));
    // Hidden first, so that show() starts from a hidden screen, as it does on a reopening.
    view->setVisible(false);
    view->show();
    advanceFrames(1);
    return view;
  }

  // The result is dereferenced unchecked, so the slot must hold an equip object even when no real
  // piece is worn there; piecesOf relies on this for the accessory slot.
  static std::string worn(const std::string& uid, std::string_view slot) {
    return world::GeneralDataMgr::getEquip(uid, slot)->getId();
  }
  static double stat(const std::string& uid, std::string_view prop) {
    // -1 marks a property without a number, so that it can't pass for a stat of 0.
    return world::GeneralDataMgr::getProp(uid, prop).number().value_or(-1);
  }
  std::vector<std::string> inventory() {
    std::vector<std::string> ids;
    for (const auto& e : gd().equipItems) ids.push_back(e.itemId);
    return ids;
  }
  // Pieces of an item in the inventory and on the protagonist together.
  int piecesOf(const std::string& id) {
    // Kept in a local because inventory() returns a new vector on each call, and begin() and end()
    // must come from the same one.
    const std::vector<std::string> held = inventory();
    int n = static_cast<int>(std::count(held.begin(), held.end(), id));
    // The comparison adds 0 or 1 per slot: one sword in the inventory and one worn give 2.
    for (auto slot : C::ALL_EQUIP_TYPES) n += worn("主角", slot) == id;
    return n;
  }
  void select(const std::string& uid) { core::EventMgr::triggerEvent(EC::UI_GENERAL_SELECTED, uid); }
  // Rows are gathered anew on each tap, so i counts in the list as it stands now, not as it was
  // before the last refill; at() throws when i is past the end.
  void tapEquipRow(const EquipView& view, std::size_t i) { tapNode(*rowsOf<EquipItem>(*view.equipListView).at(i)); }

  int closed = 0;
};

TEST_F(EquipViewTest, BuiltForTheFirstGeneralWithEveryGeneralAndHisStats) {
  const std::vector<std::string> uids = world::GeneralDataMgr::getAllGeneralNames();
  ASSERT_GE(uids.size(), 2u);
  // Never shown here: create() alone must already have filled the titles and lists.
  auto view = place(EquipView::create([] {}));
  EXPECT_EQ(view->selectedGeneralId, uids.front());
  EXPECT_EQ(view->titleLabel->getString(), "更换装备【" + world::shownName(uids.front()) + "】");
  EXPECT_EQ(namesOf<WjItem>(*view->wjListView), uids);
  for (const auto& row : rowsOf<WjItem>(*view->wjListView)) {
    const auto text = columns(*row);
    ASSERT_EQ(text.size(), 4u);
    // The protagonist under his chosen name, everyone else under his uid.
    EXPECT_EQ(text[0], row->name == "主角" ? "苍衡" : row->name);
    // The row prints whole numbers, so the cast drops any fraction before the texts are compared.
    EXPECT_EQ(text[1], std::to_string(static_cast<int>(stat(row->name, C::PROP_ATTACK))));
    EXPECT_EQ(text[2], std::to_string(static_cast<int>(stat(row->name, C::PROP_DEFENSE))));
    EXPECT_EQ(text[3], std::to_string(static_cast<int>(stat(row->name, C::PROP_MENTALITY))));
    // Five lines bound the four columns: 2, 92.2, 136.2, 178 and 218.
    EXPECT_EQ(row->getLineXs(), (std::vector<float>{2, 2 + 0.41f * 220, 2 + 0.61f * 220, 2 + 0.8f * 220, 218}));
  }
  // The protagonist's row reads as the rosters hold him.
  EXPECT_NE(std::find(uids.begin(), uids.end(), "主角"), uids.end());
}

TEST_F(EquipViewTest, SortButtonsOrderTheGeneralsAndTheOrderOutlivesClose) {
  auto view = open();
  struct Case {
    const char* button;
    std::string_view prop;
    // Index into columns(); 0 is the name, so the stats start at 1.
    int column;
  };
  const Case cases[] = {{"防御序", C::PROP_DEFENSE, 2}, {"智力序", C::PROP_MENTALITY, 3}, {"攻击序", C::PROP_ATTACK, 1}};
  for (const Case& c : cases) {
    pressButton(*view, c.button);
    const auto names = namesOf<WjItem>(*view->wjListView);
    EXPECT_EQ(names, world::GeneralDataMgr::getAllGeneralNamesSort(c.prop)) << c.button;
    const auto rows = rowsOf<WjItem>(*view->wjListView);
    // Starts at 1 to compare each row with the one above. Equal stats may stand next to each
    // other; their order is settled by the comparison with getAllGeneralNamesSort.
    for (std::size_t i = 1; i < rows.size(); ++i)
      EXPECT_GE(std::stoi(columns(*rows[i - 1])[c.column]), std::stoi(columns(*rows[i])[c.column])) << c.button;
  }
  // The loop ended on attack, so this press makes the order that must survive closing differ from
  // the one before it.
  pressButton(*view, "智力序");
  pressButton(*view, "关闭");
  EXPECT_EQ(closed, 1);
  view->show();
  EXPECT_EQ(namesOf<WjItem>(*view->wjListView), world::GeneralDataMgr::getAllGeneralNamesSort(C::PROP_MENTALITY));
}

TEST_F(EquipViewTest, TheEquipmentListHoldsWhatTheGeneralMayWearWithItsPower) {
  // 铁剑 is added twice to show that like pieces get a row each, in inventory order, and are not
  // merged.
  for (const char* id : {"铁剑", "七星剑", "铁甲", "铁盔", "铁剑"}) gd().addItem(id);
  auto view = open();
  select("主角");  // infantry: no tactician's sword
  EXPECT_EQ(namesOf<EquipItem>(*view->equipListView), (std::vector<std::string>{"铁剑", "铁甲", "铁盔", "铁剑"}));
  const auto first = rowsOf<EquipItem>(*view->equipListView).front();
  EXPECT_EQ(columns(*first), (std::vector<std::string>{"铁剑", "25", "无"}));
  EXPECT_EQ(first->getLineXs(), (std::vector<float>{2, 2 + 0.46f * 220, 2 + 0.61f * 220, 218}));
  select("策士1");  // a tactician wears the sword of tacticians and the unrestricted pieces only
  EXPECT_EQ(namesOf<EquipItem>(*view->equipListView), (std::vector<std::string>{"七星剑", "铁甲", "铁盔"}));
  EXPECT_EQ(view->titleLabel->getString(), "更换装备【策士1】");

  // Power: base 25 and 9 a level for the sword, whose top level is 9; the
  // helmet, an accessory, has none.
  struct Case {
    int level;
    std::string sword, helmet;
  };
  // The cases fit a piece level of wearer level / 4 + 1 in whole numbers, held at 9. Level 3 gives
  // 1 and power 25, level 4 gives 2 and 25 + 9 = 34, level 32 gives 9 and 25 + 8 * 9 = 97; 36 and
  // 40 would pass the top level and stay at 97.
  const Case cases[] = {{1, "25", "-"}, {3, "25", "-"}, {4, "34", "-"}, {7, "34", "-"},
                        {32, "97", "-"}, {36, "97", "-"}, {40, "97", "-"}};
  for (const Case& c : cases) {
    // powerText takes just the item, so the level comes from the protagonist's record, even though
    // 策士1 is the selected general.
    gd().zhujiao.level = c.level;
    EXPECT_EQ(EquipView::powerText("铁剑"), c.sword) << c.level;
    EXPECT_EQ(EquipView::powerText("铁盔"), c.helmet) << c.level;
  }
}

TEST_F(EquipViewTest, AnEmptyInventoryGivesAnEmptyListAndOkDoesNothing) {
  auto view = open();
  EXPECT_TRUE(view->equipListView->getItems().empty());
  pressButton(*view, "确定");
  EXPECT_EQ(tradeSounds(), 0);
  EXPECT_TRUE(gd().equipItems.empty());
}

TEST_F(EquipViewTest, PuttingOnAndTakingOffTheWeaponKeepsEveryPieceOnce) {
  gd().addItem("铁剑");
  gd().addItem("铁甲");
  gd().addItem("铁剑");
  // Experience tells this sword from its twin at position 0.
  gd().equipItems[2].exp = 40;
  // Saved now because positions shift when a piece leaves, while itemIndex still identifies the
  // piece.
  const int chosenIndex = gd().equipItems[2].itemIndex;
  auto view = open();
  select("主角");
  const std::string defaultWeapon = worn("主角", C::EQUIP_WUQI);
  const double attack = stat("主角", C::PROP_ATTACK);
  const int defaultPower = world::GeneralDataMgr::getEquip("主角", C::EQUIP_WUQI)->getAbility()->second;

  // The protagonist may wear all three pieces, so row 2 is inventory position 2, the sword with 40
  // experience.
  tapEquipRow(*view, 2);
  EXPECT_EQ(*view->wantEquip, "铁剑");
  EXPECT_EQ(view->titleLabel->getString(), "【苍衡】更换装备【铁剑】");
  pressButton(*view, "确定");
  EXPECT_EQ(worn("主角", C::EQUIP_WUQI), "铁剑");
  // The default weapon's power must go out as the sword's 25 comes in; adding without removing
  // would leave the attack too high.
  EXPECT_EQ(stat("主角", C::PROP_ATTACK), attack - defaultPower + 25);
  // Exactly the chosen piece left; the default weapon did not come in.
  EXPECT_EQ(inventory(), (std::vector<std::string>{"铁剑", "铁甲"}));
  EXPECT_EQ(gd().findEquipItem(chosenIndex), nullptr);
  EXPECT_EQ(view->titleLabel->getString(), "更换装备【苍衡】");
  EXPECT_EQ(view->nameLabel1->getString(), "铁剑");
  EXPECT_EQ(namesOf<EquipItem>(*view->equipListView), inventory());
  EXPECT_EQ(tradeSounds(), 1);

  pressButton(*view, "确定");  // the choice went with the first press
  EXPECT_EQ(tradeSounds(), 1);
  EXPECT_EQ(piecesOf("铁剑"), 2);

  tapNode(*view->itemSprite1);
  EXPECT_EQ(worn("主角", C::EQUIP_WUQI), defaultWeapon);
  EXPECT_EQ(stat("主角", C::PROP_ATTACK), attack);
  // An ASSERT, since the next check reads the last piece and needs it to be the returned sword.
  ASSERT_EQ(inventory(), (std::vector<std::string>{"铁剑", "铁甲", "铁剑"}));
  EXPECT_EQ(gd().equipItems.back().exp, world::ItemExp(40));  // back with its experience
  EXPECT_EQ(tradeSounds(), 2);

  tapNode(*view->itemSprite1);  // default gear stays on
  EXPECT_EQ(inventory().size(), 3u);
  EXPECT_EQ(tradeSounds(), 2);
  EXPECT_EQ(piecesOf("铁剑"), 2);
}

TEST_F(EquipViewTest, APieceGoesToTheSlotOfItsTypeAndAWornOneComesBackLast) {
  for (const char* id : {"铁剑", "双板斧", "铁甲"}) gd().addItem(id);
  const std::vector<std::string> all = world::GeneralDataMgr::getAllGeneralNames();
  // Any general but the protagonist will do; his gear is compared at the end to show that a change
  // for one wearer doesn't reach another.
  const std::string other = all.front() == "主角" ? all.at(1) : all.front();
  std::vector<std::string> otherGear;
  for (auto slot : C::ALL_EQUIP_TYPES) otherGear.push_back(worn(other, slot));

  auto view = open();
  select("主角");
  tapEquipRow(*view, 0);  // 铁剑
  pressButton(*view, "确定");
  tapEquipRow(*view, 1);  // 铁甲, chosen after the list was refilled
  pressButton(*view, "确定");
  EXPECT_EQ(worn("主角", C::EQUIP_FANGJU), "铁甲");
  EXPECT_EQ(view->nameLabel2->getString(), "铁甲");
  // The list has shrunk from 铁剑, 双板斧, 铁甲 to 双板斧 alone, so the axe is now row 0.
  tapEquipRow(*view, 0);  // 双板斧 over the bought sword
  pressButton(*view, "确定");
  EXPECT_EQ(worn("主角", C::EQUIP_WUQI), "双板斧");
  EXPECT_EQ(inventory(), (std::vector<std::string>{"铁剑"}));
  std::vector<std::string> after;
  for (auto slot : C::ALL_EQUIP_TYPES) after.push_back(worn(other, slot));
  EXPECT_EQ(after, otherGear);
  EXPECT_EQ(tradeSounds(), 3);
}

TEST_F(EquipViewTest, TheAccessoryComesOffOnceAndAnEmptySlotGivesNothing) {
  gd().addItem("铁盔");
  auto view = open();
  select("主角");
  tapEquipRow(*view, 0);
  pressButton(*view, "确定");
  EXPECT_EQ(worn("主角", C::EQUIP_SHIPIN), "铁盔");
  EXPECT_EQ(view->nameLabel3->getString(), "铁盔");
  EXPECT_EQ(view->descLabel3->getString(), "HP上限+100");
  EXPECT_TRUE(gd().equipItems.empty());

  tapNode(*view->itemSprite3);
  EXPECT_EQ(inventory(), (std::vector<std::string>{"铁盔"}));
  EXPECT_EQ(view->nameLabel3->getString(), "");
  EXPECT_EQ(view->descLabel3->getString(), "");
  tapNode(*view->itemSprite3);
  EXPECT_EQ(inventory(), (std::vector<std::string>{"铁盔"}));
  // One sound for putting on and one for taking off; the tap on the empty slot adds none.
  EXPECT_EQ(tradeSounds(), 2);
}

TEST_F(EquipViewTest, AChoiceIsDroppedByAnotherGeneralAndByASaleMeanwhile) {
  gd().addItem("铁剑");
  gd().addItem("铁剑");
  auto view = open();
  select("主角");
  const std::string weapon = worn("主角", C::EQUIP_WUQI);

  tapEquipRow(*view, 0);
  select("步兵1");
  EXPECT_FALSE(view->wantEquip);
  EXPECT_EQ(view->titleLabel->getString(), "更换装备【步兵1】");
  pressButton(*view, "确定");
  EXPECT_EQ(inventory().size(), 2u);

  // Chosen, then sold in the shop before OK: the other piece stays put.
  select("主角");
  tapEquipRow(*view, 1);
  // Sells the very piece just chosen, behind the screen's back. A twin with the same id remains,
  // so a choice looked up by id alone would wrongly put that one on.
  ASSERT_TRUE(gd().sellItem("铁剑", gd().equipItems[1].itemIndex));
  pressButton(*view, "确定");
  EXPECT_EQ(worn("主角", C::EQUIP_WUQI), weapon);
  EXPECT_EQ(inventory(), (std::vector<std::string>{"铁剑"}));
  EXPECT_EQ(tradeSounds(), 0);

  // Selecting the selected general again keeps a choice.
  tapEquipRow(*view, 0);
  select("主角");
  EXPECT_TRUE(view->wantEquip);
}

TEST_F(EquipViewTest, AGeneralRowSelectsHimAndOtherPayloadsAreIgnored) {
  auto view = open();
  const auto rows = rowsOf<WjItem>(*view->wjListView);
  ASSERT_GE(rows.size(), 2u);
  // Row 1, because the first general is already selected when the screen is built and tapping him
  // would prove nothing.
  tapNode(*rows[1]);
  EXPECT_EQ(view->selectedGeneralId, rows[1]->name);
  EXPECT_EQ(view->titleLabel->getString(), "更换装备【" + rows[1]->name + "】");
  // First a payload of the wrong type, then none at all: both must leave the selection alone and
  // report no error.
  core::EventMgr::triggerEvent(EC::UI_GENERAL_SELECTED, 42);
  core::EventMgr::triggerEvent(EC::UI_GENERAL_SELECTED);
  EXPECT_EQ(view->selectedGeneralId, rows[1]->name);
  EXPECT_TRUE(reportedErrors().empty());
}

}  // namespace
}  // namespace homebase_test
