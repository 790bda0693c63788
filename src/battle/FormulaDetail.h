#pragma once
// Small pieces the formula files share. Not for use outside the formulas.
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "battle/FormulaWorld.h"
#include "battle/UnitView.h"
#include "core/Random.h"

namespace battle {
struct damgeInfo;
}

namespace battle::formula {

// Writes a record to the log (the DEBUG_SHOW_DAMGEINFO switch).
void logDamgeInfo(std::string_view where, const damgeInfo& info);

// A factor that is not a finite number counts as absent.
inline double factorOr(double v, double absent) { return std::isfinite(v) ? v : absent; }

// Current HP / max HP; a unit without max HP counts as whole.
inline double hpRate(const UnitView& u) {
  int maxHp = u.getMaxHp();
  if (maxHp <= 0) return 1;
  return static_cast<double>(u.getCurrentHp()) / maxHp;
}

// a / t for the ability ratios; a divisor that is not above 0 gives the
// largest ratio, so the test above every threshold holds.
inline double ratio(double a, double t) {
  if (!(t > 0)) return std::numeric_limits<double>::infinity();
  return a / t;
}

// A whole number of a finite double, rounded down and kept inside int.
inline int whole(double v) {
  if (std::isnan(v)) return 0;
  double f = std::floor(v);
  constexpr double lo = std::numeric_limits<int>::min();
  constexpr double hi = std::numeric_limits<int>::max();
  if (f <= lo) return std::numeric_limits<int>::min();
  if (f >= hi) return std::numeric_limits<int>::max();
  return static_cast<int>(f);
}

// floor(v / M x 100). A pool of 0 (a unit without MP) shows 0 for nothing
// and the whole bar for anything.
inline double percent(double v, double m) {
  if (!(m > 0)) return v == 0 ? 0 : 100;
  return std::floor(v / m * 100);
}

// A fresh roll 1..n.
inline int roll(int n) { return core::randomInt(n); }

inline bool isZhuJiao(const UnitView& u, const FormulaWorld& w) {
  std::string_view gid = u.getGid();
  if (gid == "主角") return true;
  std::string_view name = w.protagonistName();
  return !name.empty() && gid == name;
}

// The protagonist's level of a skill, 0 for anyone else.
inline int skill(bool zhuJiao, const FormulaWorld& w, std::string_view name) {
  return zhuJiao ? w.skillLevel(name) : 0;
}

// The protagonist's fighting skills on a blow of `attacker` at `target`,
// applied to the damage `z` one after another: 决斗 for a lone champion,
// 乱舞, 挑斩 and 斩铁 against foot, horse and bow, 贯日 for a bowman. The
// caller asks only for the protagonist's blows.
inline void applyProtagonistBlowSkills(double& z, const UnitView& attacker, const UnitView& target,
                                       const FormulaWorld& w) {
  int L = w.skillLevel("决斗");
  if (L > 0 && attacker.isYiFuDangGuan()) z *= 1 + 0.1 * L;
  L = w.skillLevel("乱舞");
  if (target.isBuBing() && L > 0) z *= 1 + 0.15 * L;
  L = w.skillLevel("挑斩");
  if (target.isQiBing() && L > 0) z *= 1 + 0.15 * L;
  L = w.skillLevel("斩铁");
  if (target.isGongBing() && L > 0) z *= 1 + 0.15 * L;
  if (attacker.isGongBing()) z *= 1 + 0.07 * w.skillLevel("贯日");
}

// Water cells: river, shallows and marsh.
inline bool isWaterTile(std::string_view tile) { return tile == "大河" || tile == "浅滩" || tile == "沼泽"; }

}  // namespace battle::formula
