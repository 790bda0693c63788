/*
 * Runs the shop screen: a grid of item cells on a buy and a sell tab, a detail area for the
 * selected cell, and the trade itself. A tap on a cell raises an event that the screen answers by
 * moving the selection and refilling the details, which also set the unit price and the starting
 * quantity. The shop button checks the offer or the stock again in the game data before goods and
 * money change hands. After a trade or a refusal the open tab is rebuilt by force, so cells and
 * selection start afresh. Leaving the scene ends the event handlers and runs the callback once.
 */
#include "homebase/ShopUI.h"

#include <algorithm>

#include "core/Assert.h"
#include "core/EventConst.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageView.h"
#include "engine/widgets/LayoutLoader.h"
#include "engine/widgets/ListView.h"
#include "engine/widgets/LoadingBar.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Widget.h"
#include "rules/ItemInfo.h"
#include "rules/ResPathInfo.h"
#include "ui/UIHelper.h"
#include "world/GameData.h"

namespace homebase {

namespace {

namespace W = engine::widgets;

// Handles both kinds of text node; a null node or one of another kind is skipped, so a control
// absent from the layout does no harm here.
void setText(const engine::NodePtr& node, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<W::Text>(node)) t->setString(text);
  else if (auto l = std::dynamic_pointer_cast<engine::Label>(node)) l->setString(text);
}

void show(const engine::NodePtr& node, bool visible) {
  if (node) node->setVisible(visible);
}

// The picture of an item: the consumable folder for consumables, the
// equipment folder otherwise.
std::string itemPicture(const rules::ItemRow* row) {
  if (!row) return {};
  return rules::InfoUtil::getItemPath(row->icon, row->type).value_or("");
}

// Whether the shop deals in the item at all: a row with a price.
bool hasPrice(const std::string& itemId) {
  const rules::ItemRow* row = rules::InfoUtil::getItemConfig(itemId);
  // Tests that a price is present, not its value: an item priced 0 still counts as having one.
  return row && row->cost;
}

}  // namespace

// ---------------------------------------------------------------- item cell

std::shared_ptr<ShopItemNode> ShopItemNode::create(const std::string& itemId, ExtraInfo extraInfo) {
  return engine::make<ShopItemNode>(itemId, std::move(extraInfo));
}

ShopItemNode::ShopItemNode(std::string itemId, ExtraInfo extraInfo)
    : itemId_(std::move(itemId)), extraInfo_(std::move(extraInfo)) {}

// Must run on an object already owned by a shared_ptr, since weak_from_this below would otherwise
// give an empty pointer and taps would do nothing. An unknown item id leaves itemConfig_ null,
// which the getters allow for.
bool ShopItemNode::init() {
  if (!engine::Node::init()) return false;
  itemConfig_ = rules::InfoUtil::getItemConfig(itemId_);
  ui_ = W::loadLayout(LAYOUT);
  addChild(ui_);
  auto root = ui::UIHelper::seekNodeByName(ui_, "Root");
  // The cell takes the size of the layout's root; openTab spaces the grid by it.
  if (root) size_ = root->getContentSize();
  setContentSize(size_);
  setText(ui::UIHelper::seekNodeByName(ui_, "NameLabel"), getName());
  if (auto sprite = W::seekWidgetByName<W::ImageView>(ui_, "ItemSprite")) sprite->loadTexture(itemPicture(itemConfig_));
  selectedSprite_ = ui::UIHelper::seekNodeByName(ui_, "SelectedSprite");
  show(selectedSprite_, false);
  if (auto touch = std::dynamic_pointer_cast<W::Widget>(root)) {
    touch->setTouchEnabled(true);
    // The grid beneath still gets the touch, so a drag over a cell scrolls.
    touch->setSwallowTouches(false);
    // The cell owns the touched widget through its layout, so a strong reference in the listener
    // would form a cycle and keep the cell alive for good.
    std::weak_ptr<engine::Node> weak = weak_from_this();
    touch->addTouchEventListener([weak](W::Widget*, W::TouchEventType type) {
      if (type != W::TouchEventType::Ended) return;
      auto self = std::static_pointer_cast<ShopItemNode>(weak.lock());
      if (!self) return;
      // The cell marks itself before the event, and the screen then clears the previous mark. When
      // the cell was selected already, selectCell returns early and the mark simply stays.
      self->selected(true);
      core::EventMgr::triggerEvent(core::EventConst::UI_SHOP_ITEM_SELECTED, self);
    });
  }
  return true;
}

