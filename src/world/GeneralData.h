#pragma once
// The persistent record of one general: who it is (uid, config id and its
// general, army and profession rows), its level, experience and class tier,
// its five abilities, stored maximum HP and MP, the bonuses of stat fruits,
// and the three items it carries with what each adds to its properties.
//
// Every general stays at the protagonist's level: a record is made at it, and
// the registry (GeneralDataMgr) brings a record back to it by whole growth
// steps each time it is registered.
//
// Records are made and kept by the registry, which hands them out as
// shared pointers; they are neither copied nor moved (their items point back
// at them).
//
//   auto g = GeneralDataMgr::regGeneralData("澜川", "player", spawn);
//   double attack = g->getPropNumber("attack");   // stored value + items
//   g->changeEquip(GeneralDataConst::EQUIP_WUQI, "青龙偃月刀");
//   g->addExp(40);
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Value.h"
#include "rules/ArmyInfo.h"
#include "rules/GeneralInfo.h"
#include "rules/ItemInfo.h"
#include "rules/MagicInfo.h"
#include "rules/Table.h"
#include "world/Equipment.h"
#include "world/GeneralDataConst.h"
#include "world/GeneralUnit.h"

namespace world {

// The experience of a general: a whole number toward the next level, or "Max"
// once the top level is reached.
using GeneralExp = ItemExp;

class GeneralData : public EquipmentOwner {
 public:
  using EquipPtr = std::shared_ptr<Equipment>;

  // Highest experience of one level and the top level.
  static constexpr int MAX_EXP = 100;
  static constexpr int MAX_LEVEL = 50;

  // `data` is a saved record (it has "hp": the stats of SAVE_DATA_PROPS are
  // copied from it) or a spawn record; either carries the item ids wuqiId,
  // fangjuId, shipinId ("默认装备" = the army's default gear for the level) and
  // optionally wuqiLevel, wuqiExp, fangjuLevel, fangjuExp: a saved piece comes
  // back with the level it had. A missing general, army or profession row
  // stops with an assertion.
  GeneralData(const std::string& uid, const std::string& side, const core::Value& data);
  GeneralData(const GeneralData&) = delete;
  GeneralData& operator=(const GeneralData&) = delete;

  // The construction steps, in the constructor's order.
  void initGeneralConfig(const std::string& uid);
  void initArmyConfig();
  // Takes the protagonist's level (the two numbers passed are not used),
  // derives the class tier from it, loads the profession row and the sprite
  // id for `side`.
  void initProfession(const std::string& side, std::optional<int> level = std::nullopt,
                      std::optional<int> professionLevel = std::nullopt);
  void initProps(const std::string& side, const core::Value& data);

  // ---- Equipment ----
  // Puts an item into a slot at `level`. An absent id or "默认装备" keeps the
  // item the slot holds (with its level and experience, when none are
  // passed). Without a level the piece is new: "默认装备", a default id of
  // the slot or "默认装备2" picks the army's default gear for the general's
  // level band, any other id takes the band's level.
  void initEquip(std::string_view equipType, const std::optional<std::string>& id,
                 std::optional<int> level = std::nullopt, std::optional<GeneralExp> exp = std::nullopt);
  // Takes the item out, leaving an empty "默认装备" item; what it added to the
  // properties leaves with it. The item handed back (id, level,
  // experience) belongs to no general. A slot whose item has no row stays as
  // it is and a new empty "默认装备" item is returned.
  EquipPtr removeEquip(std::string_view equipType);
  // removeEquip, then initEquip; gives the old item and whether the swap
  // counts as default gear (the old id is one of the slot's default ids, or
  // the new id is "默认装备2" or "默认饰品"); callers put a non-default old
  // item back into the inventory.
  std::pair<EquipPtr, bool> changeEquip(std::string_view equipType, const std::optional<std::string>& id,
                                        std::optional<int> level = std::nullopt,
                                        std::optional<GeneralExp> exp = std::nullopt);
  // The slot's item (every slot holds one, possibly for an id without a row).
  // It belongs to this record: keep it no longer than the record.
  const EquipPtr& getEquip(std::string_view equipType) const;
  // 1, 2 or 3: the first slot whose item id is `equipId`; none otherwise.
  std::optional<int> hasEquip(std::string_view equipId) const;
  // The slot items (weapon, armour, accessory order) whose row has the effect
  // kind; empty when none has it.
  std::vector<Equipment*> hasEquipEffect(const rules::EquipEffectEntry& effect) const;
  // The army row's three default ids of the weapon or armour slot, weakest
  // first; nullptr for the accessory slot.
  const std::vector<std::string>* getDefaultEquipIds(std::string_view equipType) const;
  // The equipment bonus of a property: the sum of what the three items added under that key.
  double getPropEquip(std::string_view key) const;
  // Every equipment bonus, key by key (keys in order of first appearance, slot order).
  rules::NamedMap<double> getPropEquips() const;

