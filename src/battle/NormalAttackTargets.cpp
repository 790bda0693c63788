// The units a physical strike reaches beyond its caller's list (the
// protagonist's bonus targets, splash, sweep, the twin swords' own side), the
// order it strikes them in, and the effects applied before the first
// animation.
#include <algorithm>
#include <utility>

#include "battle/NormalAttack.h"
#include "battle/NormalAttackDetail.h"

namespace battle {

using namespace attack_detail;

// Needs at least 7 wins and a roll of one in three. An archer with the 攻击 talent can gain the
// targets on any strike, 防御 only in a counter. Units already listed are skipped here, whereas the
// splash and sweep steps append without looking.
void NormalAttack::addBonusTargets() {
  const General& a = *attacker_;
  if (zhuJiaoWins() < 7) return;
  const bool archer = a.isGongBing() && zhuJiaoTalent(a, "攻击") && draw(1, 3) == 1;
  const bool guard = !archer && attackBackCount_ == COUNTER && zhuJiaoTalent(a, "防御") && draw(1, 3) == 1;
  if (!archer && !guard) return;
  for (const GeneralPtr& g : a.getAttackTargets())
    if (std::find(targets_.begin(), targets_.end(), g) == targets_.end()) targets_.push_back(g);
}

void NormalAttack::addSplashTargets() {
  const General& a = *attacker_;
  const bool splashA = a.hasTF("溅伤A");
  if (!splashA && !a.hasTF("溅伤B") && wuqi(a) != "双板斧") return;
  const int r = mainTarget_->getRow();
  const int c = mainTarget_->getCol();
  // Around a main target at (5, 5) these are (5, 6), (5, 4), (6, 5) and (4, 5). 溅伤A adds the four
  // diagonal cells. hitDamage later reduces the blow on units other than the main target.
  std::vector<std::pair<int, int>> cells = {{r, c + 1}, {r, c - 1}, {r + 1, c}, {r - 1, c}};
  if (splashA) cells.insert(cells.end(), {{r + 1, c + 1}, {r - 1, c - 1}, {r + 1, c - 1}, {r - 1, c + 1}});
  for (const auto& [row, col] : cells) {
    GeneralPtr g = unitOn(row, col);
    if (g && a.isOpponent(*g)) targets_.push_back(g);
  }
}

void NormalAttack::addSweepTargets() {
  const General& a = *attacker_;
  const std::string_view prof = profession(a);
  // Sources are tried in turn until one holds, so a unit with several may roll several times.
  const bool sweep = (prof == "轻步兵" && draw(1, 4) == 1) || (prof == "重步兵" && draw(1, 10) <= 5) ||
                     prof == "锦衣卫" || a.hasTF("横扫攻击A") || (a.hasTF("横扫攻击B") && draw(1, 10) <= 7) ||
                     (a.hasTF("横扫攻击C") && draw(1, 10) <= 5) || wuqi(a) == "熟铜棍";
  if (!sweep) return;
  const int r = a.getRow();
  const int c = a.getCol();
  const int dr = mainTarget_->getRow() - r;
  const int dc = mainTarget_->getCol() - c;
  // The two cells of the ring around the attacker on either side of the main target.
  std::vector<std::pair<int, int>> cells;
  // With the attacker at (4, 4), a main target at (4, 5) gives (5, 5) and (3, 5), and one at (5,
  // 5) gives (5, 4) and (4, 5). A main target that is not adjacent matches no branch and nothing
  // is swept.
  if (dr == 1 && dc == 1) cells = {{r + 1, c}, {r, c + 1}};
  else if (dr == 0 && dc == 1) cells = {{r + 1, c + 1}, {r - 1, c + 1}};
  else if (dr == -1 && dc == 1) cells = {{r - 1, c}, {r, c + 1}};
  else if (dr == -1 && dc == 0) cells = {{r - 1, c - 1}, {r - 1, c + 1}};
  else if (dr == -1 && dc == -1) cells = {{r - 1, c}, {r, c - 1}};
  else if (dr == 0 && dc == -1) cells = {{r - 1, c - 1}, {r + 1, c - 1}};
  else if (dr == 1 && dc == -1) cells = {{r, c - 1}, {r + 1, c}};
  else if (dr == 1 && dc == 0) cells = {{r + 1, c - 1}, {r + 1, c + 1}};
  for (const auto& [row, col] : cells) {
    GeneralPtr g = unitOn(row, col);
    if (g && a.isOpponent(*g)) targets_.push_back(g);
  }
}

void NormalAttack::sortTargets() {
  // Reading order: top row first, left to right.
  const int cols = MapUtils::getCols();
  // On a map 10 columns wide, (2, 3) has key 23 and comes before (3, 0) with key 30. Entries on
  // the same cell keep their order.
  std::stable_sort(targets_.begin(), targets_.end(), [cols](const GeneralPtr& x, const GeneralPtr& y) {
    return x->getRow() * cols + x->getCol() < y->getRow() * cols + y->getCol();
  });
}

// The weapon belongs to the main target, so its enemies are units of the attacker's side. They are
// appended at the end of the list, and hitDamage halves the HP loss of those that are not the
// attacker's opponents.
void NormalAttack::addTwinSwordTargets() {
  if (wuqi(*mainTarget_) != "雌雄双剑") return;
  for (const GeneralPtr& g : mainTarget_->getAroundEnemy(1)) targets_.push_back(g);
}

// Changes here take effect at once instead of through records. Losses go through loseHp so that a
// unit brought down before the first blow still gets its death step. The main target's heals come
// before its losses.
void NormalAttack::applyPreStrikeEffects() {
  const General& a = *attacker_;
  const GeneralPtr& m = mainTarget_;
  const std::string_view mprof = profession(*m);
  if (mprof == "战神") {
    heal(m, 10);
    m->showString("回血");
  }
  if (mprof == "天神下凡") {
    heal(m, 30);
    m->showString("回血");
  }
  if (isZhuJiao(*m)) {
    const int jianshou = world::zhujiao().getSkill("坚守");
    if (jianshou > 0) heal(m, 10 * jianshou);
  }
  // Only armed here; the first landed hit spends both flags in applyHitEffects.
  if (skill("嗜血") > 0) XXGJ6 = true;
  if (skill("回梦") > 0) HM = true;
  // The chance is a percentage: a count of 4 and a skill of 2 give 40 in 100.
  if (const int n = skill("无双"); n > 0 && draw(1, 100) <= world::generalWorld().getCOUNT() * 5 * n)
    loseHp(m, floorInt(0.25 * m->getMaxHp()));
  if (const int n = skill("大喝"); n > 0) {
    // Taken from the attacker's max HP and equal for all: a value of 2 with 1000 max HP costs each
    // enemy 40. 旋樱 below uses each victim's own max HP instead.
    const int amount = floorInt(0.02 * n * a.model->getMaxHp());
    for (const GeneralPtr& g : a.getAroundEnemy(1)) loseHp(g, amount);
  }
  if (const int n = skill("旋樱"); n > 0)
    for (const GeneralPtr& g : a.getAroundEnemy(0)) loseHp(g, floorInt(0.03 * n * g->getMaxHp()));
  if (a.hasTF("比例扣血A1"))
    for (const GeneralPtr& g : a.getAroundEnemy(1)) loseHp(g, floorInt(0.07 * g->getMaxHp()));
  // Each enemy gets its own roll of one in odds. The confusion calls pass over units already
  // confused.
  auto statusAround = [&](const char* status, int odds, bool skipConfused) {
    for (const GeneralPtr& g : a.getAroundEnemy(1)) {
      if (skipConfused && g->isHunLuan()) continue;
      if (draw(1, odds) == 1) g->addStatus(status);
    }
  };
  if (a.hasTF("敌人麻痹A")) statusAround("麻痹", 2, false);
  if (a.hasTF("敌人麻痹B")) statusAround("麻痹", 3, false);
  if (a.hasTF("敌人混乱A")) statusAround("混乱", 3, true);
  if (a.hasTF("敌人混乱B")) statusAround("混乱", 6, true);
  // These shares are taken from max HP, not from what is left, so they add up: all three together
  // cost about 43 percent.
  if (a.getGid() == "Talvek") loseHp(m, floorInt(0.3 * m->getMaxHp()));
  if (a.hasTF("比例扣血A2")) loseHp(m, floorInt(0.08 * m->getMaxHp()));
  if (a.hasTF("比例扣血B")) loseHp(m, floorInt(0.05 * m->getMaxHp()));
}

}  // namespace battle
