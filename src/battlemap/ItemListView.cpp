// The battle map's item list.
#include "battlemap/ItemListView.h"

#include "battlemap/DetailDialog.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "ui/TipUtils.h"
#include "world/GameData.h"

namespace battlemap {

namespace EC = core::EventConst;
using battle::GeneralPtr;

// Builds the consumables list over the shared list frame and turns the player's choice into an
// event. Filling reads the inventory and makes one row per stocked item; a tap on a row reaches
// the menu through the row's weak link and is kept there as an item id. Confirming takes that id
// out of the menu, checks the stock once more, and only then asks for the target area. The unit
// has to be set by the filling before confirm or cancel does anything.
std::shared_ptr<ItemMenu::MenuItem> ItemMenu::MenuItem::create(const GeneralPtr& general, const std::string& itemId,
                                                               int count, const std::shared_ptr<ItemMenu>& parent) {
  auto item = std::make_shared<MenuItem>();
  item->general = general;
  item->itemId = itemId;
  item->count = count;
  item->list_ = parent;
  if (!item->init()) return nullptr;
  return item;
}

bool ItemMenu::MenuItem::init() {
  if (!Row::init()) return false;
  // An empty row stops here, before the columns and the touch handlers, so it stays marked empty
  // and a tap on it does nothing.
  if (itemId.empty()) return true;
  itemConfig = rules::InfoUtil::getItemConfig(itemId);
  const std::string icon = itemConfig ? "quelt/item/consume/" + itemConfig->icon + ".png" : std::string();
  // An id without a config row still gets a line: the raw id stands in for the name, with no icon
  // and no effect text.
  setColumns(icon, itemConfig ? itemConfig->name : itemId, itemConfig ? itemConfig->effectDesc.value_or("") : "",
             std::to_string(count));
  auto choose = [this](const ui::TouchEvent& event) {
    // A press that scrolled the list chooses nothing.
    if (isDragged() || !onVisiblePart(event)) return;
    if (auto menu = std::static_pointer_cast<ItemMenu>(list_.lock())) menu->choose(itemId);
  };
  setOnClick(choose);
  setOnDoubleClick(choose);
  setOnLongClick([this](const ui::TouchEvent& event) {
    if (isTouchMoved() || !onVisiblePart(event) || !itemConfig) return;
    ItemInfoView::create(*itemConfig);
  });
  return true;
}

std::string ItemMenu::itemGoneTip(const std::string& itemId) { return itemId + "已经用完了。"; }

std::shared_ptr<ItemMenu> ItemMenu::create() { return engine::make<ItemMenu>(); }

bool ItemMenu::init() {
  if (!BattleListMenu::init()) return false;
  buildFrame({"物品名", "效果", "库存"});
  listview->setBounceEnabled(false);
  return true;
}

std::shared_ptr<BattleListMenu::Row> ItemMenu::makeEmptyRow() {
  return MenuItem::create(general, "", 0, std::static_pointer_cast<ItemMenu>(shared_from_this()));
}

void ItemMenu::initFromGeneral(const GeneralPtr& unit) {
  general = unit;
  select.reset();
  nameLabel->setString("");
  listview->removeAllItems();
  auto self = std::static_pointer_cast<ItemMenu>(shared_from_this());
  for (const auto& [itemId, count] : world::gameData().getAllConsumeItems()) {
    if (count < 1) continue;
    listview->pushBackCustomItem(MenuItem::create(unit, itemId, count, self));
  }
  finishRows();
}

void ItemMenu::choose(const std::string& itemId) {
  if (itemId.empty()) return;
  select = itemId;
  const rules::ItemRow* config = rules::InfoUtil::getItemConfig(itemId);
  nameLabel->setString(config ? config->name : itemId);
}

void ItemMenu::onOk() {
  if (!general) return;
  GeneralPtr unit = general;
  // Moving from an optional leaves it engaged, so the reset that follows is what really forgets
  // the choice.
  std::optional<std::string> itemId = std::move(select);
  select.reset();
  if (!itemId) {
    core::EventMgr::triggerEvent(EC::GENERAL_SHOW_MENU, unit);
    return;
  }
  // The count drawn in the row dates from the filling, so the stock is read again at the moment of
  // confirming.
  if (world::gameData().getConsumeItemCountById(*itemId) < 1) {
    ui::TipUtils::showTip(itemGoneTip(*itemId));
    core::EventMgr::triggerEvent(EC::GENERAL_SHOW_MENU, unit);
    return;
  }
  core::EventMgr::triggerEvent(EC::GENERAL_SHOW_ITEM_RANGE, unit, *itemId);
}

}  // namespace battlemap