  // ---- Properties ----
  // The value of a property by the key groups of GeneralDataConst: bonus
  // stats, ability rates, army columns, general columns, profession columns,
  // then the record's own values plus the equipment bonus. A column the row
  // leaves out reads nil; a key that names nothing reads 0.
  core::Value getProp(std::string_view propName) const;
  // getProp as a number: 0 for values that are not numbers (true counts 1).
  double getPropNumber(std::string_view propName) const;
  // The army row's column for a key of ARMY_PROPS, nil otherwise.
  core::Value getArmyProp(std::string_view propName) const;
  // The army row's growth rate of an ability ("attack" -> attackRate).
  int getArmyAbilityRate(std::string_view ability) const;
  // The base stat behind an ability's growth: the protagonist's own rate for
  // the protagonist, the general row's base stat otherwise.
  int getBasicAbilityRate(std::string_view ability) const;
  // floor((army rate + 2 x base stat) / 2).
  int getRealRate(std::string_view ability) const;
  // A stat fruit: the bonus field of a key of ADD_PROP_MAPPING grows by
  // `value`, and for the five base stats the paired ability by floor(value / 2).
  // Any other key stops with the assertion "暂未处理此属性：<key>".
  void addProp(std::string_view propName, int value);

  std::string getName() const override { return uid_; }
  const std::string& getId() const { return uid_; }
  const std::string& getGeneralId() const { return gid_; }
  int getLevel() const { return level_; }
  // Sets the level directly (no growth; the next registration re-levels by steps).
  void setLevel(int level) { level_ = level; }
  int getMaxHp() const { return hp_; }
  int getMaxMp() const { return mp_; }
  const GeneralExp& getCurrentExp() const { return exp_; }
  const std::string& getSide() const { return side_; }
  int getProfessionLevel() const { return professionLevel_; }
  const std::string& getProfessionName() const { return professionConfig_->name; }
  int getMovement() const { return movement_; }
  const std::string& getRes() const { return res_; }
  // The general row's isFamous (1 named general, 0 not); none when the row leaves it out.
  std::optional<int> isFamous() const { return generalConfig_->isFamous; }
  // The protagonist's army type for the protagonist, else the general row's.
  std::string getArmyType() const;
  // The class at the current tier (for the protagonist, read afresh from the
  // army row of the protagonist's army type).
  std::string getProfessionType() const;
  // The descriptions of the talents tianfu1 ... tianfu6, one a line (an empty
  // line for a missing talent).
  std::string getTF() const;
  bool hasTF(std::string_view tianfu) const;

  const rules::GeneralRow& getGeneralConfig() const { return *generalConfig_; }
  const rules::ArmyRow& getArmyConfig() const { return *armyConfig_; }
  const rules::ProfessionRow& getProfessionConfig() const { return *professionConfig_; }
  // A record of the protagonist: its config id is the display name or "主角".
  bool isZhujiao() const;

  // The five abilities and the stat-fruit bonuses, as stored.
  int getAbility(std::string_view ability) const;
  int getBonus(std::string_view bonusField) const;
  // Adds to a stored ability or stat-fruit bonus field directly (a class
  // change carries over what the old record had gained besides its growth
  // steps). Unknown names change nothing.
  void addAbility(std::string_view ability, int delta);
  void addBonus(std::string_view bonusField, int delta);

  // ---- Growth ----
  // Experience: at 100 the general rises one level (the rest stays; at most
  // one level per gain), or at the top level the experience becomes "Max".
  // A level-up through experience brings the protagonist's skill bonuses at
  // levels 15, 30 and 50, and on a 1-in-7 draw lifts every lower computer-side
  // general of the registry to the new level.
  void addExp(int value);
  // Gains levels one at a time (skill points, automatic promotions, one growth
  // step each), then raises GENERAL_LEVELUP (uid, 1, strategies unlocked).
  void levelUp(int levelAdd = 1);
  // One growth step up or down; the level itself does not change.
  void addOneLevel();
  void subOneLevel();
  // One class tier up (never beyond the army's last class); raises
  // GENERAL_ARMYUP (uid, strategies gained).
  void armyUp();
  bool canArmyUp() const;

