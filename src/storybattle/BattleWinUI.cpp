/*
 * Builds the reward panel from a layout and fills it once from the game data during init, so the
 * rewards must be booked before the panel is created. Entering the scene only centres the frame
 * again; it doesn't refresh the contents. The Continue handler ends the panel's life: it takes the
 * callback, removes the panel, then calls back.
 */
#include "storybattle/BattleWinUI.h"

#include <array>
#include <string>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/widgets/ImageView.h"
#include "engine/widgets/LayoutLoader.h"
#include "engine/widgets/Text.h"
#include "rules/InfoUtil.h"
#include "ui/UIHelper.h"
#include "world/GameData.h"

namespace storybattle {

namespace W = engine::widgets;

std::shared_ptr<BattleWinUI> BattleWinUI::create(std::function<void()> callback) {
  return engine::make<BattleWinUI>(std::move(callback));
}

bool BattleWinUI::init() {
  if (!TouchLayer::init()) return false;
  root_ = W::loadLayout(LAYOUT);
  root_->setAnchorPoint(engine::Vec2::anchorMiddle());
  size_ = root_->getContentSize();
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  setContentSize(screen);
  root_->setPosition(screen.width / 2, screen.height / 2);
  addChild(root_);
  fill();

  // The handler is registered on a widget under root_, which this panel holds. A shared pointer
  // captured here would let the panel keep itself alive, so the handler locks a weak one on each
  // press.
  std::weak_ptr<Node> weak = weak_from_this();
  ui::UIHelper::buttonRegisterByName(root_, "ContinueButton", [weak] {
    auto self = std::static_pointer_cast<BattleWinUI>(weak.lock());
    if (!self) return;
    // Taken out before the removal, so a second press finds no callback and the owner is called at
    // most once. The local `self` keeps the panel alive until the handler returns.
    std::function<void()> cb = std::move(self->callback_);
    self->callback_ = nullptr;
    self->removeFromParent();
    if (cb) cb();
  });
  return true;
}

void BattleWinUI::onEnter() {
  TouchLayer::onEnter();
  // In the middle of the screen wherever the owner put the panel.
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  // The position set in init fits only a panel whose origin is the screen's. With an unscaled
  // panel whose origin is at x = 100 on a screen 800 wide, the centre 400 becomes 300 here.
  root_->setPosition(convertToNodeSpace(engine::Vec2(screen.width / 2, screen.height / 2)));
}

void BattleWinUI::fill() {
  const world::GameData& gd = world::gameData();
  if (auto money = W::seekWidgetByName<W::Text>(root_, "MoneyLabel")) money->setString(std::to_string(gd.getRewardMoney()));

  const std::array<engine::NodePtr, 3> cells = {W::seekNodeByName(root_, "RewardItemNode1"),
                                                W::seekNodeByName(root_, "RewardItemNode2"),
                                                W::seekNodeByName(root_, "RewardItemNode3")};
  // Hiding every cell first means the loop below only has to show the ones it fills.
  for (const auto& c : cells)
    if (c) c->setVisible(false);

  const std::vector<world::RewardItem> items = gd.getRewardItems();
  // Which cell (0-based) shows the first, second and third item.
  static const std::array<std::vector<int>, 4> kCells = {
      std::vector<int>{}, std::vector<int>{0}, std::vector<int>{1, 2}, std::vector<int>{1, 0, 2}};
  // The cap keeps n a valid row of kCells, and row n has exactly n entries. With three items, i =
  // 0 reads kCells[3][0] = 1, so the first item goes to RewardItemNode2.
  const std::size_t n = std::min<std::size_t>(items.size(), 3);
  if (items.size() > 3) engine::logError("奖励面板：只显示前三件奖励");
  for (std::size_t i = 0; i < n; ++i) {
    const engine::NodePtr& cell = cells[static_cast<std::size_t>(kCells[n][i])];
    if (!cell) continue;
    cell->setVisible(true);
    const rules::ItemRow* row = rules::InfoUtil::getItemConfig(items[i].itemId);
    if (!row) {
      // The cell is already visible here, so an item without a configuration leaves its cell
      // showing what the layout holds.
      engine::logError("奖励面板：没有物品配置：", items[i].itemId);
      continue;
    }
    if (auto name = W::seekWidgetByName<W::Text>(cell, "NameLabel")) name->setString(row->name);
    if (auto icon = W::seekWidgetByName<W::ImageView>(cell, "ItemSprite")) {
      if (auto path = rules::InfoUtil::getItemPath(row->icon, row->type)) icon->loadTexture(*path);
    }
  }
}

}  // namespace storybattle
