// The blows of a physical attack: the main target's first strike, and the
// attacker's hits and blocks one unit after another with their damage, then
// their application to HP and MP.
#include <algorithm>
#include <utility>

#include "battle/NormalAttack.h"
#include "battle/NormalAttackDetail.h"
#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/TableUtils.h"

namespace battle {

namespace EC = core::EventConst;
using namespace attack_detail;

namespace {

// How a blow of d falls on the unit: a record of type "mp" (the unit's MP
// guard) takes from MP what MP holds and the rest from HP.
GuardedDamage split(const damgeInfo& info, double d, const General& unit) {
  return GeneralUtils::splitMpGuardDamage(info, d, unit.getCurrentMp());
}

// The rage a unit gains from losing hp of its max HP, times `scale`.
int gaugeGain(double hp, const General& unit, double scale) {
  // Losing 50 of 200 max HP gives 75 at a scale of 300 and 25 at a scale of 100. A unit without
  // max HP gains nothing, which also avoids the division by zero.
  const int maxHp = unit.getMaxHp();
  if (maxHp <= 0) return 0;
  return floorInt(hp / maxHp * scale);
}

void raiseGauge(int& gauge, int gain) { gauge = std::min(100, gauge + gain); }

}  // namespace

// --- the main target's first strike ------------------------------------------------

void NormalAttack::handleXianshouAttack() {
  // The roles are reversed in this phase: the main target strikes and the attacker is among the
  // units struck. Control passes through showAnimation2, strikeOne2 for each unit, showHurtView2
  // and handleOutStatus2, which decides whether the attacker's own strike still takes place. The
  // results are kept in targetsInfo2_, apart from the attacker's records.
  const GeneralPtr& m = mainTarget_;
  m->showString2("先手攻击！");
  // For this phase the flag holds the main target's roll; strikeOne2 reads it to choose the damage
  // dealt to the attacker.
  isCritAttack_ = m->isCrit(*attacker_);
  auto self = shared_from_this();
  auto strike = [self] {
    const GeneralPtr& m = self->mainTarget_;
    // When no direction comes out of the two cells, the main target keeps its present facing.
    const std::string dir = MapUtils::calcDirection(m->getRow(), m->getCol(), self->attackerRow_, self->attackerCol_)
                                .value_or(std::string(m->getDir()));
    m->showAnimation("attack", dir, [self] {
      const GeneralPtr& m = self->mainTarget_;
      if (self->isCritAttack_ && m->animation) m->animation->clearFilter();
      m->stand();
      self->showAnimation2();
    });
  };
  if (isCritAttack_) {
    showCritMark(m, std::move(strike));
  } else {
    strike();
  }
}

void NormalAttack::showAnimation2() {
  targetsInfo2_.clear();
  // The units struck block towards the striker. showAnimation sets this shared field again from
  // the attacker's facing before its own blows.
  defenseDir_ = opposite(mainTarget_->getDir());
  auto units = core::table::makeList(mainTarget_->getHitTargets(attacker_->getRow(), attacker_->getCol()));
  auto self = shared_from_this();
  core::table::oneByOne(
      units, [self](const GeneralPtr& unit, core::table::Next next, int) { self->strikeOne2(unit, std::move(next)); },
      [self] { self->showHurtView2(); });
}

void NormalAttack::strikeOne2(const GeneralPtr& unit, std::function<void()> next) {
  const GeneralPtr& m = mainTarget_;
  // Both ways through must pass next on exactly once, or the list stops and showHurtView2 is never
  // reached.
  const bool hit = m->isHited(*unit);
  const bool crit = m->isCrit(*attacker_);
  if (!hit || (crit && unit == attacker_ && unit->isCanDefenseCritAttack())) {
    core::AudioMgr::playSound(crit ? "Se31.wav" : "Se30.wav");
    targetsInfo2_.push_back({unit, false, 0, 0});
    unit->defense(defenseDir_, std::move(next));
    return;
  }
  core::AudioMgr::playSound("Se35.wav");
  const damgeInfo info = *GeneralUtils::calcAttackDamge(m.get(), unit.get(), false, true);
  double d = info.normalDamge;
  if (unit == attacker_ && isCritAttack_) d = info.critDamge;
  // Each factor is floored before the next is applied, so the order shows in the result. A base of
  // 101 with 先手伤害B gives 141, 乌骓 halves it to 70, and the talent of that name doubles it to 140
  // rather than back to 141.
  if (m->hasTF("先手伤害S")) d = floorInt(d * 2);
  if (m->hasTF("先手伤害A")) d = floorInt(d * 1.7);
  if (m->hasTF("先手伤害B")) d = floorInt(d * 1.4);
  if (shipin(*m) == "乌骓") {
    d = floorInt(d * 0.5);
    if (m->hasTF("乌骓")) d = d * 2;
  }
  d = floorInt(d);
  const GuardedDamage blow = split(info, d, *unit);
  const int hp = floorInt(blow.hp);
  const int mp = floorInt(blow.mp);
  // Only the part that reaches HP raises the gauge; what the MP guard absorbs does not count.
  // Losing a quarter of max HP gives 75.
  raiseGauge(unit->battleModel->nuqi, gaugeGain(hp, *unit, 300));
  if (profession(*m) == "汗血骑") heal(m, floorInt(hp * 0.7));
  targetsInfo2_.push_back({unit, true, hp, mp});
  unit->hurt(hp, mp, std::move(next));
}

void NormalAttack::showHurtView2() {
  // The recorded damage is taken only after the whole list has been walked, so a unit struck early
  // does not fall while later ones are still being struck.
  for (const TargetInfo& t : targetsInfo2_) {
    t.general->subHp(std::min(t.hpDamge, MAX_DAMAGE));
    t.general->subMp(t.mpDamge);
    // The attacker's allies struck here are not in this strike's list.
    if (t.general->isDie() && t.general != attacker_ &&
        std::find(fallen_.begin(), fallen_.end(), t.general) == fallen_.end())
      fallen_.push_back(t.general);
  }
  handleOutStatus2();
}

void NormalAttack::handleOutStatus2() {
  showAA();
  // Three outcomes: both stand and the attacker's strike goes on; only the attacker stands and its
  // action ends; the attacker fell and the exchange finishes, whether or not the main target
  // lives.
  if (attacker_->isAlive() && mainTarget_->isAlive()) {
    handleCritAttack();
  } else if (attacker_->isAlive()) {
    // Nothing left to strike, yet the attacker has acted.
    attacker_->makeActionDone(endStep());
  } else {
    finish();
  }
}

// --- the attacker's hits -----------------------------------------------------------

void NormalAttack::showAnimation() {
  targetsInfo_.clear();
  // This has to come before the attacker is taken out of the list, because the main target's
  // enemies around it can include the attacker.
  addTwinSwordTargets();
  // Nobody strikes itself.
  if (auto it = std::find(targets_.begin(), targets_.end(), attacker_); it != targets_.end()) targets_.erase(it);
  defenseDir_ = opposite(attacker_->getDir());
  auto units = core::table::makeList(targets_);
  auto self = shared_from_this();
  core::table::oneByOne(
      units, [self](const GeneralPtr& unit, core::table::Next next, int) { self->strikeOne(unit, std::move(next)); },
      [self] { self->showHurtView(); });
}

void NormalAttack::strikeOne(const GeneralPtr& unit, std::function<void()> next) {
  // A unit that is gone leaves no record, but next must still be called so that the rest of the
  // list is struck.
  if (!present(unit)) {
    next();
    return;
  }
  const bool hit = attacker_->isHited(*unit);
  // The tests run from left to right and stop at the first that holds, so the dice in
  // isBlockedByRule are thrown only when nothing else has blocked. The defence against criticals
  // covers the main target alone, and the one against double strikes starts with the second strike
  // of an attack, not of a counter.
  const bool block = !hit || (isCritAttack_ && unit == mainTarget_ && unit->isCanDefenseCritAttack()) ||
                     (attackBackCount_ == ATTACK && doubleAttackCount_ > 0 && unit->isCanDefenseDoubleAttack()) ||
                     isBlockedByRule(*unit);
  if (block) {
    core::AudioMgr::playSound(isCritAttack_ ? "Se31.wav" : "Se30.wav");
    // The zero record goes in first; applyBlockEffects may add a second one for a pierced block.
    targetsInfo_.push_back({unit, false, 0, 0});
    applyBlockEffects(unit);
    unit->defense(defenseDir_, std::move(next));
    return;
  }
  core::AudioMgr::playSound(isCritAttack_ ? "Se36.wav" : "Se35.wav");
  const TargetInfo info = hitDamage(unit);
  targetsInfo_.push_back(info);
  // hitDamage can raise its result again after its own cap, so the cap is repeated here to keep
  // the shares drawn from the hit within MAX_DAMAGE. showHurtView does the same when it takes the
  // HP.
  applyHitEffects(unit, std::min(info.hpDamge, MAX_DAMAGE));
  unit->hurt(info.hpDamge, info.mpDamge, std::move(next));
}

bool NormalAttack::isBlockedByRule(const General& unit) {
  // True when the two face each other, such as an attacker facing "up" and a unit facing "down".
  const bool headOn = attacker_->getDir() == opposite(unit.getDir());
  // Every source has its own roll, so they add up without reaching certainty: both statuses
  // together block 1 - 1/2 * 2/3, two times in three.
  if ((unit.hasStatus("绝对防御") && draw(1, 2) == 1) || (unit.hasStatus("初级防御") && draw(1, 3) == 1)) return true;
  if (unit.hasTF("正面格挡A") && headOn && draw(1, 20) <= 7) return true;
  if (unit.hasTF("正面格挡B") && headOn && draw(1, 4) == 1) return true;
  if (unit.hasStatus("格挡加倍") && draw(1, 2) == 1) return true;
  return false;
}

// The value passes through fixed stages: base damage, factors, one floor, the MP guard split,
// changes to the HP part, gauges, the cap, and last the protagonist's stored damage. Moving a step
// changes the result, since shares of max HP added after the factors are not multiplied by them.
NormalAttack::TargetInfo NormalAttack::hitDamage(const GeneralPtr& unit) {
  const General& a = *attacker_;
  const General& u = *unit;
  const std::string_view prof = profession(a);
  const bool isMain = unit == mainTarget_;
  const bool counter = attackBackCount_ > 0;

  // The cell beyond the main target, in the attacker's facing.
  const auto [beyondRow, beyondCol] = stepCell(mainTarget_->getRow(), mainTarget_->getCol(), a.getDir());
  // The same cell and test as in knockBack: a target that cannot be pushed takes more damage, 150
  // instead of 100 from 开山斧.
  auto beyondTaken = [&, r = beyondRow, c = beyondCol] { return !MapUtils::canPutGeneral(r, c); };

  const damgeInfo info = *GeneralUtils::calcAttackDamge(&a, &u);
  double d = info.normalDamge;
  if (prof == "众神之王") d += GeneralUtils::calcAttackDamge(&a, &u, true)->normalDamge;
  // The critical figure replaces the base instead of adding to it; the factors below then apply to
  // it as well.
  if (isMain && isCritAttack_) d = info.critDamge;
  // One-shot flags such as this one are spent by the first unit hit, which need not be the main
  // target.
  if (TXGJ) {
    d *= 1.3;
    TXGJ = false;
  }
  if (prof == "忍者" && a.getDir() != u.getDir()) d *= 0.9;
  if (wuqi(a) == "开山斧" && beyondTaken()) d *= 1.5;
  if (prof == "虎豹骑" && beyondTaken()) d *= 1.25;
  if (counter && wuqi(a) == "龙骑尖") d *= 1.5;
  if (counter && attackerIsZhuJiao_) d *= 1 + 0.15 * skill("拖刀");
  if (LLBF) {
    d *= 2;
    LLBF = false;
  }
  if (ZMYJ) {
    d *= 3;
    ZMYJ = false;
  }
  // A plain counter deals 70 of 100. 反击伤害A brings that to 112, and further talents and statuses
  // multiply on top.
  if (counter) {
    d *= 0.7;
    if (a.hasTF("反击伤害A")) d *= 1.6;
    if (a.hasTF("反击伤害B")) d *= 1.4;
    if (a.hasTF("反击伤害C")) d *= 1.2;
    if (a.hasStatus("拖刀计")) d *= 2;
    if (a.hasStatus("回马枪")) d *= 1.8;
    if (profession(u) == "无畏将") d *= 0.5;
  }
  if ((a.hasTF("溅伤A") || a.hasTF("溅伤B")) && !isMain) d *= 0.7;
  if (wuqi(a) == "双板斧" && !isMain) d *= 0.5;
  d = floorInt(d);

  // The MP guard takes the blow from MP first; the attacker's MP-damaging
  // abilities act on blows that reach HP only.
  const bool guarded = info.type == "mp";
  double hp = d, mp = 0;
  if (guarded) {
    const GuardedDamage blow = split(info, d, u);
    hp = blow.hp;
    mp = blow.mp;
  }
  if (!a.isOpponent(u)) hp = floorInt(hp * 0.5);
  if (prof == "武道家" || prof == "拳圣" || prof == "武圣") {
    if (u.getAroundTargets(false, false).size() == 1) {
      const double f = prof == "武道家" ? 1.3 : prof == "拳圣" ? 1.5 : 1.7;
      hp = floorInt(hp * f);
    }
  }
  // MP damage is set, not added, so a later line that applies replaces an earlier one. All are
  // skipped for a guarded blow, whose MP share is already fixed by the split, though FLRS is spent
  // all the same.
  if (!guarded && prof == "西凉骑") mp = hp * 0.3;
  if (FLRS) {
    if (!guarded) mp = hp;
    FLRS = false;
  }
  if (!guarded && prof == "轻骑兵" && draw(1, 10) > 8) mp = hp * 0.2;
  if (!guarded && prof == "重骑兵" && draw(1, 10) > 6) mp = hp * 0.2;
  if (!guarded && prof == "圣麟骑" && draw(1, 10) > 6) mp = hp * 0.2;
  if (zhuJiaoTalent(a, "攻击")) hp += 0.05 * a.model->getMaxHp();
  // The cap works on 7 draws in 10 and comes before LTYJ, which can therefore exceed it: with 1000
  // max HP, a blow of 400 is cut to 200 and LTYJ makes it 320.
  if (zhuJiaoTalent(u, "防御") && draw(1, 10) > 3 && hp > 0.2 * u.model->getMaxHp()) hp = 0.2 * u.model->getMaxHp();
  if (LTYJ) {
    hp += 0.12 * u.model->getMaxHp();
    LTYJ = false;
  }
  raiseGauge(unit->battleModel->nuqi, gaugeGain(hp, u, 300));
  raiseGauge(attacker_->battleModel->ruiqi, gaugeGain(hp, u, 100));
  int hpDamge = std::min(floorInt(hp), MAX_DAMAGE);
  const int mpDamge = floorInt(mp);

  world::GameData& gd = world::gameData();
  // Damage dealt to the protagonist is stored here and released by the protagonist's next hit: 200
  // stored with 太极 at 2 adds 100. The store is emptied even without the skill, so later units of
  // the same strike get nothing from it.
  if (isZhuJiao(u)) gd.damge = world::addClamped(gd.damge, hpDamge);
  if (attackerIsZhuJiao_) {
    const int taiji = skill("太极");
    if (taiji > 0) hpDamge = floorInt(hpDamge + gd.damge * 0.25 * taiji);
    gd.damge = 0;
    if (gd.ZJtargetCount > 0) hpDamge = floorInt(hpDamge * (1 + gd.ZJtargetCount * 0.3 * skill("专一")));
  }
  return {unit, true, hpDamge, mpDamge};
}

// --- application -------------------------------------------------------------------

void NormalAttack::showHurtView() {
  core::EventMgr::triggerEvent(EC::MOVE_TO_NODE, mainTarget_);
  // Records are applied one by one, so a unit with a pierced block passes through twice, the first
  // time for zero.
  for (const TargetInfo& t : targetsInfo_) {
    t.general->subHp(std::min(t.hpDamge, MAX_DAMAGE));
    t.general->subMp(t.mpDamge);
  }
  // The push comes first, so that what follows the strike sees the main
  // target where it ends up, whatever the status step shows.
  if (present(attacker_)) knockBack();
  handleOutStatus();
}

}  // namespace battle