  // ---- Strategies ----
  // The profession's strategies unlocked above minLevel and at most maxLevel
  // (the general's level when none), then "放火" and the named extras of
  // special generals and of the protagonist. May repeat a name.
  std::vector<std::string> getAllMagics(int minLevel = 0, std::optional<int> maxLevel = std::nullopt) const;
  // The single highest unlocked profession strategy; the list's first
  // strategy when none is unlocked yet; empty without a strategy list.
  std::vector<std::string> getAllMagics_AI() const;
  // getAllMagics_AI() on "android", getAllMagics() on every other platform.
  std::vector<std::string> getAllMagicsForPlatform() const;
  double getMagicCostRate() const;

  // ---- Traits (each call draws anew where a chance is involved) ----
  bool isCanMoveIgnoreEnemy() const;
  bool isCanDefenseCritAttack() const;
  bool isCanDefenseDoubleAttack() const;
  bool isCanAttackBackAgain() const;
  bool isCanMakeNoAttackBack() const;
  bool isCanAttackAgainWhenTargetDie(int counts = 0) const;
  bool isMustCritAttack() const;
  bool isMustDefenseYuanCheng() const;
  bool isCanUseMpReplaceHp() const;
  double getDefenseAttackDamageRate() const;
  bool isCanMoveIgnoreTile() const;
  double getAddExpRate() const;
  // Not while the general's battle record is dead; a computer-side general
  // always, a player general while the stock holds the consumable.
  bool isCanUseItemWhenHurt() const;
  std::optional<std::string> getUseItemWhenHurt() const;
  // `target` is accepted and not read.
  double getItemHitrateFactor(bool isAttacker, const GeneralUnit* target = nullptr) const;
  double getItemDamgeFactor(const GeneralData& target) const;
  double getItemMagicFactor(bool isAttacker, const rules::MagicInfoRow& magicConfig) const;
  double getItemMagicHitRate(bool isAttacker) const;
  double getArmydamgeFactor(const GeneralData& target) const;

  // ---- Rolls: one chance roll on the percentage of the installed formula ----
  bool isMagicHited(const GeneralUnit& g, const GeneralUnit& target, const rules::MagicInfoRow& magicConfig) const;
  bool isHited(const GeneralUnit& g, const GeneralUnit& target) const;
  bool isCrit(const GeneralUnit& g, const GeneralUnit& target) const;
  // Whether a further strike follows; `dieAgainAttackCount` is not used.
  bool isDoubleAttack(const GeneralUnit& g, const GeneralUnit& target, int attackBackCount, int doubleAttackCount,
                      int dieAgainAttackCount = 0) const;

  // The save form: the stats of SAVE_DATA_PROPS, armyType, uid,
  // professionLevel and the item ids with level and experience.
  core::Value getSaveData() const;

 private:
  int* abilityField(std::string_view ability);
  int* bonusField(std::string_view bonusField);
  int slotIndex(std::string_view equipType) const;
  bool isZhujiaoName() const;
  void applyLevelBonuses();
  void liftLowerGenerals();
  void refreshEquipBonuses();
  void onEquipmentLevelUp(const Equipment& item) override;
  core::Value ownProp(std::string_view propName) const;

  std::string uid_, gid_, side_, res_;
  const rules::GeneralRow* generalConfig_ = nullptr;
  const rules::ArmyRow* armyConfig_ = nullptr;
  const rules::ProfessionRow* professionConfig_ = nullptr;
  int professionLevel_ = 1;
  int level_ = 1;
  GeneralExp exp_;
  int hp_ = 0, mp_ = 0, movement_ = 0;
  int attack_ = 30, defense_ = 30, mentality_ = 30, explode_ = 30, morale_ = 30;
  int wuliAdd_ = 0, zhiliAdd_ = 0, minjieAdd_ = 0, yunqiAdd_ = 0, tongshuaiAdd_ = 0;
  int hpAddRate_ = 0, mpAddRate_ = 0;
  std::array<EquipPtr, 3> slots_;
  // What the item in each slot adds, key by key, rebuilt by refreshEquipBonuses
  // whenever an item, its level or the stats it is a share of change.
  std::array<rules::NamedMap<double>, 3> slotProps_;
};

}  // namespace world
