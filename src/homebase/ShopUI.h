#pragma once
// The story camp's shop, built from layout files: a buy tab and a sell tab
// over one grid of item cells (four a row), and a detail panel for the chosen
// cell with its level, experience, ability text, unit price, a quantity with
// minus and plus buttons, the total and one action button ("买入" / "卖出").
//
//   auto shop = homebase::ShopUI::create([this] { setButtonEnabled(true); });
//   engine::Director::instance().getRunningScene()->addChild(shop);
//
// Close removes the screen; leaving the scene calls the callback once.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "engine/Node.h"
#include "ui/TouchLayer.h"
#include "world/Equipment.h"

namespace rules {
struct ItemRow;
}

namespace homebase {

// One item cell of the shop grid: the item's picture and name, and a mark
// while it is the chosen cell. A touch that ends on it marks it and raises
// UI_SHOP_ITEM_SELECTED with the cell; touches go on to the grid beneath, so
// a drag still scrolls it.
class ShopItemNode : public engine::Node {
 public:
  static constexpr const char* LAYOUT = "quelt/ui/ShopItemNode.csb";

  // What the list record the cell was made from says of the entry.
  struct ExtraInfo {
    std::optional<int> count;
    std::optional<int> level;
    std::optional<world::ItemExp> exp;
    std::optional<int> itemIndex;
  };

  static std::shared_ptr<ShopItemNode> create(const std::string& itemId, ExtraInfo extraInfo = {});
  ShopItemNode(std::string itemId, ExtraInfo extraInfo);
  bool init() override;

  std::string getName() const;
  // None for accessories and consumables; else the entry's level (1 when absent).
  std::optional<int> getLevel() const;
  // None for accessories and consumables; else the entry's experience (0 when absent).
  std::optional<world::ItemExp> getExp() const;
  std::optional<int> getCost() const;
  // The effect text for accessories and consumables; else "<stat caption>+<value>"
  // at the entry's level.
  std::string getAbilityStr() const;
  int getCounts() const { return extraInfo_.count.value_or(1); }
  std::optional<int> getItemIndex() const { return extraInfo_.itemIndex; }
  const std::string& getItemId() const { return itemId_; }
  float getWidth() const { return size_.width; }
  float getHeight() const { return size_.height; }
  const rules::ItemRow* itemConfig() const { return itemConfig_; }
  const ExtraInfo& extraInfo() const { return extraInfo_; }

  void selected(bool isSelected);
  bool isSelected() const;
  const engine::NodePtr& layout() const { return ui_; }

 private:
  bool hasNoLevel() const;

  std::string itemId_;
  ExtraInfo extraInfo_;
  const rules::ItemRow* itemConfig_ = nullptr;
  engine::NodePtr ui_;
  engine::NodePtr selectedSprite_;
  engine::Size size_;
};

using ShopItemNodePtr = std::shared_ptr<ShopItemNode>;

class ShopUI : public ui::TouchLayer {
 public:
  static constexpr const char* LAYOUT = "quelt/ui/ShopUI.csb";
  static constexpr int CELLS_PER_ROW = 4;
  static constexpr float CELL_GAP = 10;

  enum class Type { Buy, Sell };

  static std::shared_ptr<ShopUI> create(std::function<void()> callback = nullptr);
  explicit ShopUI(std::function<void()> callback);
  bool init() override;
  void onExit() override;

  // Opens a tab; `force` rebuilds the tab that is already open.
  void openTab(Type type, bool force = false);
  // A cell of the open tab was chosen.
  void selectCell(const ShopItemNodePtr& cell);
  // The minus (-1) and plus (+1) buttons.
  void changeQuantity(int delta);
  // The action button: buys on the buy tab, sells on the sell tab.
  void onShopButton();
  void refreshMoney();
  void onClose();

  Type currentType() const { return currentType_; }
  const ShopItemNodePtr& selectedNode() const { return selectedNode_; }
  int quantity() const { return quantity_; }
  std::int64_t unitPrice() const { return unitPrice_; }
  std::int64_t total() const { return static_cast<std::int64_t>(quantity_) * unitPrice_; }
  const std::vector<ShopItemNodePtr>& cells() const { return cells_; }
  const engine::NodePtr& layout() const { return ui_; }
  // A control of the screen's own layout (the cells' controls are not among them).
  engine::NodePtr control(const std::string& name) const;

 private:
  void showDetail(const ShopItemNodePtr& cell);
  void showEmpty();
  void refreshQuantity();
  void buy();
  void sell();

  std::function<void()> callback_;
  bool called_ = false;
  Type currentType_ = Type::Buy;
  bool opened_ = false;
  ShopItemNodePtr selectedNode_;
  int quantity_ = 0;
  std::int64_t unitPrice_ = 0;
  std::vector<ShopItemNodePtr> cells_;
  engine::NodePtr ui_;
  // The screen's controls by name, found before any cell joins the grid.
  std::map<std::string, engine::NodePtr, std::less<>> controls_;
  core::EventTable handlers_;
};

using ShopUIPtr = std::shared_ptr<ShopUI>;

}  // namespace homebase
