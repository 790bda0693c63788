/*
 * Builds a general's lasting record from his config rows and a save or battle entry, then serves
 * his properties, growth, gear, strategies, battle rolls and save form. Construction runs in a
 * fixed order, since the army needs the general's row, the class needs the army and level, and
 * gear needs all of them. Abilities live in plain fields, while what gear adds sits apart in
 * slotProps_ and is rebuilt whole by refreshEquipBonuses after each change of ability, bonus or
 * item. getProp joins config rows, fields and gear bonuses behind one key lookup. The protagonist
 * is treated apart throughout: his army type, skills and talent come from the shared zhujiao()
 * record, which leveling also writes back to.
 */
#include "world/GeneralData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>

#include "core/Assert.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "engine/Platform.h"
#include "rules/Protagonist.h"
#include "rules/Ranges.h"
#include "world/GeneralDataMgr.h"
#include "world/GeneralWorld.h"
#include "world/IntOf.h"

namespace world {

namespace C = GeneralDataConst;
using rules::EquipEffectInfo::EFFECT_ADD_EXP;
using rules::EquipEffectInfo::EFFECT_ADD_PROP;
using rules::EquipEffectInfo::EFFECT_ATTACK_DAMGERATE;
using rules::EquipEffectInfo::EFFECT_ATTACK_HITRATE;
using rules::EquipEffectInfo::EFFECT_CHANGE_HITRANGE;
using rules::EquipEffectInfo::EFFECT_DEFENSE_ATTACK_DAMGE;
using rules::EquipEffectInfo::EFFECT_DEFENSE_CRITATTACK;
using rules::EquipEffectInfo::EFFECT_DEFENSE_DOUBLEATTACK;
using rules::EquipEffectInfo::EFFECT_DEFENSE_HITRATE;
using rules::EquipEffectInfo::EFFECT_DEFENSE_YUANCHENG;
using rules::EquipEffectInfo::EFFECT_DIE_AGAIN_ATTACK;
using rules::EquipEffectInfo::EFFECT_MAGIC_ATTACK_DAMGE;
using rules::EquipEffectInfo::EFFECT_MAGIC_ATTACK_HITRATE;
using rules::EquipEffectInfo::EFFECT_MAGIC_DEFENSE_DAMGE;
using rules::EquipEffectInfo::EFFECT_MAGIC_DEFENSE_HITRATE;
using rules::EquipEffectInfo::EFFECT_MAGIC_MPCOST;
using rules::EquipEffectInfo::EFFECT_MOVE_IGNORE_TILE;
using rules::EquipEffectInfo::EFFECT_MUST_CRITATTACK;
using rules::EquipEffectInfo::EFFECT_NON_ATTACK_BACK;
using rules::EquipEffectInfo::EFFECT_WHEN_HURT_USE_ITEM;

namespace {

// Works byte by byte; the cast to unsigned char is needed because tolower is undefined for
// negative values, which the bytes of UTF-8 text can be. ownProp uses it so that its keys match
// whatever their case.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

// An absent optional becomes a default-constructed Value, so callers of getProp can tell "not
// configured" from a zero or an empty text.
template <typename T>
core::Value optionalValue(const std::optional<T>& v) {
  return v ? core::Value(*v) : core::Value();
}

// An empty list still gives a table, not an empty Value.
core::Value listValue(const std::vector<std::string>& items) {
  core::Value v = core::Value::newTable();
  for (const auto& s : items) v.push(s);
  return v;
}

template <typename T>
core::Value mapValue(const rules::NamedMap<T>& m) {
  core::Value v = core::Value::newTable();
  for (const auto& [k, x] : m) v[k] = x;
  return v;
}

// Keeps two cases apart: no map configured gives an empty Value, a configured map without entries
// gives an empty table.
template <typename T>
core::Value optionalMapValue(const std::optional<rules::NamedMap<T>>& m) {
  return m ? mapValue(*m) : core::Value();
}

// The fallback covers both an item without an effect and an effect without a number. Callers pass
// the value that changes nothing in their formula: 1 where the result is multiplied, 0 where it is
// summed or compared as a count.
double effectNumber(const Equipment& e, double fallback) {
  const rules::EquipEffect* eff = e.getEffectValue();
  if (!eff) return fallback;
  return eff->getNumber().value_or(fallback);
}

// An absent list matches nothing, so an effect without a list of army types applies to none.
bool listHas(const std::optional<std::vector<std::string>>& list, std::string_view name) {
  return list && std::find(list->begin(), list->end(), name) != list->end();
}

// Whole-number draw 1..n, the draws of the trait tests.
int draw(int n) { return core::randomInt(1, n); }

// A rate for which isTrigger gives no answer counts as a failed roll.
bool roll(double rate) { return core::Random::isTrigger(rate).value_or(false); }

int floorInt(double v) { return floorToInt(v); }

// The class tier a level gives, by the number of classes of the army.
int tierFor(int level, std::size_t professions) {
  // With two classes, level 24 gives tier 1 and level 25 tier 2. With three, 14 gives 1, 15 gives
  // 2 and 30 gives 3. The result never passes 3, however many classes there are.
  if (professions <= 1) return 1;
  if (professions == 2) return level < 25 ? 1 : 2;
  if (level < 15) return 1;
  if (level < 30) return 2;
  return 3;
}

// Automatic promotions of levelUp: the levels at which the tier moves.
bool isPromotionLevel(int level, std::size_t professions) {
  // These levels must stay equal to the thresholds of tierFor. Otherwise a general who grew to a
  // level and one created at that level would end in different classes.
  return (professions == 2 && level == 25) || (professions == 3 && (level == 15 || level == 30));
}

// The weapons whose attack grows by 30 % in the hands of a general holding a talent of the same name.
constexpr std::array<std::string_view, 7> TALENT_WEAPONS{"霸王戟", "水磨禅杖", "擂鼓瓮金锤", "混天镗",
                                                         "凤翅镏金镋", "开山斧", "亮银枪"};

// The protagonist's extra strategies by army type and by talent.
struct MagicGrant {
  // A row gives all its strategies to each name in `who`. The views point at string literals,
  // which live as long as the program.
  std::vector<std::string_view> who;
  std::vector<std::string_view> magics;
};
// Keyed by the protagonist's army type (bingzhong), not by his class. The order inside a row is
// the order in which getAllMagics lists the strategies.
const std::vector<MagicGrant>& armyMagicGrants() {
  static const std::vector<MagicGrant> t{
      {{"仙人", "风水士", "咒术士", "守护者"}, {"天雷破"}},
      {{"飞将", "君主", "战神", "上古巨神", "Embrath", "众神之王"}, {"横扫千军"}},
      {{"武道家"}, {"降龙十八掌"}},
      {{"女兵", "女神"}, {"涅槃之火"}},
      {{"步兵"}, {"Halvane九剑"}},
      {{"贼兵"}, {"打狗棒法"}},
      {{"弓兵", "骑兵", "皇帝", "弓骑兵", "红马骑", "白马骑", "弩兵", "炮车", "弩车", "驯熊师", "驯虎师"},
       {"大补给", "撒手锏", "大霸气"}},
      {{"西凉骑", "大锤骑", "虎豹骑", "先锋骑", "猛将"}, {"撒手锏", "大补给", "大霸气"}},
      {{"蒙古铁骑", "蒙古弓骑"}, {"大补给", "撒手锏", "大霸气"}},
      {{"元帅", "勇将", "悍将"}, {"初级防御", "大补给", "大霸气"}},
      {{"策士", "道士", "骑马策士", "都督", "舞娘"}, {"擒龙功"}},
      {{"战车", "背嵬军"}, {"回马枪"}},
  };
  return t;
}
// Keyed by the one talent held in the protagonist's record (tianfu), which is separate from the
// talents of a config row that hasTF tests.
const std::vector<MagicGrant>& talentMagicGrants() {
  static const std::vector<MagicGrant> t{
      {{"攻击"}, {"雷霆一击", "劲透一击", "乾坤大挪移"}},
      {{"防御"}, {"绝对防御", "九阳神功"}},
      {{"智力"}, {"重度混乱", "北冥神功"}},
      {{"敏捷"}, {"无敌斩"}},
      {{"力量"}, {"致命一击", "龙象般若功"}},
  };
  return t;
}

// The protagonist's skill paired with each ability (level-up bonuses).
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> ABILITY_SKILLS{{
    {C::PROP_ATTACK, "攻击"},
    {C::PROP_DEFENSE, "防御"},
    {C::PROP_MENTALITY, "智力"},
    {C::PROP_EXPLODE, "敏捷"},
    {C::PROP_MORALE, "力量"},
}};

// Where getProp finds a key, first group first.
enum class PropGroup { AddProp, AbilityRate, Army, General, Profession };

// emplace leaves an existing key alone, so a key listed in several groups belongs to the first one
// inserted. The order of these loops is therefore the order of precedence, and moving one can
// change what getProp returns.
const std::unordered_map<std::string_view, PropGroup>& propGroups() {
  static const auto table = [] {
    std::unordered_map<std::string_view, PropGroup> t;
    for (const auto& [k, field] : C::ADD_PROP_MAPPING) t.emplace(k, PropGroup::AddProp);
    for (auto k : C::ABILITY_RATE_PROPS) t.emplace(k, PropGroup::AbilityRate);
    for (auto k : C::ARMY_PROPS) t.emplace(k, PropGroup::Army);
    for (auto k : C::GENERAL_PROPS) t.emplace(k, PropGroup::General);
    for (auto k : C::PROFESSION_PROPS) t.emplace(k, PropGroup::Profession);
    return t;
  }();
  return table;
}

// Gives the configured value alone; what a general gained later is kept in the bonus fields and
// added by getProp. An unknown stat gives 0.
int generalBaseStat(const rules::GeneralRow& row, std::string_view stat) {
  if (stat == C::PROP_WULI) return row.wuli;
  if (stat == C::PROP_ZHILI) return row.zhili;
  if (stat == C::PROP_MINJIE) return row.minjie;
  if (stat == C::PROP_YUNQI) return row.yunqi;
  if (stat == C::PROP_TONGSHUAI) return row.tongshuai;
  if (stat == C::PROP_HPADD) return row.hpAddRate;
  if (stat == C::PROP_MPADD) return row.mpAddRate;
  return 0;
}

// An ability outside the mapping gives an empty view, which generalBaseStat then turns into 0.
std::string_view baseStatOf(std::string_view ability) {
  for (const auto& [a, stat] : C::ABILITY_MAPPING)
    if (a == ability) return stat;
  return {};
}

std::optional<std::string> textOf(const core::Value& v) { return v.string(); }

}  // namespace

// ---------------------------------------------------------------- construction

GeneralData::GeneralData(const std::string& uid, const std::string& side, const core::Value& data) {
  // Each step reads what the ones before it set, so they can't be reordered: the army type comes
  // from generalConfig_, the class from armyConfig_, the movement from professionConfig_, and
  // default gear from the army's lists and the level.
  initGeneralConfig(uid);
  initArmyConfig();
  initProfession(side, intOf(data.get("level")), intOf(data.get("professionLevel")));
  initProps(side, data);
  // fromValue gives an optional, so an entry without experience reaches initEquip as "not given"
  // instead of as zero.
  auto exp = [&](const char* key) { return GeneralExp::fromValue(data.get(key)); };
  initEquip(C::EQUIP_WUQI, textOf(data.get("wuqiId")), intOf(data.get("wuqiLevel")), exp("wuqiExp"));
  initEquip(C::EQUIP_FANGJU, textOf(data.get("fangjuId")), intOf(data.get("fangjuLevel")), exp("fangjuExp"));
  // The third slot takes an id alone; getSaveData likewise writes no level or experience for it.
  initEquip(C::EQUIP_SHIPIN, textOf(data.get("shipinId")));
}

// The config row is found first, under the id derived from uid. Only then may gid_ be replaced,
// because the name a player chose is not what the row was looked up by.
void GeneralData::initGeneralConfig(const std::string& uid) {
  uid_ = uid;
  gid_ = rules::InfoUtil::getGeneralConfigId(uid);
  generalConfig_ = rules::InfoUtil::getGeneralConfig(gid_);
  core::gameAssert(generalConfig_ != nullptr, "没有武将配置：" + uid);
  const std::string& name = zhujiao().name;
  // From here on isZhujiaoName holds for him. While the name is still empty gid_ keeps the fixed
  // id, and isZhujiao alone recognises him.
  if (gid_ == rules::PROTAGONIST_UID && !name.empty()) gid_ = name;
}

// The army type comes from the protagonist's record in two cases: for the named protagonist
// himself, and for a row whose army type is the PROTAGONIST_ARMY marker. The second assertion
// guarantees at least one class, which tier selection relies on.
void GeneralData::initArmyConfig() {
  std::string type = isZhujiaoName() ? zhujiao().bingzhong : generalConfig_->armyType;
  if (type == rules::PROTAGONIST_ARMY) type = zhujiao().bingzhong;
  armyConfig_ = rules::InfoUtil::getArmyConfig(type);
  core::gameAssert(armyConfig_ != nullptr, "没有兵种配置：" + type + "（" + uid_ + "）");
  core::gameAssert(!armyConfig_->profession.empty(), "兵种没有职业：" + type);
}

// The level and the class tier both come from the protagonist's current level. professionLevel_
// has to be set before getProfessionType is called, since that method picks the class by it. A
// general without an animation entry gets an empty res_ and is still valid.
void GeneralData::initProfession(const std::string& side, std::optional<int>, std::optional<int>) {
  level_ = zhujiao().level;
  professionLevel_ = tierFor(level_, armyConfig_->profession.size());
  const std::string profession = getProfessionType();
  professionConfig_ = rules::InfoUtil::getProfessionConfig(profession);
  core::gameAssert(professionConfig_ != nullptr, "没有职业配置：" + profession + "（" + uid_ + "）");
  auto anim = rules::InfoUtil::getGeneralAnimation(gid_, profession, side);
  res_ = anim ? anim->res : std::string();
}

// Two ways in: an entry that holds the HP maximum is taken as a saved record and copied, anything
// else is grown from the army's base values. The HP key must therefore stay among the saved
// properties, or saves would be read as new generals.
void GeneralData::initProps(const std::string& side, const core::Value& data) {
  side_ = side;
  movement_ = professionConfig_->movement;
  if (data.has(C::PROP_HPMAX)) {
    // A key that is missing or not a number is passed over, so its field keeps the value it
    // already had, such as the class's movement or the level set by initProfession.
    for (auto key : C::SAVE_DATA_PROPS) {
      const core::Value& v = data.get(key);
      if (v.isNil()) continue;
      // Experience goes through GeneralExp because it also has a "max" state, which a plain
      // integer would lose.
      if (key == C::PROP_EXP) {
        if (auto e = GeneralExp::fromValue(v)) exp_ = *e;
        continue;
      }
      auto n = intOf(v);
      if (!n) continue;
      // Abilities and bonuses are found through the same key-to-field lookups that getSaveData
      // uses, so a key added to the saved list needs a field there or a branch of its own in both
      // methods.
      if (int* f = abilityField(key)) *f = *n;
      else if (int* b = bonusField(key)) *b = *n;
      else if (key == C::PROP_MOVEMENT) movement_ = *n;
      else if (key == C::PROP_HPMAX) hp_ = *n;
      else if (key == C::PROP_MPMAX) mp_ = *n;
      else if (key == C::PROP_LEVEL) level_ = *n;
    }
    // The saved numbers already contain the growth of every level; running the loop below as well
    // would count it twice.
    return;
  }
  // A new general starts from the base and takes one growth step per level, level 1 included. At
  // level 12 his HP is baseHp plus 12 times the sum of the army's and the general's hpAddRate. The
  // slots are still empty here, so the bonus refresh inside each step adds nothing.
  hp_ = armyConfig_->baseHp;
  mp_ = armyConfig_->baseMp;
  for (int i = 0; i < level_; ++i) addOneLevel();
  exp_ = GeneralExp(0);
}

// ------------------------------------------------------------------- equipment

int GeneralData::slotIndex(std::string_view equipType) const {
  // An unknown slot name stops with an assertion, so the casts to size_t in the callers never see
  // a negative index.
  int i = C::equipSlotIndex(equipType);
  core::gameAssert(i >= 0, "没有这种装备栏：" + std::string(equipType));
  return i;
}

// Fills a slot with a newly built Equipment, even when the piece stays the same. A missing id or
// the DEFAULT_EQUIP placeholder keeps the item already in the slot; other ids replace it.
void GeneralData::initEquip(std::string_view equipType, const std::optional<std::string>& idIn,
                            std::optional<int> levelIn, std::optional<GeneralExp> exp) {
  const int slot = slotIndex(equipType);
  std::string id = idIn.value_or("");
  EquipPtr& current = slots_[static_cast<std::size_t>(slot)];
  if ((!idIn || id == rules::DEFAULT_EQUIP) && current) {
    id = current->getId();
    // The item stays in the slot with what it has earned, unless new values are given.
    if (!exp) exp = current->getExp();
    // Read before the slot is overwritten below, so the item's level and experience pass to the
    // object that replaces it. A level or experience given by the caller wins.
    if (!levelIn) levelIn = current->getLevel();
  }

  // A piece that already exists keeps its level; only a new one takes the
  // level of the wearer's level band (and, for default gear, the band's item).
  // The placeholder ids name no piece yet, so they always make a new one.
  if (id == rules::DEFAULT_EQUIP || id == rules::DEFAULT_EQUIP2) levelIn.reset();
  // The level band: wearer levels 1 to 3 give 1, levels 4 to 7 give 2, and from level 36 on it
  // stays at 10.
  const int L = std::min(getLevel() / 4 + 1, 10);
  int level = levelIn.value_or(L);
  const std::vector<std::string>* defaults = getDefaultEquipIds(equipType);
  if (!levelIn && defaults && !defaults->empty()) {
    // A default item given by its own id also counts when no level comes with it, so it may be
    // exchanged for the item of the wearer's band. With a level given, this block is skipped and
    // both id and level stand.
    const bool isDefaultId = id == rules::DEFAULT_EQUIP || id == rules::DEFAULT_EQUIP2 ||
                             std::find(defaults->begin(), defaults->end(), id) != defaults->end();
    if (isDefaultId) {
      std::size_t pick;
      // Ten bands are spread over three items of three levels each. A wearer of level 20 is in
      // band 6 and gets the second item at level 3; level 28 is band 8 and gives the third item at
      // level 2. Band 10 would give level 4, so it is held at 3.
      if (L <= 3) {
        pick = 0;
        level = L;
      } else if (L <= 6) {
        pick = 1;
        level = L - 3;
      } else {
        pick = 2;
        level = std::min(L - 6, 3);
      }
      // An army with fewer than three default items uses its last one for the higher bands.
      id = (*defaults)[std::min(pick, defaults->size() - 1)];
    }
  }

  // The new object replaces the old one, so raw pointers got earlier from hasEquipEffect must not
  // be used after this call.
  current = std::make_shared<Equipment>(this, id, level, exp.value_or(GeneralExp(0)));
  refreshEquipBonuses();
}

// Must run after anything that changes an ability, a bonus or a slot, because percentage effects
// are stored as finished amounts and would otherwise keep the old ones.
void GeneralData::refreshEquipBonuses() {
  // Rebuilt from scratch in slot order, as a freshly loaded record builds them,
  // so the bonuses never depend on the order things happened in.
  for (auto& m : slotProps_) m = {};
  // Emptied for all slots before any is computed: getPropNumber below adds slotProps_, and
  // leftovers would be counted into the new percentages.
  for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
    if (!slots_[slot]) continue;
    Equipment& item = *slots_[slot];
    // The item's sums are gathered here and stored at the end, so a percentage sees the slots
    // before it but not its own item. With an ability of 200 and +50 from the first slot, a 0.5
    // percent-type effect in the second gives floor(250 * 0.5) = 125.
    rules::NamedMap<double> added;
    if (item.hasEffectType(EFFECT_ADD_PROP)) {
      const rules::EquipEffect* eff = item.getEffectValue();
      const std::string valueType = eff->valueType.value_or("");
      const double value = eff->getNumber().value_or(0);
      if (eff->props) {
        for (const std::string& key : *eff->props) {
          double amount;
          // The value is a fraction, not a number of hundredths, and the result is rounded down to
          // a whole number. A fixed value is added as it stands.
          if (valueType == "percent") amount = std::floor(getPropNumber(key) * value);
          else if (valueType == "fix") amount = value;
          else throw core::AssertionError("什么鬼，类型尚未实现:" + valueType);
          added.set(key, added.get(key, 0.0) + amount);
        }
      }
    }
    // The item's ability is added on top of an effect on the same key; neither overwrites the
    // other.
    if (auto ability = item.getAbility()) {
      int value = ability->second;
      const std::string& id = item.getId();
      // Two special cases on attack alone. A listed weapon whose id is also a talent of the holder
      // gives 30 % more, rounded down: 45 becomes 58. The other grows with the world's counter as
      // it stands at this refresh: a count of 7 adds 105.
      if (ability->first == C::PROP_ATTACK) {
        if (std::find(TALENT_WEAPONS.begin(), TALENT_WEAPONS.end(), id) != TALENT_WEAPONS.end() && hasTF(id))
          value = floorInt(value * 1.3);
        if (id == "修罗之剑") value += 15 * std::min(generalWorld().getCOUNT(), 20);  // at most 300
      }
      added.set(ability->first, added.get(ability->first, 0.0) + value);
    }
    slotProps_[slot] = std::move(added);
  }
}

