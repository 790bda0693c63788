// Strategies: the damage or gain record of one strategy on one target, and
// its hit chance.
#include <algorithm>
#include <cmath>

#include "battle/FormulaDetail.h"
#include "battle/GeneralUtils.h"
#include "core/Config.h"

namespace battle::GeneralUtils {

using namespace formula;

namespace {

rules::MagicUnitStats statsOf(const UnitView& u) {
  rules::MagicUnitStats s;
  s.level = u.getLevel();
  s.mentality = u.getProp("mentality");
  s.hp = u.getCurrentHp();
  s.maxHp = u.getMaxHp();
  s.mp = u.getCurrentMp();
  s.maxMp = u.getMaxMp();
  return s;
}

// A gain is stored negative; a gain of nothing is 0, not -0.
double gain(double v) { return v == 0 ? 0.0 : -v; }

// Fills the four value fields and their Percents of the absolute values.
void fill(damgeInfo& info, std::string type, double pool, double est, double estLimit, double normal,
          double normalLimit) {
  info.type = std::move(type);
  info.estimatedDamge = est;
  info.estimatedDamgeLimit = estLimit;
  info.normalDamge = normal;
  info.normalDamgeLimit = normalLimit;
  // Without the absolute value a gain would round the wrong way: -15 of 200 is -7.5, which floors
  // to -8 instead of showing 7.
  info.estimatedDamgePercent = percent(std::abs(est), pool);
  info.estimatedDamgePercentLimit = percent(std::abs(estLimit), pool);
  info.normalDamgePercent = percent(std::abs(normal), pool);
  info.normalDamgePercentLimit = percent(std::abs(normalLimit), pool);
}

}  // namespace

// Draws fresh rolls on every call, so two calls for the same pair can differ. The base is floored
// and raised to at least 1, then the factors multiply it unrounded, and only the return rounds
// again.
int _calcEstimatedMagicDamge(const UnitView& mg, const UnitView& tg, const rules::MagicInfoRow& cfg) {
  const FormulaWorld& w = formulaWorld();
  const bool zj = formula::isZhuJiao(mg, w);
  const std::string_view prof = mg.getProfessionType();
  const double hm = hpRate(mg);
  const double a = mg.getTileAddition() / 100.0;
  const double b = tg.getTileAddition() / 100.0;
  const int lv = mg.getLevel();

  double x = mg.getProp("mentality");
  // The three mounted professions succeed on 3, 4 and 5 of the ten values; other professions draw
  // no roll here.
  if (prof == "骑马策士") {
    if (roll(10) < 4) x = x * 1.15;
  } else if (prof == "骑马参谋") {
    if (roll(10) < 5) x = x * 1.2;
  } else if (prof == "骑马军师") {
    if (roll(10) < 6) x = x * 1.25;
  }
  const double y = tg.getProp("mentality");
  const double A = factorOr(tg.getArmyMagicFactor(), 1);
  const double B1 = factorOr(mg.getItemMagicFactor(true, cfg), 1);
  const double B2 = factorOr(tg.getItemMagicFactor(false, cfg), 1);
  const double F = factorOr(mg.getMagicDamageFactor(cfg), 1);
  // With all factors 1, terrain 100 on both sides, mentality 200 against 150 and level 20, this is
  // 200 - 150 + 40 + 50 = 140. Without further bonuses, 140 x 0.35 x 1.1 at full MP returns 53.
  double z = std::floor((x * a - y * b + 2 * lv + 50) * A * B1 * B2 * F);
  z = std::max(z, 1.0);
  // Must follow the minimum of 1: a row without damgeFactor stays at 0 through all the factors
  // below.
  if (!cfg.damgeFactor) z = 0;

  const std::string_view tile = mg.getTileName();
  const std::string_view element = cfg.element();

  if (mg.getEquipName(UnitView::EQUIP_WUQI) == "白羽扇") z *= 1.2;
  if (tile == "平原" && mg.hasTF("地形法术2")) z *= 1.35;
  if (tile == "城内" && mg.hasTF("地形法术1")) z *= 1.35;
  if (tile == "树林" && mg.hasTF("地形法术3")) z *= 1.35;
  // Grows as the caster's HP falls: factor 1 at full HP, 1.3 at 40%, close to 1.5 near 0.
  if (mg.hasTF("涅槃法术A")) z *= 1.5 - 0.5 * hm;
  if (mg.hasTF("涅槃法术B")) z *= 1.35 - 0.35 * hm;
  // These two rolls are made whether or not the talent is held.
  if (roll(2) == 1 && mg.hasTF("法术加强A")) z *= 1.4;
  if (roll(2) == 1 && mg.hasTF("法术加强B")) z *= 1.3;
  if (element == "wind" && mg.hasTF("风系加强A")) z *= 1.3;
  if (element == "wind" && mg.hasTF("风系加强B")) z *= 1.2;
  if (element == "water" && mg.hasTF("水系加强A")) z *= 1.3;
  if (element == "water" && mg.hasTF("水系加强B")) z *= 1.2;
  if (element == "fire" && mg.hasTF("火系加强A")) z *= 1.3;
  if (element == "fire" && mg.hasTF("火系加强B")) z *= 1.2;
  if (element == "wind" || element == "fire" || element == "water") {
    // Only these elements care about the weather, so only they ask for it.
    const std::string weather = w.getWeather();
    if (element == "wind" && weather == "风") z *= 1.3;
    if (element == "fire" && weather == "风") z *= 1.2;
    if (element == "fire" && weather == "雨") z *= 0.8;
    if (element == "water" && weather == "雨") z *= 1.2;
  }
  if (zj) formula::applyProtagonistBlowSkills(z, mg, tg, w);
  z *= 0.35;
  // The full test comes first, so a caster whose current and max MP are both 0 gets 1.1, not 0.6.
  if (mg.getCurrentMp() >= mg.getMaxMp()) z *= 1.1;
  else if (mg.getCurrentMp() <= 0) z *= 0.6;
  if (mg.isFengZhou()) z *= 0.5;
  if (tg.getProfessionType() == "黄巾军") z *= 0.7;
  if (prof == "守护者" && roll(10) <= 4) z *= 1.6;
  if (prof == "仙人" || mg.hasStatus("擒龙功")) z *= 1.2;
  if (tg.hasTF("法术减伤A")) z *= 0.6;
  if (tg.hasTF("法术减伤B")) z *= 0.75;
  const std::string_view shipin = mg.getEquipId(UnitView::EQUIP_SHIPIN);
  // Made on every call, before the accessory is looked at.
  if (roll(2) == 1 && shipin == "琥珀指环") z *= 1.3;
  if (shipin == "炼狱盔") z *= 1.5 - 0.5 * hm;
  return std::max(whole(z), 0);
}

// Despite the name this also supplies the amounts for MP loss and MP gain; a row that yields no
// amount counts as 0.
int _calcEstimatedMagicHeal(const UnitView& mg, const UnitView& tg, const rules::MagicInfoRow& cfg) {
  return cfg.runAmount(statsOf(mg), statsOf(tg)).value_or(0);
}

// The hurt type picks the pool and the sign: losses positive, gains negative. The Limit fields of
// a gain stop at what the target lacks, and those of an MP loss at what it has. An unknown or
// absent type leaves the record as constructed.
damgeInfo calcMagicDamge(const UnitView& mg, const UnitView& tg, const rules::MagicInfoRow& cfg) {
  const std::string_view hurtType = cfg.hurtType ? std::string_view(*cfg.hurtType) : std::string_view();
  damgeInfo info;
  if (hurtType == "subHp") {
    const FormulaWorld& w = formulaWorld();
    const int E = _calcEstimatedMagicDamge(mg, tg, cfg);
    double N = std::max(E, 1);
    // The armour halves only the normal damage; the estimate passed to fill() stays whole.
    if (tg.getEquipId(UnitView::EQUIP_FANGJU) == "龙鳞铠") N *= 0.5;
    if (formula::isZhuJiao(mg, w)) {
      // At distance 0 only 静思 can matter, since the second factor is then 1. At distance 3 with 奇袭
      // level 2 the factor is 1 + 0.06 x 3 x 2 = 1.36.
      if (const std::optional<int> d = w.chargeDistance(mg.getGid())) {
        if (*d == 0) N *= 1 + 0.08 * w.skillLevel("静思");
        N *= 1 + 0.06 * *d * w.skillLevel("奇袭");
      }
    }
    fill(info, "hp", tg.getMaxHp(), E, E, N, N);
  } else if (hurtType == "addHp" || hurtType == "addHpRemoveStatus") {
    const double H = _calcEstimatedMagicHeal(mg, tg, cfg);
    const double need = tg.getMaxHp() - tg.getCurrentHp();
    // With H = 30 and 12 HP missing, the four values are -30, -12, -40 and -12.
    fill(info, "hp", tg.getMaxHp(), gain(H), gain(std::min(H, need)), gain(H + 10), gain(std::min(H + 10, need)));
  } else if (hurtType == "subMp") {
    const double D = _calcEstimatedMagicHeal(mg, tg, cfg);
    const double mp = tg.getCurrentMp();
    // The normal value is at least 1 while the estimate may be 0; its limit can still fall to 0
    // when the target has no MP.
    const double N = std::max(D, 1.0);
    fill(info, "mp", tg.getMaxMp(), D, std::min(D, mp), N, std::min(N, mp));
  } else if (hurtType == "addMp") {
    const double D = _calcEstimatedMagicHeal(mg, tg, cfg);
    const double need = tg.getMaxMp() - tg.getCurrentMp();
    const double N = std::max(D, 1.0);
    fill(info, "mp", tg.getMaxMp(), gain(D), gain(std::min(D, need)), gain(N), gain(std::min(N, need)));
  }
  if (core::config().DEBUG_SHOW_DAMGEINFO) logDamgeInfo("calcMagicDamge", info);
  return info;
}

// The steps are ordered: a later assignment discards what came before, and a later factor still
// applies to it. forceHit is tested last, so it overrides everything above.
int calcMagicHitrate(const UnitView& mg, const UnitView& tg, const rules::MagicInfoRow& cfg) {
  const FormulaWorld& w = formulaWorld();
  const double x = ratio(mg.getProp("mentality") + mg.getProp("morale"), tg.getProp("mentality") + tg.getProp("morale"));
  double r;
  // A ratio of 1.2 gives 0.6 and 1.5 gives 0.75, then the chance jumps to 1 at 2. A weaker caster
  // keeps 0.5 before the other factors.
  if (x >= 2) r = 1;
  else if (x >= 1) r = 0.5 * x;
  else r = 0.5;
  r = std::min(r + factorOr(mg.getItemMagicHitRate(true), 0) - factorOr(tg.getItemMagicHitRate(false), 0), 1.0);
  if (cfg.hitrateFactor) r = r * factorOr(*cfg.hitrateFactor, 1);
  // Wipes out the item and row factors, but the key general factor and the 0.9 cap below still
  // apply.
  if (tg.isHunLuan() && !cfg.ignoreHunLuan) r = 1;
  if (tg.isKeyGeneral() && cfg.keyGeneralHit) r = r * factorOr(*cfg.keyGeneralHit, 1);
  // The cap sits before the protagonist's skill and the sure-hit effects, so only those can pass
  // 90%: 0.9 with 专注 level 1 makes 1.02, which is cut to 1 and returned as 100.
  if (r >= 0.9) r = 0.9;
  if (formula::isZhuJiao(mg, w)) r = r + 0.12 * w.skillLevel("专注");
  if (mg.hasTF("法术必中A") || mg.hasStatus("擒龙功") || mg.hasStatus("法术必中")) r = 1;
  if (mg.hasTF("法术必中B")) r = r + 0.5;
  if (cfg.forceHit) r = 1;
  if (r >= 1) r = 1;
  return whole(r * 100);
}

}  // namespace battle::GeneralUtils
