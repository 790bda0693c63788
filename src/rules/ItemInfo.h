#pragma once
// Items: consumables used from the battle item menu, equipment worn in a
// general's three slots, the equipment effect vocabulary and the price-level
// list of shop items.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "rules/Table.h"

namespace rules {

struct ConsumableRow;
struct EquipRow;

// The columns every item row has; getItemConfig answers with this view of
// either kind of row.
struct ItemRow {
  enum class Kind { Consumable, Equipment };
  Kind kind = Kind::Consumable;
  std::string name;
  std::string type;  // "消耗品" for consumables; "武器", "防具" or "辅助" for equipment
  std::optional<int> cost;
  std::string icon;
  std::optional<std::string> desc;
  std::optional<std::string> effectDesc;

  bool isConsumable() const { return kind == Kind::Consumable; }
  bool isEquipment() const { return kind == Kind::Equipment; }
  const ConsumableRow* asConsumable() const;
  const EquipRow* asEquip() const;
};

struct ConsumableRow : ItemRow {
  std::optional<int> levelAdd;
  std::optional<int> armyUp;
  std::optional<NamedMap<int>> addProps;  // base stat -> amount
  std::optional<int> hpAdd;
  std::optional<int> mpAdd;
  std::optional<std::string> statusRemove;
  std::optional<std::string> outStatus;
  ConsumableRow() { kind = Kind::Consumable; }
};

// One entry of the equipment effect vocabulary: rows store the id `value`.
struct EquipEffectEntry {
  int value;
  std::string_view key;   // "EFFECT_ATTACK_HITRATE" ...
  std::string_view desc;  // a note on what the effect does
};

namespace EquipEffectInfo {
inline constexpr EquipEffectEntry EFFECT_ATTACK_HITRATE{1, "EFFECT_ATTACK_HITRATE", "物理命中率增加"};
inline constexpr EquipEffectEntry EFFECT_ATTACK_BACK_AGAIN{2, "EFFECT_ATTACK_BACK_AGAIN", "反击两次"};
inline constexpr EquipEffectEntry EFFECT_ATTACK_DAMGERATE{3, "EFFECT_ATTACK_DAMGERATE", "对指定兵种物理伤害倍率"};
inline constexpr EquipEffectEntry EFFECT_ADD_PROP{4, "EFFECT_ADD_PROP", "装备时属性增加"};
inline constexpr EquipEffectEntry EFFECT_NON_ATTACK_BACK{5, "EFFECT_NON_ATTACK_BACK", "对方无法反击"};
inline constexpr EquipEffectEntry EFFECT_CHANGE_HITRANGE{6, "EFFECT_CHANGE_HITRANGE", "改变物理攻击的打击范围"};
inline constexpr EquipEffectEntry EFFECT_ADD_HITSTATUS{7, "EFFECT_ADD_HITSTATUS", "物理攻击附加状态"};
inline constexpr EquipEffectEntry EFFECT_DEFENSE_DOUBLEATTACK{8, "EFFECT_DEFENSE_DOUBLEATTACK", "防御连击"};
inline constexpr EquipEffectEntry EFFECT_DEFENSE_CRITATTACK{9, "EFFECT_DEFENSE_CRITATTACK", "防御暴击"};
inline constexpr EquipEffectEntry EFFECT_DEFENSE_YUANCHENG{10, "EFFECT_DEFENSE_YUANCHENG", "几率防御远程攻击"};
inline constexpr EquipEffectEntry EFFECT_DEFENSE_HITRATE{11, "EFFECT_DEFENSE_HITRATE", "降低对方物理命中率"};
inline constexpr EquipEffectEntry EFFECT_DIE_AGAIN_ATTACK{12, "EFFECT_DIE_AGAIN_ATTACK", "击杀后再次攻击"};
inline constexpr EquipEffectEntry EFFECT_MAGIC_ATTACK_DAMGE{13, "EFFECT_MAGIC_ATTACK_DAMGE", "策略伤害倍率"};
inline constexpr EquipEffectEntry EFFECT_MAGIC_DEFENSE_DAMGE{14, "EFFECT_MAGIC_DEFENSE_DAMGE", "受到策略伤害倍率"};
inline constexpr EquipEffectEntry EFFECT_MAGIC_ATTACK_HITRATE{15, "EFFECT_MAGIC_ATTACK_HITRATE", "策略命中率增加"};
inline constexpr EquipEffectEntry EFFECT_MAGIC_DEFENSE_HITRATE{16, "EFFECT_MAGIC_DEFENSE_HITRATE", "降低对方策略命中率"};
inline constexpr EquipEffectEntry EFFECT_MAGIC_MPCOST{17, "EFFECT_MAGIC_MPCOST", "策略MP消耗倍率"};
inline constexpr EquipEffectEntry EFFECT_MP_REPLACE_HP{18, "EFFECT_MP_REPLACE_HP", "MP抵消HP伤害"};
inline constexpr EquipEffectEntry EFFECT_MOVE_IGNORE_ENEMY{19, "EFFECT_MOVE_IGNORE_ENEMY", "移动无视敌军"};
inline constexpr EquipEffectEntry EFFECT_MOVE_IGNORE_TILE{20, "EFFECT_MOVE_IGNORE_TILE", "移动无视地形"};
inline constexpr EquipEffectEntry EFFECT_CHANGE_ATTACKRANGE{21, "EFFECT_CHANGE_ATTACKRANGE", "改变攻击范围"};
inline constexpr EquipEffectEntry EFFECT_MUST_CRITATTACK{22, "EFFECT_MUST_CRITATTACK", "必暴击"};
inline constexpr EquipEffectEntry EFFECT_LEARNMAGIC{23, "EFFECT_LEARNMAGIC", "可使用周围部队的策略"};
inline constexpr EquipEffectEntry EFFECT_DEFENSE_ATTACK_DAMGE{24, "EFFECT_DEFENSE_ATTACK_DAMGE", "受到物理伤害倍率"};
inline constexpr EquipEffectEntry EFFECT_ADD_EXP{25, "EFFECT_ADD_EXP", "经验值增加"};
inline constexpr EquipEffectEntry EFFECT_TURN_BEGIN_ADD_PROP{26, "EFFECT_TURN_BEGIN_ADD_PROP", "回合开始时属性增加"};
inline constexpr EquipEffectEntry EFFECT_WHEN_HURT_USE_ITEM{27, "EFFECT_WHEN_HURT_USE_ITEM", "受伤时自动使用道具"};
inline constexpr EquipEffectEntry EFFECT_TURN_BEGIN_REMOVE_STATUS{28, "EFFECT_TURN_BEGIN_REMOVE_STATUS", "回合开始时解除状态"};

// All 28 entries in id order.
const std::array<EquipEffectEntry, 28>& all();
// The entry of an id, nullptr for an unknown id.
const EquipEffectEntry* find(int id);
}  // namespace EquipEffectInfo

// The special effect of an equipment row.
struct EquipEffect {
  std::vector<int> type;  // one effect id, or several
  std::variant<std::monostate, double, std::string> value;  // number, range id, status or item name
  std::optional<std::string> valueType;                      // "fix" or "percent"
  std::optional<std::vector<std::string>> props;
  std::optional<std::vector<std::string>> magicTypes;
  std::optional<std::vector<std::string>> armyTypes;
  std::optional<std::vector<std::string>> statuses;

