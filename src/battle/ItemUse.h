#pragma once
// The use of a consumable item by one unit on another (or itself): the icon,
// the item's effect, the result panel, the inventory.
#include <functional>
#include <memory>
#include <string>

#include "battle/General.h"

namespace battle {

class ItemUse : public std::enable_shared_from_this<ItemUse> {
 public:
  // Starts the sequence at once; a player user spends one item of the
  // inventory. The sequence keeps itself alive until it has run callback.
  static std::shared_ptr<ItemUse> start(const std::string& itemId, GeneralPtr user, GeneralPtr target,
                                        std::function<void()> callback = nullptr);

 private:
  ItemUse() = default;
};

}  // namespace battle
