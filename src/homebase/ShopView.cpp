/*
 * Builds the shop panel and carries out its trades. A tapped row calls back into the view, which
 * copies the row into one process-wide choice and into a bottom label. The buy and sell buttons
 * raise events that the view's own handlers turn into buyItem and sellItem. Those check the choice
 * against the current game data, let GameData do the trade, then refresh the title and both lists.
 * Construction must go through create, because build needs shared_from_this.
 */
#include "homebase/ShopView.h"

#include <algorithm>

#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "rules/ItemInfo.h"
#include "ui/TipUtils.h"
#include "world/GameData.h"

namespace homebase {

namespace {

namespace EC = core::EventConst;
using engine::Vec2;
using PanelKit::ItemHeight;

constexpr const char* kTradeSound = "Se9.wav";

// Created at the first call and alive until the program ends, so a choice does not depend on
// whether a view exists.
ShopChoice& choiceState() {
  static ShopChoice choice;
  return choice;
}

// The chosen store item is still in the store: the very piece for
// equipment, one or more for a consumable.
bool stillHeld(const ShopChoice& c) {
  const world::GameData& gd = world::gameData();
  // The number alone is not enough: after a load it may belong to a different item, so the item id
  // is compared as well.
  if (c.sellIndex) {
    const world::EquipItem* piece = gd.findEquipItem(*c.sellIndex);
    return piece && piece->itemId == c.sell;
  }
  // Equipment chosen without a number counts as held when at least one piece with that id is in
  // the store.
  if (rules::InfoUtil::isEquipItem(c.sell)) {
    return std::any_of(gd.equipItems.begin(), gd.equipItems.end(),
                       [&](const world::EquipItem& e) { return e.itemId == c.sell; });
  }
  return gd.getConsumeItemCountById(c.sell) > 0;
}

// Asks the world for the goods on each call, so the answer follows the current state and not the
// rows drawn earlier.
bool onOffer(const std::string& itemId) {
  const std::vector<std::string> goods = world::gameData().getAllCanBuyShopItems();
  return std::find(goods.begin(), goods.end(), itemId) != goods.end();
}

}  // namespace

ShopChoice& shopChoice() { return choiceState(); }

// Assigns over the shared object, so references from shopChoice stay valid and see the empty
// values. The labels of an open screen are not touched.
void resetShopChoice() { choiceState() = ShopChoice{}; }

// ---------------------------------------------------------------- rows

void BuyItem::action() {
  // Rows hold the view weakly, since the view's list owns them and a strong pointer would close a
  // cycle. Once the view is gone, a tap does nothing.
  if (auto view = parent.lock()) view->chooseBuy(*this);
}

void KufangItem::action() {
  if (auto view = parent.lock()) view->chooseSell(*this);
}

// ---------------------------------------------------------------- construction

ShopViewPtr ShopView::create(std::function<void()> callback) {
  auto view = engine::make<ShopView>();
  // build runs after make has returned because shared_from_this works only when a shared_ptr
  // already owns the view.
  view->build(std::move(callback));
  return view;
}

// The order matters: each refresh writes into a list, title or label that its init step must have
// created first.
void ShopView::build(std::function<void()> cb) {
  callback = std::move(cb);
  initBg();
  initMid();
  initTitle("银两" + std::to_string(world::gameData().getMoney()));
  initLeft();

  auto table = std::make_unique<core::EventTable>();
  std::weak_ptr<ShopView> weak = std::static_pointer_cast<ShopView>(shared_from_this());
  // The handlers capture a weak pointer, so the event table, which is handed to the view itself,
  // does not keep the view alive.
  table->add(EC::BUY_ITEM, [weak](const core::EventArgs&) {
    if (auto view = weak.lock()) view->buyItem();
  });
  table->add(EC::SELL_ITEM, [weak](const core::EventArgs&) {
    if (auto view = weak.lock()) view->sellItem();
  });
  registerHandlers(std::move(table));

  initBottom();
}

void ShopView::initMid() {
  kufangListView = buildListGroup("库房|数量|特性 ", 2.35f * PanelKit::LeftWidth, ItemWidth, ItemWidth);
  refreshMid();
}

void ShopView::initTitle(const std::string& text) { title = buildTitleBar(text); }

void ShopView::initLeft() { initLeftTop(); }

void ShopView::initLeftTop() {
  equipListView = buildListGroup("商品|价格|特性", 10, ItemWidth, ItemWidth);
  refreshLeft();
}

void ShopView::initBottom() {
  // Close captures its view weakly, while buy and sell capture nothing and reach the view through
  // the events registered in build. buildBottom has to run before the labels are added to bottom.
  buildBottom({
      {0.85f, "关闭", [weak = std::weak_ptr<ShopView>(std::static_pointer_cast<ShopView>(shared_from_this()))] {
         if (auto view = weak.lock()) view->close();
       }},
      {0.13f, "购买", [] { core::EventMgr::triggerEvent(EC::BUY_ITEM); }},
      {0.61f, "卖出", [] { core::EventMgr::triggerEvent(EC::SELL_ITEM); }},
  });
  // The labels start from the remembered choice, so one made on an earlier screen is visible
  // before its button is pressed.
  const ShopChoice& c = choiceState();
  buyLabel = PanelKit::makeLabel(c.buy);
  buyLabel->setAnchorPoint(Vec2(0, 0));
  buyLabel->setPosition(0.01f * PanelKit::ViewWidth, 15);
  bottom->addChild(buyLabel);
  sellLabel = PanelKit::makeLabel(c.sell);
  sellLabel->setAnchorPoint(Vec2(0, 0));
  sellLabel->setPosition(0.5f * PanelKit::ViewWidth, 15);
  bottom->addChild(sellLabel);
}

// ---------------------------------------------------------------- lists and title

void ShopView::refreshLeft() {
  std::weak_ptr<ShopView> weak = std::static_pointer_cast<ShopView>(shared_from_this());
  const float W = ItemWidth;
  std::vector<ListRowPtr> rows;
  for (const std::string& id : world::gameData().getAllCanBuyShopItems()) {
    // A cost of 0 would still be listed: the test is for a missing price, not for a zero one.
    const rules::ItemRow* config = rules::InfoUtil::getItemConfig(id);
    // Goods without a price are not for sale.
    if (!config || !config->cost) continue;
    auto row = engine::make<BuyItem>();
    row->name = config->name;
    row->value = *config->cost;
    row->parent = weak;
    // With W = 330 the two numbers in the last list are 101 and 150.5; refreshMid uses the same
    // ones, so the two lists line up alike.
    row->build(W, ItemHeight,
               {{config->name, 0.01f}, {std::to_string(*config->cost), 0.38f}, {config->effectDesc.value_or(""), 0.727f}},
               {2 + 0.3f * W, 2 + 0.45f * W});
    rows.push_back(row);
  }
  fillList(*equipListView, rows);
}

void ShopView::refreshMid() {
  std::weak_ptr<ShopView> weak = std::static_pointer_cast<ShopView>(shared_from_this());
  const float W = ItemWidth;
  std::vector<ListRowPtr> rows;
  for (const world::SellEntry& entry : world::gameData().getAllCanSellShopItems()) {
    const rules::ItemRow* config = rules::InfoUtil::getItemConfig(entry.itemId);
    if (!config || !config->cost) continue;
    auto row = engine::make<KufangItem>();
    row->name = config->name;
    // A piece of equipment is a row of its own with count 1, while a consumable shows its whole
    // count: five of one kind give one row with 5.
    row->value = entry.equip ? 1 : entry.count;
    row->sellCost = *config->cost;
    // Tells two pieces with the same name apart; it stays empty for a consumable.
    if (entry.equip) row->itemIndex = entry.equip->itemIndex;
    row->parent = weak;
    row->build(W, ItemHeight,
               {{config->name, 0.01f}, {std::to_string(row->value), 0.38f}, {config->effectDesc.value_or(""), 0.727f}},
               {2 + 0.3f * W, 2 + 0.45f * W});
    rows.push_back(row);
  }
  fillList(*kufangListView, rows);
}

void ShopView::refreshMoney() { title->setString("银两" + std::to_string(world::gameData().getMoney())); }

// Needs a view made by create. The choice labels are left as they are.
void ShopView::show() {
  setVisible(true);
  refreshMoney();
  refreshLeft();
  refreshMid();
}

// ---------------------------------------------------------------- choices and trades

void ShopView::chooseBuy(const BuyItem& row) {
  ShopChoice& c = choiceState();
  c.buy = row.name;
  c.buyCost = row.value;
  buyLabel->setString(row.name);
}

void ShopView::chooseSell(const KufangItem& row) {
  ShopChoice& c = choiceState();
  c.sell = row.name;
  c.sellCost = row.sellCost;
  // Copied even when empty. Otherwise a consumable chosen after a piece of equipment would keep
  // that piece's number, and stillHeld would look up the wrong thing.
  c.sellIndex = row.itemIndex;
  sellLabel->setString(row.name);
}

// Checks run from the choice to the offer to the money, and each failure returns before GameData
// is asked to trade. The price comes from the item table again, not from buyCost. With a price of
// 300, 299 is refused and 300 goes on to GameData::buyItem.
void ShopView::buyItem() {
  ShopChoice& c = choiceState();
  if (c.buy.empty()) {
    ui::TipUtils::showTip(TIP_NO_BUY_CHOICE);
    return;
  }
  // The choice outlives the screen: the city that offered it may be lost,
  // the good bought already, or another campaign loaded since.
  if (!onOffer(c.buy)) {
    c.buy.clear();
    buyLabel->setString("");
    ui::TipUtils::showTip(TIP_NOT_OFFERED);
    refreshLeft();
    return;
  }
  world::GameData& gd = world::gameData();
  const rules::ItemRow* config = rules::InfoUtil::getItemConfig(c.buy);
  if (!config || !config->cost || gd.getMoney() < *config->cost) {
    // The choice and its label stay, so the player can press again once there is enough money.
    ui::TipUtils::showTip(TIP_NO_MONEY);
    return;
  }
  if (!gd.buyItem(c.buy)) {
    ui::TipUtils::showTip(TIP_NO_MONEY);
    return;
  }
  afterTrade();
  c.buy.clear();
  buyLabel->setString("");
}

void ShopView::sellItem() {
  ShopChoice& c = choiceState();
  if (c.sell.empty()) {
    ui::TipUtils::showTip(TIP_NO_SELL_CHOICE);
    return;
  }
  // Battles use consumables up, the equipment screen puts pieces on generals
  // and a load replaces the store: a remembered choice pays nothing for an
  // item that is gone.
  if (!stillHeld(c) || !world::gameData().sellItem(c.sell, c.sellIndex)) {
    c.sell.clear();
    c.sellIndex.reset();
    sellLabel->setString("");
    ui::TipUtils::showTip(TIP_NOT_HELD);
    refreshMid();
    return;
  }
  afterTrade();
  // One press sells once; selling another of the same consumable needs a new tap on its row. The
  // number is cleared together with the name so that no half choice remains.
  c.sell.clear();
  c.sellIndex.reset();
  sellLabel->setString("");
}

// Refreshes both lists after either kind of trade, since a purchase also changes the store and the
// goods on offer may change too.
void ShopView::afterTrade() {
  core::AudioMgr::playSound(kTradeSound);
  refreshMoney();
  refreshLeft();
  refreshMid();
}

}  // namespace homebase