// An item without a config row shows its id in place of a name.
std::string ShopItemNode::getName() const { return itemConfig_ ? itemConfig_->name : itemId_; }

bool ShopItemNode::hasNoLevel() const {
  // Auxiliary items and consumables have no level, and neither does an item without a config row;
  // level and experience are then empty and showDetail hides their nodes.
  return !itemConfig_ || itemConfig_->type == "辅助" || itemConfig_->type == "消耗品";
}

std::optional<int> ShopItemNode::getLevel() const {
  if (hasNoLevel()) return std::nullopt;
  // Cells of the buy tab carry no extra info, so equipment on offer counts as level 1, and getExp
  // gives it 0 experience.
  return extraInfo_.level.value_or(1);
}

std::optional<world::ItemExp> ShopItemNode::getExp() const {
  if (hasNoLevel()) return std::nullopt;
  return extraInfo_.exp.value_or(world::ItemExp(0));
}

std::optional<int> ShopItemNode::getCost() const {
  return itemConfig_ ? itemConfig_->cost : std::nullopt;
}

std::string ShopItemNode::getAbilityStr() const {
  if (!itemConfig_) return {};
  // Items without a level show their description instead. This test has to come before asEquip,
  // because the assert below demands an equipment row with an ability.
  if (hasNoLevel()) return itemConfig_->effectDesc.value_or("");
  const rules::EquipRow* equip = itemConfig_->asEquip();
  core::gameAssert(equip && equip->addAbility.has_value(), "此装备一定可以改变属性");
  const rules::AddAbility& a = *equip->addAbility;
  // Level 1 gives the base value and each further level adds one step: base 10, step 3 and level 4
  // give 10 + 3 * 3 = 19, shown as the ability's caption followed by +19.
  const int value = a.baseValue + a.addtionValue * (getLevel().value_or(1) - 1);
  const std::string caption(rules::PropMappingInfo::find(a.abilityName).value_or(a.abilityName));
  return caption + "+" + std::to_string(value);
}

void ShopItemNode::selected(bool isSelected) { show(selectedSprite_, isSelected); }

// The sprite's visibility is the only record of the selection, so a cell whose layout lacks the
// sprite never reports itself selected.
bool ShopItemNode::isSelected() const { return selectedSprite_ && selectedSprite_->isVisible(); }

// ---------------------------------------------------------------- screen

std::shared_ptr<ShopUI> ShopUI::create(std::function<void()> callback) {
  return engine::make<ShopUI>(std::move(callback));
}

ShopUI::ShopUI(std::function<void()> callback) : callback_(std::move(callback)) {
  // Calling an empty std::function throws, so a do-nothing one takes its place and onExit can call
  // it untested.
  if (!callback_) callback_ = [] {};
}

// Gives null both for a name that was never looked up and for one the layout did not contain.
engine::NodePtr ShopUI::control(const std::string& name) const {
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second;
}

