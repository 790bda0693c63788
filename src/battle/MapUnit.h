#pragma once
// What the grid model asks of a unit standing on the battle map: who it is,
// which side it fights for, where it stands, whether it is in play, and what
// its movement range depends on.
//
// The battle unit node implements this from its node (visibility) and its
// general and per-battle records; the grid's tests implement it with plain
// fields. The signatures of getProp, hasTF, hasStatus and getEquipName are
// those of the combat formulas' unit view, so one override in the battle unit
// answers both.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace battle {

class MapUnit {
 public:
  static constexpr std::string_view SIDE_PLAYER = "player";
  static constexpr std::string_view SIDE_FRIEND = "friend";
  static constexpr std::string_view SIDE_ENEMY = "enemy";
  // The accessory slot (horses and wheels that lengthen a move).
  static constexpr std::string_view EQUIP_SHIPIN = "shipin";
  // The movement property.
  static constexpr std::string_view PROP_MOVEMENT = "movement";

  virtual ~MapUnit() = default;

  // The uid, unique within a battle.
  virtual std::string getId() const = 0;
  // "player", "friend" or "enemy".
  virtual std::string_view getSide() const = 0;
  // The stored cell (row, col); 0 when none is stored yet.
  virtual int getRow() const = 0;
  virtual int getCol() const = 0;
  // The unit's place in its side's list of the battle definition.
  virtual std::optional<int> getScriptIndex() const = 0;

  // Shown: the unit's node is visible on the map.
  virtual bool isVisible() const = 0;
  // The per-battle record is marked dead (or its HP is gone).
  virtual bool isDie() const = 0;
  // The script's hidden flag: true, false, or no value when a script gave none.
  virtual std::optional<bool> isHide() const = 0;

  // A property after status and fatigue modifiers ("movement" here).
  virtual int getProp(std::string_view prop) const = 0;
  virtual bool hasTF(std::string_view tianfu) const = 0;
  virtual bool hasStatus(std::string_view statusId) const = 0;
  // The name of the item in a slot; empty when the slot holds none.
  virtual std::string_view getEquipName(std::string_view equipType) const = 0;
  // The unit walks past opponents instead of stopping next to them.
  virtual bool isCanMoveIgnoreEnemy() const = 0;
  // Movement points to enter a terrain: the maximum movement cost (999) for
  // impassable terrain, 1 for a unit that ignores terrain, else its army's cost.
  virtual int getTileMovementCost(std::string_view tileName) const = 0;

  bool isAlive() const { return !isDie(); }
  bool isPlayer() const { return getSide() == SIDE_PLAYER; }
  bool isFriend() const { return getSide() == SIDE_FRIEND; }
  bool isEnemy() const { return getSide() == SIDE_ENEMY; }
  // Player and friend units fight enemy units; nobody else is an opponent.
  bool isOpponentOf(const MapUnit& other) const { return isEnemy() != other.isEnemy(); }
};

using MapUnitPtr = std::shared_ptr<MapUnit>;

}  // namespace battle