// All slots are rebuilt, not just the one that grew, since the percentages of later slots are
// taken from the bonuses of earlier ones.
void GeneralData::onEquipmentLevelUp(const Equipment&) { refreshEquipBonuses(); }

// With nothing real in the slot, the caller gets an ownerless placeholder and the slot is left as
// it was, so the result is never null.
GeneralData::EquipPtr GeneralData::removeEquip(std::string_view equipType) {
  const auto slot = static_cast<std::size_t>(slotIndex(equipType));
  if (!slots_[slot] || !slots_[slot]->isExisted()) return std::make_shared<Equipment>(nullptr, rules::DEFAULT_EQUIP);
  // The item leaves the general's hands: the caller gets it without an owner,
  // so it may outlive this record.
  const EquipPtr& old = slots_[slot];
  // `old` is a reference to the slot itself, so the copy has to be made before the next line puts
  // the placeholder there.
  auto taken = std::make_shared<Equipment>(nullptr, old->getId(), old->getLevel(), old->getExp());
  slots_[slot] = std::make_shared<Equipment>(this, rules::DEFAULT_EQUIP);
  refreshEquipBonuses();
  return taken;
}

// The slot is emptied first, so initEquip can't carry the old item's level or experience over to
// the new one. With no id given it finds the placeholder and picks the default gear of the
// wearer's band.
std::pair<GeneralData::EquipPtr, bool> GeneralData::changeEquip(std::string_view equipType,
                                                                const std::optional<std::string>& id,
                                                                std::optional<int> level,
                                                                std::optional<GeneralExp> exp) {
  EquipPtr old = removeEquip(equipType);
  initEquip(equipType, id, level, exp);
  // The flag is set when the item taken off is one of the army's default pieces, or when the new
  // id is one of the two placeholders tested below. The accessory slot has no default list, so
  // there only the second test can set it.
  bool isDefault = false;
  if (const auto* defaults = getDefaultEquipIds(equipType))
    isDefault = std::find(defaults->begin(), defaults->end(), old->getId()) != defaults->end();
  if (id && (*id == rules::DEFAULT_EQUIP2 || *id == rules::DEFAULT_SHIPIN)) isDefault = true;
  return {old, isDefault};
}

