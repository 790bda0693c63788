#pragma once
// One item in one of a general's three slots (weapon, armour, accessory): the
// item's id bound to its row, with the item's level and experience.
//
// A slot may hold an id without a row (the default gear ids "默认装备",
// "默认装备2", "默认饰品"): such an item counts as missing and answers nothing.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Value.h"
#include "rules/ItemInfo.h"

namespace world {

class Equipment;

// The owner of an item, as far as the item needs it: the name shown in the
// level-up tip, and the news that the item rose a level (the general record
// then raises the bonus the item gives). The general record implements it.
class EquipmentOwner {
 public:
  virtual ~EquipmentOwner() = default;
  virtual std::string getName() const = 0;
  virtual void onEquipmentLevelUp(const Equipment&) {}
};

// Item experience: a whole number from 0 upward, or "Max" once the item is at
// its top level and full (and then it never changes again).
class ItemExp {
 public:
  ItemExp() = default;
  ItemExp(int value) : value_(value) {}
  static ItemExp max() {
    ItemExp e;
    e.max_ = true;
    return e;
  }
  bool isMax() const { return max_; }
  // The number; 0 for "Max".
  int value() const { return max_ ? 0 : value_; }
  // "Max", or the number in plain decimal.
  std::string toString() const { return max_ ? "Max" : std::to_string(value_); }
  bool operator==(const ItemExp& o) const { return max_ == o.max_ && value() == o.value(); }
  // The save form: the number, or the text "Max".
  core::Value toValue() const { return max_ ? core::Value("Max") : core::Value(value_); }
  // Reads the save form back; nullopt for anything but a whole number from 0 or "Max".
  static std::optional<ItemExp> fromValue(const core::Value& v);

 private:
  int value_ = 0;
  bool max_ = false;
};

// What the save stores of an item.
struct EquipmentSaveData {
  std::string id;
  std::optional<int> level;  // none for an accessory
  ItemExp exp;
  bool operator==(const EquipmentSaveData&) const = default;
  // {id, level, exp} as a save record (no level for an accessory).
  core::Value toValue() const;
};

// The row's property effect: the properties it raises, by how much and how.
struct EquipEffectProps {
  std::vector<std::string> props;
  std::optional<double> value;
  std::optional<std::string> valueType;
};

class Equipment {
 public:
  // The tip shown when an item rises a level ("%s的%s升到了%d级", in black).
  // The UI installs the real tip box; without a hook the text is logged.
  using TipHook = std::function<void(const std::string& text)>;
  static void setTipHook(TipHook hook);

  // `general` may be null (an item in no one's hands: the tip then names no
  // owner); otherwise it must outlive the item.
  Equipment(EquipmentOwner* general, std::string id, std::optional<int> level = std::nullopt,
            ItemExp exp = ItemExp());

  // The row (true) or nullptr.
  const rules::ItemRow* isExisted() const { return config_; }
  const rules::ItemRow* getConfig() const { return config_; }
  const std::string& getId() const { return id_; }
  const EquipmentOwner* getGeneral() const { return general_; }

  // Nothing for an accessory or an id without a row; otherwise the level,
  // first lowered to the row's maxLevel when above it (the stored level
  // changes). A weapon or armour made without a level is at level 1.
  std::optional<int> getLevel();
  std::optional<int> getMaxLevel() const;
  std::optional<int> getMaxExp() const;
  // The stored experience, also without a row.
  const ItemExp& getExp() const { return exp_; }
  // 100 for "Max", else exp / maxExp x 100; nothing without maxExp.
  std::optional<double> getExpPercent() const;

  std::optional<std::string> getName() const;
  std::optional<std::string> getIcon() const;
  std::optional<std::string> getDesc() const;
  std::optional<std::string> getEffectDesc() const;

  bool isWuqi() const;
  bool isFangju() const;
  bool isShipin() const;

  // For a weapon or armour: (ability name in lower case, value) with value =
  // (level - 1) x addtionValue + baseValue. Nothing for an accessory.
  std::optional<std::pair<std::string, int>> getAbility();
  // The ability's label, "+" and the value ("攻击力+50"); nothing without an ability.
  std::optional<std::string> getAbilityDesc();

  // (props, value, valueType) of the row's effect when it lists props.
  std::optional<EquipEffectProps> getEffectProps() const;

  // Adds experience and returns the new experience. While the experience
  // reaches the row's maxExp the item rises a level (several in one gain when
  // the gain is large); at maxLevel it becomes "Max". No change without a row,
  // at "Max", or for an item without levels (an accessory).
  ItemExp addExp(int amount);
  // Raises the level by one and shows the tip. No change without a row.
  void levelUp();

  bool hasEffect() const;
  bool hasEffectType(const rules::EquipEffectEntry& effectType) const;
  // The row's effect record (value and valueType); nullptr without an effect.
  const rules::EquipEffect* getEffectValue() const;
  // The row's detailType; "迷" without a row; nothing for a row without one.
  std::optional<std::string> getTypeName() const;

  // (id, level, exp) when the row exists.
  std::optional<EquipmentSaveData> getSaveData();

 private:
  const rules::EquipRow* equip() const { return config_ ? config_->asEquip() : nullptr; }
  // A weapon or armour row with its level columns.
  bool hasLevels() const;

  EquipmentOwner* general_;
  std::string id_;
  const rules::ItemRow* config_;
  std::optional<int> level_;
  ItemExp exp_;
};

}  // namespace world
