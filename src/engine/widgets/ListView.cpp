/*
 * Keeps the items in order in items_ beside the scroll view's inner container, which is their
 * parent. Adding, removing, a new margin and a new size all finish in refreshView, which sizes the
 * container and places every item again. The two records have to agree, so an item is listed only
 * once the container holds it.
 */
#include "engine/widgets/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine::widgets {

ListViewPtr ListView::create() { return make<ListView>(); }

void ListView::pushBackCustomItem(const NodePtr& item) { insertCustomItem(item, items_.size()); }

void ListView::insertCustomItem(const NodePtr& item, std::size_t index) {
  if (!item) return;
  if (item->getParent() != nullptr) {
    logError("list view: an item that already has a parent is not added");
    return;
  }
  getInnerContainer()->addChild(item);
  // When the container did not take the item, it must not be listed, or refreshView would place a
  // node that is not its child.
  if (item->getParent() != getInnerContainer().get()) return;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), item);
  refreshView();
}

void ListView::removeItem(std::size_t index) {
  if (index >= items_.size()) return;
  // This copy keeps the item alive after the erase, until it has left its parent.
  NodePtr item = items_[index];
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  item->removeFromParent();
  refreshView();
}

void ListView::removeLastItem() {
  if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
  std::vector<NodePtr> items;
  items.swap(items_);
  for (const auto& item : items) item->removeFromParent();
  refreshView();
}

std::ptrdiff_t ListView::getIndex(const Node* item) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() == item) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

void ListView::setItemsMargin(float margin) {
  margin_ = std::isfinite(margin) ? margin : 0;
  refreshView();
}

void ListView::setContentSize(const Size& s) {
  ScrollView::setContentSize(s);
  refreshView();
}

float ListView::wheelStep() const {
  if (items_.empty()) return ScrollView::wheelStep();
  const Rect box = items_.front()->getBoundingBox();
  const float item = getDirection() == Direction::Horizontal ? box.size.width : box.size.height;
  // Items 40 high with a margin of 10 give a step of 50.
  return item > 0 ? item + margin_ : ScrollView::wheelStep();
}

void ListView::refreshView() {
  const bool horizontal = getDirection() == Direction::Horizontal;
  float total = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Rect box = items_[i]->getBoundingBox();
    total += horizontal ? box.size.width : box.size.height;
    // The margin goes only between items: three of height 40 with margin 10 total 140.
    if (i + 1 < items_.size()) total += margin_;
  }
  const Size view = getContentSize();
  setInnerContainerSize(horizontal ? Size(total, view.height) : Size(view.width, total));
  // Read back because placing depends on the size the container really has, not on the one asked
  // for.
  const Size inner = getInnerContainerSize();
  // The y axis points up, so a vertical list starts at the top edge and counts down. With an inner
  // height of 140, those three items get their lower corners at 100, 50 and 0.
  float cursor = horizontal ? 0 : inner.height;
  for (const auto& item : items_) {
    const Rect box = item->getBoundingBox();
    // The offset from the box's corner to the item's position allows for any anchor: a centred 100
    // by 40 item is placed 50 right of and 20 above its corner.
    const Vec2 fromCorner = item->getPosition() - box.origin;
    Vec2 corner;
    if (horizontal) {
      corner = Vec2(cursor, inner.height - box.size.height);
      cursor += box.size.width + margin_;
    } else {
      corner = Vec2(0, cursor - box.size.height);
      cursor -= box.size.height + margin_;
    }
    item->setPosition(corner + fromCorner);
  }
}

}  // namespace engine::widgets