const GeneralData::EquipPtr& GeneralData::getEquip(std::string_view equipType) const {
  return slots_[static_cast<std::size_t>(slotIndex(equipType))];
}

// The result counts slots from 1: weapon 1, armour 2, accessory 3. An empty result means that no
// slot holds the id.
std::optional<int> GeneralData::hasEquip(std::string_view equipId) const {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i] && slots_[i]->getId() == equipId) return static_cast<int>(i) + 1;
  return std::nullopt;
}

// The slots own the items; the pointers hold until a slot is refilled. They come in slot order, so
// the callers that take front() let the weapon win over the armour and the armour over the
// accessory.
std::vector<Equipment*> GeneralData::hasEquipEffect(const rules::EquipEffectEntry& effect) const {
  std::vector<Equipment*> out;
  for (const auto& e : slots_)
    if (e && e->hasEffectType(effect)) out.push_back(e.get());
  return out;
}

// Null for the accessory slot, which has no default gear; callers must test for it.
const std::vector<std::string>* GeneralData::getDefaultEquipIds(std::string_view equipType) const {
  if (equipType == C::EQUIP_WUQI) return &armyConfig_->defaultWuqiIds;
  if (equipType == C::EQUIP_FANGJU) return &armyConfig_->defaultFangjuIds;
  return nullptr;
}

