#pragma once
// The use of a consumable item by one unit on another (or itself): the icon,
// the item's effect, the result panel, the inventory.
//
// A player user spends one of the item from the inventory at the very start
// (callers never take it themselves); other sides spend nothing. When the
// user is not the target, the item's icon rises 10 px over the user in
// ICON_TIME; then it sinks 10 px over the target, which cheers. Then, in
// order: levels ("经验果") or a class promotion ("印绶", after its cheer);
// permanent stat bonuses (the fruits); the HP and MP gains (nothing for a
// store already full); the cure of one status; a status given, with its
// effect. A gain goes to the result panel (SHOW_HURT_VIEW with one entry for
// the target, the target as attacker, true), and the callback runs when the
// panel has applied it; without a gain the callback runs at once.
//
// The use blocks no input by itself: the unit's item command puts up the
// blocker for the player's use, and a use when hurt runs beside the attack
// that caused it.
#include <functional>
#include <memory>
#include <string>

#include "battle/General.h"
#include "rules/ItemInfo.h"

namespace battle {

class ItemUse : public std::enable_shared_from_this<ItemUse> {
 public:
  // The reason the unit's item command blocks the map's input with.
  static constexpr const char* START_REASON = "ItemUse流程Start";
  static constexpr float ICON_TIME = 0.4f;
  static constexpr float ICON_MOVE = 10;

  // Starts the sequence at once; a player user spends one item of the
  // inventory. The sequence keeps itself alive until it has run callback.
  // An item without a consumable row stops with an assertion. An item that
  // cannot apply to the target (see canUse) is refused: nothing is spent or
  // changed, and callback runs at once.
  static std::shared_ptr<ItemUse> start(const std::string& itemId, GeneralPtr user, GeneralPtr target,
                                        std::function<void()> callback = nullptr);

  // The effect on the target: its icon and cheer, then the item's changes.
  void useForTarget(const std::string& itemId, const GeneralPtr& target, std::function<void()> callback);

  // Whether the item can apply to the target: a class promotion needs a
  // class that can rise now (the refill that comes with it is no reason to
  // spend it).
  static bool canUse(const std::string& itemId, const General& target);

  // The HP and MP an item gives a unit now: the row's amount, or 0 when that
  // store is already full.
  static int hpGain(const rules::ConsumableRow& row, const General& target);
  static int mpGain(const rules::ConsumableRow& row, const General& target);

 private:
  explicit ItemUse(const rules::ConsumableRow& row) : row_(row) {}
  void applyEffects(const GeneralPtr& target, std::function<void()> callback);

  const rules::ConsumableRow& row_;
};

}  // namespace battle