bool ShopUI::init() {
  if (!ui::TouchLayer::init()) return false;
  const engine::Size screen = engine::Director::instance().getWinSize();
  setContentSize(screen);
  ui_ = W::loadLayout(LAYOUT);
  addChild(ui_);
  // The cells have controls of the same names (NameLabel): look the screen's
  // own up while the grid is still empty.
  for (const char* name : {"Panel", "MoneyLabel", "NameLabel", "LevelNode", "LevelLabel", "ExpNode", "ProgressBar",
                           "ProgressLabel", "AbilityLabel", "CostLabel", "NumNode", "NumLabel", "SubButton", "AddButton",
                           "TotalCostLabel", "ShopButton", "ItemsListView", "BuyButton", "SellButton", "CloseButton"})
    controls_[name] = ui::UIHelper::seekNodeByName(ui_, name);
  if (auto panel = control("Panel")) {
    panel->setAnchorPoint({0.5f, 0.5f});
    // The panel's position is relative to the layout, so the screen's centre is converted into the
    // layout's space first.
    panel->setPosition(ui_->convertToNodeSpace({screen.width / 2, screen.height / 2}));
  }
  // The buttons live inside this screen; weak references keep their functions from holding it
  // alive, and a press after it is gone does nothing.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto on = [weak](void (ShopUI::*fn)()) {
    return [weak, fn] {
      if (auto self = std::static_pointer_cast<ShopUI>(weak.lock())) ((*self).*fn)();
    };
  };
  ui::UIHelper::buttonRegister(control("BuyButton"), [weak] {
    if (auto self = std::static_pointer_cast<ShopUI>(weak.lock())) self->openTab(Type::Buy);
  });
  ui::UIHelper::buttonRegister(control("SellButton"), [weak] {
    if (auto self = std::static_pointer_cast<ShopUI>(weak.lock())) self->openTab(Type::Sell);
  });
  ui::UIHelper::buttonRegister(control("SubButton"), [weak] {
    if (auto self = std::static_pointer_cast<ShopUI>(weak.lock())) self->changeQuantity(-1);
  });
  ui::UIHelper::buttonRegister(control("AddButton"), [weak] {
    if (auto self = std::static_pointer_cast<ShopUI>(weak.lock())) self->changeQuantity(1);
  });
  ui::UIHelper::buttonRegister(control("ShopButton"), on(&ShopUI::onShopButton));
  ui::UIHelper::buttonRegister(control("CloseButton"), on(&ShopUI::onClose));

  handlers_.add(core::EventConst::UI_SHOP_ITEM_SELECTED, [weak](const core::EventArgs& args) {
    auto self = std::static_pointer_cast<ShopUI>(weak.lock());
    const auto* cell = core::eventArg<std::shared_ptr<ShopItemNode>>(args, 0);
    if (self && cell) self->selectCell(*cell);
  });
  handlers_.registerAll();

  // Comes after the control lookup, which must see an empty grid. opened_ is still false here, so
  // the tab is built even if currentType_ already says Buy.
  openTab(Type::Buy);
  refreshMoney();
  return true;
}

void ShopUI::onExit() {
  ui::TouchLayer::onExit();
  handlers_.unregisterAll();
  if (called_) return;
  // Set before the callback runs, so that leaving the scene again, even from within the callback,
  // cannot run it twice.
  called_ = true;
  auto keep = shared_from_this();
  callback_();
}

void ShopUI::onClose() {
  // The parent may hold the last reference, so this one keeps the screen alive through the
  // removal. The callback is not called here; it follows from onExit.
  auto keep = shared_from_this();
  removeFromParent();
}

void ShopUI::refreshMoney() {
  auto& gd = world::gameData();
  // Adding nothing lets the world state bring its own money displays up to date.
  gd.addMoney(0);
  setText(control("MoneyLabel"), std::to_string(gd.getMoney()));
}

void ShopUI::openTab(Type type, bool force) {
  // Pressing the button of the open tab changes nothing and keeps the selection; buy and sell pass
  // force because their lists must be rebuilt on the same tab.
  if (opened_ && type == currentType_ && !force) return;
  opened_ = true;
  currentType_ = type;
  if (auto b = std::dynamic_pointer_cast<W::Widget>(control("BuyButton"))) b->setBright(type != Type::Buy);
  if (auto b = std::dynamic_pointer_cast<W::Widget>(control("SellButton"))) b->setBright(type != Type::Sell);

  auto& gd = world::gameData();
  std::vector<std::pair<std::string, ShopItemNode::ExtraInfo>> records;
  if (type == Type::Buy) {
    for (const std::string& id : gd.getAllCanBuyShopItems())
      if (hasPrice(id)) records.push_back({id, {}});
  } else {
    // Only what the shop pays for: rows without a price stay out of the list.
    for (const world::SellEntry& e : gd.getAllCanSellShopItems()) {
      if (!hasPrice(e.itemId)) continue;
      // Equipment carries its own level, experience and index, and the index later lets sell find
      // exactly this piece among others with the same id.
      ShopItemNode::ExtraInfo info;
      info.count = e.count;
      if (e.equip) {
        info.level = e.equip->level;
        info.exp = e.equip->exp;
        info.itemIndex = e.equip->itemIndex;
      }
      records.push_back({e.itemId, info});
    }
  }

  // Emptied before the new cells are made, so an event from an old cell finds no match in
  // selectCell.
  selectedNode_.reset();
  cells_.clear();
  auto list = std::dynamic_pointer_cast<W::ListView>(control("ItemsListView"));
  if (list) list->removeAllItems();
  const float listWidth = list ? list->getContentSize().width : 0;
  engine::NodePtr row;
  for (std::size_t i = 0; i < records.size(); ++i) {
    auto cell = ShopItemNode::create(records[i].first, records[i].second);
    if (!cell) continue;
    const int k = static_cast<int>(i % CELLS_PER_ROW) + 1;
    if (k == 1) {
      row = engine::Node::create();
      row->setContentSize({listWidth, cell->getHeight()});
      if (list) list->pushBackCustomItem(row);
    }
    cell->setAnchorPoint({0.5f, 0.5f});
    // Places the cell's centre in its one-based column. With a gap of 10 and a width of 100, the
    // centres are 60 and 170, so the cells span 10 to 110 and 120 to 220 with one gap between
    // them.
    cell->setPosition({CELL_GAP * k + cell->getWidth() * (k - 0.5f), cell->getHeight() / 2});
    row->addChild(cell);
    cells_.push_back(cell);
  }
  if (list) list->jumpToTop();

  if (cells_.empty()) {
    showEmpty();
    return;
  }
  cells_.front()->selected(true);
  showDetail(cells_.front());
}