double GeneralData::getPropEquip(std::string_view key) const {
  double sum = 0;
  for (const auto& m : slotProps_)
    if (const double* v = m.find(key)) sum += *v;
  return sum;
}

// The same sums as getPropEquip, for all keys at once.
rules::NamedMap<double> GeneralData::getPropEquips() const {
  rules::NamedMap<double> out;
  for (const auto& m : slotProps_)
    for (const auto& [k, v] : m) out.set(k, out.get(k, 0.0) + v);
  return out;
}

// ------------------------------------------------------------------ properties

bool GeneralData::isZhujiao() const {
  // Wider than isZhujiaoName: this one also holds while the player has not chosen a name. The test
  // for an empty name keeps a general with an empty gid_ from passing as him.
  return gid_ == rules::PROTAGONIST_UID || (!zhujiao().name.empty() && gid_ == zhujiao().name);
}

bool GeneralData::isZhujiaoName() const { return !zhujiao().name.empty() && gid_ == zhujiao().name; }

// Null for a key that is not one of the five abilities; callers use that to try the next kind of
// field. Callers that write through the pointer must refresh the gear bonuses afterwards.
int* GeneralData::abilityField(std::string_view ability) {
  if (ability == C::PROP_ATTACK) return &attack_;
  if (ability == C::PROP_DEFENSE) return &defense_;
  if (ability == C::PROP_MENTALITY) return &mentality_;
  if (ability == C::PROP_EXPLODE) return &explode_;
  if (ability == C::PROP_MORALE) return &morale_;
  return nullptr;
}

// An unknown ability changes nothing. The delta is not bounded here, unlike in addProp.
void GeneralData::addAbility(std::string_view ability, int delta) {
  if (int* f = abilityField(ability)) *f += delta;
  refreshEquipBonuses();
}

void GeneralData::addBonus(std::string_view field, int delta) {
  if (int* f = bonusField(field)) *f += delta;
  refreshEquipBonuses();
}

// The keys are those of the bonus fields, not of the stats they raise; ADD_PROP_MAPPING leads from
// one to the other. Every field named there must be known here, since addProp uses the pointer
// untested.
int* GeneralData::bonusField(std::string_view field) {
  if (field == C::PROP_WULI_ADD) return &wuliAdd_;
  if (field == C::PROP_ZHILI_ADD) return &zhiliAdd_;
  if (field == C::PROP_MINJIE_ADD) return &minjieAdd_;
  if (field == C::PROP_YUNQI_ADD) return &yunqiAdd_;
  if (field == C::PROP_TONGSHUAI_ADD) return &tongshuaiAdd_;
  if (field == C::PROP_HPADD) return &hpAddRate_;
  if (field == C::PROP_MPADD) return &mpAddRate_;
  return nullptr;
}

// The cast only lets the const getter share the lookup; nothing is written through the pointer.
int GeneralData::getAbility(std::string_view ability) const {
  const int* f = const_cast<GeneralData*>(this)->abilityField(ability);
  return f ? *f : 0;
}

int GeneralData::getBonus(std::string_view field) const {
  const int* f = const_cast<GeneralData*>(this)->bonusField(field);
  return f ? *f : 0;
}

