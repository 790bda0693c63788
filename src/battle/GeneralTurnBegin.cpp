// A unit's start of turn: the rage and spirit bursts or the army's own cast,
// the statuses its items clear, ageing, poison, the effects of items,
// classes, talents, named generals and terrain in their fixed order, and the
// result panel of the changes summed up on the way.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "battle/General.h"
#include "battle/MagicAttack.h"
#include "battle/MapUtils.h"
#include "core/EventConst.h"
#include "core/Random.h"
#include "core/TableUtils.h"
#include "engine/Log.h"
#include "rules/ItemInfo.h"
#include "rules/MagicInfo.h"
#include "world/GameData.h"
#include "world/GeneralDataConst.h"
#include "world/GeneralWorld.h"

namespace battle {

namespace EC = core::EventConst;
namespace GDC = world::GeneralDataConst;
using rules::EquipEffectInfo::EFFECT_TURN_BEGIN_ADD_PROP;
using rules::EquipEffectInfo::EFFECT_TURN_BEGIN_REMOVE_STATUS;

// --- the result panel ---------------------------------------------------------------

void showHurtView(const HurtEntry& entry, std::function<void()> finalCallback) {
  // With a listener the whole record goes to the panel and the return keeps the fallback below
  // from applying the same change a second time.
  if (core::EventMgr::handlerCount(EC::SHOW_HURT_VIEW) > 0) {
    core::EventMgr::triggerEvent(EC::SHOW_HURT_VIEW, HurtEntries{}, entry, false, std::move(finalCallback));
    return;
  }
  engine::logError("no result panel: the change of ", entry.general ? entry.general->getId() : "?",
                   " is applied at once");
  const GeneralPtr& g = entry.general;
  // Without a unit there is nothing to change, but the callback still has to run or the waiting
  // turn would stop here.
  if (!g) {
    if (finalCallback) finalCallback();
    return;
  }
  // Experience counts for player units only, and item experience also needs an item in the slot.
  if (g->isPlayer()) {
    if (entry.exp > 0) g->addExp(entry.exp);
    if (const auto& wuqi = g->getEquip(GDC::EQUIP_WUQI); wuqi && entry.wuqiExp > 0) wuqi->addExp(entry.wuqiExp);
    if (const auto& fangju = g->getEquip(GDC::EQUIP_FANGJU); fangju && entry.fangjuExp > 0)
      fangju->addExp(entry.fangjuExp);
  }
  // The sign carries the direction: 20 takes 20 MP away, -20 gives 20 back.
  if (entry.mpDamge > 0) g->subMp(entry.mpDamge);
  if (entry.mpDamge < 0) g->addMp(-entry.mpDamge);
  // HP comes last because subHp carries the callback on. It is called even for a change of 0, so
  // that the callback runs.
  g->subHp(entry.hpDamge, std::move(finalCallback));
}

namespace {

// One unit's turn begin while it runs through its steps.
struct TurnBeginRun {
  // The run is shared by the callbacks of the steps, and holding it keeps the unit and the sums
  // alive until the last one has finished.
  GeneralPtr unit;
  // One record serves the poison panel and the closing panel, so a value already shown has to be
  // cleared in between.
  HurtEntry record;
  std::function<void()> callback;
  // The strategy row a burst or the army casts (kept while the cast runs).
  std::shared_ptr<rules::MagicInfoRow> cast;
  // Units the turn-begin effects brought down; each gets its death step.
  GeneralList fallen;
};
using Run = std::shared_ptr<TurnBeginRun>;

// Rounds down: 333 at 0.10 gives 33.
int share(int value, double part) { return static_cast<int>(std::floor(value * part)); }

// "heal x": HP up to max, pose and HP bars refreshed.
void heal(General& g, int amount) { g.subHp(-amount); }

// Goes directly to the status manager, so unlike General::addStatus it shows no icon or effect and
// there is nothing to wait for.
void giveStatuses(const GeneralList& units, std::initializer_list<const char*> statuses) {
  for (const GeneralPtr& g : units)
    for (const char* s : statuses) g->getStatusMgr().addStatus(s);
}

GeneralList allAllies(const General& unit) {
  GeneralList out;
  for (const MapUnitPtr& u : MapUtils::getAllPlayerAndFriendGenerals(unit))
    if (GeneralPtr g = asGeneral(u)) out.push_back(g);
  return out;
}

// Takes a pointer to a member of UnitView, so an army test such as isGongBing can be passed by
// name.
GeneralList filtered(const GeneralList& units, bool (UnitView::*test)() const) {
  GeneralList out;
  for (const GeneralPtr& g : units)
    if (((*g).*test)()) out.push_back(g);
  return out;
}

// A talent in several grades: each grade the unit has applies, in order,
// with its own radius and share.
struct Grade {
  const char* tianfu;
  // Set to 0 in the tables of talents that act on the unit itself or on the whole map; the lambda
  // then ignores it. The same holds for part in talents that only hand out a status.
  int radius;
  double part;
};

template <typename F>
void forGrades(const General& unit, std::initializer_list<Grade> grades, F&& apply) {
  for (const Grade& grade : grades)
    if (unit.hasTF(grade.tianfu)) apply(grade);
}

// Declared ahead because each step starts the next one from its callback, so the earlier functions
// name later ones.
void steps1ItemsClearStatuses(const Run& run);
void step2Ageing(const Run& run);
void step3Poison(const Run& run);
void step4Effects(const Run& run);
void closing(const Run& run);

// --- bursts and the army's cast -----------------------------------------------------

// Casts a copy of the row on `targets` without cost or experience; the turn
// goes on when the cast has applied its results.
void castForTurn(const Run& run, const rules::MagicInfoRow& row, std::optional<std::string> name,
                 GeneralList targets) {
  // The copy lives in the run, so renaming it leaves the rules table alone and the reference given
  // to the cast stays valid after this function returns.
  run->cast = std::make_shared<rules::MagicInfoRow>(row);
  if (name) run->cast->name = std::move(*name);
  MagicAttack::start(run->unit, *run->cast, run->unit, std::move(targets), [run] { steps1ItemsClearStatuses(run); },
                     false);
}

void castBuiltIn(const Run& run, const char* magicId) {
  if (const rules::MagicInfoRow* row = rules::InfoUtil::getMagicConfig(magicId)) {
    castForTurn(run, *row, std::nullopt, {run->unit});
  } else {
    // A missing row costs the unit its burst but not its turn: the steps go on as if the cast had
    // ended.
    engine::logError("no strategy row ", magicId, " for the burst of ", run->unit->getId());
    steps1ItemsClearStatuses(run);
  }
}

// At most one strategy is cast per turn begin: rage goes before spirit, and spirit before the
// army's own cast. Every path ends in steps1ItemsClearStatuses, directly or through the cast's
// callback.
void bursts(const Run& run) {
  General& u = *run->unit;
  world::GeneralBattleData& data = *u.battleModel;
  const std::string_view profession = u.getProfessionType();

  // Both gauges are spent before anything is cast; a gauge above 100 keeps the rest.
  bool rage = false;
  // A gauge of 130 triggers the burst and keeps 30; one of 99 stays untouched.
  if (data.nuqi >= 100) {
    data.nuqi -= 100;
    rage = true;
  }
  // An injured unit of this profession gets the rage burst without a full gauge, and nothing is
  // taken from the gauge for it.
  if (profession == "众神之王" && u.isInjury()) rage = true;
  bool spirit = false;
  if (data.ruiqi >= 100) {
    data.ruiqi -= 100;
    spirit = true;
  }

  if (rage) {
    u.removeAllBadStatus();
    if (profession == "雷暴将") heal(u, share(u.getMaxHp(), 0.12));
    if (u.hasTF("怒气霸气") || profession == "众神之王") u.addStatus("全属性上升");
    if (u.hasTF("锐气霸气")) u.addStatus("全属性上升");
    castBuiltIn(run, "怒气爆发");
    return;
  }
  if (spirit) {
    if (profession == "咆哮将") heal(u, share(u.getMaxHp(), 0.18));
    castBuiltIn(run, "锐气爆发");
    return;
  }
  if (const auto& turnCast = u.model->getArmyConfig().trunBegin) {
    if (const rules::MagicInfoRow* row = rules::InfoUtil::getMagicConfig(turnCast->magic)) {
      // The flag in the army's row decides whether the unit is among its own targets.
      castForTurn(run, *row, turnCast->name, u.getAroundTargets(true, turnCast->isContainSelf));
      return;
    }
    engine::logError("no strategy row ", turnCast->magic, " for the turn cast of ", u.getId());
  }
  steps1ItemsClearStatuses(run);
}

// --- steps 1 to 3 ----------------------------------------------------------------

void steps1ItemsClearStatuses(const Run& run) {
  // The lists of every clearing item, weapon first, one after the other.
  std::vector<std::string> statuses;
  // The lists are joined first, so the clearing runs as one chain and ageing starts after its last
  // entry.
  for (world::Equipment* item : run->unit->model->hasEquipEffect(EFFECT_TURN_BEGIN_REMOVE_STATUS)) {
    const rules::EquipEffect* effect = item->getEffectValue();
    if (effect && effect->statuses) statuses.insert(statuses.end(), effect->statuses->begin(), effect->statuses->end());
  }
  core::table::oneByOne(
      std::move(statuses),
      [run](const std::string& statusId, core::table::Next next) {
        General& u = *run->unit;
        // Tested when the entry's turn comes, not while collecting: a status named by two items is
        // gone by the second entry, which is then passed over without the animation.
        if (!u.hasStatus(statusId)) {
          next();
          return;
        }
        GeneralWeak weak = run->unit;
        u.excitation(0, 0, [weak, statusId, next] {
          // Both branches have to call next; a branch without it would leave the chain, and with
          // it the turn, waiting.
          if (auto g = weak.lock()) {
            g->removeStatus(statusId, next);
          } else {
            next();
          }
        });
      },
      [run] { step2Ageing(run); });
}

// Ageing stands between the clearing items and the poison, so poison that is cleared or runs out
// now does no more damage this turn.
void step2Ageing(const Run& run) {
  run->unit->statusTurnBegin([run] { step3Poison(run); });
}

// With 12 HP left and a poison share of 20 the unit loses 11; with 1 HP left it loses 0. The
// damage has its own panel, and step 4 waits for that to finish.
void step3Poison(const Run& run) {
  General& u = *run->unit;
  if (!u.isZhongDu()) {
    step4Effects(run);
    return;
  }
  // Poison never takes the last HP point.
  run->record.hpDamge = std::min(share(u.getMaxHp(), General::STATUS_DU_DAMGE_PERCENT), u.getCurrentHp() - 1);
  run->record.general = run->unit;
  showHurtView(run->record, [run] {
    // The record is used again by closing, which would otherwise count the poison damage twice.
    run->record.hpDamge = 0;
    step4Effects(run);
  });
}

// --- step 4: the turn-begin effects in their fixed order -------------------------------

int* propsField(HurtEntry& record, std::string_view prop) {
  // Hp and Mp lead to the heal fields, which closing subtracts from the damage fields. An unknown
  // name gives null, which itemProps logs and skips.
  if (prop == "Exp") return &record.exp;
  if (prop == "FangjuExp") return &record.fangjuExp;
  if (prop == "Hp") return &record.hpHeal;
  if (prop == "Mp") return &record.mpHeal;
  if (prop == "WuqiExp") return &record.wuqiExp;
  return nullptr;
}

void itemProps(General& u, HurtEntry& record) {
  for (world::Equipment* item : u.model->hasEquipEffect(EFFECT_TURN_BEGIN_ADD_PROP)) {
    std::optional<world::EquipEffectProps> effect = item->getEffectProps();
    if (!effect) continue;
    // Value and type have defaults, 0 and fix. For percent the value is a fraction: 0.5 of a
    // property of 201 gives 100; for fix it is the amount itself, so 15.7 gives 15.
    const double value = effect->value.value_or(0);
    const std::string type = effect->valueType.value_or("fix");
    for (const std::string& prop : effect->props) {
      int* field = propsField(record, prop);
      if (!field) {
        engine::logError("turn-begin item ", item->getId(), " names no change field: ", prop);
        continue;
      }
      // Set, not added: a later item overwrites.
      if (type == "percent") {
        *field = share(u.getProp(prop), value);
      } else if (type == "fix") {
        *field = static_cast<int>(std::floor(value));
      } else {
        engine::logError("turn-begin item ", item->getId(), " has an unknown value type: ", type);
      }
    }
  }
}

void removeFiresOn(int row, int col) {
  auto& fires = world::gameData().war.fires;
  // The cell gets back the terrain it had before the first fire laid on it.
  std::string before;
  // No increment in the loop head, because erase already returns the next entry.
  for (auto it = fires.begin(); it != fires.end();) {
    if (it->row == row && it->col == col) {
      // The first match supplies the terrain, so the list has to stay in the order in which the
      // fires were laid; a later entry may name the fire itself as its previous terrain.
      if (before.empty()) before = it->previousTile;
      // The list does not own the icon, which may already have left the map.
      if (auto icon = it->icon.lock()) icon->removeFromParent();
      it = fires.erase(it);
    } else {
      ++it;
    }
  }
  MapUtils::changeTileType(row, col, before.empty() ? "平原" : before);
}

// Runs through without waiting and then calls closing. Item gains and the HP of recovery terrain
// are summed in the record for the panel, while the other heals and MP changes act on the units at
// once.
void step4Effects(const Run& run) {
  General& u = *run->unit;
  const GeneralPtr& self = run->unit;
  HurtEntry& record = run->record;
  world::GameData& gd = world::gameData();
  const std::string_view profession = u.getProfessionType();
  const std::string uid = u.getId();
  const std::string wuqi(u.getEquipName(GDC::EQUIP_WUQI));
  const std::string fangju(u.getEquipName(GDC::EQUIP_FANGJU));
  const std::string shipin(u.getEquipName(GDC::EQUIP_SHIPIN));
  auto is = [&](std::string_view p) { return profession == p; };
  auto draw = [](int lo, int hi) { return core::randomInt(lo, hi); };
  auto maxHpShare = [](const General& g, double part) { return share(g.getMaxHp(), part); };
  auto maxMpShare = [](const General& g, double part) { return share(g.getMaxMp(), part); };

  // Has to come before the terrain step: it sets the heal field, to which the recovery terrain
  // then adds.
  itemProps(u, record);
  if (u.hasStatus("九阳神功")) {
    heal(u, maxHpShare(u, 0.25));
    u.addMp(maxMpShare(u, 0.25));
  }
  if (wuqi == "沥泉枪")
    giveStatuses({self}, {"攻击力上升一回合", "精神力上升一回合", "防御上升一回合", "士气上升一回合", "爆发力上升一回合"});
  // The weapon is tested first, so units without it do not draw a number.
  if (wuqi == "Ferrowyn剑" && draw(1, 3) == 1)
    giveStatuses({self}, {"攻击力上升", "精神力上升", "防御上升", "士气上升", "爆发力上升"});
  if (wuqi == "古锭刀") giveStatuses({self}, {"爆发力上升"});
  // Resets a counter that exists and does not create one for units that have none.
  if (auto moved = gd.war.ChongJi.find(u.getGid()); moved != gd.war.ChongJi.end()) moved->second = 0;
  if (shipin == "的卢") giveStatuses({self}, {"装备辅助防御上升"});
  if (fangju == "鹤氅") giveStatuses({self}, {"装备辅助精神力上升"});
  if (fangju == "双刃甲") giveStatuses({self}, {"装备辅助攻击力上升", "装备辅助精神力上升"});
  if (fangju == "兽面吞云铠") giveStatuses({self}, {"装备辅助士气上升"});
  if (fangju == "青龙战袍") giveStatuses({self}, {"装备辅助爆发力上升"});
  if (fangju == "飞龙道袍") giveStatuses({self}, {"装备辅助攻击力上升"});
  if (is("策士") && draw(1, 10) < 4) giveStatuses({self}, {"精神力上升"});
  if (is("参谋") && draw(1, 10) < 7) giveStatuses({self}, {"精神力上升"});
  if (is("军师")) giveStatuses({self}, {"精神力上升"});
  if (u.hasTF("一夫当关") && u.isYiFuDangGuan())
    giveStatuses({self}, {"攻击力上升一回合", "精神力上升一回合", "防御上升一回合", "士气上升一回合", "爆发力上升一回合"});
  if (is("武圣") && u.isYiFuDangGuan()) giveStatuses({self}, {"能力上升", "防御上升"});
  // The agile protagonist's extra action is available again this phase.
  if (u.isProtagonist() && world::zhujiao().tianfu == "敏捷") gd.war.minjie50 = false;

  // Reach and amount grow together over the three professions: 50 MP within one cell, 100 within
  // two, 150 within three.
  if (is("风水士"))
    for (const GeneralPtr& g : u.getAroundFriend(1)) g->addMp(50);
  if (is("方术士"))
    for (const GeneralPtr& g : u.getAroundFriend(2)) g->addMp(100);
  if (is("仙术士"))
    for (const GeneralPtr& g : u.getAroundFriend(3)) g->addMp(150);
  // Here only the reach grows, from one to three cells; the loss stays at 100 MP.
  if (is("道士"))
    for (const GeneralPtr& g : u.getAroundEnemy(1)) g->subMp(100);
  if (is("幻术士"))
    for (const GeneralPtr& g : u.getAroundEnemy(2)) g->subMp(100);
  if (is("妖术士"))
    for (const GeneralPtr& g : u.getAroundEnemy(3)) g->subMp(100);

  // A share of the missing HP, straight into the record.
  forGrades(u, {{"涅槃回血A", 0, 0.25}, {"涅槃回血B", 0, 0.15}}, [&](const Grade& g) {
    // The cast keeps the quotient fractional. With 50 of 200 HP the missing part is 0.75, so a
    // share of 0.25 gives 200 * 0.25 * 0.75 = 37.5, cut to 37.
    const double missing = 1 - static_cast<double>(u.getCurrentHp()) / u.getMaxHp();
    u.battleModel->subHp(-static_cast<int>(std::floor(u.getMaxHp() * g.part * missing)));
  });
  if (uid == "Audrath") u.battleModel->addMp(25);
  if (is("守护者") || is("众神之王")) heal(u, maxHpShare(u, 0.10));
  if (is("Skarrow")) heal(u, maxHpShare(u, 0.08));
  if (is("医士")) heal(u, maxHpShare(u, 0.15));
  // A tenth of the maximum per completed campaign, capped at half: a count of 3 gives 0.3, a count
  // of 7 gives 0.5.
  if (u.hasTF("周目回血")) heal(u, maxHpShare(u, std::min(0.1 * world::generalWorld().getCOUNT(), 0.5)));
  // Five percent per skill level, so level 2 restores a tenth of the maximum.
  if (u.isProtagonist()) heal(u, maxHpShare(u, 0.05 * world::zhujiao().getSkill("忍耐")));
  forGrades(u, {{"MP恢复A", 0, 0.15}, {"MP恢复B", 0, 0.10}, {"MP恢复C", 0, 0.05}},
            [&](const Grade& g) { u.addMp(maxMpShare(u, g.part)); });
  // Grades add up when a unit has several: A and B at 200 maximum HP heal 40 and then 30.
  forGrades(u, {{"HP恢复A", 0, 0.20}, {"HP恢复B", 0, 0.15}, {"HP恢复C", 0, 0.10}},
            [&](const Grade& g) { heal(u, maxHpShare(u, g.part)); });
  if (is("名医")) {
    heal(u, maxHpShare(u, 0.30));
    // The share is taken from each neighbour's own maximum, not from the healer's.
    for (const GeneralPtr& g : u.getAroundFriend(1)) heal(*g, maxHpShare(*g, 0.15));
  }
  if (is("咒术士")) u.addMp(maxMpShare(u, 0.20));
  // The second argument leaves the unit itself out, as isContainSelf does for the army's cast.
  if (is("元帅")) giveStatuses(u.getAroundTargets(true, false), {"防御上升"});
  if (is("英雄")) giveStatuses(u.getAroundTargets(true, false), {"士气上升"});
  if (is("无畏将")) giveStatuses({self}, {draw(1, 100) > 50 ? "爆发力上升" : "士气上升"});

  // Auras over the army rows of the allies around.
  forGrades(u, {{"弓兵加攻A", 3, 0}, {"弓兵加攻B", 2, 0}, {"弓兵加攻C", 1, 0}}, [&](const Grade& g) {
    // The radius belongs to the grade, and the army test runs on the units found inside it.
    giveStatuses(filtered(u.getAroundFriend(g.radius), &UnitView::isGongBing), {"攻击力上升"});
  });
  forGrades(u, {{"步兵加攻A", 3, 0}, {"步兵加攻B", 2, 0}, {"步兵加攻C", 1, 0}}, [&](const Grade& g) {
    giveStatuses(filtered(u.getAroundFriend(g.radius), &UnitView::isBuBing), {"攻击力上升"});
  });
  forGrades(u, {{"骑兵加攻A", 3, 0}, {"骑兵加攻B", 2, 0}, {"骑兵加攻C", 1, 0}}, [&](const Grade& g) {
    giveStatuses(filtered(u.getAroundFriend(g.radius), &UnitView::isQiBing), {"攻击力上升"});
  });
  forGrades(u, {{"队友加攻A", 3, 0}, {"队友加攻B", 2, 0}, {"队友加攻C", 1, 0}},
            [&](const Grade& g) { giveStatuses(u.getAroundFriend(g.radius), {"攻击力上升"}); });
  forGrades(u, {{"敌人减攻A", 2, 0}, {"敌人减攻B", 1, 0}},
            [&](const Grade& g) { giveStatuses(u.getAroundEnemy(g.radius), {"能力下降"}); });
  if (is("圣麟骑")) u.addMp(maxMpShare(u, 0.30));
  // addHp changes the battle record only; unlike heal it does not refresh the pose or send the HP
  // event.
  if (is("锦衣卫")) u.addHp(maxHpShare(u, 0.10));
  if (is("霸王")) {
    u.addHp(maxHpShare(u, 0.20));
    giveStatuses(u.getAroundFriend(2), {"士气上升"});
  }
  if (is("大元帅")) giveStatuses(u.getAroundFriend(2), {"防御上升"});
  forGrades(u, {{"队友加防A", 3, 0}, {"队友加防B", 2, 0}, {"队友加防C", 1, 0}},
            [&](const Grade& g) { giveStatuses(u.getAroundFriend(g.radius), {"防御上升"}); });

  // Cures run on in the background.
  if (is("舞娘"))
    for (const GeneralPtr& g : u.getAroundFriend(1)) g->removeAllBadStatus();
  if (is("舞姬"))
    for (const GeneralPtr& g : u.getAroundFriend(2)) g->removeAllBadStatus();
  // No callback is passed, so closing may already run while the icons of removed statuses are
  // still fading.
  if (is("天神下凡") || u.hasTF("自清状态")) u.removeAllBadStatus();
  if (is("巫女"))
    for (const GeneralPtr& g : u.getAroundFriend(3)) g->removeAllBadStatus();

  // Over every ally on the map, the unit itself included.
  if (is("女神"))
    for (const GeneralPtr& g : allAllies(u)) {
      heal(*g, maxHpShare(*g, 0.05));
      g->addMp(maxMpShare(*g, 0.10));
    }
  if (is("Ombrielle"))
    for (const GeneralPtr& g : allAllies(u)) {
      heal(*g, maxHpShare(*g, 0.10));
      g->addMp(maxMpShare(*g, 0.20));
    }
  if (is("皇帝")) giveStatuses(allAllies(u), {"能力上升"});
  forGrades(u, {{"全图回血A", 0, 0.07}, {"全图回血B", 0, 0.04}}, [&](const Grade& g) {
    for (const GeneralPtr& a : allAllies(u)) heal(*a, maxHpShare(*a, g.part));
  });
  // The poison does its damage in step 3 of the enemy's own turn begin, unless items or ageing
  // remove it there first.
  forGrades(u, {{"敌人中毒A", 2, 0}, {"敌人中毒B", 1, 0}},
            [&](const Grade& g) { giveStatuses(u.getAroundEnemy(g.radius), {"中毒"}); });
  // The second talent draws only if the first one is absent or fails, and the status is given once
  // at most.
  if ((u.hasTF("自动霸气A") && draw(1, 3) == 1) || (u.hasTF("自动霸气B") && draw(1, 5) == 1))
    giveStatuses({self}, {"全属性上升"});
  forGrades(u, {{"敌人减防A", 2, 0}, {"敌人减防B", 1, 0}},
            [&](const Grade& g) { giveStatuses(u.getAroundEnemy(g.radius), {"防御下降"}); });
  forGrades(u, {{"敌人减士A", 2, 0}, {"敌人减士B", 1, 0}},
            [&](const Grade& g) { giveStatuses(u.getAroundEnemy(g.radius), {"士气下降"}); });
  forGrades(u, {{"敌人减爆A", 2, 0}, {"敌人减爆B", 1, 0}},
            [&](const Grade& g) { giveStatuses(u.getAroundEnemy(g.radius), {"爆发力下降"}); });
  forGrades(u, {{"敌人减精A", 2, 0}, {"敌人减精B", 1, 0}},
            [&](const Grade& g) { giveStatuses(u.getAroundEnemy(g.radius), {"能力下降"}); });
  // Every grade of these reaches three cells.
  forGrades(u, {{"队友回血A", 3, 0.15}, {"队友回血B", 3, 0.10}, {"队友回血C", 3, 0.05}}, [&](const Grade& g) {
    for (const GeneralPtr& a : u.getAroundFriend(g.radius)) heal(*a, maxHpShare(*a, g.part));
  });
  forGrades(u, {{"队友回蓝A", 3, 0.15}, {"队友回蓝B", 3, 0.10}, {"队友回蓝C", 3, 0.05}}, [&](const Grade& g) {
    for (const GeneralPtr& a : u.getAroundFriend(g.radius)) a->addMp(maxMpShare(*a, g.part));
  });
  forGrades(u, {{"全图回蓝A", 0, 0.07}, {"全图回蓝B", 0, 0.04}}, [&](const Grade& g) {
    for (const GeneralPtr& a : allAllies(u)) a->addMp(maxMpShare(*a, g.part));
  });
  forGrades(u, {{"队友霸气A", 3, 0}, {"队友霸气B", 2, 0}, {"队友霸气C", 1, 0}},
            [&](const Grade& g) { giveStatuses(u.getAroundFriend(g.radius), {"全属性上升"}); });
  // Sworn pairs.
  auto pairBonus = [&](const char* partner) {
    // The bonus goes to the partner and not to the unit whose turn begins; a partner who is not on
    // the map gets nothing.
    for (const GeneralPtr& a : allAllies(u))
      if (a->getId() == partner) giveStatuses({a}, {"防御上升", "能力上升"});
  };
  if (uid == "Lirenne") pairBonus("Varnok");
  if (uid == "Emmesa") pairBonus("Harrowin");
  if (shipin == "六韬" || shipin == "三略") u.addMp(maxMpShare(u, 0.10));
  if (shipin == "Pellimor兵法") u.addMp(maxMpShare(u, 0.20));
  if (shipin == "燎原火") {
    for (const GeneralPtr& g : u.getAroundEnemy(1)) {
      // Real damage through subHp, so the enemy's revival armour or hurt item may answer. That is
      // why death is tested afterwards and not worked out from the damage.
      g->subHp(maxHpShare(*g, 0.03));
      if (g->isDie()) run->fallen.push_back(g);
    }
  }
  if (u.isInRecoverTile()) {
    // HP gains half the tile's percentage and MP, when the draw allows it, the full one: at 20
    // percent, 400 maximum HP give 40 and 100 maximum MP give 20.
    const int percent = MapUtils::getTileInfo(u.getRow(), u.getCol()).curePercent.value_or(0);
    record.hpHeal = static_cast<int>(std::floor(record.hpHeal + u.getMaxHp() * percent / 200.0));
    if (draw(1, 3) == 1) u.addMp(static_cast<int>(std::floor(u.getMaxMp() * percent / 100.0)));
  }
  // Placed after the recovery terrain: removing the fire may bring recovery terrain back, and that
  // first helps at the next turn begin.
  if (u.isInFire()) {
    u.subHp(maxHpShare(u, 0.10));
    removeFiresOn(u.getRow(), u.getCol());
    // The unit joins the same list as the enemies it brought down, so its death step runs in
    // finishWithDeaths as well.
    if (u.isDie()) run->fallen.push_back(self);
  }
  closing(run);
}

// --- closing ---------------------------------------------------------------------

void finishWithDeaths(const Run& run) {
  // List and callback are moved out of the run, so a death step or the turn's callback does not
  // find them there a second time.
  GeneralList fallen = std::move(run->fallen);
  auto callback = std::move(run->callback);
  // The death steps run one after the other, and the turn's callback follows the last of them.
  core::table::oneByOne(
      std::move(fallen), [](const GeneralPtr& g, core::table::Next next) { g->checkDie(std::move(next)); },
      [callback] {
        if (callback) callback();
      });
}

void closing(const Run& run) {
  General& u = *run->unit;
  // A unit the fire brought down shows no gains; its death step ends the turn.
  if (u.isDie()) {
    finishWithDeaths(run);
    return;
  }
  HurtEntry& record = run->record;
  record.general = run->unit;
  // Turns the sums into one signed value: a heal of 40 without damage becomes -40, which
  // showHurtView passes to subHp as a heal.
  record.hpDamge -= record.hpHeal;
  record.mpDamge -= record.mpHeal;
  // A gain counts only if there is room for it, while a loss counts in any case.
  const bool hpChanges = (record.hpDamge < 0 && u.getCurrentHp() < u.getMaxHp()) || record.hpDamge > 0;
  const bool mpChanges = (record.mpDamge < 0 && u.getCurrentMp() < u.getMaxMp()) || record.mpDamge > 0;
  const bool gainsExp = record.exp > 0 || record.wuqiExp > 0 || record.fangjuExp > 0;
  // Experience opens the panel only for player units. When the panel is skipped the record is
  // dropped, which loses nothing, since full gauges and other units' experience would not change.
  const bool show = hpChanges || mpChanges || (u.isPlayer() && gainsExp);
  if (!show) {
    finishWithDeaths(run);
    return;
  }
  showHurtView(record, [run] { finishWithDeaths(run); });
}

}  // namespace

// --- the turn begin ---------------------------------------------------------------

void General::turnBegin(std::function<void()> callback) {
  core::EventMgr::triggerEvent(EC::MOVE_TO_NODE, self());
  // Clears a leftover icon when the manager reports the normal state.
  if (getStatusMgr().getStatusDesc() == "正常") removeStatusIconOnlyForce();

  if (isDie()) {
    // Dead units take no part in the turn: marked, hidden, done.
    battleModel->setDie(true);
    battleModel->setHp(0);
    setHide(true);
    if (callback) callback();
    return;
  }

  if (!isPlayer()) {
    const std::optional<std::string>& aiType = getAiType();
    // A unit told to attack or follow a certain general needs that general alive; otherwise the
    // link is cleared and the unit switches to another behaviour before its turn.
    if (aiType && (*aiType == world::AI_ATTACK_GENERAL || *aiType == world::AI_FOLLOW_GENERAL)) {
      GeneralPtr fixed = getFixGeneral();
      if (!fixed || fixed->isDie()) {
        setFixGeneral(nullptr);
        // aiType refers to the record's own field, whose value changes here, so it must not be
        // read for the old type afterwards.
        setAiType(std::string("主动出击"));
      }
    }
  }

  auto run = std::make_shared<TurnBeginRun>();
  run->unit = self();
  // Moved into the run and called once, after the panel and the death steps, so turnBegin may
  // return long before the turn begin is over.
  run->callback = std::move(callback);
  bursts(run);
}

}  // namespace battle
