// The chances of a physical attack: hit, critical hit and double attack, in
// whole percents. The unit records roll them; these only compute them.
#include <algorithm>

#include "battle/FormulaDetail.h"
#include "battle/GeneralUtils.h"

namespace battle::GeneralUtils {

using namespace formula;

namespace {

// The graded HP-scaled five-stat talents: each grade the attacker holds
// multiplies x and each grade the target holds divides it, in grade order.
double applyWuWei(double x, const UnitView& at, const UnitView& tg) {
  // The factor runs from 1 at full HP towards 1.5 as HP falls; at half HP grade A gives 1.5 - 0.25
  // = 1.25. The tests are independent, so a unit holding several grades gets their product.
  const double ha = hpRate(at);
  if (at.hasTF("涅槃五维A")) x = x * (1.5 - 0.5 * ha);
  if (at.hasTF("涅槃五维B")) x = x * (1.4 - 0.4 * ha);
  if (at.hasTF("涅槃五维C")) x = x * (1.3 - 0.3 * ha);
  const double ht = hpRate(tg);
  if (tg.hasTF("涅槃五维A")) x = x / (1.5 - 0.5 * ht);
  if (tg.hasTF("涅槃五维B")) x = x / (1.4 - 0.4 * ht);
  if (tg.hasTF("涅槃五维C")) x = x / (1.3 - 0.3 * ht);
  return x;
}

// The base of the critical and double-attack chances.
double threeStepBase(double x) {
  // Continuous at both joints: x = 1 gives 0.2, x = 2 gives 0.6 and x = 3 gives 1. Below 1 the
  // floor of 0.2 holds however small the ratio is.
  if (x >= 3) return 1;
  if (x >= 1) return 0.4 * x - 0.2;
  return 0.2;
}

}  // namespace

// The ratio of the two explode values picks a base, then additive and forcing rules run in a fixed
// order and the clamp comes last. Moving a rule across one of the r = 1 lines changes results.
int calcAttackHitrate(const UnitView& at, const UnitView& tg) {
  const FormulaWorld& w = formulaWorld();
  const bool zj = formula::isZhuJiao(at, w);
  const bool targetZj = formula::isZhuJiao(tg, w);
  const std::string_view prof = at.getProfessionType();
  const std::string_view tprof = tg.getProfessionType();

  double x = ratio(at.getProp("explode"), tg.getProp("explode"));
  if (zj) {
    const int L = w.skillLevel("一击");
    if (L > 0) x = x * (1 + 0.2 * L);
  }
  x = applyWuWei(x, at, tg);
  // The attacker's tile alone opens this block, for the target's talents as well as its own;
  // calcDoublerate applies the same test.
  if (isWaterTile(at.getTileName())) {
    if (at.hasTF("NimbrelA")) x = x * 2;
    if (tg.hasTF("NimbrelA")) x = x / 2;
    if (at.hasTF("NimbrelB")) x = x * 1.5;
    if (tg.hasTF("NimbrelB")) x = x / 1.5;
  }
  double r;
  if (x >= 2) r = 1;
  else if (x >= 1) r = 0.65 * x;
  else r = 0.65;
  r = r + factorOr(at.getItemHitrateFactor(true, tg), 0) - factorOr(tg.getItemHitrateFactor(false, at), 0);
  // Cutting at zero before the talents keeps a heavy item penalty from eating later bonuses: 0.65
  // - 0.9 becomes 0, and a following +0.4 yields 0.4 instead of 0.15.
  r = std::max(r, 0.0);

  const double ht = hpRate(tg);
  const std::string_view tfangju = tg.getEquipId(UnitView::EQUIP_FANGJU);
  if (at.getEquipId(UnitView::EQUIP_FANGJU) == "Varnok之弓") r += 0.4;
  if (at.hasTF("加命中率A")) r += 0.4;
  if (at.hasTF("加命中率B")) r += 0.3;
  if (at.hasTF("加命中率C")) r += 0.2;
  if (tg.hasTF("加格挡率A")) r -= 0.25;
  if (tg.hasTF("加格挡率B")) r -= 0.2;
  if (tg.hasTF("加格挡率C")) r -= 0.15;
  if (tg.hasTF("加格挡率D")) r -= 0.1;
  if (at.isQiBing() && tprof == "神射手") r -= 0.25;
  if (tprof == "Fyndle") r -= 0.25;
  if (tprof == "拳圣") r -= 0.1;
  if (tprof == "武圣") r -= 0.2;
  if (prof == "常胜骑") r += 0.2;
  if (tprof == "元帅") r -= 0.1;
  if (tprof == "大元帅") r -= 0.15;
  if (targetZj && tfangju == "金甲圣衣") r -= 0.15;
  // Grows as the target loses HP: at 40 % HP grade A takes off 0.35 * 0.6 = 0.21, at full HP
  // nothing.
  if (tg.hasTF("涅槃格挡A")) r -= 0.35 * (1 - ht);
  if (tg.hasTF("涅槃格挡B")) r -= 0.3 * (1 - ht);
  if (tg.getEquipId(UnitView::EQUIP_WUQI) == "倚天剑") r -= 0.25;
  if (at.isGongBing() && tfangju == "镜铠") r = r / 2;
  // Each r = 1 discards all earlier terms, but later ones still count: without a rage bonus, a
  // confused protagonist with 铁壁 at level 5 ends at 1 - 0.35 = 0.65.
  if (tg.isHunLuan()) r = 1;
  if (prof == "黄金圣斗士" || prof == "大天使" || prof == "泰坦") r = 1;
  if (at.hasStatus("乾坤大挪移") || at.hasStatus("龙象般若功")) r = 1;
  const bool nuqi = at.hasStatus("怒气爆发");
  if (at.hasTF("怒气命中A") && nuqi) r += 0.7;
  if (at.hasTF("怒气命中B") && nuqi) r += 0.5;
  if (at.hasTF("怒气命中C") && nuqi) r += 0.3;
  if (targetZj) {
    const int L = w.skillLevel("铁壁");
    if (L > 0) r -= 0.07 * L;
  }
  // Sums above 1 survive until here, so a rage bonus can absorb 铁壁: 1 + 0.7 - 0.35 still ends at
  // 100. The result stays within 30 to 100.
  r = std::clamp(r, 0.3, 1.0);
  return whole(r * 100);
}

int calcCritrate(const UnitView& at, const UnitView& tg) {
  const FormulaWorld& w = formulaWorld();
  const std::string_view prof = at.getProfessionType();
  const double ha = hpRate(at);

  double a = at.getProp("morale");
  const double t = tg.getProp("morale");
  if (prof == "悍将") a = a * 1.2;
  if (prof == "咆哮将") a = a * 1.35;
  double x = ratio(a, t);
  if (formula::isZhuJiao(at, w)) {
    const int L = w.skillLevel("一击");
    if (L > 0) x = x * (1 + 0.2 * L);
  }
  const std::optional<int> count = w.campaignCount();
  // Three completed cycles multiply the ratio by 1.6; with no count the talent has no effect.
  if (count && at.hasTF("周目暴击")) x = x * (1 + 0.2 * *count);
  x = applyWuWei(x, at, tg);
  double z = threeStepBase(x);

  const std::string_view wuqi = at.getEquipId(UnitView::EQUIP_WUQI);
  // Only a starting value: 白银铠 on the target still takes 0.5 off it, while the z = 1 lines after
  // that deduction override the armour.
  if (at.isMustCritAttack()) z = 1;
  if (prof == "大元帅") z += 0.15;
  if (at.hasTF("加暴击率A")) z += 0.4;
  if (at.hasTF("加暴击率B")) z += 0.3;
  if (at.hasTF("加暴击率C")) z += 0.2;
  if (at.hasTF("涅槃暴击A")) z += 0.5 * (1 - ha);
  if (at.hasTF("涅槃暴击B")) z += 0.35 * (1 - ha);
  if (wuqi == "青龙偃月刀") z += 0.5;
  if (wuqi == "Doskel之弓") z += 0.3;
  if (tg.getEquipId(UnitView::EQUIP_FANGJU) == "白银铠") z -= 0.5;
  if (at.getGid() == "Morvane") {
    const std::optional<int> m = w.morvane();
    if (m && *m < 4) z = 1;
  }
  if (at.hasStatus("龙象般若功")) z = 1;
  if (wuqi == "Obrisk斧") z = 1;
  z = std::clamp(z, 0.0, 1.0);
  return whole(z * 100);
}

// Same base curve as the critical chance, but on explode instead of morale, and without the
// five-stat talents of applyWuWei.
int calcDoublerate(const UnitView& at, const UnitView& tg) {
  const FormulaWorld& w = formulaWorld();
  const std::string_view prof = at.getProfessionType();
  const double ha = hpRate(at);

  double a = at.getProp("explode");
  double t = tg.getProp("explode");
  if (isWaterTile(at.getTileName())) {
    if (at.hasTF("NimbrelA")) a = a * 2;
    if (tg.hasTF("NimbrelA")) t = t * 2;
    if (at.hasTF("NimbrelB")) a = a * 1.5;
    if (tg.hasTF("NimbrelB")) t = t * 1.5;
  }
  double z = threeStepBase(ratio(a, t));

  if (at.hasTF("加连击率A")) z += 0.4;
  if (at.hasTF("加连击率B")) z += 0.3;
  if (at.hasTF("加连击率C")) z += 0.2;
  if (prof == "猛将") z += 0.3;
  if (prof == "连弩骑兵") z += 0.45;
  if (at.hasTF("涅槃连击A")) z += 0.6 * (1 - ha);
  if (at.hasTF("涅槃连击B")) z += 0.4 * (1 - ha);
  if (prof == "雷暴将") z += 0.6;
  if (prof == "黄金圣斗士") z = 1;
  if (at.hasStatus("必连击")) z = 1;
  if (at.getEquipId(UnitView::EQUIP_WUQI) == "Arvessa连弩") z += 0.5;
  if (formula::isZhuJiao(at, w)) {
    const int L = w.skillLevel("连刺");
    if (L > 0) z += 0.2 * L;
  }
  // Nothing above subtracts from z, so an upper bound is enough here, unlike in calcCritrate.
  z = std::min(z, 1.0);
  return whole(z * 100);
}

}  // namespace battle::GeneralUtils