// A key found in no group falls to ownProp, which serves abilities, HP, MP, level and experience
// together with gear bonuses. Values from the groups come without gear bonuses.
core::Value GeneralData::getProp(std::string_view propName) const {
  const auto& groups = propGroups();
  auto it = groups.find(propName);
  if (it == groups.end()) return ownProp(propName);
  const rules::ArmyRow& army = *armyConfig_;
  const rules::GeneralRow& gen = *generalConfig_;
  const rules::ProfessionRow& prof = *professionConfig_;
  switch (it->second) {
    case PropGroup::AddProp: {
      std::string_view field;
      for (const auto& [k, f] : C::ADD_PROP_MAPPING)
        if (k == propName) field = f;
      // The configured stat plus what was gained since. getRealRate uses the configured part
      // alone, so a gained bonus doesn't speed up later growth.
      return generalBaseStat(gen, propName) + getBonus(field);
    }
    case PropGroup::AbilityRate:
      // Cuts the last four characters off to get the ability's name, so each key of this group
      // must be an ability key with a four-letter ending.
      return getRealRate(propName.substr(0, propName.size() - 4));
    case PropGroup::Army:
      return getArmyProp(propName);
    case PropGroup::General:
      if (propName == C::PROP_RETREATWORDS) return optionalValue(gen.retreatWords);
      if (propName == C::PROP_CRITWORDS) return optionalValue(gen.critWords);
      if (propName == C::PROP_HEAD) {
        // A face the world gives him (the story's lead, a script's change) holds on every screen.
        if (auto face = generalWorld().portraitOf(isZhujiao() ? std::string(rules::PROTAGONIST_UID) : uid_))
          return *face;
        return gen.head;
      }
      if (propName == C::PROP_FUNDESC) return optionalValue(gen.funDesc);
      if (propName == C::PROP_DESC) return optionalValue(gen.desc);
      if (propName == C::PROP_ARMYTYPE) return gen.armyType;
      if (propName == C::PROP_BIGATTACK) return optionalValue(gen.bigAttack);
      return gen.name;
    case PropGroup::Profession:
      if (propName == C::PROP_ATTACKRANGETYPE) return prof.attackRangeType;
      if (propName == C::PROP_HITRANGETYPE) {
        // Answers yes or no, and looks at the weapon alone. An effect that has further types
        // besides the change of hit range gives false.
        const EquipPtr& wuqi = slots_[0];
        const rules::EquipEffect* eff = wuqi ? wuqi->getEffectValue() : nullptr;
        return eff != nullptr && eff->type.size() == 1 && eff->type[0] == EFFECT_CHANGE_HITRANGE.value;
      }
      if (propName == C::PROP_MAGICS) {
        // A class without a strategy list gives an empty Value, one with an empty list gives an
        // empty table.
        if (!prof.magics) return {};
        core::Value v = core::Value::newTable();
        for (const auto& m : *prof.magics) v.push(core::Value::record({{"level", m.level}, {"magic", m.magic}}));
        return v;
      }
      if (propName == C::PROP_PROFESSIONDESC) return optionalValue(prof.desc);
      if (propName == C::PROP_ARMYDAMGEFACTOR) return optionalMapValue(army.armyDamgeFactor);
      return prof.movement;
  }
  return 0;
}

// The key is put into lower case before it is compared and before gear bonuses are looked up, so
// bonuses count here when stored under lower-case keys.
core::Value GeneralData::ownProp(std::string_view propName) const {
  const std::string key = lower(propName);
  // Tested first, so a general at full experience shows exactly MAX_EXP with no gear bonus added.
  if (key == C::PROP_EXP && exp_.isMax()) return MAX_EXP;
  if (key == C::PROP_RES) return res_;
  double own = 0;
  if (key == C::PROP_EXP) own = exp_.value();
  else if (key == C::PROP_LEVEL) own = level_;
  else if (key == C::PROP_HPMAX) own = hp_;
  else if (key == C::PROP_MPMAX) own = mp_;
  else own = getAbility(key);
  // A key that is no ability has an own value of 0, so a bonus that gear gives to such a key still
  // shows.
  return own + getPropEquip(key);
}

// Booleans count as 1 or 0; text, tables and empty values give 0. Used where gear percentages need
// a number whatever the property's kind.
double GeneralData::getPropNumber(std::string_view propName) const {
  core::Value v = getProp(propName);
  if (auto n = v.number()) return *n;
  if (auto b = v.boolean()) return *b ? 1 : 0;
  return 0;
}

// Optional columns that are not set, and keys not handled here, both give an empty Value.
core::Value GeneralData::getArmyProp(std::string_view propName) const {
  const rules::ArmyRow& army = *armyConfig_;
  if (propName == C::PROP_ARMYCATEGORY) return army.armyCategory;
  if (propName == C::PROP_WALKSOUND) return optionalValue(army.walkSound);
  if (propName == C::PROP_PROFESSION) return listValue(army.profession);
  if (propName == C::PROP_TILEADDITION) return optionalMapValue(army.tileAddition);
  if (propName == C::PROP_MAGICFACTOR) return optionalValue(army.magicFactor);
  if (propName == C::PROP_MAGICDAMGEFACTOR) {
    if (!army.magicDamgeFactor) return {};
    core::Value v = core::Value::newTable();
    for (const auto& f : *army.magicDamgeFactor)
      v.push(core::Value::record({{"magicName", f.magicName}, {"damgeFactor", f.damgeFactor}}));
    return v;
  }
  if (propName == C::PROP_TURNBEGIN) {
    if (!army.trunBegin) return {};
    core::Value v = core::Value::record(
        {{"magic", army.trunBegin->magic}, {"isContainSelf", army.trunBegin->isContainSelf}});
    if (army.trunBegin->name) v["name"] = *army.trunBegin->name;
    return v;
  }
  if (propName == C::PROP_OUTSTATUS) return optionalValue(army.outStatus);
  if (propName == C::PROP_OUTSTATUSRATE) return optionalValue(army.outStatusRate);
  if (propName == C::PROP_MOVEMENTCOST) return optionalMapValue(army.movementCost);
  if (propName == C::PROP_ARMYNAME) return army.name;
  if (propName == C::PROP_HPADD) return army.hpAddRate;
  if (propName == C::PROP_MPADD) return army.mpAddRate;
  return {};
}

int GeneralData::getArmyAbilityRate(std::string_view ability) const {
  const rules::ArmyRow& a = *armyConfig_;
  if (ability == C::PROP_ATTACK) return a.attackRate;
  if (ability == C::PROP_DEFENSE) return a.defenseRate;
  if (ability == C::PROP_EXPLODE) return a.explodeRate;
  if (ability == C::PROP_MENTALITY) return a.mentalityRate;
  if (ability == C::PROP_MORALE) return a.moraleRate;
  return 0;
}

// The named protagonist grows by the five values of his own record; others grow by the configured
// stat that the mapping pairs with the ability.
int GeneralData::getBasicAbilityRate(std::string_view ability) const {
  if (isZhujiaoName()) {
    const ProtagonistRecord& z = zhujiao();
    if (ability == C::PROP_ATTACK) return z.gongji;
    if (ability == C::PROP_DEFENSE) return z.fangyu;
    if (ability == C::PROP_MENTALITY) return z.zhili;
    if (ability == C::PROP_EXPLODE) return z.minjie;
    if (ability == C::PROP_MORALE) return z.liliang;
    return 0;
  }
  return generalBaseStat(*generalConfig_, baseStatOf(ability));
}

int GeneralData::getRealRate(std::string_view ability) const {
  // The basic rate counts in full and the army's rate by half. Army 55 and basic 80 give (55 +
  // 160) / 2 = 107.5, rounded down to 107, and a level then adds 109 to the ability.
  return floorInt((getArmyAbilityRate(ability) + 2.0 * getBasicAbilityRate(ability)) / 2.0);
}

// Takes the stat's key, not that of the bonus field, and throws for a stat that has no bonus
// field.
void GeneralData::addProp(std::string_view propName, int value) {
  std::string_view field;
  for (const auto& [k, f] : C::ADD_PROP_MAPPING)
    if (k == propName) field = f;
  if (field.empty()) throw core::AssertionError("暂未处理此属性：" + std::string(propName));
  // The fruits of a whole campaign stop at the bonus a record can hold; the
  // ability grows by half of what was added.
  int& bonus = *bonusField(field);
  // Kept so that the ability grows by what the bonus really gained, not by what was asked. Two
  // points below the upper limit, a gain of 5 adds 2 to the bonus and 1 to the ability.
  const int before = bonus;
  bonus = rules::range::StatBonus.clamp(addClamped(bonus, value));
  // The half is rounded down for each call: 5 points add 2, and a single point adds none, so five
  // calls with 1 differ from one call with 5. Stats without a paired ability change the bonus
  // alone.
  for (const auto& [ability, stat] : C::ABILITY_MAPPING)
    if (stat == propName) *abilityField(ability) += floorInt((bonus - before) / 2.0);
  refreshEquipBonuses();
}

