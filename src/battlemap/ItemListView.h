#pragma once
// The battle map's item list: the consumables of the inventory for the
// acting unit, one row each (icon, name, effect, count held), in the frame of
// the strategy list without its MP bar.
//
// A tap or double tap on a row chooses its item; a long press opens the
// item's detail dialog. "确定" hands the chosen item to the item's target
// area (GENERAL_SHOW_ITEM_RANGE with the unit and the item name); with
// nothing chosen, or when the stock no longer holds the item, it goes back to
// the command menu (GENERAL_SHOW_MENU), with a tip in the second case.
// "取消" goes back to the command menu. Every filling forgets the choice and
// empties the name label, so "确定" never offers an item chosen in an
// earlier opening.
#include <memory>
#include <optional>
#include <string>

#include "battlemap/MagicListView.h"
#include "rules/ItemInfo.h"

namespace battlemap {

class ItemMenu : public BattleListMenu {
 public:
  class MenuItem : public Row {
   public:
    static std::shared_ptr<MenuItem> create(const battle::GeneralPtr& general, const std::string& itemId, int count,
                                            const std::shared_ptr<ItemMenu>& parent);
    bool init() override;

    battle::GeneralPtr general;
    std::string itemId;
    int count = 0;
    const rules::ItemRow* itemConfig = nullptr;  // null for an empty row
  };

  // The tip when the chosen item is no longer held.
  static std::string itemGoneTip(const std::string& itemId);

  static std::shared_ptr<ItemMenu> create();
  bool init() override;

  // Fills the list for the unit: one row per held consumable, by name, empty
  // rows up to five.
  void initFromGeneral(const battle::GeneralPtr& general);
  void choose(const std::string& itemId);

  std::optional<std::string> select;

 protected:
  std::shared_ptr<Row> makeEmptyRow() override;
  void onOk() override;
};

}  // namespace battlemap
