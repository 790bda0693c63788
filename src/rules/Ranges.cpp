#include "rules/Ranges.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace rules {

bool Range::contains(double v) const {
  if (!(v >= lo && v <= hi)) return false;  // NaN fails here too
  return !whole || std::floor(v) == v;
}

std::string Range::describe() const {
  auto text = [this](double v) {
    char buf[32];
    if (whole || std::floor(v) == v)
      std::snprintf(buf, sizeof buf, "%.0f", v);
    else
      std::snprintf(buf, sizeof buf, "%g", v);
    return std::string(buf);
  };
  return std::string(whole ? "a whole number" : "a number") + " from " + text(lo) + " to " + text(hi);
}

namespace {

using namespace range;

struct ColumnRange {
  std::string_view file;
  std::string_view column;
  const Range* range;
};

// Every numeric column of every data table. Nested columns are named by their
// path, without the positions of list entries; a map column (terrain ->
// fitness) gives the range of its values.
constexpr ColumnRange kColumns[] = {
    {"army.json", "attackRate", &AbilityRate},
    {"army.json", "defenseRate", &AbilityRate},
    {"army.json", "explodeRate", &AbilityRate},
    {"army.json", "mentalityRate", &AbilityRate},
    {"army.json", "moraleRate", &AbilityRate},
    {"army.json", "baseHp", &StartHp},
    {"army.json", "baseMp", &StartMp},
    {"army.json", "hpAddRate", &HpPerLevel},
    {"army.json", "mpAddRate", &HpPerLevel},
    {"army.json", "tileAddition", &Fitness},
    {"army.json", "movementCost", &MoveCost},
    {"army.json", "magicFactor", &Factor},
    {"army.json", "magicDamgeFactor.damgeFactor", &Factor},
    {"army.json", "outStatusRate", &Share},
    {"army.json", "armyDamgeFactor", &Factor},

    {"aa.json", "moveBy", &Flag},
    {"aa.json", "mpCost", &Share},
    {"aa.json", "power", &Factor},

    {"general_action.json", "frameLen", &Frames},
    {"general_action.json", "startIndex", &FrameIndex},

    {"general.json", "wuli", &BaseStat},
    {"general.json", "tongshuai", &BaseStat},
    {"general.json", "zhili", &BaseStat},
    {"general.json", "minjie", &BaseStat},
    {"general.json", "yunqi", &BaseStat},
    {"general.json", "hpAddRate", &HpPerLevel},
    {"general.json", "mpAddRate", &HpPerLevel},
    {"general.json", "isFamous", &Flag},
    {"general.json", "age", &Age},

    {"profession.json", "movement", &Movement},
    {"profession.json", "magics.level", &Level},

    {"status.json", "lastRounds", &StatusRounds},
    {"status.json", "animationConfig.startIndex", &FrameIndex},
    {"status.json", "animationConfig.frameLen", &Frames},
    // The modifier's range depends on its value type (statusChangeRange);
    // this is the widest of them.
    {"status.json", "influenceProps.wu.value", &EffectValue},
    {"status.json", "influenceProps.wen.value", &EffectValue},

    {"item.json", "cost", &Price},
    {"item.json", "levelAdd", &LevelGain},
    {"item.json", "armyUp", &Flag},
    {"item.json", "addProps", &StatGain},
    {"item.json", "hpAdd", &Restore},
    {"item.json", "mpAdd", &Restore},

    {"equip.json", "cost", &Price},
    {"equip.json", "maxLevel", &ItemLevel},
    {"equip.json", "maxExp", &ExpStep},
    {"equip.json", "addAbility.baseValue", &AbilityGain},
    {"equip.json", "addAbility.addtionValue", &AbilityGain},
    {"equip.json", "effect.type", &EffectKind},
    // The value's range depends on the effect's kind (equipEffectValueRange);
    // this is the widest of them.
    {"equip.json", "effect.value", &EffectValue},

    {"shop_items.json", "sellLevel", &Level},
    {"shop_items.json", "limitLevel", &Level},

    {"magic.json", "mpCost", &MpCost},
    {"magic.json", "hitrateFactor", &Factor},
    {"magic.json", "keyGeneralHit", &Factor},
    {"magic.json", "damgeFactor", &Factor},
    {"magic.json", "randomTargets", &Strikes},
    {"magic.json", "run.cap", &MpCost},
    {"magic.json", "animationConfig.frameLen", &Frames},
    {"magic.json", "animationConfig.startIndex", &FrameIndex},
    {"magic.json", "specialAnimationConfig.frameLen", &Frames},
    {"magic.json", "specialAnimationConfig.startIndex", &FrameIndex},

    {"map_tile.json", "curePercent", &Percent},
    {"range.json", "args", &Cells},

    {"big_attack.json", "length", &Frames},
    {"big_attack.json", "moveBy", &Flag},
    {"big_attack.json", "mpCost", &Share},
    {"big_attack.json", "power", &Factor},

    // Campaign tables whose rows are a single number have the column "".
    {"campaign/bingzhong_cost.json", "", &SoldierPrice},
    {"campaign/bisha.json", "", &AddOnPoints},
    {"campaign/chengchi.json", "x", &Share},
    {"campaign/chengchi.json", "y", &Share},
    {"campaign/chengchi.json", "tax", &Tax},
    {"campaign/chengchi.json", "cap", &SoldierCap},
};

// Chances and hit rates are shares; damage, cost and experience factors are
// factors; the property effects raise a property by a fixed amount or by a
// share of it.
struct EffectValueRange {
  int kind;
  std::string_view valueType;  // "" for the kinds without one
  const Range* range;
};
constexpr EffectValueRange kEffectValues[] = {
    {1, "", &Share},   {3, "", &Factor},         {4, "fix", &PropChange}, {4, "percent", &Share},
    {11, "", &Share},  {12, "", &ExtraStrikes},  {13, "", &Factor},       {14, "", &Factor},
    {15, "", &Share},  {16, "", &Share},         {17, "", &Factor},       {24, "", &Factor},
    {25, "", &Factor}, {26, "fix", &PropChange}, {26, "percent", &Share},
};

// A statement about the ranges, checked by the compiler: the largest values
// that in-range data lets the growth rules build stay inside what a save may
// hold, and what a save may hold stays inside int through the battle factors.
constexpr double kStepMax = (AbilityRate.hi + 2 * BaseStat.hi) / 2 + 2;
// 30 at creation, a step per level, the protagonist's skill bonuses at levels
// 15, 30 and 50 (30 + 20 + 10 per skill level), half of every stat fruit.
static_assert(30 + Level.hi * kStepMax + 60 * SkillLevel.hi + StatBonus.hi <= Ability.hi);
static_assert(StartHp.hi + Level.hi * 2 * HpPerLevel.hi <= StoredHp.hi);
static_assert(StartMp.hi + Level.hi * 2 * HpPerLevel.hi <= StoredMp.hi);
// Three items each adding a fixed amount and a share of the property
// (compounding: at most 2 x 2 x 2), then the HP skill, the three life talents,
// the seal and the helmet.
constexpr double kBattleFactors = (1 + 0.09 * SkillLevel.hi) * 1.3 * 1.2 * 1.1 * 1.5;
static_assert((StoredHp.hi + 3 * PropChange.hi) * 8 * kBattleFactors + 100 < INT_MAX);
static_assert((StartHp.hi + Level.hi * 2 * HpPerLevel.hi + 3 * PropChange.hi) * 8 * kBattleFactors + 100 <=
              BattleHp.hi);
// An item's ability at its highest level.
static_assert((ItemLevel.hi - 1) * AbilityGain.hi + AbilityGain.hi < INT_MAX / 16);
// Experience stays inside int with the largest gain of one action added.
static_assert(Exp.hi + 1e8 < INT_MAX);

}  // namespace

const Range* columnRange(std::string_view file, std::string_view column) {
  for (const ColumnRange& c : kColumns)
    if (c.file == file && c.column == column) return c.range;
  return nullptr;
}

const Range* equipEffectValueRange(int kind, std::optional<std::string_view> valueType) {
  for (const EffectValueRange& e : kEffectValues)
    if (e.kind == kind && (e.valueType.empty() || (valueType && *valueType == e.valueType))) return e.range;
  return nullptr;
}

const Range* statusChangeRange(std::string_view valueType) {
  if (valueType == "fix") return &PropChange;
  if (valueType == "percent") return &Share;
  return nullptr;
}

}  // namespace rules