std::string GeneralData::getArmyType() const {
  return isZhujiao() ? zhujiao().bingzhong : generalConfig_->armyType;
}

// The protagonist's army is looked up by his present bingzhong, others use the stored row. The
// class level is clamped to the list, so level 3 in an army of two classes gives the second.
// Without any class the result is empty.
std::string GeneralData::getProfessionType() const {
  const rules::ArmyRow* army = isZhujiao() ? rules::InfoUtil::getArmyConfig(zhujiao().bingzhong) : armyConfig_;
  if (!army || army->profession.empty()) return {};
  const int count = static_cast<int>(army->profession.size());
  const auto tier = static_cast<std::size_t>(std::clamp(professionLevel_, 1, count));
  return army->profession[tier - 1];
}

// A slot without a talent or description still takes its line, so the text has six lines and the
// place of a line tells the slot.
std::string GeneralData::getTF() const {
  std::string out;
  for (int slot = 1; slot <= 6; ++slot) {
    if (slot > 1) out += "\n";
    if (const auto& t = generalConfig_->getTianfu(slot))
      if (const std::string* desc = rules::getTianfuDesc(*t)) out += *desc;
  }
  return out;
}

bool GeneralData::hasTF(std::string_view tianfu) const { return generalConfig_->hasTianfu(tianfu); }

// ---------------------------------------------------------------------- growth

void GeneralData::addOneLevel() {
  // One growth step, without touching level_: levelUp raises it before the call, and initProps
  // calls this once per level already set. The 2 is a fixed gain on top of the rate.
  for (const auto& [ability, stat] : C::ABILITY_MAPPING) *abilityField(ability) += getRealRate(ability) + 2;
  // The shared record follows its general upward and is never lowered here. New generals take
  // their starting level from it.
  if (isZhujiao() && level_ > zhujiao().level) zhujiao().level = level_;
  hp_ += armyConfig_->hpAddRate + generalConfig_->hpAddRate;
  mp_ += armyConfig_->mpAddRate + generalConfig_->mpAddRate;
  refreshEquipBonuses();
}

// Reverses the amounts of addOneLevel, exactly so long as the rates are the same as when the level
// was gained. level_ is left to the caller.
void GeneralData::subOneLevel() {
  for (const auto& [ability, stat] : C::ABILITY_MAPPING) *abilityField(ability) -= getRealRate(ability) + 2;
  hp_ -= armyConfig_->hpAddRate + generalConfig_->hpAddRate;
  mp_ -= armyConfig_->mpAddRate + generalConfig_->mpAddRate;
  refreshEquipBonuses();
}

void GeneralData::addExp(int value) {
  // At full experience further gains are dropped, so no later call can start another level.
  if (exp_.isMax()) return;
  // Kept within what a record can hold, whatever the gain.
  const int exp = rules::range::Exp.clamp(addClamped(exp_.value(), value));
  exp_ = GeneralExp(exp);
  if (exp < MAX_EXP) return;
  // The surplus carries into the next level, and one call gives at most one level however large
  // the gain.
  exp_ = GeneralExp(exp - MAX_EXP);
  // At the cap the carried rest is replaced by the "max" state, which the first test of this
  // method then recognises.
  if (level_ >= MAX_LEVEL) {
    exp_ = GeneralExp::max();
    return;
  }
  // The order matters: the bonuses are tied to the level just reached, and the other generals are
  // lifted to it. Levels given by calling levelUp directly bring neither of these.
  levelUp(1);
  applyLevelBonuses();
  liftLowerGenerals();
}

// Extra ability points for the protagonist at three levels. The comparison is for equality, so it
// must be called once, right after the level is reached. At 15, a fighter army with skill 3 gains
// 30 * 3 = 90 in the paired ability. Level 50 asks for no particular army.
void GeneralData::applyLevelBonuses() {
  if (!isZhujiao()) return;
  static constexpr std::array<std::string_view, 5> FIGHTERS{"步兵", "弓兵", "骑兵", "女兵", "策士"};
  const std::string army = getArmyType();
  const bool fighter = std::find(FIGHTERS.begin(), FIGHTERS.end(), army) != FIGHTERS.end();
  int perSkill = 0;
  if (level_ == 15 && fighter) perSkill = 30;
  else if (level_ == 30 && fighter) perSkill = 20;
  else if (level_ == 50) perSkill = 10;
  if (perSkill == 0) return;
  for (const auto& [ability, skill] : ABILITY_SKILLS) *abilityField(ability) += perSkill * zhujiao().getSkill(skill);
  refreshEquipBonuses();
}

void GeneralData::liftLowerGenerals() {
  // One chance in seven. The others rise through levelUp, not addExp, so their levels can't set
  // off this method again.
  if (core::randomInt(1, 7) != 1) return;
  const int target = level_;
  for (const auto& g : GeneralDataMgr::getAllGeneralDatas()) {
    if (g->getSide() == "player") continue;
    while (g->getLevel() < target) g->levelUp(1);
  }
}

// Raises one level at a time, because skill points and promotions depend on passing particular
// levels; adding the sum at once would miss them. The protagonist going from 7 to 12 gains two
// skill points, at 8 and 12.
void GeneralData::levelUp(int levelAdd) {
  const int oldLevel = level_;
  const std::size_t professions = armyConfig_->profession.size();
  // Level items lift a record past the cap of experience, up to the highest
  // level a record holds.
  for (int i = 0; i < levelAdd && level_ < rules::range::Level.max(); ++i) {
    ++level_;
    if (isZhujiao() && level_ % 4 == 0) ++zhujiao().skillPoint;
    // A general already in the last class is left alone, which matters when he was promoted by
    // hand before the level came.
    if (isPromotionLevel(level_, professions) && professionLevel_ < static_cast<int>(professions)) armyUp();
    addOneLevel();
  }
  // Asked after the loop, so class strategies are read from the class he ended in, for levels
  // above the old one up to the new one. One event goes out for the whole climb.
  std::vector<std::string> magics = getAllMagics(oldLevel, level_);
  core::EventMgr::triggerEvent(core::EventConst::GENERAL_LEVELUP, uid_, 1, std::move(magics));
}

void GeneralData::armyUp() {
  if (professionLevel_ >= static_cast<int>(armyConfig_->profession.size())) return;
  // Taken before the class changes, so that the comparison below can tell which strategies are
  // new.
  const std::vector<std::string> before = getAllMagics();
  ++professionLevel_;
  const std::string profession = getProfessionType();
  const rules::ProfessionRow* row = rules::InfoUtil::getProfessionConfig(profession);
  core::gameAssert(row != nullptr, "没有职业配置：" + profession + "（" + uid_ + "）");
  // Stored after the assertion, so professionConfig_, which is used untested elsewhere, never
  // becomes null.
  professionConfig_ = row;
  std::vector<std::string> gained;
  for (const auto& m : getAllMagics())
    if (std::find(before.begin(), before.end(), m) == before.end()) gained.push_back(m);
  core::EventMgr::triggerEvent(core::EventConst::GENERAL_ARMYUP, uid_, std::move(gained));
}

bool GeneralData::canArmyUp() const {
  const auto& list = armyConfig_->profession;
  // The level needed is 25 times the current class level: 25 to leave the first class, 50 to leave
  // the second. These thresholds differ from the automatic promotions of levelUp.
  return !list.empty() && professionLevel_ < static_cast<int>(list.size()) && professionLevel_ * 25 <= level_;
}

