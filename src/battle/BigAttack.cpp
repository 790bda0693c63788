/*
 * Plays one special attack as a chain of callbacks carried by a single shared object. start()
 * notes the cells and calls run(), which makes the opening cuts, picks the table row, gathers the
 * living opponents in targets_ and starts the attack animation. When that reports back, strike()
 * deals the damage and schedules the flinches, and the last flinch ends the action and leads to
 * finish(). Units that lost HP collect in damaged_ on the way, so deaths are settled once at the
 * end and not between hits.
 */
#include "battle/BigAttack.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "battle/AttackRangeUtils.h"
#include "battle/GeneralUtils.h"
#include "battle/MapUtils.h"
#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "core/Random.h"
#include "core/TableUtils.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "world/GameData.h"
#include "world/GeneralDataConst.h"
#include "world/GeneralWorld.h"

namespace battle {

namespace EC = core::EventConst;
namespace GDC = world::GeneralDataConst;

namespace {

constexpr const char* kSound = "Se36.wav";
constexpr const char* kPhysical = "物理攻击";
// The named general whose special attacks cut deeper.
constexpr std::string_view kTalvek = "Talvek";
constexpr std::string_view kSpecialSword = "Ferrowyn剑";

struct AddOn {
  const char* addOn;
  const char* status;
};

// Add-ons that strengthen the protagonist for the attack, in this order.
constexpr std::array<AddOn, 9> kSelfAddOns = {{{"提升攻击力", "攻击力上升"},
                                               {"提升防御力", "防御上升"},
                                               {"提升精神力", "精神力上升"},
                                               {"提升爆发力", "爆发力上升"},
                                               {"提升士气", "士气上升"},
                                               {"必连击效果", "必连击"},
                                               {"必暴击效果", "必暴击"},
                                               {"格挡加倍", "格挡加倍"},
                                               {"法术必中", "法术必中"}}};
// Add-ons that weaken each target, in this order.
constexpr std::array<AddOn, 9> kTargetAddOns = {{{"降低攻击力", "攻击下降"},
                                                 {"降低防御力", "防御下降"},
                                                 {"降低精神力", "能力下降"},
                                                 {"降低爆发力", "爆发力下降"},
                                                 {"降低士气", "士气下降"},
                                                 {"中毒效果", "中毒"},
                                                 {"麻痹效果", "麻痹"},
                                                 {"封咒效果", "封咒"},
                                                 {"混乱效果", "混乱"}}};

// Only a stored 1 counts; a missing entry or another number means not bought.
bool bought(std::string_view addOn) {
  const auto& bisha = world::gameData().zhujiao.bisha;
  auto it = bisha.find(addOn);
  return it != bisha.end() && it->second == 1;
}

int share(int value, double part) { return static_cast<int>(std::floor(value * part)); }

}  // namespace

std::shared_ptr<BigAttack> BigAttack::start(GeneralPtr attacker, int row, int col,
                                            std::function<void()> finalCallback) {
  // The callback still runs without an attacker, so a caller waiting for the end of the sequence
  // is not left hanging.
  if (!attacker) {
    engine::logError("BigAttack: no attacker");
    if (finalCallback) finalCallback();
    return nullptr;
  }
  // The constructor is private, out of reach of std::make_shared. A shared_ptr must own the object
  // before run(), which calls shared_from_this().
  std::shared_ptr<BigAttack> seq(new BigAttack());
  seq->attacker = std::move(attacker);
  seq->attackerRow = seq->attacker->getRow();
  seq->attackerCol = seq->attacker->getCol();
  seq->mainTargetRow = row;
  seq->mainTargetCol = col;
  seq->callerCallback_ = std::move(finalCallback);
  seq->run();
  return seq;
}

// Later matches overwrite earlier ones, so the order of the tests is their priority. A 力量
// protagonist with 15 wins and the special sword first gets 巨力乱舞 and ends with 无双乱舞. Keys other
// than 神鬼乱舞 return their own row, or null, untouched.
const rules::BigAttackRow* BigAttack::chooseVariant(const General& attacker, const std::string& key) {
  const auto& table = rules::BigAttackInfo();
  const rules::BigAttackRow* info = table.find(key);
  if (key != "神鬼乱舞") return info;

  // A variant without a row is logged and the choice made so far stays, so a gap in the table does
  // not cancel the attack.
  auto use = [&](const char* variant) {
    if (const rules::BigAttackRow* row = table.find(variant)) {
      info = row;
    } else {
      engine::logError("BigAttack: no special attack row ", variant);
    }
  };
  const bool wieldsSword = attacker.getEquipName(GDC::EQUIP_WUQI) == kSpecialSword;
  // The talent and the wins are the protagonist's: they count for its unit only.
  const bool hero = attacker.isProtagonist();
  const world::ProtagonistRecord& zhujiao = world::zhujiao();
  const std::string& tianfu = zhujiao.tianfu;
  if (hero && tianfu == "力量" && zhujiao.win >= 15) use("巨力乱舞");
  if (wieldsSword) use("无双乱舞");
  // These talents replace even the 无双乱舞 chosen just above. With 15 wins a 防御 protagonist ends on
  // 无双能量击2, with or without the sword.
  if (hero && (tianfu == "智力" || tianfu == "防御")) {
    use("能量击");
    if (wieldsSword) use("无双能量击");
    if (tianfu == "防御" && zhujiao.win >= 15) use("无双能量击2");
  }
  if (attacker.getGid() == kTalvek) use("万敌斩");
  return info;
}

// A unit can lose HP in preHits() and again in strike(); the search keeps it in the list once, at
// the place of its first loss.
void BigAttack::noteDamaged(const GeneralPtr& g) {
  if (g && std::find(damaged_.begin(), damaged_.end(), g) == damaged_.end()) damaged_.push_back(g);
}

// Each cut is a share of max HP, so cuts add up and do not compound: 30%, 8% and 5% of 200 take
// 60, 16 and 10. They come before run() tests isAlive(), and they stand even if no special attack
// row is found.
void BigAttack::preHits() {
  if (attacker->hasTF("比例扣血A1")) {
    for (const GeneralPtr& g : attacker->getAroundEnemy(1)) {
      g->subHp(share(g->getMaxHp(), 0.07));
      noteDamaged(g);
    }
  }
  // Only an opponent on the chosen cell takes the opening cuts.
  GeneralPtr onCell = asGeneral(MapUtils::getGeneralByRowAndCol(mainTargetRow, mainTargetCol));
  if (!onCell || !attacker->isOpponent(*onCell)) return;
  bool cut = false;
  if (attacker->getGid() == kTalvek) {
    onCell->subHp(share(onCell->getMaxHp(), 0.3));
    cut = true;
  }
  if (attacker->hasTF("比例扣血A2")) {
    onCell->subHp(share(onCell->getMaxHp(), 0.08));
    cut = true;
  }
  if (attacker->hasTF("比例扣血B")) {
    onCell->subHp(share(onCell->getMaxHp(), 0.05));
    cut = true;
  }
  if (cut) noteDamaged(onCell);
}

// Called before the attack animation, so the statuses are already set when damageOn() asks for the
// attacker's statuses and record.
void BigAttack::applySelfAddOns() {
  if (!attacker->isProtagonist()) return;
  for (const AddOn& a : kSelfAddOns)
    if (bought(a.addOn)) attacker->getStatusMgr().addStatus(a.status);
  // A negative loss is a gain. The two purchases are tested separately and add up: with 300 max HP
  // they give 15 and 30.
  if (bought("恢复HP5%")) attacker->subHp(-share(attacker->getMaxHp(), 0.05));
  if (bought("恢复HP10%")) attacker->subHp(-share(attacker->getMaxHp(), 0.10));
}

void BigAttack::run() {
  preHits();

  info_ = chooseVariant(*attacker, attacker->getBigAttack().value_or(""));
  auto self = shared_from_this();
  // The opening cuts may already have been made and the caller still waits, so this path also goes
  // through the action end to finish().
  if (!info_) {
    engine::logError("BigAttack: ", attacker->getId(), " has no special attack; its action ends");
    attacker->makeActionDone([self] { self->finish(); });
    return;
  }

  dir_ = MapUtils::calcDirection(attackerRow, attackerCol, mainTargetRow, mainTargetCol).value_or("");
  const Cells cells =
      AttackRangeUtils::getAttackRange(info_->hitRange, mainTargetRow, mainTargetCol, attackerRow, attackerCol);
  for (const Cell& c : cells) {
    // The attacker's own cell is skipped even when the range covers it: no effect is shown there.
    if (c.row == attackerRow && c.col == attackerCol) continue;
    core::EventMgr::triggerEvent(EC::SHOW_BIG_ATTACK, c.row, c.col, dir_, info_);
    GeneralPtr g = asGeneral(MapUtils::getGeneralByRowAndCol(c.row, c.col));
    // The effect above is raised for empty cells too; only a living opponent becomes a target.
    if (g && g->isAlive() && attacker->isOpponent(*g)) targets_.push_back(g);
  }

  applySelfAddOns();
  attacker->subMp(info_->spentMp(attacker->getMaxMp()));

  core::AudioMgr::playSound(kSound);
  // The captured pointer keeps the sequence alive during the animation, even if the caller drops
  // the one start() returned.
  attacker->showAnimation("attack", dir_, [self] { self->strike(); });
}

// Flat bonuses come before the doubling and tripling and are multiplied with them. With
// normalDamge 60, power 1.5, talent 力量 and bisha set: 90 + 50 = 140, doubled 280, tripled 840,
// capped at 500. Without a record the base is 0, but the bonuses still count.
int BigAttack::damageOn(const General& target) const {
  const bool hero = attacker->isProtagonist();
  const std::string& tianfu = world::zhujiao().tianfu;
  const bool bisha = world::gameData().bisha == 1;
  double damage = 0;
  if (info_->type == kPhysical) {
    auto record = GeneralUtils::calcAttackDamge(attacker.get(), &target);
    damage = (record ? record->normalDamge : 0) * info_->power;
    if (hero && tianfu == "攻击") damage += attacker->model->getMaxHp() * 0.05 + (bisha ? 100 : 0);
    if (hero && tianfu == "力量" && bisha) damage += 50;
    if (hero && tianfu == "敏捷" && bisha) damage += 120;
    if (attacker->hasStatus("雷霆一击")) damage += target.model->getMaxHp() * 0.24;
    // Both rolls are drawn for every target, whoever attacks.
    const int doubleRoll = core::randomInt(1, 10);
    if (doubleRoll <= 4 && hero && tianfu == "力量") damage *= 2;
    const int tripleRoll = core::randomInt(1, 10);
    if (tripleRoll <= 3 && attacker->hasStatus("致命一击") && hero && tianfu == "力量") damage *= 3;
  } else {
    auto record = GeneralUtils::calcAttackDamge(attacker.get(), &target, true);
    damage = (record ? record->normalDamge : 0) * info_->power;
    if (hero && tianfu == "智力") damage += attacker->model->getMaxMp() * 0.1 + (bisha ? 70 : 0);
    if (hero && tianfu == "防御") damage += attacker->model->getMaxHp() * 0.1 + (bisha ? 70 : 0);
  }
  return static_cast<int>(std::floor(std::clamp(damage, 0.0, static_cast<double>(MAX_DAMAGE))));
}

void BigAttack::strike() {
  attacker->stand();
  const bool hero = attacker->isProtagonist();
  const float hurtDelay = 0.05f * static_cast<float>(info_->length);
  for (const GeneralPtr& target : targets_) {
    if (hero) {
      // The weakening statuses go on before damageOn() is called for the same target.
      for (const AddOn& a : kTargetAddOns)
        if (bought(a.addOn)) target->getStatusMgr().addStatus(a.status);
    }
    const int damage = damageOn(*target);
    target->subHp(damage);
    target->showHurtValue(damage, 0);
    noteDamaged(target);
    // HP is read after the loss, so a hit that leaves 0 or less earns 20 + 40 = 60 and another hit
    // 20.
    if (attacker->isPlayer()) attacker->addExp(EXP_PER_HIT + (target->getCurrentHp() <= 0 ? EXP_PER_KILL : 0));

  }
  // The targets flinch one after the effect's length. The action ends only
  // when every flinch is over: a flinch still to come would replace the
  // animation of the next unit's attack on the same target and lose the
  // callback that attack waits for.
  auto self = shared_from_this();
  // All flinches share this counter. With three targets the first two calls return early and the
  // third ends the action; a call at 0 is ignored, as the unsigned count would wrap.
  auto left = std::make_shared<std::size_t>(targets_.size());
  auto flinched = [self, left] {
    if (*left == 0 || --*left > 0) return;
    self->attacker->makeActionDone([self] { self->finish(); });
  };
  // Without targets no flinch would ever call back, so the action is ended here.
  if (targets_.empty()) {
    attacker->makeActionDone([self] { self->finish(); });
    return;
  }
  for (const GeneralPtr& target : targets_) {
    // The delayed call must not keep the unit alive. One that has gone or left its parent by then
    // still counts as flinched, or the counter would never reach 0.
    GeneralWeak weak = target;
    engine::Director::instance().getScheduler().schedule(
        [weak, flinched] {
          auto g = weak.lock();
          if (!g || !g->getParent()) {
            flinched();
            return;
          }
          GeneralWeak again = g;
          g->showAnimation("hurt", "", [again, flinched] {
            if (auto h = again.lock()) h->stand();
            flinched();
          });
        },
        hurtDelay);
  }
}

// Each death check gets the step that starts the next one, so they run in sequence and the closing
// lambda comes after the last.
void BigAttack::finish() {
  auto self = shared_from_this();
  core::table::oneByOne(
      damaged_, [](const GeneralPtr& g, core::table::Next next) { g->checkDie(std::move(next)); },
      [self] {
        core::EventMgr::triggerEvent(EC::REMOVE_NONTOUCH_LAYER, "BigAttack流程End");
        // Cleared only if the attacker is still the current unit, so another choice made meanwhile
        // survives.
        if (MapUtils::getCurrentGeneral().get() == self->attacker.get()) MapUtils::setCurrentGeneral(nullptr);
        if (self->callerCallback_) {
          // Moved out before the call, so the sequence no longer holds the callback while it runs.
          auto callback = std::move(self->callerCallback_);
          callback();
        }
      });
}

}  // namespace battle
