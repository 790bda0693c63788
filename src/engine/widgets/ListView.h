#pragma once
// A list of items one under another (or side by side when horizontal), in a
// scroll view. Items are any nodes; each is placed by its bounding box, the
// first at the top (or the left), itemsMargin points apart, left-aligned (or
// top-aligned). The inner container grows with the items. Adding, inserting
// and removing items lays the list out again at once, keeping the content's
// distance from the top; after an item changes size, refreshView() does.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/widgets/ScrollView.h"

namespace engine::widgets {

class ListView;
using ListViewPtr = std::shared_ptr<ListView>;

class ListView : public ScrollView {
 public:
  static ListViewPtr create();

  // An item that already has a parent is refused (logged).
  void pushBackCustomItem(const NodePtr& item);
  // An index past the end adds at the end.
  void insertCustomItem(const NodePtr& item, std::size_t index);
  // Indexes past the end are ignored.
  void removeItem(std::size_t index);
  void removeLastItem();
  void removeAllItems();

  const std::vector<NodePtr>& getItems() const { return items_; }
  NodePtr getItem(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
  // -1 when the node is not an item.
  std::ptrdiff_t getIndex(const Node* item) const;

  void setItemsMargin(float margin);
  float getItemsMargin() const { return margin_; }

  void refreshView();
  void doLayout() { refreshView(); }

  void setContentSize(const Size& s) override;
  // A wheel notch scrolls one item (the first one's size and the margin).
  float wheelStep() const override;

 private:
  std::vector<NodePtr> items_;
  float margin_ = 0;
};

}  // namespace engine::widgets
