#pragma once
// The home base's shop: on the left the goods on offer (the special goods of
// the player's cities and the fixed goods) with their price, on the right the
// store (the held consumables with their count, then every piece of
// equipment) that can be sold, and in the title the money.
//
// A tap on a row only chooses it (the bottom labels show the choices); Buy
// pays the listed price and adds the item to the store, Sell takes the chosen
// item out of the store and pays half its price, rounded down, so money
// stays whole. A refused trade (nothing chosen, too little money, an item no
// longer on offer or no longer in the store) shows a tip and changes nothing.
//
// The two choices belong to the shop, not to one screen: they outlive Close
// and the next home base's new shop screen, and are checked against the
// world when a button is pressed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "homebase/PanelKit.h"

namespace homebase {

class ShopView;

// What the player chose in the shop, shared by every shop screen of the run.
struct ShopChoice {
  std::string buy;
  std::int64_t buyCost = 0;
  std::string sell;
  std::int64_t sellCost = 0;
  // The inventory number of a chosen piece of equipment (none for a consumable).
  std::optional<int> sellIndex;
};
ShopChoice& shopChoice();
// Forgets both choices (tests).
void resetShopChoice();

// The refusal tips.
inline constexpr const char* TIP_NO_BUY_CHOICE = "请先选择要购买的商品";
inline constexpr const char* TIP_NO_SELL_CHOICE = "请先选择要卖出的物品";
inline constexpr const char* TIP_NO_MONEY = "银两不足";
inline constexpr const char* TIP_NOT_OFFERED = "此商品已不再出售";
inline constexpr const char* TIP_NOT_HELD = "库房中已没有此物品";

// A row of the goods list.
class BuyItem : public ListRow {
 public:
  std::int64_t value = 0;  // the price
  std::weak_ptr<ShopView> parent;

 protected:
  void action() override;
};

// A row of the store list.
class KufangItem : public ListRow {
 public:
  int value = 0;  // the count
  std::int64_t sellCost = 0;  // the item's full price
  std::optional<int> itemIndex;
  std::weak_ptr<ShopView> parent;

 protected:
  void action() override;
};

class ShopView : public HomePanel {
 public:
  static constexpr float ItemWidth = 1.5f * PanelKit::ListViewWidth;  // 330

  static std::shared_ptr<ShopView> create(std::function<void()> callback);

  engine::LabelPtr title;
  engine::widgets::ListViewPtr equipListView;   // the goods
  engine::widgets::ListViewPtr kufangListView;  // the store
  engine::LabelPtr buyLabel, sellLabel;

  // Shows the screen with its title and both lists up to date.
  void show();

  void refreshLeft();
  void refreshMid();
  void refreshMoney();
  void buyItem();
  void sellItem();

  void chooseBuy(const BuyItem& row);
  void chooseSell(const KufangItem& row);

 private:
  void build(std::function<void()> cb);
  void initMid();
  void initTitle(const std::string& text);
  void initLeft();
  void initLeftTop();
  void initBottom();
  void afterTrade();
};

using ShopViewPtr = std::shared_ptr<ShopView>;

}  // namespace homebase
