// What a physical hit or block does besides its damage record: reflected
// damage, drains and heals, the burst on the struck unit's enemies, the blows
// a blocking main target deals back, pierced blocks, the knock-back of the main
// target and the statuses inflicted after the hits.
#include <algorithm>
#include <utility>

#include "battle/NormalAttack.h"
#include "battle/NormalAttackDetail.h"
#include "core/TableUtils.h"

namespace battle {

using namespace attack_detail;

// --- HP and MP changes outside the records -------------------------------------------

void NormalAttack::loseHp(const GeneralPtr& unit, int value) {
  // Callers pass floored shares without checking them, and the guard drops any that reach zero: a
  // hit of 1 reflected at 0.4 floors to 0 and costs nothing.
  if (!present(unit) || value <= 0) return;
  unit->subHp(value);
  // A unit outside the list brought down here still goes through its death
  // step in the end step (the attacker always does).
  if (unit->isDie() && unit != attacker_ && std::find(fallen_.begin(), fallen_.end(), unit) == fallen_.end())
    fallen_.push_back(unit);
}

// The same subHp call serves both ways, so the sign matters. The guard on value keeps a negative
// amount from turning the heal into damage.
void NormalAttack::heal(const GeneralPtr& unit, int value) {
  if (!present(unit) || value <= 0) return;
  unit->subHp(-value);
}

void NormalAttack::drainMp(const GeneralPtr& unit, int amount) {
  // A drain moves at most what the unit has.
  const int moved = std::min(amount, std::max(unit->getCurrentMp(), 0));
  // With 12 MP left and 20 asked for, 12 is moved, and both calls below get that same number. An
  // empty unit gives nothing.
  if (moved <= 0) return;
  attacker_->addMp(moved);
  unit->subMp(moved);
}

// --- per hit -------------------------------------------------------------------------

void NormalAttack::applyHitEffects(const GeneralPtr& unit, int hp) {
  // strikeOne calls this for each landed hit, with HP damage already held to MAX_DAMAGE. It runs
  // before showHurtView takes the recorded damage, so reflections and heals land while the struck
  // unit still has its HP. The checks are independent and add up: a 疾风骑 with 反伤A and 软猬甲 returns
  // 0.4 + 0.5 + 0.5 of the hit.
  const General& u = *unit;
  const std::string_view prof = profession(*attacker_);
  if (profession(u) == "疾风骑") {
    unit->showString("反伤");
    loseHp(attacker_, floorInt(hp * 0.4));
  }
  if (u.hasTF("反伤A")) loseHp(attacker_, floorInt(hp * 0.5));
  if (u.hasTF("反伤B")) loseHp(attacker_, floorInt(hp * 0.25));
  if (u.hasTF("仁德A"))
    for (const GeneralPtr& g : u.getAroundFriend(2)) heal(g, floorInt(hp * 0.5));
  if (u.hasTF("仁德B"))
    for (const GeneralPtr& g : u.getAroundFriend(1)) heal(g, floorInt(hp * 0.5));
  if (fangju(u) == "软猬甲") loseHp(attacker_, floorInt(hp * 0.5));
  if (fangju(u) == "金甲圣衣") loseHp(attacker_, floorInt(hp * 0.2));
  // The struck unit's own enemies suffer, the attacker excepted. The 70 is added after the share,
  // so a hit of 200 costs each of them 210 and a hit of 0 still costs 70.
  if (u.hasStatus("乾坤大挪移")) {
    for (const GeneralPtr& g : u.getAroundEnemy(3))
      if (g != attacker_) loseHp(g, floorInt(hp * 0.7) + 70);
  }
  // The XXGJ flags are spent by the first landed hit, so a strike on several units does not heal
  // once per unit. Flags set together each heal in turn: XXGJ1 and XXGJ2 give back twice the hit.
  if (XXGJ1) {
    heal(attacker_, hp);
    XXGJ1 = false;
  }
  if (XXGJ2) {
    heal(attacker_, hp);
    XXGJ2 = false;
  }
  if (XXGJ3) {
    heal(attacker_, hp);
    XXGJ3 = false;
  }
  if (XXGJ4) {
    heal(attacker_, floorInt(hp * 0.2));
    XXGJ4 = false;
  }
  if (prof == "蒙古弓骑" && u.isQiBing()) heal(attacker_, floorInt(hp * 0.3));
  if (prof == "蒙古铁骑" && u.isBuBing()) heal(attacker_, floorInt(hp * 0.3));
  if (XXGJ5) {
    heal(attacker_, floorInt(hp * 0.7));
    XXGJ5 = false;
  }
  if (XXGJ6) {
    // applyPreStrikeEffects arms this flag. The share grows with the skill: at a value of 2, a hit
    // of 100 heals 32.
    heal(attacker_, floorInt(hp * 0.16 * skill("嗜血")));
    XXGJ6 = false;
  }
  if (HM) {
    attacker_->addMp(floorInt(hp * 0.1 * skill("回梦")));
    HM = false;
  }
  if (shipin(*attacker_) == "汗血宝马") heal(attacker_, floorInt(hp * 0.3));
  // Both drains may fall on one hit, and the second reads what the first left. With 100 max MP and
  // 15 remaining, the first moves 10 and the second, asking for 20, moves 5.
  if (prof == "圣麟骑" && draw(1, 2) == 1) drainMp(unit, floorInt(0.1 * u.getMaxMp()));
  if (XSMP) {
    drainMp(unit, floorInt(0.2 * u.getMaxMp()));
    XSMP = false;
  }
}

// --- per block -----------------------------------------------------------------------

void NormalAttack::applyBlockEffects(const GeneralPtr& unit) {
  // The two blows back look at the main target's equipment and profession, whichever unit blocked.
  // They therefore fall once per block, and the attacker pays again for each further unit that
  // blocks.
  const General& a = *attacker_;
  if (wuqi(*mainTarget_) == "镔铁轧油锤")
    loseHp(attacker_, floorInt(GeneralUtils::calcAttackDamge(&a, mainTarget_.get())->normalDamge));
  if (profession(*mainTarget_) == "大锤骑")
    loseHp(attacker_, floorInt(0.5 * GeneralUtils::calcAttackDamge(&a, mainTarget_.get())->normalDamge));
  const std::string_view prof = profession(a);
  // Past this line strikeOne has already recorded the block with zero damage. The pierced blow
  // adds a second record for the same unit, marked as hit, and showHurtView then takes its damage
  // along with the others.
  if (!a.hasTF("格挡无效") && prof != "上古巨神" && prof != "Embrath") return;

  // The block is pierced: a plain blow of its own, shown by nothing.
  const damgeInfo info = *GeneralUtils::calcAttackDamge(&a, unit.get());
  // This blow is worked out afresh and carries none of the modifiers of hitDamage. In a counter a
  // base of 101 becomes 75.75 and is floored to 75 before the MP guard splits it.
  double d = (unit == mainTarget_ && isCritAttack_) ? info.critDamge : info.normalDamge;
  if (attackBackCount_ > 0) d = floorInt(d * 0.75);
  d = floorInt(d);
  const GuardedDamage blow = GeneralUtils::splitMpGuardDamage(info, d, unit->getCurrentMp());
  const int hp = floorInt(blow.hp);
  const int mp = floorInt(blow.mp);
  if (shipin(a) == "汗血宝马") heal(attacker_, floorInt(hp * 0.3));
  targetsInfo_.push_back({unit, true, hp, mp});
}

// --- knock-back ----------------------------------------------------------------------

void NormalAttack::knockBack() {
  const General& a = *attacker_;
  // The weapon pushes without a roll. The dice are thrown only for 虎豹骑 without that weapon, which
  // pushes half the time.
  if (wuqi(a) != "开山斧" && !(profession(a) == "虎豹骑" && draw(1, 2) == 1)) return;
  // From (3, 4) with the attacker facing "up" the target goes to (2, 4). A cell that cannot take a
  // unit leaves it where it stands; hitDamage tests the same cell and makes the blow stronger
  // instead.
  const auto [row, col] = stepCell(mainTarget_->getRow(), mainTarget_->getCol(), a.getDir());
  if (MapUtils::canPutGeneral(row, col)) mainTarget_->setRowAndCol(row, col);
}

// --- statuses after the hits -----------------------------------------------------------

bool NormalAttack::hasOutStatusStep() {
  General& a = *attacker_;
  if (a.hasAttackStatus()) return true;
  const std::string_view gid = a.getGid();
  if (gid == "Ebberick" || gid == "Ulmerin") return true;
  if (a.getArmyType() == "大锤骑") return true;
  const std::string_view prof = profession(a);
  // These professions add statuses only in a counter, so a true answer here does not promise that
  // outStatusList returns anything.
  for (std::string_view p : {"仙术士", "军师", "妖术士", "巫女", "骑马军师", "都督", "咒术士"})
    if (prof == p) return true;
  if (gid == "Fennorak" || gid == "Sabrec") return true;
  return attackerIsZhuJiao_;
}

std::vector<std::string> NormalAttack::outStatusList() {
  General& a = *attacker_;
  // Starts from the attacker's own statuses and appends. Repeats are kept: a protagonist 巫女 in a
  // counter can list 能力下降 twice.
  std::vector<std::string> list = a.getAttackStatus();
  auto add = [&list](std::initializer_list<const char*> ids) {
    for (const char* id : ids) list.emplace_back(id);
  };
  const std::string_view prof = profession(a);
  // Narrower than the counter test in hitDamage: a counter of a counter gets its damage factors
  // but none of these statuses.
  const bool counter = attackBackCount_ == COUNTER;
  // A skill value of 3 succeeds on 60 draws in 100, 5 or more succeeds every time and 0 never
  // does.
  if (attackerIsZhuJiao_ && draw(1, 100) <= 20 * skill("残废")) add({"能力下降", "防御下降", "爆发力下降", "士气下降"});
  if (counter && prof == "巫女") add({"能力下降"});
  if (counter && (prof == "军师" || prof == "骑马军师" || prof == "都督")) add({"士气下降", "爆发力下降"});
  if (counter && prof == "咒术士") add({"麻痹", "中毒"});
  if (counter && prof == "仙术士") add({"麻痹", "防御下降"});
  if (counter && prof == "妖术士") add({"防御下降", "中毒"});
  if (a.hasTF("破坏攻击") || a.hasTF("破坏精神")) add({"能力下降"});
  if (a.hasTF("破坏爆发")) add({"爆发力下降"});
  if (a.hasTF("破坏士气")) add({"士气下降"});
  if (a.hasTF("破坏防御")) add({"防御下降"});
  if (prof == "大锤骑" || prof == "雷神之锤") add({"攻击下降"});
  return list;
}

void NormalAttack::handleOutStatus() {
  // The callbacks below may run after this call has returned, so they hold the strike alive
  // through self.
  auto self = shared_from_this();
  if (!hasOutStatusStep()) {
    handleDoubleAttack();
    return;
  }
  auto records = core::table::makeList(targetsInfo_);
  core::table::oneByOne(
      records,
      [self](const TargetInfo& record, core::table::Next next, int) {
        // The list is built again for each record, so the 残废 roll is made per unit rather than
        // once per strike.
        auto statuses = core::table::makeList(self->outStatusList());
        GeneralPtr unit = record.general;
        // The outer next is handed over as the end of the inner list. The following unit starts
        // only once the last status of this one is done, and handleDoubleAttack waits for them
        // all.
        core::table::oneByOne(
            statuses,
            [unit](const std::string& status, core::table::Next added, int) { unit->addStatus(status, added); },
            std::move(next));
      },
      [self] { self->handleDoubleAttack(); });
}

}  // namespace battle