  bool hasType(int id) const;
  bool hasType(const EquipEffectEntry& e) const { return hasType(e.value); }
  bool hasValue() const { return !std::holds_alternative<std::monostate>(value); }
  // The value as a number (factors, fractions, counts); nullopt when it is text or absent.
  std::optional<double> getNumber() const;
  // The value as text (range id, status, item); nullptr when it is a number or absent.
  const std::string* getText() const;
};

struct AddAbility {
  std::string abilityName;  // attack, defense, mentality, explode or morale
  int baseValue = 0;
  int addtionValue = 0;
};

struct EquipRow : ItemRow {
  std::optional<std::string> detailType;
  std::optional<int> maxLevel;
  std::optional<int> maxExp;
  std::optional<AddAbility> addAbility;
  std::optional<std::vector<std::string>> armyLimits;
  std::optional<EquipEffect> effect;
  EquipRow() { kind = Kind::Equipment; }

  bool isWuqi() const { return type == "武器"; }
  bool isFangju() const { return type == "防具"; }
  bool isShipin() const { return type == "辅助"; }
  bool hasEffectType(const EquipEffectEntry& e) const { return effect && effect->hasType(e); }
};

// One record of the price-level list.
struct ShopItem {
  std::string itemId;
  int sellLevel = 0;
  std::optional<int> limitLevel;
};

// The gear ids that stand for "no item" in a slot (they have no row).
inline constexpr const char* DEFAULT_EQUIP = "默认装备";
inline constexpr const char* DEFAULT_EQUIP2 = "默认装备2";
inline constexpr const char* DEFAULT_SHIPIN = "默认饰品";
bool isDefaultGearId(std::string_view id);

// The equipment group names that armyLimits may start with.
bool isArmyLimitGroup(std::string_view name);

const Table<ConsumableRow>& ItemTypeInfo();
const Table<EquipRow>& EquipTypeInfo();
const std::vector<ShopItem>& ShopItemsInfo();

namespace InfoUtil {
// The equipment row of the id if there is one, else the consumable row, else nullptr.
const ItemRow* getItemConfig(std::string_view itemId);
// The equipment row, nullptr when the id is not equipment.
const EquipRow* isEquipItem(std::string_view itemId);
}  // namespace InfoUtil

}  // namespace rules
