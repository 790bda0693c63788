/*
 * Binds an item id to its rule row once, at construction, and answers from that row afterwards;
 * config_ stays null for an id without a row, so the methods test for it. Only the level and the
 * experience change later. addExp drives the growth: it turns full measures of experience into
 * levelUp calls, and levelUp reports to the process-wide tip hook and then to the owner. getLevel
 * may rewrite the stored level, which is why the methods that call it are not const.
 */
#include "world/Equipment.h"

#include <cctype>
#include <cstdio>

#include "engine/Log.h"
#include "rules/InfoUtil.h"
#include "rules/Ranges.h"
#include "world/IntOf.h"

namespace world {

namespace {
// Built on first use, so the hook can be set at any point of start-up. An empty hook brings the
// logging back.
Equipment::TipHook& tipHook() {
  static Equipment::TipHook h;
  return h;
}

std::string lower(std::string s) {
  // std::tolower is undefined for negative values, which UTF-8 bytes above 127 become where char
  // is signed; hence the cast.
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}
}  // namespace

void Equipment::setTipHook(TipHook hook) { tipHook() = std::move(hook); }

std::optional<ItemExp> ItemExp::fromValue(const core::Value& v) {
  if (auto s = v.string(); s && *s == "Max") return ItemExp::max();
  auto n = v.integer();
  // The range is tested before the cast narrows the number, so 2147483648 is refused and does not
  // wrap to a negative experience.
  if (!n || *n < 0 || *n > 2147483647) return std::nullopt;
  return ItemExp(static_cast<int>(*n));
}

core::Value EquipmentSaveData::toValue() const {
  core::Value v = core::Value::newTable();
  v["id"] = id;
  if (level) v["level"] = *level;
  v["exp"] = exp.toValue();
  return v;
}

// Members are initialised in the order the class declares them. id_ must stay declared before
// config_, because the lookup reads id_ after the parameter has been moved from.
Equipment::Equipment(EquipmentOwner* general, std::string id, std::optional<int> level, ItemExp exp)
    : general_(general), id_(std::move(id)), config_(rules::InfoUtil::getItemConfig(id_)), level_(level), exp_(exp) {}

// addExp reads maxLevel and maxExp unchecked on the strength of this test. maxExp must also be
// above 0: with 0, the loop there would run at any experience and carry the item straight to
// "Max".
bool Equipment::hasLevels() const {
  const rules::EquipRow* e = equip();
  return e && (e->isWuqi() || e->isFangju()) && e->maxLevel && e->maxExp && *e->maxExp > 0;
}

std::optional<int> Equipment::getLevel() {
  if (!config_ || isShipin()) return std::nullopt;
  if (!level_) level_ = 1;
  if (auto maxLevel = getMaxLevel(); maxLevel && *level_ > *maxLevel) level_ = *maxLevel;
  return level_;
}

std::optional<int> Equipment::getMaxLevel() const {
  const rules::EquipRow* e = equip();
  return e ? e->maxLevel : std::nullopt;
}

std::optional<int> Equipment::getMaxExp() const {
  const rules::EquipRow* e = equip();
  return e ? e->maxExp : std::nullopt;
}

std::optional<double> Equipment::getExpPercent() const {
  if (!config_) return std::nullopt;
  if (exp_.isMax()) return 100.0;
  auto maxExp = getMaxExp();
  if (!maxExp || *maxExp <= 0) return std::nullopt;
  // Multiplying by 100.0 first makes the division a floating-point one: 30 of 200 gives 15.0,
  // where whole numbers would give 30 / 200 = 0.
  return exp_.value() * 100.0 / *maxExp;
}

std::optional<std::string> Equipment::getName() const {
  if (!config_) return std::nullopt;
  return config_->name;
}
std::optional<std::string> Equipment::getIcon() const {
  if (!config_) return std::nullopt;
  return config_->icon;
}
std::optional<std::string> Equipment::getDesc() const { return config_ ? config_->desc : std::nullopt; }
std::optional<std::string> Equipment::getEffectDesc() const { return config_ ? config_->effectDesc : std::nullopt; }

bool Equipment::isWuqi() const { return config_ && config_->type == "武器"; }
bool Equipment::isFangju() const { return config_ && config_->type == "防具"; }
bool Equipment::isShipin() const { return config_ && config_->type == "辅助"; }

std::optional<std::pair<std::string, int>> Equipment::getAbility() {
  const rules::EquipRow* e = equip();
  if (!e || !(e->isWuqi() || e->isFangju()) || !e->addAbility) return std::nullopt;
  int level = getLevel().value_or(1);
  const rules::AddAbility& a = *e->addAbility;
  // With baseValue 20 and addtionValue 5, level 1 gives 20 and level 3 gives 2 x 5 + 20 = 30.
  return std::make_pair(lower(a.abilityName), (level - 1) * a.addtionValue + a.baseValue);
}

std::optional<std::string> Equipment::getAbilityDesc() {
  auto ability = getAbility();
  if (!ability) return std::nullopt;
  auto label = rules::PropMappingInfo::find(ability->first);
  // An ability without a label is shown under its own lower-case name.
  return std::string(label ? *label : std::string_view(ability->first)) + "+" + std::to_string(ability->second);
}

std::optional<EquipEffectProps> Equipment::getEffectProps() const {
  const rules::EquipRow* e = equip();
  if (!e || !e->effect || !e->effect->props) return std::nullopt;
  return EquipEffectProps{*e->effect->props, e->effect->getNumber(), e->effect->valueType};
}

// With maxExp 100, an item at level 1 with 80 that gains 250 holds 330 (if the Exp range admits
// it), then passes levels 2, 3 and 4 and keeps 30. Were maxLevel 3, it would stop there with 130
// left, and "Max" would replace that rest.
ItemExp Equipment::addExp(int amount) {
  if (!config_ || exp_.isMax() || !hasLevels()) return exp_;
  const int maxExp = *equip()->maxExp;
  const int maxLevel = *equip()->maxLevel;
  int exp = rules::range::Exp.clamp(addClamped(exp_.value(), amount));
  exp_ = ItemExp(exp);
  while (exp >= maxExp) {
    if (*getLevel() < maxLevel) {
      exp -= maxExp;
      // Stored before levelUp runs, so the tip hook and the owner already see the experience left
      // after this level.
      exp_ = ItemExp(exp);
      levelUp();
    } else {
      exp_ = ItemExp::max();
      break;
    }
  }
  return exp_;
}

void Equipment::levelUp() {
  if (!config_) return;
  level_ = getLevel().value_or(1) + 1;
  // Reads the level back through getLevel, which applies maxLevel. An accessory gets nothing from
  // it, so the text falls back on the stored number.
  auto level = getLevel();
  char levelText[16];
  std::snprintf(levelText, sizeof levelText, "%d", level.value_or(*level_));
  std::string text = (general_ ? general_->getName() : std::string()) + "的" + config_->name + "升到了" + levelText + "级";
  if (tipHook()) tipHook()(text);
  else engine::logInfo(text);
  // Told last, when the new level is in place, so an owner that asks for the ability gets the
  // raised value.
  if (general_) general_->onEquipmentLevelUp(*this);
}

bool Equipment::hasEffect() const {
  const rules::EquipRow* e = equip();
  return e && e->effect.has_value();
}

bool Equipment::hasEffectType(const rules::EquipEffectEntry& effectType) const {
  const rules::EquipRow* e = equip();
  return e && e->hasEffectType(effectType);
}

const rules::EquipEffect* Equipment::getEffectValue() const {
  const rules::EquipRow* e = equip();
  // Points into the rule row and not into this item, so it does not depend on the item's lifetime.
  return e && e->effect ? &*e->effect : nullptr;
}

std::optional<std::string> Equipment::getTypeName() const {
  if (!config_) return std::string("迷");
  const rules::EquipRow* e = equip();
  return e ? e->detailType : std::nullopt;
}

std::optional<EquipmentSaveData> Equipment::getSaveData() {
  if (!config_) return std::nullopt;
  return EquipmentSaveData{id_, getLevel(), exp_};
}

}  // namespace world
