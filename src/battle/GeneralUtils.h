#pragma once
// The combat formulas: physical damage, hit, critical and double-attack
// chances, strategy damage, heal and hit, battle experience and stat caps.
//
// The functions keep no state. Every call reads the two units and the world
// state afresh (through UnitView and formulaWorld()) and draws its own random
// numbers from core::rng(), only where its rule draws, in the rule's order; so
// two calls for the same pair may differ, and a caller that needs one
// consistent set of numbers takes them from one call.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "battle/FormulaWorld.h"
#include "battle/UnitView.h"
#include "rules/MagicInfo.h"

namespace battle {

// The damage record of a physical attack or of a strategy on one target.
// Values are numbers; the Percent fields are floor(value / M x 100) with M the
// target's max HP (type "hp") or max MP (type "mp"). A strategy record carries
// gains as negative values (with positive Percents) and leaves the critical
// fields at 0; an empty strategy record has an empty type.
struct damgeInfo {
  std::string type;  // "hp", "mp", or empty
  double estimatedDamge = 0;
  double estimatedDamgePercent = 0;
  double estimatedDamgeLimit = 0;
  double estimatedDamgePercentLimit = 0;
  double normalDamge = 0;
  double normalDamgePercent = 0;
  double normalDamgeLimit = 0;
  double normalDamgePercentLimit = 0;
  double critDamge = 0;
  double critDamgePercent = 0;
  double critDamgeLimit = 0;
  double critDamgePercentLimit = 0;

  bool empty() const { return type.empty(); }
  bool operator==(const damgeInfo&) const = default;
};

// One struck target of an action, as the experience rules read it.
struct TargetResult {
  const UnitView* general = nullptr;
  bool isHited = false;
};

// A blow split between MP and HP.
struct GuardedDamage {
  double hp = 0;
  double mp = 0;
};

namespace GeneralUtils {

// The protagonist: general id "主角" or the protagonist's display name.
bool isZhuJiao(const UnitView& unit);

// --- physical damage

// The record of a physical attack; none when either unit is missing.
// isMagicBigAttack: the attacker strikes with "mentality" (non-physical special
// attacks); BJ: its "attack" counts 1.5 times (ignored with isMagicBigAttack).
std::optional<damgeInfo> calcAttackDamge(const UnitView* attacker, const UnitView* target,
                                         bool isMagicBigAttack = false, bool BJ = false);
// The estimate alone, a whole number of at least 1.
int _calcEstimatedAttackDamge(const UnitView& attacker, const UnitView& target, bool isMagicBigAttack = false,
                              bool BJ = false);
// How a blow of `damage` taken with this record falls: a record of type "mp"
// takes from MP what the target's MP holds (`currentMp`) and the rest from HP;
// any other record takes it all from HP.
GuardedDamage splitMpGuardDamage(const damgeInfo& info, double damage, int currentMp);

// --- physical chances, whole percents

int calcAttackHitrate(const UnitView& attacker, const UnitView& target);  // 30..100
int calcCritrate(const UnitView& attacker, const UnitView& target);       // 0..100
int calcDoublerate(const UnitView& attacker, const UnitView& target);     // 20..100

// --- strategies

// The record of a strategy on one target (empty for kinds without numbers).
damgeInfo calcMagicDamge(const UnitView& magicer, const UnitView& target, const rules::MagicInfoRow& magicConfig);
// The damage estimate, a whole number of at least 0.
int _calcEstimatedMagicDamge(const UnitView& magicer, const UnitView& target,
                             const rules::MagicInfoRow& magicConfig);
// The amount of the row's own rule (heal or MP amount); 0 for a row without one.
int _calcEstimatedMagicHeal(const UnitView& magicer, const UnitView& target,
                            const rules::MagicInfoRow& magicConfig);
// The hit percent, at most 100 and without a lower bound (0 or below never hits).
int calcMagicHitrate(const UnitView& magicer, const UnitView& target, const rules::MagicInfoRow& magicConfig);

// --- experience and caps

// Battle EXP of one attack or strategy over its targets in target order; at
// least 1, tripled in a story battle.
int calcExp(const UnitView& attacker, std::span<const TargetResult> targetsInfo);
// Weapon EXP of one action; none for an empty list.
std::optional<int> calcWuqiExp(const UnitView& attacker, std::span<const TargetResult> targetsInfo, bool isMagic);
// Armour EXP of one unit the action aimed at.
int calcFangjuExp(const UnitView& hurter, const UnitView& attacker, bool isMagic, bool isHited);
// The cap of a property by its key, matched in lower case; none for other keys.
std::optional<int> getPropMaxLimit(std::string_view prop);

}  // namespace GeneralUtils
}  // namespace battle
