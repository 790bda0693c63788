// Battle experience of one action, the two equipment experience rules, and
// the caps of the properties that level-ups and the EXP and ability bars share.
#include <algorithm>
#include <array>
#include <utility>

#include "battle/FormulaDetail.h"
#include "battle/GeneralUtils.h"

namespace battle::GeneralUtils {

using namespace formula;

// The best value over all targets sets the base. At level 10, killing an ordinary level 12 unit
// gives (8 + 4) x 4 = 48, and with rate 1 the result is 2 x 48 + 4 x 2 = 104, or 312 in a story
// battle. Merely fighting a level 5 unit gives 6 - 20, which is raised to 1.
int calcExp(const UnitView& attacker, std::span<const TargetResult> targetsInfo) {
  const int lv = attacker.getLevel();
  std::optional<int> best;
  std::optional<int> firstLevel;
  for (const TargetResult& entry : targetsInfo) {
    const UnitView* target = entry.general;
    if (!target) continue;
    const int tlv = target->getLevel();
    if (!firstLevel) firstLevel = tlv;
    const int gap = lv - tlv;
    int value = gap >= 0 ? std::max(8 - gap, 1) : 8 + 2 * (tlv - lv);
    if (target->isDie()) {
      value *= 4;
      if (target->isKeyGeneral()) value *= 2;
    }
    if (!best || value > *best) best = value;
  }
  const int base = best ? whole(*best * factorOr(attacker.getAddExpRate(), 1)) : 0;
  // The first target decides this term, whichever target gave the best value.
  const int lead = firstLevel ? *firstLevel - lv : 0;
  int result = 2 * base + 4 * lead;
  if (result < 1) result = 1;
  if (formulaWorld().isStoryBattle()) result *= 3;
  return result;
}

// 0 means this kind of action teaches the category nothing; nullopt means there was no target to
// judge. Otherwise the best target counts: 3 for a hit on an equal or higher level, 2 on a lower
// one, 1 for a miss.
std::optional<int> calcWuqiExp(const UnitView& attacker, std::span<const TargetResult> targetsInfo, bool isMagic) {
  const std::string_view category = attacker.getArmyCategory();
  if ((isMagic && category == "wu") || (!isMagic && category == "wen")) return 0;
  std::optional<int> best;
  for (const TargetResult& entry : targetsInfo) {
    if (!entry.general) continue;
    int value = 1;
    if (entry.isHited) value = attacker.getLevel() <= entry.general->getLevel() ? 3 : 2;
    if (!best || value > *best) best = value;
  }
  return best;
}

// A hit from an equal or higher level teaches 4, from a lower one 3.
int calcFangjuExp(const UnitView& hurter, const UnitView& attacker, bool isMagic, bool isHited) {
  if (isHited) return hurter.getLevel() > attacker.getLevel() ? 3 : 4;
  return isMagic ? 0 : 1;
}

// Case is ignored for ASCII letters only, so "Attack" and "ATTACK" both find 999; an unknown name
// gives nullopt.
std::optional<int> getPropMaxLimit(std::string_view prop) {
  static constexpr std::array<std::pair<std::string_view, int>, 7> kLimits = {{
      {"attack", 999},
      {"defense", 999},
      {"explode", 999},
      {"mentality", 999},
      {"morale", 999},
      {"exp", 100},
      {"level", 50},
  }};
  std::string key(prop);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const auto& [name, cap] : kLimits)
    if (name == key) return cap;
  return std::nullopt;
}

}  // namespace battle::GeneralUtils