// ------------------------------------------------------------------ strategies

std::vector<std::string> GeneralData::getAllMagics(int minLevel, std::optional<int> maxLevel) const {
  // Class strategies are taken from above minLevel up to and including the top, so one unlocked
  // exactly at minLevel counts as known before. The strategies added further down ignore the range
  // and come back on every call.
  const int top = maxLevel.value_or(level_);
  std::vector<std::string> out;
  if (professionConfig_->magics)
    for (const auto& m : *professionConfig_->magics)
      if (m.level > minLevel && m.level <= top) out.push_back(m.magic);
  out.emplace_back("放火");
  if (gid_ == "Kolbrand") out.emplace_back("飞戟");
  if (gid_ == "Ardunel") out.emplace_back("拖刀计");
  if (isZhujiaoName()) {
    const ProtagonistRecord& z = zhujiao();
    // Goes through the whole table without stopping at a match, and drops no duplicates: a
    // strategy that the class already gives can appear twice.
    auto grant = [&out](const std::vector<MagicGrant>& table, std::string_view key) {
      for (const auto& row : table)
        if (std::find(row.who.begin(), row.who.end(), key) != row.who.end())
          for (auto m : row.magics) out.emplace_back(m);
    };
    grant(armyMagicGrants(), z.bingzhong);
    grant(talentMagicGrants(), z.tianfu);
  }
  return out;
}

// Gives at most one strategy, the one with the highest unlock level reached. With unlocks at 1, 10
// and 20, a general of level 15 gets the one of 10; of two with the same level the first listed
// wins.
std::vector<std::string> GeneralData::getAllMagics_AI() const {
  if (!professionConfig_->magics) return {};
  const rules::ProfessionMagic* best = nullptr;
  int bestLevel = 0;
  for (const auto& m : *professionConfig_->magics) {
    if (m.level <= level_ && m.level > bestLevel) {
      best = &m;
      bestLevel = m.level;
    }
  }
  // Below every unlock level the computer still gets the first strategy of
  // the list, so a low-level caster is never left without one.
  if (!best) {
    if (professionConfig_->magics->empty()) return {};
    return {professionConfig_->magics->front().magic};
  }
  return {best->magic};
}

std::vector<std::string> GeneralData::getAllMagicsForPlatform() const {
  return engine::platformName() == "android" ? getAllMagics_AI() : getAllMagics();
}

// The first item with the effect decides and further ones add nothing. 1 means the full cost.
double GeneralData::getMagicCostRate() const {
  auto items = hasEquipEffect(EFFECT_MAGIC_MPCOST);
  return items.empty() ? 1.0 : effectNumber(*items.front(), 1.0);
}

// ---------------------------------------------------------------------- traits

bool GeneralData::isCanMoveIgnoreEnemy() const {
  // Decided by the accessory's name, not its id or an effect.
  const EquipPtr& shipin = slots_[2];
  return shipin && shipin->getName() == std::optional<std::string>("赤兔马");
}

bool GeneralData::isCanDefenseCritAttack() const { return !hasEquipEffect(EFFECT_DEFENSE_CRITATTACK).empty(); }

// An item makes it certain. Otherwise the class decides by a draw: 1 or 2 of 10 is 20 %, 1 to 4 is
// 40 %. Each call draws anew, so a caller needing one answer must keep it.
bool GeneralData::isCanDefenseDoubleAttack() const {
  if (!hasEquipEffect(EFFECT_DEFENSE_DOUBLEATTACK).empty()) return true;
  const std::string p = getProfessionType();
  if (p == "贼兵") return draw(10) < 3;
  if (p == "义贼") return draw(10) < 5;
  return p == "豪杰";
}

bool GeneralData::isCanAttackBackAgain() const {
  // The conditional makes a temporary string, and binding it to a const reference keeps it alive
  // to the end of the method. An empty slot matches none of the weapons.
  const std::string& w = slots_[0] ? slots_[0]->getId() : std::string();
  if (w == "寒铁双戟") return true;
  // A draw above 50 of 100 is 50 %, and one above 7 of 10 is 30 %.
  if (w == "双板斧" || w == "雌雄双剑") return draw(100) > 50;
  if (w == "混天镗") return draw(10) > 7;
  return false;
}

bool GeneralData::isCanMakeNoAttackBack() const {
  if (isZhujiao()) {
    const int n = zhujiao().getSkill("连刺");
    // 20 % for each point of the skill: 3 points win on draws 1 to 6, and from 5 points on it is
    // certain. A failed draw still leaves the class and item tests below.
    if (n > 0 && draw(10) <= 2 * n) return true;
  }
  if (getProfessionType() == "上古巨神") return true;
  return !hasEquipEffect(EFFECT_NON_ATTACK_BACK).empty();
}

bool GeneralData::isCanAttackAgainWhenTargetDie(int counts) const {
  auto items = hasEquipEffect(EFFECT_DIE_AGAIN_ATTACK);
  // An effect number of 2 allows it at counts 0 and 1. An effect without a number allows none.
  return !items.empty() && counts < effectNumber(*items.front(), 0);
}

bool GeneralData::isMustCritAttack() const { return !hasEquipEffect(EFFECT_MUST_CRITATTACK).empty(); }

bool GeneralData::isMustDefenseYuanCheng() const {
  // Without the item nothing is drawn; with it the chance is 50 %.
  return !hasEquipEffect(EFFECT_DEFENSE_YUANCHENG).empty() && draw(10) < 6;
}

// The tests are drawn one after another and any success is enough, so chances add up across class
// and talents. A class at 20 % with a talent at 50 % gives 1 - 0.8 * 0.5 = 60 %.
bool GeneralData::isCanUseMpReplaceHp() const {
  const std::string p = getProfessionType();
  if (p == "白马骑" && draw(10) < 7) return true;
  if (p == "常胜骑" && draw(10) < 8) return true;
  if (slots_[1] && slots_[1]->getId() == "连环铠") return true;
  if (p == "轻骑兵" && draw(10) > 8) return true;
  if (p == "重骑兵" && draw(10) > 6) return true;
  if (p == "圣麟骑" && draw(10) > 6) return true;
  if (hasTF("MP防御A") && draw(10) <= 5) return true;
  if (hasTF("MP防御B") && draw(10) <= 3) return true;
  if (hasTF("MP防御C") && draw(100) <= 15) return true;
  return false;
}

double GeneralData::getDefenseAttackDamageRate() const {
  auto items = hasEquipEffect(EFFECT_DEFENSE_ATTACK_DAMGE);
  if (items.empty()) return 1.0;
  const rules::EquipEffect* eff = items.front()->getEffectValue();
  // The list is compared with the wearer's own army type; for an army not listed the rate stays 1.
  return listHas(eff->armyTypes, getArmyType()) ? eff->getNumber().value_or(1.0) : 1.0;
}

bool GeneralData::isCanMoveIgnoreTile() const { return !hasEquipEffect(EFFECT_MOVE_IGNORE_TILE).empty(); }

double GeneralData::getAddExpRate() const {
  double rate = 1;
  // The rates of several items are summed onto 1, not multiplied: 0.5 and 0.2 give 1.7.
  for (Equipment* e : hasEquipEffect(EFFECT_ADD_EXP)) rate += effectNumber(*e, 0);
  return rate;
}

