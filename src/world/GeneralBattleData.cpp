/*
 * Keeps the state of one general during a battle: HP and MP, cell and direction, AI order and
 * statuses. The constructor reads it from a record, and getSaveData writes a record with the same
 * keys, so a key changed on one side must be changed on the other. Maximum HP and MP are not
 * stored but worked out from the general's data and gear on each call, so the limits follow a
 * change of equipment.
 */
#include "world/GeneralBattleData.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "rules/Protagonist.h"
#include "world/GeneralDataConst.h"
#include "world/GeneralDataMgr.h"
#include "world/GeneralWorld.h"
#include "world/IntOf.h"

namespace world {

namespace C = GeneralDataConst;

namespace {

// A number, or a whole number written as text ("3"): script indices come in both forms.
std::optional<int> indexOf(const core::Value& v) {
  // The whole text must be a number: "3" gives 3, while "3a" and an empty text give none. strtol
  // reports overflow only through errno, which it never clears itself, so errno is set to 0 first.
  if (auto n = intOf(v)) return n;
  if (auto s = v.string(); s && !s->empty()) {
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(s->c_str(), &end, 10);
    if (end && *end == '\0' && errno == 0 && n >= INT_MIN && n <= INT_MAX) return static_cast<int>(n);
  }
  return std::nullopt;
}

}  // namespace

// Two keys can name the target, and "target" wins. The fallback to "fixTarget" is needed to read
// back what getAiArgs writes.
GeneralAiArgs GeneralAiArgs::fromValue(const core::Value& v) {
  GeneralAiArgs a;
  a.target = v.getString("target");
  if (!a.target) a.target = v.getString("fixTarget");
  a.fixRow = intOf(v.get("fixRow"));
  a.fixCol = intOf(v.get("fixCol"));
  return a;
}

// The id is set before the body runs because initHpAndMp may need the maxima, which are looked up
// by id. Missing flags are false, except isShowRetreatWords.
GeneralBattleData::GeneralBattleData(const std::string& uid, const std::string& side, const core::Value& data)
    : id_(uid), side_(side) {
  isHide_ = data.boolOr("isHide", false);
  isDie_ = data.boolOr("isDie", false);
  isActionDone_ = data.boolOr("isActionDone", false);
  isKeyGeneral_ = data.boolOr("isKeyGeneral", false);
  isShowRetreatWords_ = data.boolOr("isShowRetreatWords", true);
  row_ = intOf(data.get("row"));
  col_ = intOf(data.get("col"));
  dir_ = data.getString("dir");
  scriptIndex_ = indexOf(data.get("scriptIndex"));
  GeneralAiArgs args = GeneralAiArgs::fromValue(data.get("aiArgs"));
  // Some entries write the target beside aiArgs.
  if (!args.target) args.target = data.getString("fixTarget");
  setAiType(data.getString("aiType"), args);
  initHpAndMp(data);
  initStatusMgr(data);
  wuqiId_ = data.stringOr("wuqiId", "");
  fangjuId_ = data.stringOr("fangjuId", "");
  shipinId_ = data.stringOr("shipinId", "");
}

// Only a missing value is replaced by the maximum. A recorded 0 stays 0, and a recorded value
// above the maximum is not cut here.
void GeneralBattleData::initHpAndMp(const core::Value& data) {
  auto hp = intOf(data.get(C::PROP_HPCUR));
  auto mp = intOf(data.get(C::PROP_MPCUR));
  hpCur_ = hp ? *hp : getMaxHp();
  mpCur_ = mp ? *mp : getMaxMp();
}

void GeneralBattleData::initStatusMgr(const core::Value& data) {
  statusMgr_ = std::make_unique<StatusMgr>(*this);
  const core::Value& list = data.get("statuses");
  if (!list.isTable()) return;
  // The list counts from 1. Entries that fromValue cannot read are skipped, and the others keep
  // the age they had reached.
  for (std::size_t i = 1; i <= list.length(); ++i)
    if (auto s = StatusSaveData::fromValue(list.get(i))) statusMgr_->addStatus(s->id, s->aliveRounds);
}

// Which argument is kept depends on the type: a general's id for attack and follow, a cell for the
// two tile types. A cell needs both row and column; with one missing, the tile list stays empty.
void GeneralBattleData::setAiType(const std::optional<std::string>& aiType, const GeneralAiArgs& aiArgs) {
  aiType_ = aiType;
  if (!aiType) return;
  if (*aiType == AI_ATTACK_GENERAL || *aiType == AI_FOLLOW_GENERAL) {
    fixGeneral_ = aiArgs.target;
  } else if (*aiType == AI_GO_TO_TILE || *aiType == AI_FLEE_TO_TILE) {
    fixTiles_.clear();
    if (aiArgs.fixRow && aiArgs.fixCol) fixTiles_.push_back({*aiArgs.fixRow, *aiArgs.fixCol});
  }
}

core::Value GeneralBattleData::getAiArgs() const {
  core::Value v = core::Value::newTable();
  if (fixGeneral_) v["fixTarget"] = *fixGeneral_;
  if (!fixTiles_.empty()) {
    v["fixRow"] = fixTiles_.front().row;
    v["fixCol"] = fixTiles_.front().col;
  }
  return v;
}

// The protagonist can appear under the fixed uid or under the chosen name. The test for an empty
// name keeps an empty id from matching a name that is not set.
bool GeneralBattleData::isProtagonistUid() const {
  const std::string& name = zhujiao().name;
  return id_ == rules::PROTAGONIST_UID || (!name.empty() && id_ == name);
}

// Each bonus is rounded down before the next one applies, so the order affects the result. A base
// of 103 with 初始生命A gives 133, and 玉玺 then makes it 199; a single factor of 1.95 would give 200.
// The flat 100 of 铁盔 comes last and is not multiplied.
int GeneralBattleData::getMaxHp() const {
  auto general = GeneralDataMgr::getOrRegGeneralData(id_);
  double hp = general->getPropNumber(C::PROP_HPMAX);
  if (isProtagonistUid()) hp = std::floor(hp * (1 + 0.09 * zhujiao().getSkill("HP")));
  if (general->hasTF("初始生命A")) hp = std::floor(hp * 1.3);
  if (general->hasTF("初始生命B")) hp = std::floor(hp * 1.2);
  if (general->hasTF("初始生命C")) hp = std::floor(hp * 1.1);
  const auto& shipin = general->getEquip(C::EQUIP_SHIPIN);
  const std::optional<std::string> name = shipin ? shipin->getName() : std::nullopt;
  if (name == "玉玺") hp = std::floor(hp * 1.5);
  if (name == "铁盔") hp += 100;
  return floorToInt(hp);
}

int GeneralBattleData::getMaxMp() const {
  auto general = GeneralDataMgr::getOrRegGeneralData(id_);
  double mp = general->getPropNumber(C::PROP_MPMAX);
  if (isProtagonistUid()) mp = std::floor(mp * (1 + 0.11 * zhujiao().getSkill("MP")));
  const auto& fangju = general->getEquip(C::EQUIP_FANGJU);
  if (fangju && fangju->getName() == std::optional<std::string>("漆黑道服")) mp = std::floor(mp * 1.5);
  return floorToInt(mp);
}

// The changes are summed in 64 bits: no amount wraps the current value.
void GeneralBattleData::addHp(int value) { hpCur_ = std::min(addClamped(hpCur_, value), getMaxHp()); }

// With 30 HP, a loss of 50 ends at 0 and marks the general dead. A negative value heals up to the
// maximum. The value is widened before the sign changes, because the smallest int has no positive
// counterpart.
void GeneralBattleData::subHp(int value) {
  const int max = getMaxHp();
  hpCur_ = addClamped(hpCur_, -static_cast<std::int64_t>(value));
  if (hpCur_ <= 0) {
    hpCur_ = 0;
    isDie_ = true;
  } else if (hpCur_ >= max) {
    hpCur_ = max;
  }
}

void GeneralBattleData::subMp(int value) {
  // std::clamp requires that the upper bound is not below the lower one, so a negative maximum is
  // raised to 0 here.
  mpCur_ = std::clamp(addClamped(mpCur_, -static_cast<std::int64_t>(value)), 0, std::max(0, getMaxMp()));
}

void GeneralBattleData::addMp(int value) {
  mpCur_ = std::clamp(addClamped(mpCur_, value), 0, std::max(0, getMaxMp()));
  mpCur_ = std::min(mpCur_, getMaxMp());
}

// Strictly below 30 percent: with a maximum of 200, 59 HP counts as injured and 60 does not.
bool GeneralBattleData::isInjury() const { return hpCur_ < 0.3 * getMaxHp(); }

core::Value GeneralBattleData::getSaveData() const {
  core::Value v = core::Value::newTable();
  v["uid"] = id_;
  v["statuses"] = statusMgr_->getSaveValue();
  v["isActionDone"] = isActionDone_;
  v[C::PROP_HPCUR] = hpCur_;
  v[C::PROP_MPCUR] = mpCur_;
  // Unset values are left out instead of written as 0, so loading finds them absent again.
  if (scriptIndex_) v["scriptIndex"] = *scriptIndex_;
  v["isDie"] = isDie();
  if (row_) v["row"] = *row_;
  if (col_) v["col"] = *col_;
  if (dir_) v["dir"] = *dir_;
  v["isHide"] = isHide_;
  // AI orders are saved only for units that are not the player's.
  if (!isPlayer()) {
    if (aiType_) v["aiType"] = *aiType_;
    v["aiArgs"] = getAiArgs();
  }
  return v;
}

std::string GeneralBattleData::getArmyCategory() const {
  return GeneralDataMgr::getOrRegGeneralData(id_)->getProp(C::PROP_ARMYCATEGORY).string().value_or("");
}

double GeneralBattleData::getBaseProp(const std::string& name) const {
  return GeneralDataMgr::getPropNumber(id_, name);
}

// Fatigue is looked up under the fixed uid even when this unit carries the protagonist's chosen
// name.
double GeneralBattleData::getFatigue() const {
  return generalWorld().getPLD(isProtagonistUid() ? std::string(rules::PROTAGONIST_UID) : id_);
}

}  // namespace world
