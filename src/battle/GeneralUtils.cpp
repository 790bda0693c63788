// Physical damage: the estimate the AI and the preview read, and the normal
// and critical damage the attack sequence applies.
#include "battle/GeneralUtils.h"

#include <algorithm>
#include <cmath>

#include "battle/FormulaDetail.h"
#include "core/Config.h"
#include "engine/Log.h"

namespace battle {

using namespace formula;

namespace GeneralUtils {

// The formula:: qualifier is needed: inside GeneralUtils the unqualified name finds this
// one-argument function first and hides the two-argument one.
bool isZhuJiao(const UnitView& unit) { return formula::isZhuJiao(unit, formulaWorld()); }

// Builds an attacking value p and a defending value q, joins them into a base z, multiplies z by
// every matching trait, class, item and status, scales it by 0.3 and then applies the minimums.
// Several steps roll, so a second call for the same pair may return another number;
// calcAttackDamge therefore calls it once and derives the whole record from that result.
int _calcEstimatedAttackDamge(const UnitView& at, const UnitView& tg, bool isMagicBigAttack, bool BJ) {
  const FormulaWorld& w = formulaWorld();
  const bool zj = formula::isZhuJiao(at, w);
  const std::string_view prof = at.getProfessionType();
  const std::string_view tprof = tg.getProfessionType();
  const std::string_view wuqi = at.getEquipId(UnitView::EQUIP_WUQI);
  const double ha = hpRate(at);
  const double ht = hpRate(tg);
  const double a = at.getTileAddition() / 100.0;
  const double b = tg.getTileAddition() / 100.0;
  const int lv = at.getLevel();
  const bool mentalityAttacker = prof == "大天使" || prof == "仙人";

  // Attacking value.
  double p = at.getProp("attack");
  // The 1.5 must come before the mentality lines, which assign p anew and so discard it. 大天使 and
  // 仙人 thus gain nothing from BJ, nor does 黄金圣斗士 when its roll picks mentality.
  if (BJ) p = p * 1.5;
  if (isMagicBigAttack) p = at.getProp("mentality");
  if (mentalityAttacker || (prof == "黄金圣斗士" && roll(2) == 1)) p = at.getProp("mentality");
  // These factors grow as HP falls: with ha at 1 the A factor is 1, at 0.4 it is 1.5 - 0.2 = 1.3.
  if (at.hasTF("涅槃五维A")) p = p * (1.5 - 0.5 * ha);
  if (at.hasTF("涅槃五维B")) p = p * (1.4 - 0.4 * ha);
  if (at.hasTF("涅槃五维C")) p = p * (1.3 - 0.3 * ha);
  if (wuqi == "Tindrel") p = p + at.getCurrentMp();
  if (prof == "雷神之锤" && roll(2) == 1) p = p * 1.2;

  // Defending value.
  double q = tg.getProp("defense");
  // This roll is separate from the one for p, so a 黄金圣斗士 blow can set mentality against defense or
  // the reverse. isMagicBigAttack has no part here: by itself it changes p but leaves q on
  // defense.
  if (mentalityAttacker || (prof == "黄金圣斗士" && roll(2) == 1)) {
    q = tg.getProp("mentality");
    // 龙鳞铠 counts only when mentality is the defending value.
    if (tg.getEquipId(UnitView::EQUIP_FANGJU) == "龙鳞铠") q = q * 1.5;
  }
  if (tg.hasTF("涅槃五维A")) q = q * (1.5 - 0.5 * ht);
  if (tg.hasTF("涅槃五维B")) q = q * (1.4 - 0.4 * ht);
  if (tg.hasTF("涅槃五维C")) q = q * (1.3 - 0.3 * ht);
  if (tprof == "悍将") q = q * 1.15;
  if (tprof == "咆哮将") q = q * 1.25;
  if (wuqi == "鱼肠剑") q = q * 0.8;
  if (prof == "弓箭手") {
    if (roll(10) > 6) q = q * 0.8;
  } else if (prof == "弩车") {
    if (roll(10) > 7) q = q * 0.5;
  } else if (prof == "神射手") {
    if (roll(10) > 6) q = q * 0.6;
  } else if (prof == "Fyndle") {
    if (roll(10) > 6) q = q * 0.4;
  }

  // Base value, with the class triangle and the item factor.
  const bool aQ = at.isQiBing(), aB = at.isBuBing(), aG = at.isGongBing();
  const bool tQ = tg.isQiBing(), tB = tg.isBuBing(), tG = tg.isGongBing();
  // Cavalry beats infantry, infantry beats archers and archers beat cavalry; the reverse pairing
  // carries no penalty here.
  const double A = ((aQ && tB) || (aB && tG) || (aG && tQ)) ? 1.35 : 1;
  const double B = factorOr(at.getItemDamgeFactor(tg), 1);
  // With p 200, a 1.1, q 150, b 1, level 10 and a favourable class, this is (220 - 150 + 60 + 50)
  // x 1.35 = 243. A strong defence can make the sum negative, so the next line lifts it to 1
  // before the multipliers run.
  double z = std::floor((p * a - q * b + 6 * lv + 50) * A * B);
  z = std::max(z, 1.0);

  const std::string_view tile = at.getTileName();
  const bool sameDir = at.getDir() == tg.getDir();
  const std::string_view shipin = at.getEquipId(UnitView::EQUIP_SHIPIN);
  int around = -1;  // living opponents on the eight neighbours, asked once when needed
  auto aroundEnemies = [&] {
    if (around < 0) around = at.getAroundEnemyCount(1);
    return static_cast<double>(around);
  };

  if (at.hasTF("狂热A")) z *= 1.3;
  if (tg.hasTF("狂热A")) z *= 1.12;
  if (at.hasTF("狂热B")) z *= 1.2;
  if (tg.hasTF("狂热B")) z *= 1.1;
  if (prof == "西凉骑" && tg.getCurrentMp() <= 0) z *= 1.2;
  if (tile == "树林" && at.hasTF("地形加攻3")) z *= 1.25;
  if (tile == "城内" && at.hasTF("地形加攻1")) z *= 1.25;
  if (tile == "平原" && at.hasTF("地形加攻2")) z *= 1.25;
  // A selquin() of 1 leaves z unchanged; 4 gives 1.3 for A and 1.21 for B.
  if (at.hasTF("愈战愈勇A")) z *= 1 + (w.selquin() - 1) * 0.1;
  if (at.hasTF("愈战愈勇B")) z *= 1 + (w.selquin() - 1) * 0.07;
  if (at.hasStatus("九阳神功")) z *= 1.1;
  // The roll can halve the blow a second time, leaving a quarter.
  if (tg.hasStatus("九阳神功")) {
    z *= 0.5;
    if (roll(2) == 1) z *= 0.5;
  }
  if (at.hasTF("攻击骑兵A") && tQ) z *= 1.35;
  if (at.hasTF("攻击步兵A") && tB) z *= 1.35;
  if (at.hasTF("攻击弓兵A") && tG) z *= 1.35;
  if (at.hasTF("攻击骑兵B") && tQ) z *= 1.25;
  if (at.hasTF("攻击步兵B") && tB) z *= 1.25;
  if (at.hasTF("攻击弓兵B") && tG) z *= 1.25;
  if (tg.hasTF("防御骑兵A") && aQ) z *= 0.7;
  if (tg.hasTF("防御步兵A") && aB) z *= 0.7;
  if (tg.hasTF("防御弓兵A") && aG) z *= 0.7;
  if (tg.hasTF("防御骑兵B") && aQ) z *= 0.8;
  if (tg.hasTF("防御步兵B") && aB) z *= 0.8;
  if (tg.hasTF("防御弓兵B") && aG) z *= 0.8;
  if (tg.getEquipId(UnitView::EQUIP_SHIPIN) == "元帅盔") z *= 0.75;
  if (shipin == "炼狱盔") z *= 1.5 - 0.5 * ha;
  // One neighbouring opponent is the neutral point: three give 0.88 + 0.36 = 1.24, none gives
  // 0.88.
  if (wuqi == "鸿鸣刀") z *= 0.88 + 0.12 * aroundEnemies();
  if (at.hasTF("长坂坡A")) z *= 0.9 + 0.1 * aroundEnemies();
  if (at.hasTF("长坂坡B")) z *= 0.95 + 0.05 * aroundEnemies();
  z *= factorOr(tg.getDefenseAttackDamageRate(), 1);
  if (zj) formula::applyProtagonistBlowSkills(z, at, tg, w);
  if (at.hasTF("加双攻X")) z *= 1.6;
  if (at.hasTF("加双攻S")) z *= 1.4;
  if (at.hasTF("加双攻A")) z *= 1.2;
  if (at.hasTF("加双攻B")) z *= 1.15;
  if (at.hasTF("加双攻C")) z *= 1.1;
  if (at.hasTF("几率加攻A") && roll(2) == 1) z *= 1.5;
  if (at.hasTF("几率加攻B") && roll(10) <= 4) z *= 1.4;
  if (at.hasTF("几率加攻C") && roll(10) <= 3) z *= 1.3;
  if (at.hasTF("涅槃攻击A")) z *= 1.45 - 0.45 * ha;
  if (at.hasTF("涅槃攻击B")) z *= 1.3 - 0.3 * ha;
  // Protection grows as the target weakens: at half HP the S factor is 0.75, at full HP it is 1.
  if (tg.hasTF("涅槃防御S")) z *= 0.5 + 0.5 * ht;
  if (tg.hasTF("涅槃防御A")) z *= 0.65 + 0.35 * ht;
  if (tg.hasTF("涅槃防御B")) z *= 0.75 + 0.25 * ht;
  if (tprof == "都督") z *= 0.85;
  if (tprof == "背嵬军") z *= 0.75;
  if (tg.hasTF("物理减伤A")) z *= 0.6;
  if (tg.hasTF("物理减伤B")) z *= 0.8;
  if (tg.hasTF("物理减伤C")) z *= 0.85;
  const bool ruiqi = at.hasStatus("锐气爆发");
  if (at.hasTF("锐气加攻A") && ruiqi) z *= 1.7;
  if (at.hasTF("锐气加攻B") && ruiqi) z *= 1.5;
  if (at.hasTF("锐气加攻C") && ruiqi) z *= 1.3;
  const bool nuqi = at.hasStatus("怒气爆发");
  if (at.hasTF("怒气加攻A") && nuqi) z *= 1.4;
  if (at.hasTF("怒气加攻B") && nuqi) z *= 1.3;
  if (at.hasTF("怒气加攻C") && nuqi) z *= 1.2;
  if (at.hasTF("引导攻击A")) z *= 0.9;
  if (at.hasTF("引导攻击B")) z *= 0.85;
  if (at.hasTF("引导攻击C")) z *= 0.8;
  // Equal facing means the attacker stands behind the target. The two weapons here are matched by
  // name, the others in this function by id.
  if (sameDir) {
    const std::string_view wuqiName = at.getEquipName(UnitView::EQUIP_WUQI);
    if (at.hasTF("偷袭攻击A")) z *= 2;
    if (at.hasTF("偷袭攻击B")) z *= 1.7;
    if (at.hasTF("偷袭攻击C")) z *= 1.4;
    if (wuqiName == "Venlow之弓") z *= 1.5;
    if (wuqiName == "亮银枪") z *= 1.25;
  }
  if (prof == "金枪手" && tQ && roll(10) <= 4) z *= 1.5;
  if (prof == "蒙古铁骑" && tB) z *= 1.2;
  if (prof == "蒙古弓骑" && tQ) z *= 1.2;
  if (wuqi == "青釭剑" && tQ) z *= 1.5;
  if (tprof == "连环马" && (aG || aB)) z *= 0.7;
  // The scale comes before the minimums, so they are not shrunk by it: a z of 243 becomes 72.9.
  z *= 0.3;

  // Floor and armour break.
  const double minDamge = 5 + lv / 10;
  if (z < minDamge) z = minDamge;
  const double hp = tg.getCurrentHp();
  // Armour break is a minimum taken from current HP, not a bonus: against 1000 HP, A guarantees
  // 120. With several of these traits the highest minimum wins.
  if (at.hasTF("破甲攻击A")) z = std::max(z, 0.12 * hp);
  if (at.hasTF("破甲攻击B")) z = std::max(z, 0.1 * hp);
  if (at.hasTF("破甲攻击C")) z = std::max(z, 0.08 * hp);
  return whole(z);
}

std::optional<damgeInfo> calcAttackDamge(const UnitView* attacker, const UnitView* target, bool isMagicBigAttack,
                                         bool BJ) {
  if (!attacker || !target) return std::nullopt;
  const UnitView& at = *attacker;
  const UnitView& tg = *target;
  const FormulaWorld& w = formulaWorld();

  const int E = _calcEstimatedAttackDamge(at, tg, isMagicBigAttack, BJ);
  const bool zj = formula::isZhuJiao(at, w);
  const std::string_view prof = at.getProfessionType();
  const std::string_view fangju = tg.getEquipId(UnitView::EQUIP_FANGJU);

  // A critical hit is never below the estimate and reaches up to the level.
  double N = std::max(E, 1);
  // With E 12 and level 40, a roll of 33 makes K 33, while an E of 90 stays 90. The inner max
  // keeps the roll's range from being empty.
  double K = std::max(E, roll(std::max(at.getLevel(), 1)));

  // Charge: only once the unit has moved in this battle.
  const std::optional<int> charge = w.chargeDistance(at.getGid());
  // A distance of 0 still enters this block, unlike an absent one, and 会心 applies only then.
  // Matching bonuses compound: 疾风骑 with 冲锋攻击A after 3 tiles gets 1.3 x 1.6 = 2.08.
  if (charge) {
    const double d = *charge;
    auto both = [&](double f) {
      N *= f;
      K *= f;
    };
    if (prof == "疾风骑" || prof == "先锋骑") both(1 + 0.1 * d);
    if (at.hasTF("冲锋攻击A")) both(1 + 0.2 * d);
    if (at.hasTF("冲锋攻击B")) both(1 + 0.14 * d);
    if (zj && *charge == 0) both(1 + 0.08 * w.skillLevel("会心"));
    if (zj) both(1 + 0.06 * d * w.skillLevel("冲锋"));
    if (at.hasTF("冲锋攻击C")) both(1 + 0.1 * d);
    if (at.hasTF("冲锋攻击D")) both(1 + 0.07 * d);
    // Raises the critical value alone.
    if (prof == "Skarrow") K *= 1 + 0.07 * d;
  }
  if (at.isGongBing() && tg.getProfessionType() == "连环马") N *= 0.65;
  if (fangju == "雁翎锁子甲") N *= 0.75;
  if (fangju == "黄金甲") K *= 0.5;
  // From here each step rounds down before the next, so reordering or merging factors can change
  // the result: 101 x 1.33 gives 134.
  if (at.hasTF("加普通攻A")) N = std::floor(N * 1.33);
  if (at.hasTF("加普通攻B")) N = std::floor(N * 1.25);
  if (at.hasTF("加普通攻C")) N = std::floor(N * 1.2);
  if (zj) {
    const int L = w.skillLevel("巨力");
    if (L > 0) K = std::floor(K * (1 + 0.2 * L));
  }
  if (at.getEquipId(UnitView::EQUIP_WUQI) == "Obrisk斧" && roll(2) == 1) K = std::floor(K * 1.25);
  if (at.hasTF("加暴击攻A")) K = std::floor(K * 1.7);
  if (at.hasTF("加暴击攻B")) K = std::floor(K * 1.5);
  if (at.hasTF("加暴击攻C")) K = std::floor(K * 1.3);
  if (prof == "疾风骑") K = std::floor(K * 1.25);
  if (prof == "锦衣卫") K = std::floor(K * 1.4);

  damgeInfo info;
  // Only a target with MP left is asked, so its guard rolls only then.
  const bool guard = tg.getCurrentMp() > 0 && tg.isCanUseMpReplaceHp();
  if (guard) {
    info.type = "mp";
    // An "mp" record stores its limits before rounding, so an N of 65.5 gives a limit of 65.5 and
    // a normal damage of 65. An "hp" record stores them after, and the two are equal.
    info.normalDamgeLimit = N;
    info.critDamgeLimit = K;
  }
  N = std::floor(std::max(N, 1.0));
  K = std::floor(std::max(K, 1.0));
  if (!guard) {
    info.type = "hp";
    info.normalDamgeLimit = N;
    info.critDamgeLimit = K;
  }
  const double M = guard ? tg.getMaxMp() : tg.getMaxHp();
  info.estimatedDamge = E;
  info.estimatedDamgePercent = percent(E, M);
  info.estimatedDamgeLimit = E;
  info.estimatedDamgePercentLimit = percent(E, M);
  info.normalDamge = N;
  info.normalDamgePercent = percent(N, M);
  info.normalDamgePercentLimit = percent(info.normalDamgeLimit, M);
  info.critDamge = K;
  info.critDamgePercent = percent(K, M);
  info.critDamgePercentLimit = percent(info.critDamgeLimit, M);
  if (core::config().DEBUG_SHOW_DAMGEINFO) logDamgeInfo("calcAttackDamge", info);
  return info;
}

// The record's type decides, so the guard is not rolled again when the blow lands. The two parts
// always add up to the damage: 120 against 50 MP gives 50 from MP and 70 from HP.
GuardedDamage splitMpGuardDamage(const damgeInfo& info, double damage, int currentMp) {
  if (info.type != "mp") return {damage, 0};
  // A negative currentMp counts as 0, which also keeps the upper bound of clamp from falling below
  // the lower one, as clamp requires.
  const double mp = std::clamp(damage, 0.0, static_cast<double>(std::max(currentMp, 0)));
  return {damage - mp, mp};
}

}  // namespace GeneralUtils

namespace formula {

// Writes the record unconditionally; the caller checks DEBUG_SHOW_DAMGEINFO first.
void logDamgeInfo(std::string_view where, const damgeInfo& d) {
  engine::logInfo(where, " damgeInfo{type=", d.type, " estimatedDamge=", d.estimatedDamge,
                  " estimatedDamgePercent=", d.estimatedDamgePercent, " estimatedDamgeLimit=", d.estimatedDamgeLimit,
                  " estimatedDamgePercentLimit=", d.estimatedDamgePercentLimit, " normalDamge=", d.normalDamge,
                  " normalDamgePercent=", d.normalDamgePercent, " normalDamgeLimit=", d.normalDamgeLimit,
                  " normalDamgePercentLimit=", d.normalDamgePercentLimit, " critDamge=", d.critDamge,
                  " critDamgePercent=", d.critDamgePercent, " critDamgeLimit=", d.critDamgeLimit,
                  " critDamgePercentLimit=", d.critDamgePercentLimit, "}");
}

}  // namespace formula
}  // namespace battle
