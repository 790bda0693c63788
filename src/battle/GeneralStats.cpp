// The battle unit's stats and traits: what it passes on to its two records,
// HP and MP changes with the revival armour and the item used when hurt, the
// terrain bonus, the portrait, the guided-attack count, the strategy damage
// factor and the hidden flag.
#include <algorithm>
#include <cmath>
#include <utility>

#include "battle/General.h"
#include "battle/ItemUse.h"
#include "core/EventConst.h"
#include "engine/Log.h"
#include "rules/ItemInfo.h"
#include "rules/Protagonist.h"
#include "rules/ResPathInfo.h"
#include "world/GameData.h"
#include "world/GeneralWorld.h"

namespace battle {

namespace EC = core::EventConst;
namespace GDC = world::GeneralDataConst;
using namespace rules::EquipEffectInfo;

namespace {

// Changes the letters A to Z only and does not depend on the locale; the bytes of multi-byte UTF-8
// characters lie outside that range and pass unchanged.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The pointer form of the cast yields null for a view that is not a General, instead of throwing,
// so the callers have to deal with null.
const General* asUnit(const UnitView& view) { return dynamic_cast<const General*>(&view); }

bool listed(std::initializer_list<std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Lives as long as the program, so getters that return a string_view can point at it; a view of a
// local empty string would dangle.
const std::string kNone;
const std::string kDefaultDir = "down";

}  // namespace

// --- the general record -----------------------------------------------------------

std::string General::getId() const { return battleModel ? battleModel->getId() : initUid_; }
std::string General::getName() const { return model->getName(); }
std::string_view General::getGid() const { return model->getGeneralId(); }
int General::getLevel() const { return model->getLevel(); }
int General::getProfessionLevel() const { return model->getProfessionLevel(); }

std::string_view General::getArmyType() const {
  // The protagonist's army type comes from the shared protagonist record, since it can differ from
  // the one in the general's config row.
  if (model->isZhujiao()) return world::zhujiao().bingzhong;
  return model->getGeneralConfig().armyType;
}

int General::getArmyAbilityRate(std::string_view abilityName) const { return model->getArmyAbilityRate(abilityName); }
std::optional<int> General::isFamous() const { return model->isFamous(); }

std::string_view General::getProfessionType() const {
  const rules::ProfessionRow* row = rules::InfoUtil::getProfessionConfig(model->getProfessionType());
  // A profession without a row gives an empty view rather than a null access.
  return row ? std::string_view(row->name) : std::string_view(kNone);
}

std::string General::getProfessionName() const { return model->getProfessionName(); }
world::GeneralExp General::getCurrentExp() const { return model->getCurrentExp(); }
void General::addExp(int exp) { model->addExp(exp); }
// The model answers with the list of items that carry the effect; one item is enough for true.
bool General::hasEquipEffect(const rules::EquipEffectEntry& effectType) const {
  return !model->hasEquipEffect(effectType).empty();
}
std::optional<int> General::hasEquip(std::string_view equipId) const { return model->hasEquip(equipId); }
bool General::hasTF(std::string_view tianfu) const { return model->hasTF(tianfu); }
std::string General::getTF() const { return model->getTF(); }
double General::getMagicCostRate() const { return model->getMagicCostRate(); }
bool General::isCanMoveIgnoreEnemy() const { return model->isCanMoveIgnoreEnemy(); }
bool General::isCanDefenseCritAttack() const { return model->isCanDefenseCritAttack(); }
bool General::isCanDefenseDoubleAttack() const { return model->isCanDefenseDoubleAttack(); }
bool General::isCanAttackBackAgain() const { return model->isCanAttackBackAgain(); }
bool General::isCanMakeNoAttackBack() const { return model->isCanMakeNoAttackBack(); }
bool General::isCanAttackAgainWhenTargetDie(int counts) const { return model->isCanAttackAgainWhenTargetDie(counts); }
bool General::isMustCritAttack() const { return model->isMustCritAttack(); }
bool General::isMustDefenseYuanCheng() const { return model->isMustDefenseYuanCheng(); }
bool General::isCanUseMpReplaceHp() const { return model->isCanUseMpReplaceHp(); }

double General::getItemHitrateFactor(bool isAttacker, const UnitView& target) const {
  // The model receives null here when the target is not a General.
  return model->getItemHitrateFactor(isAttacker, asUnit(target));
}

double General::getItemDamgeFactor(const UnitView& target) const {
  const General* unit = asUnit(target);
  // Without a unit behind the view there is no model to compare with, and 1.0 leaves a product
  // unchanged.
  return unit ? model->getItemDamgeFactor(*unit->model) : 1.0;
}

double General::getItemMagicFactor(bool isAttacker, const rules::MagicInfoRow& magicConfig) const {
  return model->getItemMagicFactor(isAttacker, magicConfig);
}

double General::getItemMagicHitRate(bool isAttacker) const { return model->getItemMagicHitRate(isAttacker); }
double General::getArmydamgeFactor(const General& target) const { return model->getArmydamgeFactor(*target.model); }

bool General::isMagicHited(const General& target, const rules::MagicInfoRow& magicConfig) const {
  // The model holds only the general record, so both units are passed along, this one first and
  // the target second. The order matters, because the roles of the two are not interchangeable.
  return model->isMagicHited(*this, target, magicConfig);
}
bool General::isHited(const General& target) const { return model->isHited(*this, target); }
bool General::isCrit(const General& target) const { return model->isCrit(*this, target); }
bool General::isDoubleAttack(const General& target, int attackBackCount, int doubleAttackCount,
                             int dieAgainAttackCount) const {
  return model->isDoubleAttack(*this, target, attackBackCount, doubleAttackCount, dieAgainAttackCount);
}

core::Value General::getBasicProp2(std::string_view propName) const { return model->getProp(propName); }
void General::addBasicProp2(std::string_view propName, int value) { model->addProp(propName, value); }

const world::GeneralData::EquipPtr& General::getEquip(std::string_view equipType) const {
  // The slot name is lowered first, so capital letters in the argument make no difference to the
  // lookup.
  return model->getEquip(lower(equipType));
}

std::string_view General::getEquipId(std::string_view equipType) const {
  // An unknown slot name is turned away before getEquip sees it; a known but empty slot gives the
  // same empty view one step later.
  if (GDC::equipSlotIndex(equipType) < 0) return kNone;
  const auto& item = getEquip(equipType);
  return item ? std::string_view(item->getId()) : std::string_view(kNone);
}

std::string_view General::getEquipName(std::string_view equipType) const {
  if (GDC::equipSlotIndex(equipType) < 0) return kNone;
  const auto& item = getEquip(equipType);
  // Two things can be absent, the item in the slot and the item's config row; either one ends in
  // the empty view.
  const rules::ItemRow* row = item ? item->getConfig() : nullptr;
  return row ? std::string_view(row->name) : std::string_view(kNone);
}

std::string_view General::getArmyCategory() const { return model->getArmyConfig().armyCategory; }

std::optional<std::string> General::getGeneralDesc() const {
  const rules::GeneralRow& row = model->getGeneralConfig();
  // funDesc takes precedence when it is set; desc is the fallback and may itself be unset.
  return row.funDesc ? row.funDesc : row.desc;
}

std::optional<std::string> General::getArmyDesc() const { return model->getProfessionConfig().desc; }
std::optional<std::string> General::getCritWords() const { return model->getGeneralConfig().critWords; }
std::optional<std::string> General::getBigAttack() const { return model->getGeneralConfig().bigAttack; }
double General::getArmyMagicFactor() const { return model->getArmyConfig().getMagicFactor(); }
// A unit hits a single cell exactly when it has no splash base id.
bool General::isSingleHitRange() const { return !splashBaseId(); }

std::optional<std::string> General::getArmyWuqiTypeName() const {
  const auto& wuqi = getEquip(GDC::EQUIP_WUQI);
  return wuqi ? wuqi->getTypeName() : std::nullopt;
}

// --- the per-battle record --------------------------------------------------------------

std::string_view General::getSide() const { return battleModel->getSide(); }
// These getters use battleModel without a null test, while getId falls back to initUid_. The
// per-battle record therefore has to be set before they are called.
bool General::isFriend() const { return battleModel->isFriend(); }
bool General::isEnemy() const { return battleModel->isEnemy(); }
bool General::isPlayer() const { return battleModel->isPlayer(); }
int General::getMaxHp() const { return battleModel->getMaxHp(); }
int General::getCurrentHp() const { return battleModel->getCurrentHp(); }
int General::getMaxMp() const { return battleModel->getMaxMp(); }
int General::getCurrentMp() const { return battleModel->getCurrentMp(); }
bool General::isDie() const { return battleModel->isDie(); }
bool General::isInjury() const { return battleModel->isInjury(); }
bool General::isKeyGeneral() const { return battleModel->isKeyGeneral(); }
// An unset position reads as 0, which lies off the map, because the searches count rows and
// columns from 1.
int General::getRow() const { return battleModel->getRow().value_or(0); }
int General::getCol() const { return battleModel->getCol().value_or(0); }
std::optional<int> General::getScriptIndex() const { return battleModel->getScriptIndex(); }
void General::setScriptIndex(std::optional<int> index) { battleModel->setScriptIndex(index); }
bool General::isActionDone() const { return battleModel->isActionDone(); }
const std::optional<std::string>& General::getAiType() const { return battleModel->getAiType(); }
core::Value General::getAiArgs() const { return battleModel->getAiArgs(); }
void General::setAiType(const std::optional<std::string>& aiType, const world::GeneralAiArgs& aiArgs) {
  battleModel->setAiType(aiType, aiArgs);
}
const std::vector<world::FixTile>& General::getFixTiles() const { return battleModel->getFixTiles(); }
void General::setFixTiles(std::vector<world::FixTile> tiles) { battleModel->setFixTiles(std::move(tiles)); }

GeneralPtr General::getFixGeneral() const {
  // The link is stored as an id and looked up on each call, so it does not keep the other unit
  // alive. No stored id, or an id that leads to no General, gives null.
  const auto& uid = battleModel->getFixGeneral();
  return uid ? asGeneral(MapUtils::getGeneralById(*uid, true)) : nullptr;
}

void General::setFixGeneral(const GeneralPtr& target) {
  // Null clears the link; turnBegin uses this when the linked unit is gone or dead.
  battleModel->setFixGeneral(target ? std::optional<std::string>(target->getId()) : std::nullopt);
}

std::string_view General::getDir() const {
  const auto& dir = battleModel->getDir();
  // A direction that is unset or empty counts as down. The view points either into the battle
  // record or at the constant, so do not keep it across a change of direction.
  return dir && !dir->empty() ? std::string_view(*dir) : std::string_view(kDefaultDir);
}

GeneralPtr General::getAttacker() const {
  // Works like getFixGeneral: an id in the record, resolved anew at each call.
  const auto& uid = battleModel->getAttacker();
  return uid ? asGeneral(MapUtils::getGeneralById(*uid, true)) : nullptr;
}

void General::setAttacker(const GeneralPtr& attacker) {
  battleModel->setAttacker(attacker ? std::optional<std::string>(attacker->getId()) : std::nullopt);
}

void General::setShowRetreatWords(bool isShow) { battleModel->setIsShowRetreatWords(isShow); }
// Changes the record alone; the node on the map is not moved by this call.
void General::setRowAndColOnly(int row, int col) { battleModel->setRowAndCol(row, col); }
void General::updateActionDoneStatus(bool done) { battleModel->setIsActionDone(done); }

void General::setRowAndColOnly2(int row, int col) {
  // Only the two temporary fields change, so getRow and getCol still report the old cell.
  rowTemp = row;
  colTemp = col;
}

bool General::hasStatus(std::string_view statusId) const { return battleModel->hasStatus(std::string(statusId)); }
world::StatusMgr& General::getStatusMgr() { return battleModel->getStatusMgr(); }
const world::StatusMgr& General::getStatusMgr() const { return battleModel->getStatusMgr(); }
std::optional<bool> General::isHide() const { return battleModel->isHide(); }

bool General::isProtagonist() const {
  const std::string id = getId();
  const std::string& name = world::zhujiao().name;
  // The protagonist is known by the fixed uid or by the chosen name. The test for an empty name
  // keeps a unit with an empty id from matching a name that is not set yet.
  return id == rules::PROTAGONIST_UID || (!name.empty() && id == name);
}

// --- HP and MP ----------------------------------------------------------------------------

void General::subMp(int value) { battleModel->subMp(value); }
void General::addMp(int value) { battleModel->addMp(value); }
void General::addHp(int value) { battleModel->addHp(value); }

// A negative value heals: the turn-begin code calls subHp(-amount) for that. The HP changes first,
// then the revival and the pose follow, and the event and the callback come last.
void General::subHp(int value, std::function<void()> callback) {
  battleModel->subHp(value);
  world::WarScratch& war = world::gameData().war;
  // The flag sits in the battle data shared by the units, not in this unit; unset counts as not
  // used yet.
  if (getCurrentHp() <= 0 && getEquipId(GDC::EQUIP_FANGJU) == REBORN_ARMOUR && !war.reborn.value_or(false)) {
    // The revival armour brings one unit back, once per battle.
    reborn("down");
    war.reborn = true;
  }
  // The unit shows its new state, unless it is in the middle of a one-shot
  // action (its hurt, a counter, a cheer): whoever started that action waits
  // for its end, and a change of HP beside it (an item used when hurt, a
  // heal on a result panel) must not cut it off; its end stands the unit.
  if (!isPlayingOnce()) stand();
  GeneralWeak weak = self();
  // Event first, then the caller's callback. With an item in play this runs at the end of the item
  // use, otherwise before subHp returns, so a caller must cope with both.
  auto finish = [weak, callback = std::move(callback)] {
    core::EventMgr::triggerEvent(EC::GENERAL_HP_CHANGE);
    if (callback) callback();
  };
  // Only real damage sets off the item; a heal arrives as a negative value and cannot. The check
  // also guarantees that the optional read in the next line holds an item.
  if (value > 0 && isCanUseItemWhenHurt()) {
    ItemUse::start(*getUseItemWhenHurt(), self(), self(), std::move(finish));
    return;
  }
  finish();
}

// --- rules of the unit ---------------------------------------------------------------------

int General::getTileAddition() const {
  const world::GameData& gd = world::gameData();
  // 100 is the neutral value: it is returned when healSelf is off and when the terrain has no
  // entry.
  if (!gd.healSelf) return 100;
  // This accessory gives 115 on whatever terrain, before the army's table is consulted, and
  // without the enemy bonus below.
  if (getEquipId(GDC::EQUIP_SHIPIN) == "照夜玉狮子") return 115;
  const auto& table = model->getArmyConfig().tileAddition;
  const int* entry = table ? table->find(getTileName()) : nullptr;
  if (!entry) return 100;
  const int b = *entry;
  if (!isEnemy()) return b;
  // Enemies grow stronger on their good terrain with every completed campaign.
  const int count = world::generalWorld().getCOUNT();
  // The factor per completed campaign depends on the difficulty: an entry of 110 with a count of 2
  // becomes 110 + 2 * 3 = 116 here. An unlisted difficulty leaves the entry as it is.
  if (gd.nandu == "困难") return b + count * 3;
  if (gd.nandu == "普通") return b + count * 2;
  if (gd.nandu == "休闲") return b + count;
  if (gd.nandu == "修罗") return b + count * 5;
  return b;
}

std::string General::getHeadIcon() const {
  std::string id = getPropValue(GDC::PROP_HEAD).string().value_or("");
  // For these three army types the fixed portrait replaces the one from the property, but only for
  // the protagonist.
  if (isProtagonist() && listed({"女兵", "女神", "舞娘"}, world::zhujiao().bingzhong)) id = "316";
  return rules::InfoUtil::getHeadPath(id);
}

int General::getYinDaoCiShu() const {
  int count = 0;
  if (listed({"飞将", "Skarrow"}, getProfessionType())) count += 2;
  if (getEquipId(GDC::EQUIP_WUQI) == "方天画戟") count += 2;
  // The four grades share one condition, so owning several still adds 2. With profession and
  // weapon the total reaches at most 6.
  if (hasTF("引导攻击A") || hasTF("引导攻击B") || hasTF("引导攻击C") || hasTF("引导攻击S")) count += 2;
  return count;
}

double General::getMagicDamageFactor(const rules::MagicInfoRow& magicConfig) const {
  // A strategy without a factor yields 0 at once, even if the army lists an override for it.
  if (!magicConfig.damgeFactor) return 0;
  const auto& overrides = model->getArmyConfig().magicDamgeFactor;
  if (overrides) {
    // Overrides match by strategy name and the first match wins: a row factor of 1.2 with an
    // override of 0.8 gives 0.8.
    for (const rules::MagicDamgeFactor& f : *overrides)
      if (f.magicName == magicConfig.name) return f.damgeFactor;
  }
  return *magicConfig.damgeFactor;
}

double General::getDefenseAttackDamageRate() const { return model->getDefenseAttackDamageRate(); }
bool General::isCanMoveIgnoreTile() const { return model->isCanMoveIgnoreTile(); }
double General::getAddExpRate() const { return model->getAddExpRate(); }
std::optional<std::string> General::getUseItemWhenHurt() const { return model->getUseItemWhenHurt(); }

bool General::isCanUseItemWhenHurt() const {
  if (isDie()) return false;
  std::optional<std::string> item = getUseItemWhenHurt();
  if (!item) return false;
  // Units outside the player's control need no stock; for the player at least one piece has to be
  // left in the shared store.
  if (!isPlayer()) return true;
  return world::generalWorld().getConsumeItemCountById(*item) > 0;
}

void General::setHide(bool hide) {
  // The record and the node are changed together, so that isHide and what is seen on the map
  // agree.
  battleModel->setHide(hide);
  setVisible(!hide);
}

// --- queries of actions and turns ----------------------------------------------------------

bool General::canDoAction() const { return !isHunLuan() && !isActionDone(); }
bool General::canMove() const { return !isDingShen(); }
// Either status pins the unit, and canMove then makes getMoveRange answer with the own cell only.
bool General::isDingShen() const { return hasStatus("定身") || hasStatus("麻痹"); }
bool General::isZhongDu() const { return hasStatus("中毒"); }
bool General::isInRecoverTile() const { return MapUtils::isRecoverTile(getRow(), getCol()); }
bool General::isInFire() const { return MapUtils::isFireTile(getRow(), getCol()); }

bool General::isFaShi() const {
  // Decided by the army type, not by the profession, so for the protagonist it follows the type in
  // the protagonist record.
  return listed({"仙人", "骑马策士", "风水士", "咒术士", "道士", "舞娘", "都督", "守护者", "策士"}, getArmyType());
}

bool General::isYiFuDangGuan() const {
  for (const Cell& c : getAroundRange()) {
    // The own cell must be skipped, because the unit would find itself there as a neighbour of its
    // own side. Units of another side do not matter, and with nobody around the answer is true.
    if (c.row == getRow() && c.col == getCol()) continue;
    GeneralPtr g = unitOn(c.row, c.col);
    if (g && g->getSide() == getSide()) return false;
  }
  return true;
}

int General::getAroundEnemyCount(int range) const { return static_cast<int>(getAroundEnemy(range).size()); }

}  // namespace battle
