/*
 * Looks up an item's row by its id, loads the cell layout and fills in the picture and name, all
 * in init(); the row and the layout stay available through the accessors.
 */
#include "storybattle/BattleRewardItemNode.h"

#include "engine/widgets/ImageView.h"
#include "engine/widgets/LayoutLoader.h"
#include "engine/widgets/Text.h"
#include "rules/ItemInfo.h"
#include "rules/ResPathInfo.h"

namespace storybattle {

namespace W = engine::widgets;

std::shared_ptr<BattleRewardItemNode> BattleRewardItemNode::create(const std::string& itemId) {
  return engine::make<BattleRewardItemNode>(itemId);
}

bool BattleRewardItemNode::init() {
  if (!engine::Node::init()) return false;
  // The row can be null. The picture then stays as the layout has it, and the name label shows the
  // raw id instead.
  itemConfig_ = rules::InfoUtil::getItemConfig(itemId_);
  ui_ = W::loadLayout(LAYOUT);
  addChild(ui_);
  if (auto sprite = W::seekWidgetByName<W::ImageView>(ui_, "ItemSprite"); sprite && itemConfig_)
    sprite->loadTexture(rules::InfoUtil::getItemPath(itemConfig_->icon, itemConfig_->type).value_or(""));
  if (auto name = W::seekWidgetByName<W::Text>(ui_, "NameLabel"))
    name->setString(itemConfig_ ? itemConfig_->name : itemId_);
  // Display only: nothing in the cell takes a touch.
  for (const char* n : {"ItemSprite", "NameLabel"})
    if (auto w = W::seekNodeByName(ui_, n)) w->setTouchEnabled(false);
  return true;
}

}  // namespace storybattle