void ShopUI::showEmpty() {
  for (const char* name : {"LevelNode", "ExpNode", "NumNode", "CostLabel", "AbilityLabel", "TotalCostLabel"})
    show(control(name), false);
  setText(control("NameLabel"), "无");
  ui::UIHelper::buttonEnabled(control("ShopButton"), false);
  // With a quantity of 0, onShopButton returns at once and nothing can be traded from an empty
  // tab.
  quantity_ = 0;
  unitPrice_ = 0;
}

void ShopUI::selectCell(const ShopItemNodePtr& cell) {
  if (!cell || cell == selectedNode_) return;
  // Cells of another screen or of a tab that has been rebuilt are not ours.
  if (std::find(cells_.begin(), cells_.end(), cell) == cells_.end()) return;
  // The old mark goes before showDetail replaces selectedNode_, as the old cell could not be
  // reached through it afterwards.
  if (selectedNode_) selectedNode_->selected(false);
  cell->selected(true);
  showDetail(cell);
}

// Expects a cell that is not null. Price and quantity are settled before refreshQuantity, which
// displays the result and sets the buttons for it.
void ShopUI::showDetail(const ShopItemNodePtr& cell) {
  selectedNode_ = cell;
  const auto level = cell->getLevel();
  show(control("LevelNode"), level.has_value());
  if (level) setText(control("LevelLabel"), std::to_string(*level));
  const auto exp = cell->getExp();
  show(control("ExpNode"), exp.has_value());
  if (exp) {
    if (auto bar = std::dynamic_pointer_cast<W::LoadingBar>(control("ProgressBar")))
      bar->setPercent(exp->isMax() ? 100.f : static_cast<float>(std::clamp(exp->value(), 0, 100)));
    setText(control("ProgressLabel"), exp->toString() + "/100");
  }
  auto button = std::dynamic_pointer_cast<W::Button>(control("ShopButton"));
  const std::int64_t money = world::gameData().getMoney();
  if (currentType_ == Type::Buy) {
    unitPrice_ = cell->getCost().value_or(0);
    if (button) button->setTitleText("买入");
    ui::UIHelper::buttonEnabled(button, money >= unitPrice_);
  } else {
    // Money stays whole: the shop pays half the price, rounded down.
    unitPrice_ = world::GameData::getSellPrice(cell->getItemId());
    if (button) button->setTitleText("卖出");
    ui::UIHelper::buttonEnabled(button, true);
  }
  for (const char* name : {"NumNode", "CostLabel", "AbilityLabel", "TotalCostLabel"}) show(control(name), true);
  setText(control("NameLabel"), cell->getName());
  setText(control("AbilityLabel"), cell->getAbilityStr());
  setText(control("CostLabel"), std::to_string(unitPrice_));
  // A sale starts with the whole stack and a purchase with a single unit.
  quantity_ = cell->getCounts();
  if (currentType_ == Type::Buy) quantity_ = 1;
  refreshQuantity();
}