bool GeneralData::isCanUseItemWhenHurt() const {
  // Outside battle there may be no battle record; then the death test is skipped and the side
  // comes from this record.
  auto battle = GeneralDataMgr::getGeneralBattleData(uid_);
  if (battle && battle->isDie()) return false;
  auto items = hasEquipEffect(EFFECT_WHEN_HURT_USE_ITEM);
  if (items.empty()) return false;
  const std::string& side = battle ? battle->getSide() : side_;
  // Sides other than the player's need no stock; for the player at least one of the item must be
  // held.
  if (side != "player") return true;
  const std::string* item = items.front()->getEffectValue()->getText();
  return item && generalWorld().getConsumeItemCountById(*item) > 0;
}

// Tells which item it would be, without testing stock, death or side; isCanUseItemWhenHurt answers
// those.
std::optional<std::string> GeneralData::getUseItemWhenHurt() const {
  auto items = hasEquipEffect(EFFECT_WHEN_HURT_USE_ITEM);
  if (items.empty()) return std::nullopt;
  const std::string* item = items.front()->getEffectValue()->getText();
  return item ? std::optional<std::string>(*item) : std::nullopt;
}

double GeneralData::getItemHitrateFactor(bool isAttacker, const GeneralUnit*) const {
  // Hit rate effects are summed over all items, with 0 when there are none.
  double sum = 0;
  for (Equipment* e : hasEquipEffect(isAttacker ? EFFECT_ATTACK_HITRATE : EFFECT_DEFENSE_HITRATE))
    sum += effectNumber(*e, 0);
  return sum;
}

double GeneralData::getItemDamgeFactor(const GeneralData& target) const {
  // Damage factors multiply, so two items of 1.5 against a listed army give 2.25. Items that don't
  // list the target's army leave the factor alone.
  double factor = 1;
  const std::string targetArmy = target.getArmyType();
  for (Equipment* e : hasEquipEffect(EFFECT_ATTACK_DAMGERATE))
    if (listHas(e->getEffectValue()->armyTypes, targetArmy)) factor *= effectNumber(*e, 1);
  return factor;
}

double GeneralData::getItemMagicFactor(bool isAttacker, const rules::MagicInfoRow& magicConfig) const {
  auto items = hasEquipEffect(isAttacker ? EFFECT_MAGIC_ATTACK_DAMGE : EFFECT_MAGIC_DEFENSE_DAMGE);
  if (items.empty()) return 1.0;
  const rules::EquipEffect* eff = items.front()->getEffectValue();
  const auto& types = eff->magicTypes;
  // "all" counts when it stands first in the list. Otherwise the strategy needs a type of its own
  // that is listed; one without a type gets the factor 1. As with the cost rate, the first item
  // alone is asked.
  const bool applies = types && !types->empty() &&
                       (types->front() == "all" || (magicConfig.type && listHas(types, *magicConfig.type)));
  return applies ? eff->getNumber().value_or(1.0) : 1.0;
}

double GeneralData::getItemMagicHitRate(bool isAttacker) const {
  double sum = 0;
  for (Equipment* e : hasEquipEffect(isAttacker ? EFFECT_MAGIC_ATTACK_HITRATE : EFFECT_MAGIC_DEFENSE_HITRATE))
    sum += effectNumber(*e, 0);
  return sum;
}

double GeneralData::getArmydamgeFactor(const GeneralData& target) const {
  if (!armyConfig_->armyDamgeFactor) return 1.0;
  // The table is the attacker's and is read by the target's army type; an army without an entry
  // takes normal damage.
  return armyConfig_->armyDamgeFactor->get(target.getArmyType(), 1.0);
}

// ----------------------------------------------------------------------- rolls

namespace {
// The battle formulas are callables installed from elsewhere. An empty one stops here with its
// name in the message, instead of failing inside the call.
template <typename F>
const F& formula(const F& f, const char* name) {
  core::gameAssert(static_cast<bool>(f), std::string("战斗公式未安装：") + name);
  return f;
}
}  // namespace

bool GeneralData::isMagicHited(const GeneralUnit& g, const GeneralUnit& target,
                               const rules::MagicInfoRow& magicConfig) const {
  return roll(formula(generalRates().calcMagicHitrate, "calcMagicHitrate")(g, target, magicConfig));
}

bool GeneralData::isHited(const GeneralUnit& g, const GeneralUnit& target) const {
  return roll(formula(generalRates().calcAttackHitrate, "calcAttackHitrate")(g, target));
}

bool GeneralData::isCrit(const GeneralUnit& g, const GeneralUnit& target) const {
  return roll(formula(generalRates().calcCritrate, "calcCritrate")(g, target));
}

bool GeneralData::isDoubleAttack(const GeneralUnit& g, const GeneralUnit& target, int attackBackCount,
                                 int doubleAttackCount, int) const {
  const std::string p = getProfessionType();
  // On the first counterattack two classes may strike twice, one every time and the other half the
  // time. When the draw fails, the next line ends it, as it does for all other counterattacks.
  if (attackBackCount == 1 && (p == "战车" || (p == "背嵬军" && draw(2) == 1))) return doubleAttackCount <= 1;
  if (attackBackCount > 0) return false;
  const ProtagonistRecord& z = zhujiao();
  // The talent needs 15 wins and gives 50 %, the weapon 30 %; they are drawn separately, so one
  // can succeed after the other failed.
  const bool special = (isZhujiao() && z.tianfu == "敏捷" && z.win >= 15 && draw(10) <= 5) ||
                       (slots_[0] && slots_[0]->getId() == "Arvessa连弩" && draw(10) <= 3);
  // A special success is allowed when one double attack has already happened, which the ordinary
  // roll below refuses.
  if (special) return doubleAttackCount <= 1;
  if (doubleAttackCount > 0) return false;
  return roll(formula(generalRates().calcDoublerate, "calcDoublerate")(g, target));
}

// ------------------------------------------------------------------------ save

core::Value GeneralData::getSaveData() const {
  core::Value v = core::Value::newTable();
  for (auto key : C::SAVE_DATA_PROPS) {
    // The branches mirror those of initProps. A key known to none of them would be saved as 0 by
    // getBonus.
    if (key == C::PROP_EXP) v[key] = exp_.toValue();
    else if (key == C::PROP_MOVEMENT) v[key] = movement_;
    else if (key == C::PROP_HPMAX) v[key] = hp_;
    else if (key == C::PROP_MPMAX) v[key] = mp_;
    else if (key == C::PROP_LEVEL) v[key] = level_;
    else if (const int* f = const_cast<GeneralData*>(this)->abilityField(key)) v[key] = *f;
    else v[key] = getBonus(key);
  }
  const std::string& name = zhujiao().name;
  v["armyType"] = !name.empty() && uid_ == name ? zhujiao().bingzhong : generalConfig_->armyType;
  v["uid"] = uid_;
  v["professionLevel"] = professionLevel_;
  auto putItem = [&v](const EquipPtr& e, const char* prefix, bool withLevel) {
    // A placeholder writes no keys at all, so on loading the slot is filled as for a general
    // without a given item.
    if (!e || !e->isExisted()) return;
    const std::string p(prefix);
    v[p + "Id"] = e->getId();
    if (!withLevel) return;
    // The level key is left out when the item has none, and loading then takes the level from the
    // wearer's band.
    if (auto level = e->getLevel()) v[p + "Level"] = *level;
    v[p + "Exp"] = e->getExp().toValue();
  };
  putItem(slots_[0], "wuqi", true);
  putItem(slots_[1], "fangju", true);
  putItem(slots_[2], "shipin", false);
  return v;
}

}  // namespace world
