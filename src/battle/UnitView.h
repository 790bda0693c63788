#pragma once
// What the combat formulas ask of a battle unit, and nothing more.
//
// GeneralUtils reads both sides of an exchange through this read-only view, so
// the formulas can be run for any matchup without a map, a scene or the
// general registry behind them. The battle unit implements it from its general
// record (`model`) and its per-battle record (`battleModel`); tests implement
// it with plain fields.
//
// Text answers are views: they must stay valid while the formula runs (they
// point into the unit's records, its rule rows or the map, none of which a
// formula changes).
#include <string_view>

#include "rules/MagicInfo.h"

namespace battle {

class UnitView {
 public:
  // The slot keys of getEquipId / getEquipName.
  static constexpr std::string_view EQUIP_WUQI = "wuqi";      // weapon
  static constexpr std::string_view EQUIP_FANGJU = "fangju";  // armour
  static constexpr std::string_view EQUIP_SHIPIN = "shipin";  // accessory

  virtual ~UnitView() = default;

  // The general id of the unit's record (`model.gid`): the protagonist's
  // record holds the protagonist's display name here.
  virtual std::string_view getGid() const = 0;
  virtual int getLevel() const = 0;
  // An ability ("attack", "defense", "mentality", "explode", "morale") with
  // statuses and fatigue already applied.
  virtual int getProp(std::string_view prop) const = 0;
  // The terrain bonus of the unit's cell in percent (100 neutral).
  virtual int getTileAddition() const = 0;
  // The terrain name of the unit's cell ("平原" where the map has none).
  virtual std::string_view getTileName() const = 0;

  virtual int getCurrentHp() const = 0;
  virtual int getMaxHp() const = 0;
  virtual int getCurrentMp() const = 0;
  virtual int getMaxMp() const = 0;

  virtual std::string_view getArmyType() const = 0;
  // "wu" for fighting units, "wen" for strategists.
  virtual std::string_view getArmyCategory() const = 0;
  virtual std::string_view getProfessionType() const = 0;
  virtual bool hasTF(std::string_view tianfu) const = 0;
  virtual bool hasStatus(std::string_view statusId) const = 0;
  // "up", "down", "left" or "right".
  virtual std::string_view getDir() const = 0;

  // The item id / row name in a slot (EQUIP_WUQI ...); empty or a default gear
  // id for a slot without a real item.
  virtual std::string_view getEquipId(std::string_view equipType) const = 0;
  virtual std::string_view getEquipName(std::string_view equipType) const = 0;

  // Equipment effects (1 or 0 when no item has the effect).
  virtual double getItemDamgeFactor(const UnitView& target) const = 0;
  virtual double getDefenseAttackDamageRate() const = 0;
  virtual double getItemHitrateFactor(bool isAttacker, const UnitView& target) const = 0;
  virtual bool isMustCritAttack() const = 0;
  virtual double getItemMagicFactor(bool isAttacker, const rules::MagicInfoRow& magicConfig) const = 0;
  virtual double getItemMagicHitRate(bool isAttacker) const = 0;
  virtual double getAddExpRate() const = 0;

  // The army row's strategy factors.
  virtual double getArmyMagicFactor() const = 0;
  virtual double getMagicDamageFactor(const rules::MagicInfoRow& magicConfig) const = 0;

  // The MP guard takes this blow (a fresh roll for some professions, talents
  // and armour).
  virtual bool isCanUseMpReplaceHp() const = 0;

  // The number of living opponents around the unit on the ring of that size
  // (1: the eight neighbouring cells).
  virtual int getAroundEnemyCount(int range) const = 0;
  // No unit of the own side on the eight neighbouring cells.
  virtual bool isYiFuDangGuan() const = 0;

  virtual bool isDie() const = 0;
  virtual bool isKeyGeneral() const = 0;

  // Army classes by army type; an army type may be in two classes.
  bool isQiBing() const { return isQiBingArmy(getArmyType()); }
  bool isBuBing() const { return isBuBingArmy(getArmyType()); }
  bool isGongBing() const { return isGongBingArmy(getArmyType()); }
  // Confused ("混乱", "重度混乱") / sealed ("封咒", "禁咒").
  bool isHunLuan() const;
  bool isFengZhou() const;

  static bool isQiBingArmy(std::string_view armyType);
  static bool isBuBingArmy(std::string_view armyType);
  static bool isGongBingArmy(std::string_view armyType);
};

}  // namespace battle