// Shows the quantity and total and which quantity buttons apply.
void ShopUI::refreshQuantity() {
  setText(control("NumLabel"), std::to_string(quantity_));
  setText(control("TotalCostLabel"), std::to_string(total()));
  if (!selectedNode_) return;
  if (currentType_ == Type::Buy) {
    show(control("SubButton"), quantity_ > 1);
    show(control("AddButton"), true);
    // Buying has no upper limit on the quantity; the shop button goes dead instead. With 100 in
    // the purse, a total of 90 leaves it enabled and 120 disables it.
    ui::UIHelper::buttonEnabled(control("ShopButton"), total() <= world::gameData().getMoney());
  } else {
    show(control("SubButton"), quantity_ > 1);
    // For a stack of 5 the Add button is hidden at 5 and shown from 4 down to 1. A stack of one
    // shows neither quantity button, which the assert in changeQuantity relies on.
    show(control("AddButton"), quantity_ < selectedNode_->getCounts());
  }
}

void ShopUI::changeQuantity(int delta) {
  if (!selectedNode_) return;
  if (currentType_ == Type::Sell) {
    core::gameAssert(selectedNode_->getCounts() > 1, "如果数目本身只有1个，这个按钮不可能开启的");
    // The sale is between one and the whole stack.
    if (quantity_ + delta > selectedNode_->getCounts()) return;
  }
  // The quantity never drops below 1 here; a step past the limit is ignored and the display stays
  // as it was.
  if (quantity_ + delta < 1) return;
  quantity_ += delta;
  refreshQuantity();
}

void ShopUI::onShopButton() {
  if (!selectedNode_ || quantity_ < 1) return;
  if (currentType_ == Type::Buy) buy();
  else sell();
}

void ShopUI::buy() {
  auto& gd = world::gameData();
  // Copied out because openTab drops the selected cell when it rebuilds the list.
  const std::string id = selectedNode_->getItemId();
  const std::int64_t cost = total();
  // The goods may have changed since the list was built (a city lost, the
  // special item bought elsewhere); the purse must cover the whole total.
  const auto offered = gd.getAllCanBuyShopItems();
  if (std::find(offered.begin(), offered.end(), id) == offered.end() || cost > gd.getMoney()) {
    engine::logError("ShopUI: refused to buy ", id, " x", quantity_);
    openTab(Type::Buy, true);
    return;
  }
  // The money is taken only after both checks have passed, so a refused purchase leaves purse and
  // goods untouched.
  gd.addMoney(-cost);
  if (rules::InfoUtil::isEquipItem(id)) {
    // Every piece of equipment is an entry of its own: one per unit paid for.
    for (int i = 0; i < quantity_; ++i) gd.addItem(id);
  } else {
    gd.addItem(id, quantity_);
  }
  // A city's special item leaves each city's goods once.
  for (auto& [city, goods] : gd.shop) {
    auto it = std::find(goods.begin(), goods.end(), id);
    if (it != goods.end()) goods.erase(it);
  }
  refreshMoney();
  openTab(Type::Buy, true);
}

void ShopUI::sell() {
  auto& gd = world::gameData();
  const std::string id = selectedNode_->getItemId();
  const auto index = selectedNode_->getItemIndex();
  // Pay only for what the store still holds: the entry the cell was made
  // from, with at least the quantity being sold.
  bool held = false;
  for (const world::SellEntry& e : gd.getAllCanSellShopItems()) {
    if (e.itemId != id) continue;
    // With an index, only the entry of that very piece matches: of two equal swords with indexes 3
    // and 7, the cell for 7 does not match 3. Without one, only entries that are not equipment do.
    const bool same = index ? (e.equip && e.equip->itemIndex == *index) : !e.equip;
    if (same && e.count >= quantity_) held = true;
  }
  const int count = quantity_;
  // subItem runs only when the entry was found, and its own refusal also ends the sale, so money
  // is added only for goods that have left the store.
  if (!held || !gd.subItem(id, count, index)) {
    engine::logError("ShopUI: refused to sell ", id, " x", count, ": not held");
    openTab(Type::Sell, true);
    return;
  }
  // The count is widened before the multiplication, so a large sale is computed in 64 bits.
  gd.addMoney(static_cast<std::int64_t>(count) * world::GameData::getSellPrice(id));
  refreshMoney();
  openTab(Type::Sell, true);
}

}  // namespace homebase
