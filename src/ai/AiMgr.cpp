// The AI phase runner and the carrying out of command records.
#include "ai/AiMgr.h"

#include <algorithm>
#include <climits>
#include <map>

#include "ai/AiUtils.h"
#include "battle/BigAttack.h"
#include "battle/MagicAttack.h"
#include "battle/MapUtils.h"
#include "battle/NormalAttack.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "core/Startup.h"
#include "core/TableUtils.h"
#include "engine/Log.h"
#include "rules/BigAttackInfo.h"
#include "world/GameData.h"

namespace ai {

namespace EC = core::EventConst;
using battle::GeneralList;
using battle::GeneralPtr;

namespace AiMgr {

namespace {

// Hands out a maker, not an instance: runAi calls it only when the cache has no strategy for the
// type yet.
template <typename T>
StrategyFactory factory() {
  return [] { return std::make_unique<T>(); };
}

// The transparent comparator lets getCachedStrategy look up a string_view without building a
// string. isBattleDone stays empty until the first battle event and is read as false until then.
struct State {
  std::map<std::string, std::unique_ptr<AiStrategy>, std::less<>> aiCaches;
  std::optional<bool> isBattleDone;
  core::EventHandle startHandle, overHandle;
};

State& state() {
  static State s;
  return s;
}

AiSequences defaultSequences() {
  AiSequences s;
  s.normalAttack = [](const GeneralPtr& attacker, const GeneralPtr& mainTarget, const GeneralList& targets,
                      std::function<void()> finalCallback) {
    battle::NormalAttack::start(attacker, mainTarget, targets, std::move(finalCallback));
  };
  s.magicAttack = [](const GeneralPtr& magicer, const rules::MagicInfoRow& magicConfig, const GeneralPtr& mainTarget,
                     const GeneralList& targets, std::function<void()> finalCallback) {
    battle::MagicAttack::start(magicer, magicConfig, mainTarget, targets, std::move(finalCallback));
  };
  s.bigAttack = [](const GeneralPtr& attacker, int row, int col, std::function<void()> finalCallback) {
    battle::BigAttack::start(attacker, row, col, std::move(finalCallback));
  };
  return s;
}

// A continuation that works once; a second call is logged and ignored.
std::function<void()> once(std::function<void()> fn, const char* what) {
  // The flag is shared because std::function copies its captures: with a plain bool each copy of
  // the continuation could run once. It is set before fn runs, so a call made from inside fn is
  // refused too.
  auto used = std::make_shared<bool>(false);
  return [used, fn = std::move(fn), what] {
    if (*used) {
      engine::logError("AI: ", what, " called back twice");
      return;
    }
    *used = true;
    if (fn) fn();
  };
}

std::vector<engine::NodeWeak> weakList(const GeneralList& units) {
  return {units.begin(), units.end()};
}

// A missing counter counts as 0, so the first call stores 1. With a cap of 6, 5 becomes 6 and 6
// stays 6.
void addCounter(std::optional<int>& counter, std::optional<int> cap = std::nullopt) {
  int v = counter.value_or(0) + 1;
  if (cap) v = std::min(v, *cap);
  counter = v;
}

// Terrain is tested first: an injured unit already standing on a recovery tile gets 1, not 2.
int sortKey(const battle::General& g) {
  if (g.isInRecoverTile()) return 1;
  if (g.isInjury()) return 2;
  return 3;
}

// The special attack replaces the action when the default strategy allowed
// it, the unit has one, its MP share is above the attack's cost and one draw
// in three says so.
bool tryBigAttack(const GeneralPtr& unit, const GeneralPtr& mainTarget, std::function<void()>& callback) {
  // The callback comes by reference and is moved from only on success, so after a false return the
  // caller still owns it and can pass it to the ordinary sequence. The random draw comes last and
  // is spent only when all other conditions hold. Clearing bigA2 before the start uses up the
  // permission.
  world::WarScratch& war = world::gameData().war;
  if (!war.bigA2) return false;
  const std::optional<std::string> name = unit->getBigAttack();
  if (!name) return false;
  const rules::BigAttackRow* info = rules::BigAttackInfo().find(*name);
  if (!info) return false;
  if (!info->aiCanUse(unit->getCurrentMp(), unit->getMaxMp())) return false;
  if (core::randomInt(1, 3) != 1) return false;
  war.bigA2 = false;
  sequences().bigAttack(unit, mainTarget->getRow(), mainTarget->getCol(), std::move(callback));
  return true;
}

// Two draws in three do nothing extra; the remaining third is split evenly, about one in six for
// each status. The HP or MP test follows the draw, so a unit that fails it gets neither status. On
// every path the action is marked done, which carries the callback on.
void doNone(const GeneralPtr& general, std::function<void()> callback) {
  if (core::randomInt(1, 3) == 1) {
    if (core::randomInt(1, 2) == 1) {
      if (general->getCurrentHp() > 0) {
        general->getStatusMgr().addStatus(STATUS_XULI);
        general->addMp(XULI_MP);
      }
    } else if (general->getCurrentMp() > 0) {
      general->getStatusMgr().addStatus(STATUS_FANGYU);
      general->subMp(FANGYU_MP);
    }
  }
  general->makeActionDone(std::move(callback));
}

void doAttack(const GeneralPtr& general, const ActionCmd& cmd, std::function<void()> callback) {
  const GeneralPtr attacker = cmd.attacker ? cmd.attacker : general;
  const GeneralPtr mainTarget = cmd.mainTarget;
  // A record without a target still has to end the turn, or the phase would wait for the callback
  // forever; doNone does that.
  if (!mainTarget) {
    engine::logError("AI attack of ", attacker->getId(), " without a target");
    doNone(attacker, std::move(callback));
    return;
  }
  world::WarScratch& war = world::gameData().war;
  const std::string gid(attacker->getGid());

  // Guided follow-up strikes on the other opponents in range.
  const int count = attacker->getYinDaoCiShu();
  // Written even when it is 0, so a count left from this unit's earlier attack does not linger.
  // The target list and its index, which starts at 1, are renewed only for a positive count.
  war.yindao[gid] = count;
  if (count > 0) {
    war.yindaoTargets.clear();
    war.yindaoIndex = 1;
    for (const GeneralPtr& t : attacker->getAttackTargets()) {
      // With a count of 2 and four other opponents in range, the first two in list order are
      // taken; the main target is never among them.
      if (static_cast<int>(war.yindaoTargets.size()) >= count) break;
      if (t != mainTarget) war.yindaoTargets.push_back(t);
    }
  }

  core::EventMgr::triggerEvent(EC::ADD_NONTOUCH_LAYER, "NormalAttack流程Start");

  // The counters go up before the choice of sequence, so an attack that turns into a special one
  // counts as well.
  if (gid == "Brondar") addCounter(war.brondar);
  if (attacker->hasTF("愈战愈勇A") || attacker->hasTF("愈战愈勇B")) addCounter(war.selquin, 6);
  if (gid == "Morvane") addCounter(war.morvane);

  // The shared war record is filled before any sequence starts, so the special, normal and
  // strategy branches below all begin with the same attacker and targets in it.
  war.attacker = attacker;
  war.mainTarget = mainTarget;
  war.targets = weakList(cmd.targets);

  if (tryBigAttack(attacker, mainTarget, callback)) return;

  if (attacker->getArmyCategory() == "wu") {
    sequences().normalAttack(attacker, mainTarget, cmd.targets, std::move(callback));
    return;
  }
  // A strategist's blow is its army's own strategy, on whatever that
  // strategy's area holds around the target.
  const std::optional<std::string> magicId = attacker->getMagicId();
  const rules::MagicInfoRow* config = magicId ? rules::InfoUtil::getMagicConfig(*magicId) : nullptr;
  // No sequence will run here, so the action is marked done directly; unlike doNone, this path
  // draws no idle status.
  if (!config) {
    engine::logError("AI attack of ", attacker->getId(), ": its army has no attack strategy");
    attacker->makeActionDone(std::move(callback));
    return;
  }
  // The hit list is worked out afresh for the army's strategy, and the units planned in
  // cmd.targets are not passed on. An empty result falls back to the main target alone, so the
  // sequence has at least one unit to hit.
  GeneralList targets = attacker->getMagicHitTargets(*config, mainTarget->getRow(), mainTarget->getCol());
  if (targets.empty()) targets.push_back(mainTarget);
  sequences().magicAttack(attacker, *config, mainTarget, targets, std::move(callback));
}

void doMagic(const GeneralPtr& general, const ActionCmd& cmd, std::function<void()> callback, bool isHeal) {
  const GeneralPtr magicer = cmd.magicer ? cmd.magicer : general;
  if (!cmd.mainTarget || !cmd.magicConfig) {
    engine::logError("AI strategy of ", magicer->getId(), " without a target or a strategy row");
    doNone(magicer, std::move(callback));
    return;
  }
  // Healing reaches only the main target and returns before the special attack can be drawn.
  if (isHeal) {
    sequences().magicAttack(magicer, *cmd.magicConfig, cmd.mainTarget, {cmd.mainTarget}, std::move(callback));
    return;
  }
  if (tryBigAttack(magicer, cmd.mainTarget, callback)) return;
  sequences().magicAttack(magicer, *cmd.magicConfig, cmd.mainTarget, cmd.targets, std::move(callback));
}

}  // namespace

const std::vector<std::pair<std::string, StrategyFactory>>& AI_CLASSES() {
  static const std::vector<std::pair<std::string, StrategyFactory>> classes = {
      {AiConst::AI_BEIDONG, factory<AiBeiDongChuji>()},
      {AiConst::AI_ZHUDONG, factory<AiZhuDongChuji>()},
      {AiConst::AI_JIANSHOU, factory<AiJianShouYuanDi>()},
      {AiConst::AI_GONGJI_WUJIANG, factory<AiGongJiWuJiang>()},
      {AiConst::AI_DAODA_DIDIAN, factory<AiDaoDaZhiDingDiDian>()},
      {AiConst::AI_GENSUI_WUJIANG, factory<AiGenSuiWuJiang>()},
      {AiConst::AI_TAOZHI_DIDIAN, factory<AiTaoZhiZhiDingDiDian>()},
  };
  return classes;
}

// Only looks: an unused type gives null and leaves no empty slot behind, unlike the operator[] in
// runAi.
AiStrategy* getCachedStrategy(std::string_view aiType) {
  auto& caches = state().aiCaches;
  auto it = caches.find(aiType);
  return it == caches.end() ? nullptr : it->second.get();
}

bool isBattleDone() { return state().isBattleDone.value_or(false); }

// Works on a copy, so the caller's list keeps its order. A unit without a script index sorts as
// INT_MAX, behind the indexed ones of its group, and a null entry comes last of all. For example,
// healthy A with index 1, healthy C without one and injured B with index 9 act as B, A, C.
GeneralList _sortMoveQueue(const GeneralList& generals) {
  GeneralList sorted = generals;
  auto index = [](const GeneralPtr& g) { return g ? g->getScriptIndex().value_or(INT_MAX) : INT_MAX; };
  auto key = [](const GeneralPtr& g) { return g ? sortKey(*g) : 4; };
  std::stable_sort(sorted.begin(), sorted.end(), [&](const GeneralPtr& a, const GeneralPtr& b) {
    if (key(a) != key(b)) return key(a) < key(b);
    return index(a) < index(b);
  });
  return sorted;
}

ActionCmds runAi(const GeneralPtr& general, const std::optional<std::string>& aiType) {
  // A unit without a type takes the default one.
  std::string type = aiType && !aiType->empty() ? *aiType : AiConst::AI_ZHUDONG;
  const auto& classes = AI_CLASSES();
  auto row = std::find_if(classes.begin(), classes.end(), [&](const auto& c) { return c.first == type; });
  if (row == classes.end()) {
    // Only broken data names an unknown type: the default serves.
    engine::logError("AI: unknown AI type \"", type, "\", planned as \"", AiConst::AI_ZHUDONG, "\"");
    type = AiConst::AI_ZHUDONG;
    row = std::find_if(classes.begin(), classes.end(), [&](const auto& c) { return c.first == type; });
  }
  // The slot is filled before the check whether the unit can act, so the strategy is cached even
  // when the answer is [none].
  auto& slot = state().aiCaches[type];
  if (!slot) slot = row->second();

  if (!general || !general->canDoAction()) return {AiUtils::genNoneCmd()};
  // One instance serves all units of a type, so the unit must be set right before run(); otherwise
  // the plan would be made for the previous one.
  slot->setGeneral(general);
  return slot->run();
}

// The index counts from 1, and one past the end gives no record. A plan of a single move therefore
// ends in doNone at index 2, which marks the action done and calls back.
void doCmds(const GeneralPtr& general, int index, const ActionCmds& actionCmds, std::function<void()> callback) {
  const bool present = index >= 1 && index <= static_cast<int>(actionCmds.size());
  const ActionCmd* cmd = present ? &actionCmds[static_cast<std::size_t>(index - 1)] : nullptr;
  if (!cmd || cmd->is(AiConst::CMD_NONE)) {
    doNone(general, std::move(callback));
    return;
  }
  if (cmd->is(AiConst::CMD_MOVE)) {
    // A move gives up the special attack: when the attack record behind it is carried out,
    // tryBigAttack finds the flag cleared.
    world::gameData().war.bigA2 = false;
    const GeneralPtr mover = cmd->mover ? cmd->mover : general;
    // The plan is captured by copy because the caller's vector may be gone by the time the map
    // view has walked the unit and calls back.
    std::function<void()> next = once(
        [general, index, actionCmds, callback = std::move(callback)] {
          doCmds(general, index + 1, actionCmds, callback);
        },
        "GENERAL_AI_MOVE");
    // Without a handler nobody would ever call the continuation and the phase would stop at this
    // unit, so it is called here directly.
    if (core::EventMgr::handlerCount(EC::GENERAL_AI_MOVE) == 0) {
      // No map view walks the unit: it acts from where it stands.
      engine::logError("AI move of ", mover->getId(), ": nothing handles GENERAL_AI_MOVE");
      next();
      return;
    }
    core::EventMgr::triggerEvent(EC::GENERAL_AI_MOVE, mover, cmd->moveRow, cmd->moveCol, next);
    return;
  }
  if (cmd->is(AiConst::CMD_ATTACK)) {
    doAttack(general, *cmd, std::move(callback));
    return;
  }
  if (cmd->is(AiConst::CMD_MAGIC) || cmd->is(AiConst::CMD_HEAL)) {
    doMagic(general, *cmd, std::move(callback), cmd->is(AiConst::CMD_HEAL));
    return;
  }
  engine::logError("AI: unknown command \"", cmd->cmd, "\" of ", general->getId());
  doNone(general, std::move(callback));
}

void run(const GeneralList& generalList, std::string_view, std::function<void()> callback) {
  core::EventMgr::triggerEvent(EC::ADD_NONTOUCH_LAYER, "Ai Run Start");
  GeneralList sorted = _sortMoveQueue(generalList);
  // The order matters: input is released, the current unit cleared and the units refreshed before
  // the phase callback, which may go straight on to further work.
  std::function<void()> finish = once(
      [sorted, callback = std::move(callback)] {
        // A battle that ended during the last unit's action has no phase to go on with.
        if (isBattleDone()) return;
        core::EventMgr::triggerEvent(EC::REMOVE_NONTOUCH_LAYER, "Ai Run End");
        battle::MapUtils::setCurrentGeneral(nullptr);
        core::EventMgr::triggerEvent(EC::REFRESH_GENERALS, sorted);
        if (callback) callback();
      },
      "the AI phase");
  core::table::oneByOne(
      sorted,
      [](const GeneralPtr& general, core::table::Next next, int) {
        // Returning without calling next is what stops the chain; finish is then not reached
        // either.
        if (isBattleDone()) return;  // the battle is over: the chain ends here
        // A unit that fell or left the field since the phase began does not act.
        if (!general || general->isDie() || !general->isVisible()) {
          // A unit that is passed over must still call next, or the units behind it would never
          // get their turn.
          next();
          return;
        }
        // The current unit and the map position are set before planning, so both already point at
        // this unit when its commands run.
        battle::MapUtils::setCurrentGeneral(general);
        core::EventMgr::triggerEvent(EC::MOVE_TO_NODE, general);
        ActionCmds cmds = runAi(general, general->getAiType());
        if (cmds.empty()) cmds.push_back(AiUtils::genNoneCmd());
        doCmds(general, 1, cmds, [next] {
          // The special attack the default strategy allowed is this unit's only.
          world::gameData().war.bigA2 = false;
          next();
        });
      },
      finish);
}

// Also drops a special-attack permission left over from an earlier battle.
void battleStart() {
  state().isBattleDone = false;
  world::gameData().war.bigA2 = false;
}

void battleOver() { state().isBattleDone = true; }

namespace {
// The handles are emptied afterwards, so a second call finds nothing to remove.
void unregisterHandlers(State& s) {
  if (s.startHandle) core::EventMgr::unregisterEvent(s.startHandle);
  if (s.overHandle) core::EventMgr::unregisterEvent(s.overHandle);
  s.startHandle = {};
  s.overHandle = {};
}
}  // namespace

// Old handlers are removed first, so that calling this again does not make one event run its
// handler twice.
void init() {
  State& s = state();
  unregisterHandlers(s);
  s.startHandle = core::EventMgr::registerEvent(EC::BATTLE_START, [](const core::EventArgs&) { battleStart(); });
  s.overHandle = core::EventMgr::registerEvent(EC::BATTLE_OVER, [](const core::EventArgs&) { battleOver(); });
}

void reset() {
  State& s = state();
  unregisterHandlers(s);
  s.aiCaches.clear();
  s.isBattleDone.reset();
  resetSequences();
  AiUtils::resetFormulas();
}

// Returned by reference so that single sequences can be replaced in place; the runner asks for
// them at each start and sees a replacement at once.
AiSequences& sequences() {
  static AiSequences s = defaultSequences();
  return s;
}

void resetSequences() { sequences() = defaultSequences(); }

}  // namespace AiMgr

// Only queues init under the BattleAI order; the handlers are registered when that step runs.
void registerAiStartupStep() { core::registerStartupStep(core::StartupOrder::BattleAI, "battle AI", &AiMgr::init); }

}  // namespace ai
